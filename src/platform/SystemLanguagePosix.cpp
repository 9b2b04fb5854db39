#include <cstdlib>
#include <sstream>

#include "platform/SystemLanguage.h"

// As gettext reads them: the first of LC_ALL, LC_MESSAGES and LANG that is set gives the
// locale; unless that is C, LANGUAGE may list languages to try before it.
std::vector<std::string> SystemLanguages() {
    std::string locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    std::vector<std::string> languages;
    std::string main = LanguageOfLocale(locale);
    if (main.empty()) return languages;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::istringstream entries(list);
        for (std::string entry; std::getline(entries, entry, ':');) {
            std::string language = LanguageOfLocale(entry);
            if (!language.empty()) languages.push_back(language);
        }
    }
    languages.push_back(main);
    return languages;
}
