/*
 * Splits a path at its last separator and the file name at its last dot: "C:\kit\tree.old.x" gives
 * "\kit\", "tree.old" and ".x". Without a separator the directory stays empty, and without a dot
 * the extension does.
 */
#include "velokit/MeshPath.h"

namespace Velokit {

MeshPath::MeshPath(const std::string& path) {
    // A drive letter is no part of the directory.
    std::size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    std::size_t slash = path.find_last_of("/\\");
    std::size_t nameStart = start;
    if (slash != std::string::npos && slash >= start) {
        directory = path.substr(start, slash + 1 - start);
        nameStart = slash + 1;
    }
    std::string file = path.substr(nameStart);
    std::size_t dot = file.find_last_of('.');
    name = dot == std::string::npos ? file : file.substr(0, dot);
    extension = dot == std::string::npos ? "" : file.substr(dot);
}

}  // namespace Velokit
