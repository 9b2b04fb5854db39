/*
 * Keeps the one catalogue in use for the whole program and looks messages up in it. Use picks the
 * catalogue, Translate falls back to the English words when it has no entry, and TranslateFormat
 * fills the arguments in after translating, so the pattern looked up still has its placeholders.
 */
#include "platform/Messages.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/FilePath.h"
#include "platform/MessageCatalogue.h"

namespace {

struct Current {
    std::string language = "en";
    MessageCatalogue catalogue;
};

Current& InUse() {
    static Current current;
    return current;
}

}  // namespace

namespace Messages {

std::string Use(const std::vector<std::string>& wanted, const std::vector<std::string>& folders, std::string& problem) {
    Current& current = InUse();
    for (const std::string& language : wanted) {
        // English ends the search, so languages listed after it are not tried.
        if (language == "en") break;
        for (const std::string& folder : folders) {
            std::filesystem::path file = PathFromUtf8(folder) / language / "LC_MESSAGES/drizzleborne.mo";
            std::error_code missing;
            // With the error code, a path that cannot be examined counts as absent instead of
            // throwing.
            if (folder.empty() || !std::filesystem::is_regular_file(file, missing)) continue;
            MessageCatalogue catalogue;
            std::string error;
            if (!catalogue.Load(Utf8FromPath(file), error)) {
                // Said in English: the catalogue that would translate it is the broken one.
                problem = "The translation " + Utf8FromPath(file) + " " + error + "; the messages stay in English";
                continue;
            }
            // Replaced only after a full load; pointers Translate gave out earlier end here.
            current.catalogue = std::move(catalogue);
            current.language = language;
            return language;
        }
    }
    current.catalogue = MessageCatalogue();
    current.language = "en";
    return current.language;
}

const std::string& Language() {
    return InUse().language;
}

}  // namespace Messages

const char* Translate(const char* english) {
    const char* translated = InUse().catalogue.Find(english);
    return translated != nullptr ? translated : english;
}

// Numbered placeholders do not advance the count for plain ones: "%2$s of %1$s" with "a" and "b"
// gives "b of a". A placeholder without an argument leaves nothing in the text.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::vector<std::string_view> args(arguments);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        char c = pattern[i + 1];
        if (c == '%') {
            out += '%';
            ++i;
        } else if (c == 's') {
            if (next < args.size()) out += args[next];
            ++next;
            ++i;
        } else if (c >= '1' && c <= '9' && i + 3 < pattern.size() && pattern[i + 2] == '$' && pattern[i + 3] == 's') {
            std::size_t index = static_cast<std::size_t>(c - '1');
            if (index < args.size()) out += args[index];
            // Three here and one from the loop pass the four characters of "%1$s".
            i += 3;
        } else {
            // Just the sign is written; the next round copies what follows, so "%d" stays "%d".
            out += '%';
        }
    }
    return out;
}

void ReportLine(std::string_view line) {
    // A view need not end in a NUL, so the length goes along as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::string TranslateFormat(const char* english, std::initializer_list<std::string_view> arguments) {
    return FormatMessage(Translate(english), arguments);
}
