/*
 * Parses the text form of DirectX .x files into a tree of XFileNode by recursive descent. ReadAll
 * checks the header, then draws tokens from Next, skips templates and passes each top-level type
 * name to ReadObject, which calls itself for nested objects. The read position, the line count and
 * the last token's text, number and line are shared members, so a token's text must be copied
 * before the next one is read. Malformed input leaves through Fail as an XFileError.
 */
#include "platform/XFileReader.h"

#include <cctype>
#include <charconv>

namespace {

// Bounds ReadObject's recursion, so that deep nesting ends in an error and not in an exhausted
// stack. Top-level objects have depth 0, which allows 64 levels, 0 to 63.
constexpr int kMaxDepth = 64;

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }
// Deliberately loose: "1-2" is gathered as one run, and Next then rejects it because from_chars
// stops after the 1.
bool IsNumberChar(char c) { return IsNumberStart(c) || c == 'e' || c == 'E'; }

}  // namespace

XFileReader::XFileReader(std::string_view source, std::string name) : text(source), sourceName(std::move(name)) {}

// Always throws, so code after a call to it may rely on the checked condition.
void XFileReader::Fail(int where, const std::string& problem) const {
    throw XFileError(sourceName + ":" + std::to_string(where) + ": " + problem);
}

void XFileReader::ReadHeader() {
    if (text.size() < 16 || text.substr(0, 4) != "xof ") Fail(1, "not a DirectX .x file (no \"xof \" header)");
    if (text.substr(8, 4) != "txt ") Fail(1, "only text .x files are read (format \"" + std::string(text.substr(8, 4)) + "\")");
    // The float size is checked but does not change how numbers are parsed. The header fills
    // exactly 16 bytes, so tokens start at offset 16.
    std::string_view floatSize = text.substr(12, 4);
    if (floatSize != "0032" && floatSize != "0064") Fail(1, "unknown float size \"" + std::string(floatSize) + "\"");
    at = 16;
}

// Holds back one token kind for the following Next. The token's text, number and line are already
// overwritten by the peek, so save the current ones first.
XFileReader::Token XFileReader::Peek() {
    if (!peeked) {
        peekToken = Next();
        peeked = true;
    }
    return peekToken;
}

XFileReader::Token XFileReader::Next() {
    if (peeked) {
        peeked = false;
        return peekToken;
    }
    // Blanks and comments may alternate, hence the loop. A comment is skipped up to its newline
    // but not past it, so that the blank loop counts that line.
    for (;;) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
            if (text[at] == '\n') ++line;
            ++at;
        }
        if (at >= text.size()) {
            tokenLine = line;
            return Token::End;
        }
        bool comment = text[at] == '#' || (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '/');
        if (!comment) break;
        while (at < text.size() && text[at] != '\n') ++at;
    }
    tokenLine = line;
    char c = text[at];
    switch (c) {
    case '{': ++at; return Token::Open;
    case '}': ++at; return Token::Close;
    case ';':
    case ',': ++at; return Token::Separator;
    case '<': {
        std::size_t end = text.find('>', at);
        if (end == std::string_view::npos) Fail(tokenLine, "unterminated <GUID>");
        tokenText.clear();
        for (std::size_t i = at + 1; i < end; ++i) {
            if (text[i] == '\n') Fail(tokenLine, "unterminated <GUID>");
            // Hex digits may be written in either case.
            tokenText.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
        }
        at = end + 1;
        return Token::Guid;
    }
    case '"': {
        // There are no escapes: the next quote ends the string. A string may span lines; these are
        // added to the line count, while tokenLine stays at the opening quote.
        std::size_t end = text.find('"', at + 1);
        if (end == std::string_view::npos) Fail(tokenLine, "unterminated string");
        tokenText.assign(text.substr(at + 1, end - at - 1));
        for (char s : tokenText) {
            if (s == '\n') ++line;
        }
        at = end + 1;
        return Token::String;
    }
    default: break;
    }
    if (IsNameStart(c)) {
        std::size_t start = at;
        while (at < text.size() && IsNameChar(text[at])) ++at;
        tokenText.assign(text.substr(start, at - start));
        return Token::Name;
    }
    if (IsNumberStart(c)) {
        std::size_t start = at;
        while (at < text.size() && IsNumberChar(text[at])) ++at;
        const char* first = text.data() + start;
        const char* last = text.data() + at;
        // from_chars takes a leading minus but no plus, so "+1.5" is parsed from the 1.
        if (*first == '+') ++first;
        auto [end, error] = std::from_chars(first, last, tokenNumber);
        if (error != std::errc() || end != last) Fail(tokenLine, "bad number \"" + std::string(text.substr(start, at - start)) + "\"");
        return Token::Number;
    }
    Fail(tokenLine, std::string("unexpected character '") + c + "'");
}

void XFileReader::SkipTemplate() {
    // Template bodies use array and restriction syntax we never need, so skip the raw text.
    int startLine = line;
    // Works on the raw position right after the word "template", so no token may be waiting in
    // Peek at this point.
    std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) Fail(startLine, "template without a body");
    int depth = 0;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '\n') ++line;
        // Text before the opening brace is walked through just to count its lines. From there the
        // depth rises and falls with the braces, and the one that brings it back to 0 ends the
        // template.
        if (at < open) continue;
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) {
            ++at;
            return;
        }
    }
    Fail(startLine, "template is not closed");
}

std::vector<std::unique_ptr<XFileNode>> XFileReader::ReadAll() {
    ReadHeader();
    std::vector<std::unique_ptr<XFileNode>> objects;
    for (;;) {
        Token token = Next();
        if (token == Token::End) return objects;
        if (token != Token::Name) Fail(tokenLine, "expected a data object");
        if (tokenText == "template") {
            SkipTemplate();
            continue;
        }
        objects.push_back(ReadObject(tokenText, 0));
    }
}

// Entered with the type name already consumed, so tokenLine is still the line of that name. The
// object's own name is optional.
std::unique_ptr<XFileNode> XFileReader::ReadObject(std::string type, int depth) {
    if (depth >= kMaxDepth) Fail(tokenLine, "objects nested too deeply");
    auto node = std::make_unique<XFileNode>();
    node->type = std::move(type);
    node->line = tokenLine;
    Token token = Next();
    if (token == Token::Name) {
        node->name = tokenText;
        token = Next();
    }
    if (token != Token::Open) Fail(tokenLine, "expected '{' after " + node->type);
    for (;;) {
        token = Next();
        switch (token) {
        case Token::Close: return node;
        // Separators are dropped, so values form one flat list and their grouping must come from
        // the reader's knowledge of the type.
        case Token::Separator: break;
        case Token::Guid: node->guid = tokenText; break;
        case Token::Number: node->values.push_back({tokenNumber, -1, tokenLine}); break;
        case Token::String:
            // Strings keep their place among the numbers through an index: 1; "a"; 2; is stored as
            // (1, -1), (0, 0), (2, -1), with "a" at strings[0].
            node->values.push_back({0, static_cast<int>(node->strings.size()), tokenLine});
            node->strings.push_back(tokenText);
            break;
        case Token::Open: {
            // A reference to another object: { name }, { name <guid> } or { <guid> }.
            auto reference = std::make_unique<XFileNode>();
            reference->line = tokenLine;
            Token first = Next();
            if (first == Token::Name) {
                reference->name = tokenText;
                // The GUID is optional; peeking leaves a '}' in place for the closing check below.
                if (Peek() == Token::Guid) {
                    Next();
                    reference->guid = tokenText;
                }
            } else if (first == Token::Guid) {
                reference->guid = tokenText;
            } else {
                Fail(tokenLine, "expected a name in a reference, or a <GUID>");
            }
            if (Next() != Token::Close) {
                std::string target = reference->name.empty() ? "<" + reference->guid + ">" : reference->name;
                Fail(tokenLine, "expected '}' after the reference to " + target);
            }
            // References are stored among the nested objects in source order, with no type set and
            // the target not looked up here.
            node->children.push_back(std::move(reference));
            break;
        }
        case Token::Name: node->children.push_back(ReadObject(tokenText, depth + 1)); break;
        // Reports the line where the object began, which helps more than the end of the text.
        case Token::End: Fail(node->line, node->type + " is not closed");
        }
    }
}
