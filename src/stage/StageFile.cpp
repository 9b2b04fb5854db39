/*
 * Turns comma-separated stage text into records and back, keeping the place of each line that
 * holds a field. The Parse functions pass the text to ReadLines, which wraps each line in a Line
 * and calls a reader; the area and object readers append a record and its kind together, while a
 * skipped line is stored through Keep. The kinds list holds no indices: its n-th entry of a kind
 * stands for the n-th record of that kind, so records and kinds must change together. The Format
 * functions follow that list through InFileOrder. Weather is read the same way, but its line order
 * is thrown away.
 */
#include "stage/StageFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>

#include "platform/FilePath.h"
#include "platform/Messages.h"

namespace StageFile {

namespace {

constexpr std::size_t kMatrixFields = 16;
// What is wrong with a field, said with its number and its text.
constexpr const char* kNotANumber = ToTranslate("field %s \"%s\" is not a number");
constexpr const char* kTextAfterNumber = ToTranslate("field %s \"%s\" has text after its number");
constexpr const char* kOutOfRange = ToTranslate("field %s \"%s\" is out of range");
constexpr const char* kNotFinite = ToTranslate("field %s \"%s\" is not a finite number");

// One line of a file, split into its fields. A field that fails to convert leaves the reason in
// problem.
class Line {
public:
    explicit Line(std::string_view text) {
        std::size_t start = 0;
        // The bound is inclusive so that an empty last field ends the loop normally: at start ==
        // size the end equals start, nothing is added, and start moves past the size.
        while (start <= text.size()) {
            std::size_t end = text.find(',', start);
            if (end == std::string_view::npos) end = text.size();
            // Dropping empty fields shifts the later ones left, so an index counts filled fields
            // only: "sphere,,3" gives "sphere" and "3", and Integer(1) reads the 3.
            if (end > start) fields.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    bool Empty() const { return fields.empty(); }
    // Needs at least one field; ReadLines drops empty lines before any reader asks for the
    // keyword.
    const std::string& Keyword() const { return fields.front(); }

    // Fields beyond what a record needs are ignored.
    bool HasFields(std::size_t needed) {
        // The keyword counts as a field, so a keyword with a matrix needs 17. Float and Integer
        // index without a check of their own, so this has to pass first.
        if (fields.size() >= needed) return true;
        problem = TranslateFormat("%s needs %s fields, found %s",
                                  {Keyword(), std::to_string(needed), std::to_string(fields.size())});
        return false;
    }

    std::optional<D3DXMATRIX> Matrix() {
        D3DXMATRIX world;
        for (std::size_t i = 0; i < kMatrixFields; ++i) {
            // Field 0 is the keyword, so the matrix lies in fields 1 to 16, row by row: i = 6
            // reads field 7 into m[1][2].
            std::optional<float> value = Float(1 + i);
            if (!value) return std::nullopt;
            world.m[i / 4][i % 4] = *value;
        }
        return world;
    }

    // Leading blanks are skipped, as strtol does; anything but blanks after the number is refused.
    std::optional<std::int32_t> Integer(std::size_t index) {
        const std::string& field = fields[index];
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // refuse a good number.
        errno = 0;
        long value = std::strtol(field.c_str(), &end, 10);
        if (end == field.c_str()) return Reject(index, kNotANumber);
        if (!OnlyBlanksAfter(field, end)) return Reject(index, kTextAfterNumber);
        // Where long has 32 bits only ERANGE reveals an overflow; where it has 64, a value such as
        // 3000000000 converts without error and the comparisons catch it.
        if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return Reject(index, kOutOfRange);
        }
        return static_cast<std::int32_t>(value);
    }

    // Fields first to first + count - 1, each from low to high; false when one is not.
    bool Floats(std::size_t first, std::size_t count, float low, float high, float* out) {
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<float> value = Float(first + i);
            if (!value) return false;
            if (*value < low || *value > high) {
                Reject(first + i, kOutOfRange);
                return false;
            }
            out[i] = *value;
        }
        return true;
    }

    std::string problem;

private:
    std::optional<float> Float(std::size_t index) {
        const std::string& field = fields[index];
        char* end = nullptr;
        float value = std::strtof(field.c_str(), &end);
        if (end == field.c_str()) return Reject(index, kNotANumber);
        // "2O.0" is a slip of the finger, not a 2.
        if (!OnlyBlanksAfter(field, end)) return Reject(index, kTextAfterNumber);
        // strtof turns "1e50" into infinity and also accepts the words "inf" and "nan"; all of
        // these stop here, so the range comparisons in Floats never meet a NaN, which would pass
        // them.
        if (!std::isfinite(value)) return Reject(index, kNotFinite);
        return value;
    }

    // The field's own end, not the first NUL, so that a NUL inside a field counts as text.
    static bool OnlyBlanksAfter(const std::string& field, const char* end) {
        // The conversion stops at a NUL while the string goes on, so the rest up to the real size
        // is checked too, and the NUL is no blank.
        const char* last = field.data() + field.size();
        return std::all_of(end, last, [](char c) { return c == ' ' || c == '\t'; });
    }

    // Returning nullopt_t lets the float and the integer conversion both end with "return
    // Reject(...)". Messages count fields from 1, so index 17 is reported as field 18.
    std::nullopt_t Reject(std::size_t index, const char* reason) {
        problem = TranslateFormat(reason, {std::to_string(index + 1), fields[index]});
        return std::nullopt;
    }

    std::vector<std::string> fields;
};

// Reads one line into records; empty when it was read, else why it was skipped.
using ReadLine = std::function<std::string(Line& line)>;

// Every line that holds a field goes to read, in file order, with a skipped line's text kept in
// lines. A line behind kKeptMark is read for what is wrong with it, into nothing, and stays
// kept; a line that starts with "#" is a comment.
void ReadLines(std::string_view text, std::string_view source, std::ostream& messages, FileLines& lines,
               const ReadLine& read, const ReadLine& check) {
    int number = 0;
    std::size_t start = 0;
    // The bound is strict here, so a newline at the very end does not start another line. Blank
    // lines still raise the number, which keeps messages in step with an editor's line count.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        ++number;
        while (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        // Exactly one mark is taken off before the text is kept, and AppendKept puts one back, so
        // marks do not pile up over repeated saves.
        bool marked = content.substr(0, kKeptMark.size()) == kKeptMark;
        if (marked) content.remove_prefix(kKeptMark.size());
        Line line(content);
        // A line of nothing but commas has no fields either and is dropped like a blank one.
        if (line.Empty()) continue;
        std::string problem;
        if (line.Keyword().front() == '#') {
            problem = Translate("a comment");
        } else {
            // A marked line goes to check, whose target is a scratch object, so the message can
            // name its real fault without a record being added.
            problem = marked ? check(line) : read(line);
            if (problem.empty() && marked) {
                problem = Translate("marked #skipped by an earlier save; remove the mark to read it");
            }
        }
        if (problem.empty()) continue;
        messages << TranslateFormat("%s:%s: line skipped: %s", {source, std::to_string(number), problem}) << '\n';
        // What is kept has lost its mark and its carriage return. Keep also enters the line in the
        // order, at the point where a reader would have entered its record.
        lines.Keep(std::string(content));
    }
}

std::string ReadWhole(const std::string& path) {
    // Binary mode hands over the bytes as they are; ReadLines removes the carriage returns itself.
    // A stream that did not open yields no characters and so an empty string.
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AppendKept(std::string& out, const std::string& text) {
    out += kKeptMark;
    out += text;
    out += '\n';
}

void AppendMatrix(std::string& out, const D3DXMATRIX& world) {
    char number[64];
    for (std::size_t i = 0; i < kMatrixFields; ++i) {
        // The comma comes first so that the numbers can follow directly on the keyword. The
        // largest float takes 39 digits before the point, 48 characters with comma, sign and
        // decimals, so 64 are enough.
        std::snprintf(number, sizeof number, ",%f", world.m[i / 4][i % 4]);
        out += number;
    }
}

// Reads an area line into records; empty when it was read, else why not.
std::string ReadAreaLine(Line& line, AreaRecords& records) {
    // In every branch all fields are converted before the first push_back, so a refused line
    // leaves neither a record without a kind nor a kind without a record.
    const std::string& keyword = line.Keyword();
    if (keyword == "sphere") {
        if (!line.HasFields(2)) return line.problem;
        auto sky = line.Integer(1);
        if (!sky) return line.problem;
        records.skies.push_back(*sky);
        records.lines.kinds.push_back(LineKind::Sky);
    } else if (keyword == "changer") {
        if (!line.HasFields(19)) return line.problem;
        auto world = line.Matrix();
        // Each conversion runs only if the one before it succeeded. The first failure thus stays
        // in problem, and testing the last value covers all three.
        auto area = world ? line.Integer(17) : std::nullopt;
        auto entrance = area ? line.Integer(18) : std::nullopt;
        if (!entrance) return line.problem;
        records.changers.push_back({*world, *area, *entrance});
        records.lines.kinds.push_back(LineKind::Changer);
    } else if (keyword == "entrance") {
        if (!line.HasFields(18)) return line.problem;
        auto world = line.Matrix();
        auto id = world ? line.Integer(17) : std::nullopt;
        if (!id) return line.problem;
        records.entrances.push_back({*world, *id});
        records.lines.kinds.push_back(LineKind::Entrance);
    } else {
        return TranslateFormat("\"%s\" is none of sphere, changer, entrance", {keyword});
    }
    return "";
}

// Reads an object line, whose keyword is itself the kind, into records; empty when it was read.
// The matrix is checked before the kind, so a line wrong in both is reported for its number. An
// unset known accepts every kind.
std::string ReadObjectLine(Line& line, ObjectRecords& records, const KnownKind& known) {
    if (!line.HasFields(17)) return line.problem;
    auto world = line.Matrix();
    if (!world) return line.problem;
    if (known && !known(line.Keyword())) return TranslateFormat("no kind of object is called \"%s\"", {line.Keyword()});
    records.objects.push_back({line.Keyword(), *world});
    records.lines.kinds.push_back(LineKind::Object);
    return "";
}

// Reads a weather line into weather; empty when it was read, else why not.
std::string ReadWeatherLine(Line& line, Weather& weather) {
    constexpr float kFar = 1e6f;
    const std::string& keyword = line.Keyword();
    float v[9];
    if (keyword == "fog") {
        // HasFields has to stand first, as Floats reads the fields unchecked. The colour lands in
        // v[0] to v[2] and the distances in v[3] and v[4]; weather changes only once all five have
        // passed. A later fog line replaces an earlier one.
        if (!line.HasFields(6) || !line.Floats(1, 3, 0, 1, v) || !line.Floats(4, 2, 0, kFar, v + 3)) return line.problem;
        weather.fog = true;
        weather.fogColor = D3DCOLORVALUE{v[0], v[1], v[2], 1};
        weather.fogStart = v[3];
        weather.fogEnd = v[4];
    } else if (keyword == "rain") {
        if (!line.HasFields(3) || !line.Floats(1, 1, 0, 1, v) || !line.Floats(2, 1, 0, 10, v + 1)) return line.problem;
        weather.rainOpacity = v[0];
        weather.rainSpeed = v[1];
    } else if (keyword == "light") {
        if (!line.HasFields(10) || !line.Floats(1, 3, -1, 1, v) || !line.Floats(4, 6, 0, 1, v + 3)) return line.problem;
        D3DXVECTOR3 direction(v[0], v[1], v[2]);
        // Three zeros are each within range but point nowhere, so the vector is tested as a whole
        // before anything is stored.
        if (D3DXVec3LengthSq(&direction) == 0) return Translate("a light from no direction");
        weather.lightDirection = direction;
        weather.lightDiffuse = D3DCOLORVALUE{v[3], v[4], v[5], 1};
        // The line gives only red, green and blue, so the ambient alpha keeps the value it had.
        weather.lightAmbient = D3DCOLORVALUE{v[6], v[7], v[8], weather.lightAmbient.a};
    } else {
        return TranslateFormat("\"%s\" is none of fog, rain, light", {keyword});
    }
    return "";
}

}  // namespace

void FileLines::Keep(std::string text) {
    kinds.push_back(LineKind::Kept);
    kept.push_back(std::move(text));
}

// Counts down over the entries of this kind: with Sky, Changer, Kept, Changer, removing Changer 1
// passes the first changer and erases the fourth entry. Only the order changes; the record or kept
// text is the caller's to erase. Nothing happens when there is no such entry.
void FileLines::Remove(LineKind kind, std::size_t index) {
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        if (*it != kind) continue;
        if (index == 0) {
            kinds.erase(it);
            return;
        }
        --index;
    }
}

void FileLines::RemoveAll(LineKind kind) {
    std::erase(kinds, kind);
}

std::string AreaPath(int area) {
    return "Stage/Area/area" + std::to_string(area) + ".txt";
}

std::string ObjectsPath(int area) {
    return "Stage/Objects/objects" + std::to_string(area) + ".txt";
}

std::string WeatherPath(int sky) {
    return "Resources/Mesh/Sky/Weather" + std::to_string(sky) + ".txt";
}

Weather ParseWeather(std::string_view text, std::string_view source, std::ostream& messages) {
    Weather weather;
    // Takes what marked lines say, so that they are checked by the same reader without changing
    // the result.
    Weather scratch;
    FileLines lines;
    ReadLines(
        text, source, messages, lines, [&](Line& line) { return ReadWeatherLine(line, weather); },
        [&](Line& line) { return ReadWeatherLine(line, scratch); });
    return weather;
}

AreaRecords ParseArea(std::string_view text, std::string_view source, std::ostream& messages) {
    AreaRecords records;
    // Marked lines put their records and kinds in here, and both are dropped on return; in the
    // real records such a line appears only as Kept.
    AreaRecords scratch;
    // The reader and Keep append to the same kinds list in records.lines, which is what puts
    // records and skipped lines into one common order.
    ReadLines(
        text, source, messages, records.lines, [&](Line& line) { return ReadAreaLine(line, records); },
        [&](Line& line) { return ReadAreaLine(line, scratch); });
    return records;
}

ObjectRecords ParseObjects(std::string_view text, std::string_view source, std::ostream& messages,
                           const KnownKind& known) {
    ObjectRecords records;
    ObjectRecords scratch;
    ReadLines(
        text, source, messages, records.lines, [&](Line& line) { return ReadObjectLine(line, records, known); },
        [&](Line& line) { return ReadObjectLine(line, scratch, known); });
    return records;
}

AreaRecords ReadArea(const std::string& path, std::ostream& messages) {
    return ParseArea(ReadWhole(path), path, messages);
}

ObjectRecords ReadObjects(const std::string& path, std::ostream& messages, const KnownKind& known) {
    return ParseObjects(ReadWhole(path), path, messages, known);
}

Weather ReadWeather(const std::string& path, std::ostream& messages) {
    return ParseWeather(ReadWhole(path), path, messages);
}

void InFileOrder(const FileLines& lines, const LineCounts& counts, std::initializer_list<LineKind> rest,
                 const std::function<void(LineKind kind, std::size_t index)>& visit) {
    // Holds, for each kind, the index of the next record to visit. With kinds Sky, Kept, Changer
    // and two changers, the visits are Sky 0, Kept 0, Changer 0, and then Changer 1 from rest.
    LineCounts next{};
    auto one = [&](LineKind kind) {
        std::size_t& at = next[static_cast<std::size_t>(kind)];
        // A kind that has run out is passed over, so visit never gets an index beyond counts.
        if (at >= counts[static_cast<std::size_t>(kind)]) return false;
        visit(kind, at++);
        return true;
    };
    for (LineKind kind : lines.kinds) one(kind);
    for (LineKind kind : rest) {
        while (one(kind)) {
        }
    }
    while (one(LineKind::Kept)) {
    }
}

std::string FormatArea(const AreaRecords& records) {
    std::string out;
    auto write = [&](LineKind kind, std::size_t i) {
        switch (kind) {
        case LineKind::Sky: out += "sphere," + std::to_string(records.skies[i]) + "\n"; break;
        case LineKind::Changer:
            out += "changer";
            AppendMatrix(out, records.changers[i].world);
            out += "," + std::to_string(records.changers[i].destinationArea) + "," +
                   std::to_string(records.changers[i].destinationEntrance) + "\n";
            break;
        case LineKind::Entrance:
            out += "entrance";
            AppendMatrix(out, records.entrances[i].world);
            out += "," + std::to_string(records.entrances[i].id) + "\n";
            break;
        // Only Kept arrives here, because CountsOf gives an area no objects.
        default: AppendKept(out, records.lines.kept[i]);
        }
    };
    LineCounts counts = CountsOf(records);
    // A file without a sky line gets one at the top, where the game's own files have it.
    const std::vector<LineKind>& kinds = records.lines.kinds;
    if (std::find(kinds.begin(), kinds.end(), LineKind::Sky) == kinds.end()) {
        for (std::size_t i = 0; i < records.skies.size(); ++i) write(LineKind::Sky, i);
        // These skies are already written; with their count at zero InFileOrder does not write
        // them again at the end.
        counts[static_cast<std::size_t>(LineKind::Sky)] = 0;
    }
    InFileOrder(records.lines, counts, {LineKind::Sky, LineKind::Changer, LineKind::Entrance}, write);
    return out;
}

std::string FormatObjects(const ObjectRecords& records) {
    std::string out;
    InFileOrder(records.lines, CountsOf(records), {LineKind::Object}, [&](LineKind kind, std::size_t i) {
        if (kind == LineKind::Kept) {
            AppendKept(out, records.lines.kept[i]);
            return;
        }
        out += records.objects[i].kind;
        AppendMatrix(out, records.objects[i].world);
        out += "\n";
    });
    return out;
}

LineCounts CountsOf(const AreaRecords& records) {
    // The places follow the order of LineKind, whose values index this array; a new or moved kind
    // has to change here and in the overload for objects.
    return {records.skies.size(), records.changers.size(), records.entrances.size(), 0, records.lines.kept.size()};
}

LineCounts CountsOf(const ObjectRecords& records) {
    return {0, 0, 0, records.objects.size(), records.lines.kept.size()};
}

}  // namespace StageFile
