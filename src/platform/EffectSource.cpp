/*
 * Parses an effect file in one pass: header lines are interpreted until the first stage marker,
 * and from then on lines are copied unchanged into the current stage. StageText later joins the
 * declared parameters and one stage into a complete shader. Both directions use the same type
 * table, and the recorded line numbers let GLSL compiler messages point into the effect file.
 */
#include "platform/EffectSource.h"

#include <cctype>
#include <sstream>

namespace {

constexpr std::size_t kMaxParameters = 64;

// One row ties the word used in the file to its GLSL type and its size in floats, so a new
// parameter type needs a row here.
struct TypeName {
    const char* word;
    const char* glsl;
    EffectParameterType type;
    int floats;
};

const TypeName kTypes[] = {
    {"float", "float", EffectParameterType::Float, 1},
    {"float3", "vec3", EffectParameterType::Float3, 3},
    {"float4", "vec4", EffectParameterType::Float4, 4},
    {"float4x4", "mat4", EffectParameterType::Float4x4, 16},
    {"texture", "sampler2D", EffectParameterType::Texture, 0},
    {"textureCUBE", "samplerCube", EffectParameterType::TextureCube, 0},
};

const TypeName& Describe(EffectParameterType type) {
    for (const TypeName& t : kTypes) {
        if (t.type == type) return t;
    }
    // A type without a row would be treated as a float, so the table has to cover the whole enum.
    return kTypes[0];
}

std::string Trimmed(const std::string& line) {
    // The carriage return is included because getline leaves it at the end of lines in files with
    // Windows line endings.
    std::size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    std::size_t end = line.find_last_not_of(" \t\r");
    return line.substr(begin, end - begin + 1);
}

bool IsIdentifier(const std::string& word) {
    // The cast matters: isdigit and isalnum are undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0]))) return false;
    for (char c : word) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    // GLSL keeps names beginning gl_ for itself.
    return word.rfind("gl_", 0) != 0;
}

class Parser {
public:
    // Keeps references to both arguments, so they must outlive the parser.
    Parser(const std::string& file, EffectSource& result) : fileName(file), out(result) {}

    bool Run(const std::string& text, std::string& error) {
        out = EffectSource{};
        std::istringstream lines(text);
        std::string line;
        // Null while the header is being read. Once a marker sets it there is no way back, so
        // parameters must come before the first stage.
        std::string* stage = nullptr;
        while (std::getline(lines, line)) {
            ++lineNumber;
            std::string trimmed = Trimmed(line);
            if (trimmed == "[vertex]" || trimmed == "[fragment]") {
                bool fragment = trimmed == "[fragment]";
                std::string& target = fragment ? out.fragment : out.vertex;
                int& firstLine = fragment ? out.fragmentLine : out.vertexLine;
                // The line number doubles as the mark of a stage already seen: a stored one is at
                // least 2, so 0 can only mean absent.
                if (firstLine != 0) return Fail(error, trimmed + " appears twice");
                firstLine = lineNumber + 1;
                stage = &target;
                continue;
            }
            if (stage != nullptr) {
                // The untrimmed line is kept, blank ones included, so that line numbers within the
                // stage still match the file.
                stage->append(line).append("\n");
                continue;
            }
            if (!HeaderLine(trimmed, error)) return false;
        }
        // The remaining faults belong to the file as a whole, and zero makes Fail leave out the
        // line number.
        lineNumber = 0;
        if (out.technique.empty()) return Fail(error, "no technique is named");
        if (!hasPass) return Fail(error, "no pass 0 is declared");
        if (out.vertexLine == 0) return Fail(error, "no [vertex] stage");
        if (out.fragmentLine == 0) return Fail(error, "no [fragment] stage");
        return true;
    }

private:
    bool HeaderLine(const std::string& line, std::string& error) {
        if (line.empty() || line.rfind("//", 0) == 0) return true;
        std::istringstream words(line);
        std::string keyword, first, second, extra;
        // Words that are not there stay empty, so the tests below count words by emptiness. A
        // comment after a declaration counts as extra words and is refused.
        words >> keyword >> first >> second >> extra;
        if (keyword == "technique") {
            if (first.empty() || !second.empty()) return Fail(error, "technique takes one name");
            if (!out.technique.empty()) return Fail(error, "only one technique is allowed");
            out.technique = first;
            return true;
        }
        if (keyword == "pass") {
            if (first != "0" || !second.empty()) return Fail(error, "only pass 0 is supported");
            if (hasPass) return Fail(error, "pass 0 is declared twice");
            hasPass = true;
            return true;
        }
        if (keyword == "parameter") {
            if (second.empty() || !extra.empty()) return Fail(error, "parameter takes a type and a name");
            return Parameter(first, second, error);
        }
        return Fail(error, "unknown line '" + line + "' before the stages");
    }

    bool Parameter(const std::string& typeWord, const std::string& name, std::string& error) {
        const TypeName* type = nullptr;
        for (const TypeName& t : kTypes) {
            if (typeWord == t.word) type = &t;
        }
        if (type == nullptr) return Fail(error, "unknown parameter type '" + typeWord + "'");
        // The name is pasted into a GLSL declaration by StageText, so its form is checked here,
        // where the line is still known.
        if (!IsIdentifier(name)) return Fail(error, "'" + name + "' is not a parameter name");
        for (const EffectParameterDecl& p : out.parameters) {
            if (p.name == name) return Fail(error, "parameter '" + name + "' is declared twice");
        }
        if (out.parameters.size() == kMaxParameters) return Fail(error, "too many parameters");
        out.parameters.push_back(EffectParameterDecl{type->type, name});
        return true;
    }

    // Returns false so that callers can report and leave in one statement. The message reads like
    // "name(12): text".
    bool Fail(std::string& error, const std::string& message) const {
        error = fileName;
        if (lineNumber > 0) error += "(" + std::to_string(lineNumber) + ")";
        error += ": " + message;
        return false;
    }

    const std::string& fileName;
    EffectSource& out;
    int lineNumber = 0;
    bool hasPass = false;
};

}  // namespace

int FloatCount(EffectParameterType type) { return Describe(type).floats; }

bool IsTexture(EffectParameterType type) {
    return type == EffectParameterType::Texture || type == EffectParameterType::TextureCube;
}

bool ParseEffectSource(const std::string& text, const std::string& fileName, EffectSource& out, std::string& error) {
    return Parser(fileName, out).Run(text, error);
}

std::string StageText(const EffectSource& source, bool fragment) {
    // GLSL wants the version before anything else, so it precedes the uniforms.
    std::string text = "#version 450 core\n";
    for (const EffectParameterDecl& p : source.parameters) {
        text += std::string("uniform ") + Describe(p.type).glsl + " " + p.name + ";\n";
    }
    text += "#line " + std::to_string(fragment ? source.fragmentLine : source.vertexLine) + "\n";
    text += fragment ? source.fragment : source.vertex;
    return text;
}
