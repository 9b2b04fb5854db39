#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/D3DXMath.h"
#include "stage/Weather.h"

// The two text files of an area: the area file (sky, changers, entrances) and the objects file
// (one placed object a line). Fields are separated by commas; empty fields do not count.
namespace StageFile {

std::string AreaPath(int area);
std::string ObjectsPath(int area);
// The weather that sky number sky brings, written by the data generator beside the skies.
std::string WeatherPath(int sky);

// What a line of a file held.
enum class LineKind : std::uint8_t { Sky, Changer, Entrance, Object, Kept };

// The order of a file's lines, and the text of those the reader skipped, as the designer wrote
// them. A save writes every line back where it stood, so that nothing is lost and a diff of two
// saves shows only what changed.
struct FileLines {
    std::vector<LineKind> kinds;
    std::vector<std::string> kept;

    void Keep(std::string text);
    // Drops the line of the index-th record of this kind (counted from 0).
    void Remove(LineKind kind, std::size_t index);
    void RemoveAll(LineKind kind);
    bool operator==(const FileLines&) const = default;
};

// A skipped line is written back behind this mark. The reader takes a line that starts with
// "#" for a comment; the sixteen numbers keep the line readable by a reader that takes any
// objects line for a kind and a matrix, and finds no kind called "#skipped".
inline constexpr std::string_view kKeptMark = "#skipped,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,";

struct ChangerRecord {
    D3DXMATRIX world;
    std::int32_t destinationArea;
    std::int32_t destinationEntrance;
    bool operator==(const ChangerRecord&) const = default;
};

struct EntranceRecord {
    D3DXMATRIX world;
    std::int32_t id;
    bool operator==(const EntranceRecord&) const = default;
};

struct AreaRecords {
    // Every "sphere" line in file order; the last one is the sky that stays.
    std::vector<std::int32_t> skies;
    std::vector<ChangerRecord> changers;
    std::vector<EntranceRecord> entrances;
    FileLines lines;
    bool operator==(const AreaRecords&) const = default;
};

struct ObjectRecord {
    std::string kind;
    D3DXMATRIX world;
    bool operator==(const ObjectRecord&) const = default;
};

struct ObjectRecords {
    std::vector<ObjectRecord> objects;
    FileLines lines;
    bool operator==(const ObjectRecords&) const = default;
};

// Whether an objects line names a kind of object the game can make; none: every kind.
using KnownKind = std::function<bool(std::string_view kind)>;

// A line the reader cannot use (too few fields, a field that is no number or has text after its
// number, an unknown record or kind, a comment) is skipped with one message to messages naming
// source, the line and the reason, and kept in the records' lines; the rest still loads. Blank
// lines are dropped quietly.
AreaRecords ParseArea(std::string_view text, std::string_view source, std::ostream& messages);
ObjectRecords ParseObjects(std::string_view text, std::string_view source, std::ostream& messages,
                           const KnownKind& known = nullptr);

// A missing file reads as an empty one.
// The weather file: "fog,r,g,b,start,end", "rain,opacity,speed" and "light,x,y,z" followed by
// the diffuse and the ambient colour (r,g,b each); what it leaves out stays plain. Colours and
// the opacity are 0 to 1. A broken line is skipped with a message, as in the stage files.
Weather ParseWeather(std::string_view text, std::string_view source, std::ostream& messages);

AreaRecords ReadArea(const std::string& path, std::ostream& messages);
// A missing file is the plain weather.
Weather ReadWeather(const std::string& path, std::ostream& messages);
ObjectRecords ReadObjects(const std::string& path, std::ostream& messages, const KnownKind& known = nullptr);

// How many records of each kind (by LineKind) there are, kept texts last.
using LineCounts = std::array<std::size_t, 5>;
LineCounts CountsOf(const AreaRecords& records);
LineCounts CountsOf(const ObjectRecords& records);

// Goes through records in the order of a file's lines: visit(kind, i) for the i-th record of
// each kind (for a kept line the i-th kept text), as far as counts reach; then for the records
// that no line reached, of the kinds in rest in that order, and the kept texts.
void InFileOrder(const FileLines& lines, const LineCounts& counts, std::initializer_list<LineKind> rest,
                 const std::function<void(LineKind kind, std::size_t index)>& visit);

// Writers: the lines in the order the records' lines give, every float with six decimals, each
// skipped line behind kKeptMark. A sky the order does not name goes first; records beyond those
// it names follow at the end.
std::string FormatArea(const AreaRecords& records);
std::string FormatObjects(const ObjectRecords& records);

}  // namespace StageFile
