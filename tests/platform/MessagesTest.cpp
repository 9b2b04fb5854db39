/*
 * Checks the path of a message from a compiled gettext catalogue to the text on screen. Catalogues
 * are parsed both from the build's own output and from bytes put together here, whole and damaged.
 * Other tests cover filling in arguments, working out the wanted languages from the environment,
 * and choosing a catalogue for them. That choice is kept for the whole process: after
 * Messages::Use, Translate and TranslateFormat answer in the chosen language until the next call.
 * The last test runs the gettext tools over the sources to compare them with the translations.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../ScopedEnvironment.h"
#include "platform/MessageCatalogue.h"
#include "platform/Messages.h"
#include "platform/SystemLanguage.h"

namespace fs = std::filesystem;

namespace {

// The catalogues the build compiled from po/, beside the game.
std::string BuildLocale() {
    return (fs::path(DRIZZLE_BINARY).parent_path() / "locale").string();
}

// A catalogue in the .mo layout with the given pairs, in little- or big-endian words.
std::string Catalogue(const std::vector<std::pair<std::string, std::string>>& pairs, bool bigEndian = false) {
    // Appends the four bytes of v, lowest first, or highest first for big-endian: the first shift
    // is then 24, the last 0. The cast keeps just the low byte of each shifted value.
    auto word = [&](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
    };
    // The header is seven words, 28 bytes. Two tables follow with 8 bytes for each message, a
    // length and an offset, and then the strings. With three pairs the tables start at 28 and 52
    // and the strings at 76.
    std::uint32_t n = static_cast<std::uint32_t>(pairs.size());
    std::uint32_t originals = 28;
    std::uint32_t translations = originals + 8 * n;
    std::uint32_t strings = translations + 8 * n;
    std::string head;
    word(head, 0x950412de);
    word(head, 0);
    word(head, n);
    word(head, originals);
    word(head, translations);
    // The last two words describe the optional hash table; zero says there is none.
    word(head, 0);
    word(head, 0);
    std::string tables[2];
    std::string text;
    // Both passes add to the same text, so the offsets of the translations carry on where the
    // originals end. For the pairs "", "Yes" and "Untold" the originals lie at 76, 77 and 81 and
    // the first translation at 88. The length leaves out the closing null, though the null is
    // stored.
    for (int side = 0; side < 2; ++side) {
        for (const auto& pair : pairs) {
            const std::string& s = side == 0 ? pair.first : pair.second;
            word(tables[side], static_cast<std::uint32_t>(s.size()));
            word(tables[side], strings + static_cast<std::uint32_t>(text.size()));
            text += s + '\0';
        }
    }
    return head + tables[0] + tables[1] + text;
}

TEST(MessageCatalogue, TheJapaneseCatalogueHoldsTheGamesOwnTextsWordForWord) {
    MessageCatalogue ja;
    std::string error;
    ASSERT_TRUE(ja.Load(BuildLocale() + "/ja/LC_MESSAGES/drizzleborne.mo", error)) << error;
    const std::pair<const char*, const char*> own[] = {
        {"Play in full screen?", "フルスクリーンにしますか？"},
        {"Confirm", "確認"},
        {"The game's graphics could not be started.", "Direct3D初期化ミス"},
        {"The graphics device could not be created.", "Direct3Dの初期化に失敗"},
        {"Graphics", "Direct3D初期化"},
        {"Cannot open %s", "%sが開けませんでした"},
        {"Error", "Error"},
        {"Shader compile error", "シェーダコンパイルエラー"},
    };
    for (auto [english, japanese] : own) {
        // "Error" is translated by the same word, so comparing texts alone could not tell a found
        // message from a fallback; a null result can.
        ASSERT_NE(ja.Find(english), nullptr) << english;
        EXPECT_STREQ(ja.Find(english), japanese);
    }
    EXPECT_EQ(ja.Find("no such message"), nullptr);
    EXPECT_EQ(ja.Find(""), nullptr) << "the header is not a message";
}

TEST(MessageCatalogue, ReadsEitherByteOrderAndRefusesABrokenFileWithoutHarm) {
    std::vector<std::pair<std::string, std::string>> pairs = {{"", "Language: ja\n"}, {"Yes", "はい"}, {"Untold", ""}};
    for (bool bigEndian : {false, true}) {
        MessageCatalogue catalogue;
        std::string error;
        ASSERT_TRUE(catalogue.Parse(Catalogue(pairs, bigEndian), error)) << error;
        EXPECT_STREQ(catalogue.Find("Yes"), "はい");
        EXPECT_EQ(catalogue.Find("Untold"), nullptr) << "untranslated: the English shows";
        // Three pairs go in, but neither the header entry nor the untranslated one counts as a
        // message.
        EXPECT_EQ(catalogue.Size(), 1u);
    }
    std::string good = Catalogue(pairs);
    std::string pointsOutside = good;
    // Past the 28-byte header and the first entry's 8 bytes, 4 more skip the second entry's
    // length. This is the low byte of its offset, which goes from 77 to 127 in a file of 110
    // bytes.
    pointsOutside[28 + 8 + 4] = '\x7f';  // the second message's offset far past the end
    std::string unterminated = good;
    // The last byte is the null that closes the empty translation of "Untold". Even a string of
    // length 0 needs its terminator inside the file.
    unterminated.back() = 'x';
    const struct {
        const char* name;
        std::string bytes;
    } broken[] = {
        {"empty", ""},
        {"not a catalogue", "hello, this is a text file"},
        {"cut in its header", good.substr(0, 14)},
        {"cut in its tables", good.substr(0, 40)},
        {"a message outside the file", pointsOutside},
        {"a message without its end", unterminated},
        {"an unknown revision",
         [&] {
             // The revision is the word at bytes 4 to 7. In little-endian order byte 6 belongs to
             // its upper half, the major number, so the revision becomes 0x00020000.
             std::string b = good;
             b[6] = 2;
             return b;
         }()},
    };
    for (const auto& c : broken) {
        MessageCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Parse(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A catalogue that fails part of the way through must not keep the messages read before
        // the fault.
        EXPECT_EQ(catalogue.Size(), 0u) << c.name;
    }
}

TEST(FormatMessage, PutsTheArgumentsInTurnOrByNumber) {
    EXPECT_EQ(FormatMessage("%s needs %s fields", {"cloud", "17"}), "cloud needs 17 fields");
    EXPECT_EQ(FormatMessage("%2$s は %1$s", {"a", "b"}), "b は a") << "a translation may reorder them";
    EXPECT_EQ(FormatMessage("100%% of %s", {"it"}), "100% of it");
    EXPECT_EQ(FormatMessage("%s and %s", {"one"}), "one and ") << "a missing argument is left out";
    // The result is not scanned again: the argument's own %s and %1$s come out as they went in.
    EXPECT_EQ(FormatMessage("%s", {"%s%1$s"}), "%s%1$s") << "an argument is never read as a pattern";
    EXPECT_EQ(FormatMessage("trailing %", {}), "trailing %");
}

TEST(SystemLanguages, ComeFromTheLocaleVariablesAsGettextReadsThem) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG; an empty value counts as not set.
    // Territory and encoding are dropped, so ja_JP.UTF-8 gives ja. LANGUAGE is a list put in front
    // of the locale's own language: fr:ja_JP with de_DE gives fr, ja, de. Where the locale is C or
    // POSIX the result is empty, even with LANGUAGE set.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        std::vector<std::string> wanted;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {}},
        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, {"ja"}},
        {nullptr, nullptr, "C.UTF-8", nullptr, {}},
        {nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", nullptr, {"ja"}},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", nullptr, {}},
        {"", "", "ja", nullptr, {"ja"}},
        {nullptr, nullptr, "de_DE.UTF-8", "fr:ja_JP", {"fr", "ja", "de"}},
        {nullptr, nullptr, "POSIX", "ja", {}},
    };
    for (const auto& c : cases) {
        // All four variables are given in each case, null for one that is not set, so the
        // machine's own locale has no say in the result.
        ScopedEnvironment environment;
        environment.Set("LC_ALL", c.lcAll);
        environment.Set("LC_MESSAGES", c.lcMessages);
        environment.Set("LANG", c.lang);
        environment.Set("LANGUAGE", c.language);
        EXPECT_EQ(SystemLanguages(), c.wanted) << (c.lang != nullptr ? c.lang : "(no LANG)");
    }
}

TEST(Messages, TheFirstLanguageWithACatalogueIsUsedAndEnglishOtherwise) {
    std::string problem;
    std::vector<std::string> folders = {"/no/such/folder", BuildLocale()};
    // The folder that does not exist and the language without a catalogue are passed over; the
    // search goes on to ja in the second folder.
    EXPECT_EQ(Messages::Use({"fr", "ja"}, folders, problem), "ja");
    EXPECT_STREQ(Translate("Confirm"), "確認");
    EXPECT_EQ(TranslateFormat("Cannot open %s", {"Resources/a.x"}), "Resources/a.xが開けませんでした");
    // A message missing from the catalogue comes back as its own English text, so the caller
    // always has something to show.
    EXPECT_STREQ(Translate("a message nobody translated"), "a message nobody translated");
    EXPECT_EQ(Messages::Use({"en", "ja"}, folders, problem), "en") << "English needs no catalogue";
    EXPECT_STREQ(Translate("Confirm"), "Confirm");
    // Nothing so far counts as a problem: a missing folder or catalogue is normal, unlike the
    // damaged file that follows.
    EXPECT_EQ(problem, "");

    // A broken catalogue: said once in English, and the messages stay English.
    fs::path broken = fs::temp_directory_path() / ("drizzle-locale-" + std::to_string(::getpid()));
    fs::create_directories(broken / "ja/LC_MESSAGES");
    std::ofstream(broken / "ja/LC_MESSAGES/drizzleborne.mo") << "not a catalogue";
    EXPECT_EQ(Messages::Use({"ja"}, {broken.string()}, problem), "en");
    EXPECT_NE(problem.find("is not a compiled message catalogue; the messages stay in English"), std::string::npos)
        << problem;
    EXPECT_STREQ(Translate("Confirm"), "Confirm");
    fs::remove_all(broken);
}

}  // namespace

namespace {

// Every message the game can say (each Translate, TranslateFormat and ToTranslate of its
// sources, found by xgettext) has its translation in every catalogue of po/.
TEST(Messages, EveryMessageHasItsTranslation) {
    if (std::system("command -v xgettext >/dev/null && command -v msgcmp >/dev/null") != 0) {
        GTEST_SKIP() << "no gettext tools";
    }
    fs::path scratch = fs::temp_directory_path() / ("drizzle-messages-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::string pot = (scratch / "drizzleborne.pot").string();
    std::string source = DRIZZLE_SOURCE_DIR;
    // The search runs from inside the source folder, and sorting makes the order of the files the
    // same on each machine. A new function that marks messages needs its own --keyword here, or
    // its messages are not compared.
    std::string extract = "cd '" + source +
                          "' && xgettext --from-code=UTF-8 --language=C++ --keyword=Translate "
                          "--keyword=TranslateFormat --keyword=ToTranslate -o '" +
                          pot + "' $(find src -name '*.cpp' -o -name '*.h' | sort)";
    ASSERT_EQ(std::system(extract.c_str()), 0);
    std::ifstream languages(source + "/po/LINGUAS");
    // Counts the languages compared. If LINGUAS could not be opened or named none, the loop would
    // do nothing and the test would pass without this.
    int checked = 0;
    for (std::string language; std::getline(languages, language);) {
        if (language.empty() || language[0] == '#') continue;
        std::string log = (scratch / (language + ".txt")).string();
        // The error output is sent after the normal output into the same log, so the failure
        // message below can show what msgcmp said for this language.
        std::string compare = "msgcmp '" + source + "/po/" + language + ".po' '" + pot + "' >'" + log + "' 2>&1";
        EXPECT_EQ(std::system(compare.c_str()), 0) << language << ":\n" << std::ifstream(log).rdbuf();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    fs::remove_all(scratch);
}

}  // namespace
