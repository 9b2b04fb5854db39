/*
 * Loads meshes and textures on first request and afterwards hands out the stored entry for the
 * same path. Failures part ways: a mesh that does not load keeps its entry, while a texture gets
 * none and is tried from the file again on the next request. The returned references point into
 * the maps and stay valid while other paths are added, but not past Clear.
 */
#include "velokit/ResourceCache.h"

#include "app/GraphicsDevice.h"
#include "app/ZeroFilled.h"
#include "platform/D3DXTexture.h"
#include "platform/Messages.h"

namespace Velokit {

namespace {

void ReportUnopened(const std::string& path) {
    MessageBoxA(nullptr, TranslateFormat("Cannot open %s", {path}).c_str(), Translate("Error"), MB_OK);
}

}  // namespace

ResourceCache& ResourceCache::Instance() {
    static ResourceCache& cache = *CreateZeroFilled<ResourceCache>();
    return cache;
}

std::shared_ptr<CMesh>& ResourceCache::GetMesh(std::string_view path) {
    auto found = meshes.find(path);
    // An entry whose pointer is null counts as absent and is loaded again in place.
    if (found != meshes.end() && found->second != nullptr) return found->second;
    std::string name(path);
    std::shared_ptr<CMesh>& entry = meshes[name];
    entry = std::make_shared<CMesh>();
    if (!entry->Load(GraphicsDevice::Instance().Device(), name)) ReportUnopened(name);
    return entry;
}

std::shared_ptr<TextureHolder>& ResourceCache::GetTexture(std::string_view path, UINT width, UINT height,
                                                          D3DCOLOR colorKey) {
    auto found = textures.find(path);
    if (found != textures.end() && found->second != nullptr) return found->second;
    std::string name(path);
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileEx(GraphicsDevice::Instance().Device(), name.c_str(),
                                           width == 0 ? D3DX_DEFAULT : width, height == 0 ? D3DX_DEFAULT : height, 1,
                                           0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT,
                                           colorKey, nullptr, nullptr, &texture))) {
        // insert reports true only for a path not yet in the set, so repeated failures show one
        // box until Clear empties it.
        if (reportedTextures.insert(name).second) ReportUnopened(name);
        // Callers get this member by reference and could have filled it, so it is emptied before
        // each return.
        missingTexture.reset();
        return missingTexture;
    }
    // The entry is made only after the load succeeded, so no null holder is left under the path.
    std::shared_ptr<TextureHolder>& entry = textures[name];
    entry = std::make_shared<TextureHolder>(texture);
    return entry;
}

void ResourceCache::Clear() {
    meshes.clear();
    textures.clear();
    reportedTextures.clear();
}

}  // namespace Velokit
