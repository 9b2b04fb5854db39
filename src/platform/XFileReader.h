#pragma once
// Reads DirectX .x text into a tree of data objects. The text is untrusted: every problem is
// an XFileError naming the source and the line, and nothing grows faster than the text.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class XFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct XFileValue {
    double number = 0;
    int stringIndex = -1;  // into XFileNode::strings, or -1 for a number
    int line = 0;
};

struct XFileNode {
    std::string type;  // template name; empty for a reference to another object
    std::string name;
    std::string guid;  // the object's own <GUID>, or the one a reference gives; lower case, no brackets
    int line = 0;
    std::vector<XFileValue> values;
    std::vector<std::string> strings;
    std::vector<std::unique_ptr<XFileNode>> children;
};

class XFileReader {
public:
    XFileReader(std::string_view text, std::string sourceName);

    // The top-level data objects in file order; template declarations are skipped.
    std::vector<std::unique_ptr<XFileNode>> ReadAll();

    [[noreturn]] void Fail(int line, const std::string& problem) const;

private:
    enum class Token { End, Name, Number, String, Open, Close, Guid, Separator };

    Token Next();
    Token Peek();
    void ReadHeader();
    std::unique_ptr<XFileNode> ReadObject(std::string type, int depth);
    void SkipTemplate();

    std::string_view text;
    std::string sourceName;
    std::size_t at = 0;
    int line = 1;
    bool peeked = false;
    Token peekToken = Token::End;
    int tokenLine = 1;
    std::string tokenText;
    double tokenNumber = 0;
};
