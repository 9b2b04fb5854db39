#pragma once
// A mesh path cut into its directory (with the trailing separator), name and extension.
#include <string>

namespace Velokit {

struct MeshPath {
    explicit MeshPath(const std::string& path);
    std::string directory;
    std::string name;
    std::string extension;
    std::string FileName() const { return name + extension; }
};

}  // namespace Velokit
