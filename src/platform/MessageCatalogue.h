#pragma once
// A compiled gettext catalogue (a .mo file, as msgfmt writes it): each English message with
// its translation. Read by our own small reader rather than libintl, so that every system the
// game is built for reads it the same way. The file is untrusted input: a broken one loads
// nothing and says why.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class MessageCatalogue {
public:
    // False with the reason when the file cannot be read or is no catalogue; then it is empty.
    bool Load(const std::string& path, std::string& error);
    bool Parse(std::string_view bytes, std::string& error);
    // The translation of an English message; null when the catalogue has none for it.
    const char* Find(std::string_view english) const;
    std::size_t Size() const { return entries.size(); }

private:
    // Looked up by a view, so that finding a message allocates nothing.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries;
};
