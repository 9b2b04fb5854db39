#pragma once
#include <cstdint>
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

struct ChangerRecord {
    D3DXMATRIX world;
    std::int32_t destinationArea;
    std::int32_t destinationEntrance;
};

struct EntranceRecord {
    D3DXMATRIX world;
    std::int32_t id;
};

struct AreaRecords {
    // Every "sphere" line in file order; the last one is the sky that stays.
    std::vector<std::int32_t> skies;
    std::vector<ChangerRecord> changers;
    std::vector<EntranceRecord> entrances;
};

struct ObjectRecord {
    std::string kind;
    D3DXMATRIX world;
};

// A broken line (too few fields, a field that is no number) is skipped with one message to
// messages naming source, the line and the reason; the rest still loads. Blank lines and lines
// of unknown records are skipped quietly.
AreaRecords ParseArea(std::string_view text, std::string_view source, std::ostream& messages);
std::vector<ObjectRecord> ParseObjects(std::string_view text, std::string_view source, std::ostream& messages);

// The weather file: "fog,r,g,b,start,end", "rain,opacity,speed" and "light,x,y,z" followed by
// the diffuse and the ambient colour (r,g,b each); what it leaves out stays plain. Colours and
// the opacity are 0 to 1.
Weather ParseWeather(std::string_view text, std::string_view source, std::ostream& messages);

// A missing file reads as an empty one.
AreaRecords ReadArea(const std::string& path);
std::vector<ObjectRecord> ReadObjects(const std::string& path);
Weather ReadWeather(const std::string& path);

// Writers: the text of a file holding the records in the order given, every float with six decimals.
std::string FormatArea(std::int32_t sky, const std::vector<ChangerRecord>& changers,
                       const std::vector<EntranceRecord>& entrances);
std::string FormatObjects(const std::vector<ObjectRecord>& objects);

}  // namespace StageFile
