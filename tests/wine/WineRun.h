#pragma once
// Runs the Windows release under Wine for a test: the zip scripts/build-windows made, unpacked
// into a folder named "Spiele für Jürgen", in a Wine prefix (one for the build's tests) whose
// user is Jürgen, so that the program, its data and the player's folder all have non-ASCII
// paths. No sound device: OpenAL Soft's null output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wine {

class WineRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the release's game (or another copy of it) from a folder that holds no data, as a
    // menu entry may; its standard error goes to *log. Returns the exit status.
    int RunGame(const std::vector<std::string>& args, std::string* log, const std::string& program = "");
    // The same, in the background, with nobody at the keyboard but a box answered with Enter;
    // *answered tells whether a box of that caption showed.
    int RunGameAnsweringBox(const std::vector<std::string>& args, const std::string& caption, std::string* log,
                            bool* answered);
    // Runs a Windows program (the installer, say) until it ends.
    int RunProgram(const std::string& program, const std::vector<std::string>& args);
    // The Windows name of a file of this machine (Wine's Z: drive).
    static std::string Windows(const std::string& path);
    // The Linux path of a C: path of the prefix.
    std::string OnDriveC(const std::string& windowsPath) const;

    // The Unix locale Wine runs in, from which it takes Windows' display language. Without a
    // locale of the host's (Debian has only C.UTF-8 at first) Wine reads file names as ASCII.
    std::string locale = "C.UTF-8";
    std::string root;     // the test's scratch folder
    std::string release;  // the unpacked release folder
    std::string prefix;   // the Wine prefix, shared by the tests of this build

private:
    // launcher (say "exec ") goes before the command that starts wine.
    std::string GameCommand(const std::vector<std::string>& args, const std::string& program,
                            const std::string& launcher) const;
    std::string Log() const;
    static int Shell(const std::string& command);
    std::string Environment() const;
};

// A file a Windows program wrote, with Linux's line ends.
std::vector<std::string> ReadWindowsLines(const std::string& path);
// The mean difference of two pictures of one size over red, green and blue, from 0 to 255; 255
// when they cannot be compared.
double MeanDifference(const std::string& a, const std::string& b);

}  // namespace wine
