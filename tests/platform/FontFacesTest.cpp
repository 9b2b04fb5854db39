#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../ScopedEnvironment.h"
#include "platform/FontFaces.h"
#include "platform/ImageFile.h"
#include "platform/MessageBoxWindow.h"

namespace fs = std::filesystem;

namespace {

fs::path Scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("drizzle-fonts-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A fontconfig that knows only the font files in a folder of the test's own.
void OnlyFontsIn(ScopedEnvironment& environment, const fs::path& folder, const std::vector<std::string>& files) {
    for (const std::string& file : files)
        fs::copy_file("/usr/share/fonts/truetype/" + file, folder / fs::path(file).filename());
    std::string config = (folder / "fonts.conf").string();
    std::FILE* out = std::fopen(config.c_str(), "w");
    std::fprintf(out, "<?xml version=\"1.0\"?>\n<fontconfig><dir>%s</dir><cachedir>%s/cache</cachedir></fontconfig>\n",
                 folder.c_str(), folder.c_str());
    std::fclose(out);
    environment.Set("FONTCONFIG_FILE", config.c_str());
}

// The editor asks for the design's Japanese Gothic face. Where it is missing the glyphs come from
// IPA P Gothic, then DejaVu Sans, then any face fontconfig has: the text never goes missing.
TEST(FontFaces, TheAskedFaceThenFacesThatAreAlwaysThere) {
    const struct {
        const char* name;
        std::vector<std::string> files;  // empty: the machine's own fonts
        std::string main;                // the file the first face comes from
        bool japanese;
    } cases[] = {
        {"the machine's fonts", {}, "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", true},
        {"DejaVu only", {"dejavu/DejaVuSans.ttf"}, "DejaVuSans.ttf", false},
        {"another face only", {"dejavu/DejaVuSerif.ttf"}, "DejaVuSerif.ttf", false},
    };
    for (const auto& c : cases) {
        {
            ScopedEnvironment environment;
            fs::path folder = Scratch(c.name);
            if (!c.files.empty()) OnlyFontsIn(environment, folder, c.files);
            FcInitReinitialize();  // fontconfig reads its configuration once, unless told
            FontFaces faces;
            ASSERT_TRUE(faces.Open("ＭＳ Ｐゴシック", false)) << c.name;
            EXPECT_NE(faces.MainFile().find(c.main), std::string::npos) << c.name << ": " << faces.MainFile();
            faces.SetSize(24, 12);
            GlyphBitmap glyph;
            EXPECT_TRUE(faces.Render('E', glyph)) << c.name;
            EXPECT_GT(glyph.width * glyph.height, 0) << c.name;
            EXPECT_EQ(faces.Has(U'雨'), c.japanese) << c.name;
        }
        FcInitReinitialize();  // the machine's own fonts again
    }
}

// The menus' bold Latin face takes its Japanese from IPA P Gothic, made bold.
TEST(FontFaces, ABoldFaceBorrowsTheGlyphsItLacks) {
    FontFaces faces;
    ASSERT_TRUE(faces.Open("DejaVu Sans", true));
    EXPECT_NE(faces.MainFile().find("DejaVuSans-Bold.ttf"), std::string::npos) << faces.MainFile();
    faces.SetSize(34, 0);
    GlyphBitmap latin;
    GlyphBitmap kanji;
    ASSERT_TRUE(faces.Render('S', latin));
    ASSERT_TRUE(faces.Render(U'設', kanji));
    EXPECT_GT(kanji.height, latin.height * 3 / 4) << "the borrowed glyph is of the same size";
    EXPECT_LT(kanji.height, latin.height * 2);
}

// The boxes are drawn by the game, so that Japanese shows whatever the locale.
TEST(MessageBoxPicture, ShowsJapaneseAndLongTextInLines) {
    MessageBoxPicture picture;
    BoxContent question{
        "確認", "フルスクリーンにしますか？", {{7, "はい", false, false}, {6, "いいえ", true, true}}, false};
    ASSERT_TRUE(picture.Lay(question));
    EXPECT_TRUE(picture.ShowsEveryCharacter());
    std::vector<std::uint32_t> pixels = picture.Paint(1);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(picture.Width()) * picture.Height());
    int dark = 0;
    for (std::uint32_t p : pixels) dark += (p & 0xFF) < 0x60 ? 1 : 0;
    EXPECT_GT(dark, 150) << "the text is drawn";
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t p : pixels)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                 static_cast<std::uint8_t>(p), 255});
    fs::path shown = Scratch("box") / "question.png";
    WritePng(shown.string(), picture.Width(), picture.Height(), rgba);
    std::printf("the box is drawn in %s\n", shown.c_str());

    // The buttons answer to the mouse where they are drawn, the default one last.
    int x = picture.Width() - 30;
    int y = picture.Height() - 30;
    EXPECT_EQ(picture.ButtonAt(x, y), 1);
    EXPECT_EQ(picture.ButtonAt(5, 5), -1);

    MessageBoxPicture report;
    std::string path = "/home/player/.config/drizzleborne/settings.ini";
    ASSERT_TRUE(
        report.Lay(BoxContent{"Settings",
                              "The settings file " + path +
                                  " is damaged (line 2: \"garbage\"). The game starts "
                                  "with the defaults for what it could not read, and keeps the damaged file as " +
                                  path + ".damaged.",
                              {{1, "OK", true, true}},
                              true}));
    EXPECT_LT(report.Width(), 700) << "long text is set in lines";
    EXPECT_GT(report.Height(), picture.Height());
}

}  // namespace
