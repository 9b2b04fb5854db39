/*
 * Starts the game binary through the shell, waits for it to end, and turns what it wrote (state
 * JSON, pictures, standard error) into values a test can check. RunScript writes the script and
 * builds the arguments; RunGame quotes them, sets the environment and returns the exit status. The
 * state readers match plain text and count on compact JSON without spaces around colons, while
 * FirstJsonDifference goes through the whole text. Runs of one process share a config folder, so
 * settings saved by one run reach the next until ResetConfig.
 */
#include "GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ImageFile.h"

namespace e2e {

std::vector<int> Picture::At(int x, int y) const {
    // Four bytes a pixel, row after row: at width 1280 the pixel (2, 1) starts at byte (1280 + 2)
    // * 4 = 5128. x and y must lie inside the picture.
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

std::string ScratchDir(const std::string& name) {
    // The process id keeps apart the same test run at once from two checkouts on one machine.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("drizzle-e2e-" + std::to_string(::getpid())) / name;
    // A second call with the same name in one process deletes what the first one left there, so
    // folders in use together need different names.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

int LastInputFrame(const std::string& script) {
    std::istringstream lines(script);
    int last = 0;
    for (std::string line; std::getline(lines, line);) {
        int first = 0, through = 0;
        // "220-260 pad ..." reads two numbers and counts as 260, "340 pad unplug" reads one and
        // counts as 340, and "use pause" reads none and is passed over. The maximum lets a long
        // hold outlast later lines.
        int read = std::sscanf(line.c_str(), "%d-%d", &first, &through);
        if (read >= 1) last = std::max(last, read == 2 ? through : first);
    }
    return last;
}

static std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        // Between single quotes only the quote itself is special to the shell, so each one closes
        // the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string ConfigHome() {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("drizzle-e2e-" + std::to_string(::getpid())) / "config-home";
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string SettingsFile() {
    return ConfigHome() + "/drizzleborne/settings.ini";
}

void ResetConfig() {
    std::filesystem::remove_all(ConfigHome());
}

int RunGame(const std::vector<std::string>& args, std::string* log, const std::string& wrapper) {
    std::string logPath = ScratchDir("log-" + std::to_string(::getpid())) + "/stderr.txt";
    // LANGUAGE, LC_ALL and LC_MESSAGES would outrank LANG, so inherited ones are unset. The
    // wrapper comes after this env and can set them again; it goes in unquoted so that the shell
    // splits it into words.
    std::string command =
        "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 XDG_CONFIG_HOME=" + Quote(ConfigHome()) + " ";
    command += wrapper.empty() ? "" : wrapper + " ";
    command += Quote(DRIZZLE_BINARY) + " --data " + Quote(DRIZZLE_DATA_DIR);
    for (const auto& arg : args) {
        command += " " + Quote(arg);
    }
    command += " </dev/null 2>" + Quote(logPath);
    int status = std::system(command.c_str());
    if (log != nullptr) {
        *log = ReadText(logPath);
    }
    // -1 stands for an end by a signal or a failed system() call; it can't be mistaken for an exit
    // status, which is 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunScript(const std::string& dir, const std::string& script, const std::vector<int>& stateFrames, int frames,
              std::string* log, const std::vector<std::string>& extra, const std::string& wrapper) {
    WriteText(dir + "/in.txt", script);
    std::vector<std::string> args = {"--windowed", "--no-pace", "--seed", "5", "--script", dir + "/in.txt",
                                     "--frames", std::to_string(frames)};
    for (int f : stateFrames) {
        args.push_back("--state");
        args.push_back(std::to_string(f) + ":" + StatePath(dir, f));
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args, log, wrapper);
}

std::string WithoutFrame(const std::string& json) {
    std::string opening = "{\"frame\":";
    if (json.compare(0, opening.size(), opening) != 0) return json;
    std::size_t end = json.find(',', opening.size());
    // {"frame":302,"scene":2} becomes ,"scene":2} which is no longer valid JSON but enough to
    // compare two states. Text that doesn't open with the frame comes back whole.
    return end == std::string::npos ? json : json.substr(end);
}

std::string JsonString(const std::string& json, const std::string& key) {
    std::string opening = "\"" + key + "\":\"";
    auto at = json.find(opening);
    if (at == std::string::npos) return "";
    auto start = at + opening.size();
    return json.substr(start, json.find('"', start) - start);
}

std::string StatePath(const std::string& dir, int frame) {
    return dir + "/s" + std::to_string(frame) + ".json";
}

static void LinkTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    if (!std::filesystem::exists(from)) return;
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        std::filesystem::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            LinkTree(entry.path(), target);
        } else {
            // A relative target would be looked up from the link's own folder, not from the
            // working directory, hence absolute. Creating a link where a file already stands
            // throws, so dir must not hold an earlier tree.
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), target);
        }
    }
}

std::string LinkedData(const std::string& dir) {
    std::string data = dir + "/data";
    LinkTree(DRIZZLE_DATA_DIR, data);
    return data;
}

std::string QuietStageData(const std::string& dir) {
    // One text per area. Each line is a name and sixteen numbers, a 4x4 matrix row by row with the
    // position in the last row: the first house stands at x 80, z -170.
    static const char* const kObjects[3] = {
        "mobHouse,-0.566529,0,0.824042,0,0,1,0,0,-0.824042,0,-0.566529,0,80,0.084881,-170,1\n"
        "mobHouse,-0.7282,0,-0.685365,0,0,1,0,0,0.685365,0,-0.7282,0,-115,4.300917,40,1\n"
        "mobHouse,-0.490261,0,0.871576,0,0,1,0,0,-0.871576,0,-0.490261,0,125,8.011869,150,1\n"
        "skylid,1,0,0,0,0,1,0,0,0,0,1,0,0,0,-238,1\n",
        "mobHouse,-0.917556,0,0.397607,0,0,1,0,0,-0.397607,0,-0.917556,0,-60,3.844715,-110,1\n"
        "mobHouse,0.351123,0,0.936329,0,0,1,0,0,-0.936329,0,0.351123,0,-100,19.315068,60,1\n"
        "mobHouse,-0.287348,0,0.957826,0,0,1,0,0,-0.957826,0,-0.287348,0,150,0,-190,1\n",
        "mobHouse,0.792624,0,-0.609711,0,0,1,0,0,0.609711,0,0.792624,0,-130,15.137546,-180,1\n"
        "mobHouse,0.707107,0,0.707107,0,0,1,0,0,-0.707107,0,0.707107,0,140,24,-40,1\n",
    };
    std::string data = LinkedData(dir);
    for (int area = 0; area < 3; ++area) {
        ReplaceText(data + "/Stage/Objects/objects" + std::to_string(area) + ".txt", kObjects[area]);
    }
    return data;
}

void ReplaceText(const std::string& path, const std::string& text) {
    // This deletes the link itself, not the file it points at; writing while the link stood would
    // truncate that file.
    std::filesystem::remove(path);
    WriteText(path, text);
}

bool LoadPicture(const std::string& path, Picture& picture) {
    return ReadPng(path, picture.width, picture.height, picture.rgba);
}

double JsonNumber(const std::string& json, const std::string& key) {
    auto at = json.find("\"" + key + "\":");
    if (at == std::string::npos) {
        return std::nan("");
    }
    // The 3 covers the key's two quotes and the colon. strtod stops at the comma or brace after
    // the number; a value such as true reads as 0, not NaN.
    return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

double Degrees(double angle) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one step of 360 is enough:
    // 350 becomes -10, -190 becomes 170, and -180 becomes 180.
    angle = std::fmod(angle, 360.0);
    if (angle > 180) angle -= 360;
    if (angle <= -180) angle += 360;
    return angle;
}

std::vector<double> JsonVector3(const std::string& json, const std::string& key) {
    std::string opening = "\"" + key + "\":[";
    auto at = json.find(opening);
    if (at == std::string::npos) {
        return {};
    }
    const char* p = json.c_str() + at + opening.size();
    std::vector<double> xyz;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        xyz.push_back(std::strtod(p, &end));
        // end stands on the comma after the number, so the next one starts just past it; the array
        // must hold at least three numbers.
        p = end + 1;
    }
    return xyz;
}

double MeanBrightness(const std::string& path, int left, int top, int right, int bottom) {
    Picture picture;
    if (!LoadPicture(path, picture) || picture.width == 0) return -1;
    double sum = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            auto p = picture.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    }
    return sum / ((right - left) * (bottom - top));
}

bool InEvent(const std::string& json, const std::string& event) {
    return json.find("\"event\":\"" + event + "\"") != std::string::npos;
}

// Each leaf of a JSON text with the path to it, in the order the text gives them.
static std::vector<std::pair<std::string, std::string>> JsonLeaves(const std::string& json) {
    struct Level {
        bool array;
        int index;
        std::string key;
    };
    std::vector<Level> levels;
    std::vector<std::pair<std::string, std::string>> leaves;
    auto path = [&] {
        std::string out;
        for (const Level& level : levels) {
            if (level.array) {
                out += "[" + std::to_string(level.index) + "]";
            } else {
                out += (out.empty() ? "" : ".") + level.key;
            }
        }
        return out;
    };
    // Tells a key from a string value: true after an opening brace or a comma directly within an
    // object, false once the key is read and for the strings of an array.
    bool wantKey = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (c == '{' || c == '[') {
            levels.push_back({c == '[', 0, ""});
            wantKey = c == '{';
        } else if (c == '}' || c == ']') {
            if (!levels.empty()) levels.pop_back();
        } else if (c == ',') {
            if (!levels.empty() && levels.back().array) ++levels.back().index;
            wantKey = !levels.empty() && !levels.back().array;
        } else if (c == '"') {
            std::size_t close = json.find('"', i + 1);
            if (close == std::string::npos) break;
            std::string text = json.substr(i + 1, close - i - 1);
            if (wantKey && !levels.empty()) {
                levels.back().key = text;
                wantKey = false;
            } else {
                leaves.emplace_back(path(), text);
            }
            i = close;
        } else if (c != ':' && c != ' ' && c != '\n') {
            std::size_t stop = json.find_first_of(",]}", i);
            if (stop == std::string::npos) stop = json.size();
            leaves.emplace_back(path(), json.substr(i, stop - i));
            // Step back so that the loop's ++i lands on the delimiter itself, which still has to
            // close the level or raise the index.
            i = stop - 1;
        }
    }
    return leaves;
}

std::string FirstJsonDifference(const std::string& a, const std::string& b, const std::vector<std::string>& skip) {
    auto kept = [&](const std::string& text) {
        std::vector<std::pair<std::string, std::string>> leaves;
        for (auto& leaf : JsonLeaves(text)) {
            bool skipped = false;
            // A skip entry must be the leaf's whole path: "player.position" doesn't leave out
            // player.position[0].
            for (const std::string& key : skip) skipped = skipped || leaf.first == key;
            if (!skipped) leaves.push_back(leaf);
        }
        return leaves;
    };
    auto left = kept(a), right = kept(b);
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        if (i >= left.size()) return right[i].first + ": (none) / " + right[i].second;
        if (i >= right.size()) return left[i].first + ": " + left[i].second + " / (none)";
        // Path and value are compared as text and in order, so 1 and 1.0 differ, and a leaf
        // missing from the middle of one side shows up as two different paths joined by " / ".
        if (left[i] != right[i]) {
            std::string where = left[i].first == right[i].first ? left[i].first : left[i].first + " / " + right[i].first;
            return where + ": " + left[i].second + " / " + right[i].second;
        }
    }
    return "";
}

}  // namespace e2e
