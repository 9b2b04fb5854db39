#pragma once
// Every mesh and every board texture is loaded once per run and shared by path.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/D3D9.h"
#include "velokit/CMesh.h"
#include "velokit/TextureHolder.h"

namespace Velokit {

// Paths are looked up without making a string of them: effects ask for their pictures as they start.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};
template <typename Resource>
using PathMap = std::unordered_map<std::string, std::shared_ptr<Resource>, PathHash, std::equal_to<>>;

class ResourceCache {
public:
    static ResourceCache& Instance();

    // Never empty after the call; a mesh that failed to load stays cached empty and is reported once.
    std::shared_ptr<CMesh>& GetMesh(std::string_view path);
    // Empty when the file fails to load (reported every time). Width or height 0 is the file's own;
    // colorKey 0 is none. The first request for a path decides its size and key.
    std::shared_ptr<TextureHolder>& GetTexture(std::string_view path, UINT width, UINT height, D3DCOLOR colorKey);
    void Clear();

    PathMap<CMesh> meshes;
    PathMap<TextureHolder> textures;

private:
    std::shared_ptr<TextureHolder> missingTexture;  // what a failed texture request returns: always empty
    // A texture that fails is asked for again by every new effect; its box shows only once.
    std::unordered_set<std::string> reportedTextures;
};

}  // namespace Velokit
