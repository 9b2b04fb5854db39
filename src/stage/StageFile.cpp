#include "stage/StageFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/FilePath.h"

namespace StageFile {

namespace {

constexpr std::size_t kMatrixFields = 16;

// One line of a file, split; reports what is wrong with it under its file name and number.
class Line {
public:
    Line(std::string_view text, std::string_view source, int number, std::ostream& messages)
        : source(source), number(number), messages(messages) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(',', start);
            if (end == std::string_view::npos) end = text.size();
            if (end > start) fields.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    bool Empty() const { return fields.empty(); }
    const std::string& Keyword() const { return fields.front(); }

    // Fields beyond what a record needs are ignored.
    bool HasFields(std::size_t needed) {
        if (fields.size() >= needed) return true;
        Report() << Keyword() << " needs " << needed << " fields, found " << fields.size() << '\n';
        return false;
    }

    std::optional<D3DXMATRIX> Matrix() {
        D3DXMATRIX world;
        for (std::size_t i = 0; i < kMatrixFields; ++i) {
            std::optional<float> value = Float(1 + i);
            if (!value) return std::nullopt;
            world.m[i / 4][i % 4] = *value;
        }
        return world;
    }

    // As strtol reads it: leading blanks skipped, trailing text ignored.
    std::optional<std::int32_t> Integer(std::size_t index) {
        const char* text = fields[index].c_str();
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(text, &end, 10);
        if (end == text) return Reject(index, "is not a number");
        if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return Reject(index, "is out of range");
        }
        return static_cast<std::int32_t>(value);
    }

private:
    std::optional<float> Float(std::size_t index) {
        const char* text = fields[index].c_str();
        char* end = nullptr;
        float value = std::strtof(text, &end);
        if (end == text) return Reject(index, "is not a number");
        if (!std::isfinite(value)) return Reject(index, "is not a finite number");
        return value;
    }

    std::nullopt_t Reject(std::size_t index, const char* reason) {
        Report() << "field " << index + 1 << " \"" << fields[index] << "\" " << reason << '\n';
        return std::nullopt;
    }

    std::ostream& Report() {
        messages << source << ':' << number << ": line skipped: ";
        return messages;
    }

    std::string_view source;
    int number;
    std::ostream& messages;
    std::vector<std::string> fields;
};

// Calls handle for every line that has at least one field; a CR before the line end is dropped.
template <typename Handle>
void ForEachLine(std::string_view text, std::string_view source, std::ostream& messages, Handle handle) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        Line line(content, source, ++number, messages);
        if (!line.Empty()) handle(line);
        start = end + 1;
    }
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AppendMatrix(std::string& out, const D3DXMATRIX& world) {
    char number[64];
    for (std::size_t i = 0; i < kMatrixFields; ++i) {
        std::snprintf(number, sizeof number, ",%f", world.m[i / 4][i % 4]);
        out += number;
    }
}

}  // namespace

std::string AreaPath(int area) {
    return "Stage/Area/area" + std::to_string(area) + ".txt";
}

std::string ObjectsPath(int area) {
    return "Stage/Objects/objects" + std::to_string(area) + ".txt";
}

AreaRecords ParseArea(std::string_view text, std::string_view source, std::ostream& messages) {
    AreaRecords records;
    ForEachLine(text, source, messages, [&](Line& line) {
        const std::string& keyword = line.Keyword();
        if (keyword == "sphere") {
            if (!line.HasFields(2)) return;
            if (auto sky = line.Integer(1)) records.skies.push_back(*sky);
        } else if (keyword == "changer") {
            if (!line.HasFields(19)) return;
            auto world = line.Matrix();
            if (!world) return;
            auto area = line.Integer(17);
            if (!area) return;
            auto entrance = line.Integer(18);
            if (entrance) records.changers.push_back({*world, *area, *entrance});
        } else if (keyword == "entrance") {
            if (!line.HasFields(18)) return;
            auto world = line.Matrix();
            if (!world) return;
            if (auto id = line.Integer(17)) records.entrances.push_back({*world, *id});
        }
    });
    return records;
}

std::vector<ObjectRecord> ParseObjects(std::string_view text, std::string_view source, std::ostream& messages) {
    std::vector<ObjectRecord> records;
    ForEachLine(text, source, messages, [&](Line& line) {
        if (!line.HasFields(17)) return;
        if (auto world = line.Matrix()) records.push_back({line.Keyword(), *world});
    });
    return records;
}

AreaRecords ReadArea(const std::string& path) {
    return ParseArea(ReadWhole(path), path, std::cerr);
}

std::vector<ObjectRecord> ReadObjects(const std::string& path) {
    return ParseObjects(ReadWhole(path), path, std::cerr);
}

std::string FormatArea(std::int32_t sky, const std::vector<ChangerRecord>& changers,
                       const std::vector<EntranceRecord>& entrances) {
    std::string out = "sphere," + std::to_string(sky) + "\n";
    for (const ChangerRecord& changer : changers) {
        out += "changer";
        AppendMatrix(out, changer.world);
        out += "," + std::to_string(changer.destinationArea) + "," + std::to_string(changer.destinationEntrance) + "\n";
    }
    for (const EntranceRecord& entrance : entrances) {
        out += "entrance";
        AppendMatrix(out, entrance.world);
        out += "," + std::to_string(entrance.id) + "\n";
    }
    return out;
}

std::string FormatObjects(const std::vector<ObjectRecord>& objects) {
    std::string out;
    for (const ObjectRecord& object : objects) {
        out += object.kind;
        AppendMatrix(out, object.world);
        out += "\n";
    }
    return out;
}

}  // namespace StageFile
