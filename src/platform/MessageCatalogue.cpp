/*
 * Turns the bytes of a compiled gettext catalogue into a map from English to translation. Load
 * reads the whole file and hands it to Parse, which settles the byte order from the first word,
 * checks the header, then walks the two tables side by side, entry i of one belonging to entry i
 * of the other. A failure at any of these steps leaves the map empty and a reason in error.
 */
#include "platform/MessageCatalogue.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/FilePath.h"

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

std::uint32_t Swap(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Reads the file's 32-bit words in the byte order its magic number gives.
class Words {
public:
    Words(std::string_view bytes, bool swapped) : bytes(bytes), swapped(swapped) {}
    // Builds the word from its bytes, last one first, so the result does not depend on the
    // machine's own byte order: DE 12 04 95 gives 0x950412de.
    bool At(std::uint64_t offset, std::uint32_t& value) const {
        if (offset + 4 > bytes.size()) return false;
        std::uint32_t raw = 0;
        for (int i = 3; i >= 0; --i) raw = raw << 8 | static_cast<unsigned char>(bytes[offset + i]);
        value = swapped ? Swap(raw) : raw;
        return true;
    }
    // The string of a (length, offset) pair of a table, which must end in a NUL inside the file.
    bool String(std::uint64_t entry, std::string_view& out) const {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        if (!At(entry, length) || !At(entry + 4, offset)) return false;
        // The sum is taken in 64 bits so that it cannot wrap. With length 5 at offset 100 the NUL
        // is byte 105, so the file needs at least 106 bytes.
        if (std::uint64_t{offset} + length >= bytes.size() || bytes[offset + length] != '\0') return false;
        out = bytes.substr(offset, length);
        return true;
    }

private:
    std::string_view bytes;
    bool swapped;
};

}  // namespace

bool MessageCatalogue::Load(const std::string& path, std::string& error) {
    entries.clear();
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) {
        error = "cannot be read";
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // Parse copies what it keeps, so this temporary string may go once it returns.
    return Parse(bytes.str(), error);
}

bool MessageCatalogue::Parse(std::string_view bytes, std::string& error) {
    entries.clear();
    std::uint32_t magic = 0;
    Words probe(bytes, false);
    if (!probe.At(0, magic) || (magic != kMagic && magic != kSwappedMagic)) {
        error = "is not a compiled message catalogue";
        return false;
    }
    Words words(bytes, magic == kSwappedMagic);
    std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!words.At(4, revision) || !words.At(8, count) || !words.At(12, originals) || !words.At(16, translations)) {
        error = "is cut short";
        return false;
    }
    if ((revision >> 16) > 1) {
        error = "is of an unknown revision";
        return false;
    }
    // A count too large for the file ends at the first pair that does not fit.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view english;
        std::string_view translated;
        if (!words.String(originals + std::uint64_t{i} * 8, english) ||
            !words.String(translations + std::uint64_t{i} * 8, translated)) {
            entries.clear();
            error = "is damaged (message " + std::to_string(i + 1) + " lies outside the file)";
            return false;
        }
        // The empty message is the catalogue's header; an untranslated one is left out, so
        // that the English shows.
        if (!english.empty() && !translated.empty()) entries.emplace(english, translated);
    }
    return true;
}

// The pointer belongs to the map and dies with the next Load or Parse.
const char* MessageCatalogue::Find(std::string_view english) const {
    auto found = entries.find(english);
    return found != entries.end() ? found->second.c_str() : nullptr;
}
