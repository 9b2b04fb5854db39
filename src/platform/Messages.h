#pragma once
// The game's messages in the player's language. Every text a player reads, in a box, on the
// terminal or on a screen, goes through Translate in its English words; the catalogue of the
// language in use gives the translation. English is the default and needs no catalogue.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Messages {

// Uses the first language of wanted that has a catalogue, LANGUAGE/LC_MESSAGES/drizzleborne.mo
// in one of folders ("en" needs none; with no match, English). A catalogue that cannot be read
// is named in problem. Returns the language now in use.
std::string Use(const std::vector<std::string>& wanted, const std::vector<std::string>& folders, std::string& problem);
// "en" until a catalogue is in use.
const std::string& Language();

}  // namespace Messages

// Marks English words for the catalogue where they are chosen; they are translated where used.
constexpr const char* ToTranslate(const char* english) {
    return english;
}
// The message in the language in use (valid until the language changes); the English itself when the catalogue lacks
// it.
const char* Translate(const char* english);
// The translated message with its %s (in turn) or %1$s, %2$s... (by number) replaced by the
// arguments, so that a translation may put them in its own order; %% is a percent sign.
std::string TranslateFormat(const char* english, std::initializer_list<std::string_view> arguments);
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments);
// One line on standard error, for the player at the terminal.
void ReportLine(std::string_view line);
