/*
 * Loads a .x file or memory block as one single mesh, with all its frames flattened into it. Both
 * entry points hand their text to LoadMesh, which parses it, lets AddFrame collect every mesh with
 * its frame's transform applied, and has XMeshBuilder create the result. ReadXFileText does the
 * file reading, here and for the frame hierarchy loader.
 */
#include "platform/D3DXLoadMesh.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Messages.h"
#include "platform/XFileReader.h"

namespace {

// Larger than any mesh the game ships; stops a runaway file before it is read.
constexpr std::streamoff kMaxFileSize = 256 << 20;

// Vectors are rows in D3DX, so the frame's own transform stands on the left and acts first. If the
// frame moves by 1 and its parent scales by 2, x = 0 goes to 1 and then to 2; the other order
// would give 1.
void AddFrame(XMeshBuilder& builder, const XFrame& frame, const D3DXMATRIX& parent) {
    D3DXMATRIX combined = frame.transform * parent;
    for (const XMesh& mesh : frame.meshes) builder.Add(mesh, combined);
    for (const XFrame& child : frame.children) AddFrame(builder, child, combined);
}

HRESULT LoadMesh(std::string_view text, const std::string& sourceName, DWORD options, IDirect3DDevice9* device,
                 ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effectInstances,
                 DWORD* numMaterials, ID3DXMesh** mesh) {
    if (mesh == nullptr) return D3DERR_INVALIDCALL;
    XMeshBuilder builder;
    try {
        XScene scene = ReadXScene(text, sourceName);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        for (const XFrame& frame : scene.frames) AddFrame(builder, frame, identity);
        // Thrown inside the try so that it is reported and returned just like a syntax error.
        if (builder.FaceCount() == 0) throw XFileError(sourceName + ": no mesh with faces");
    } catch (const XFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return E_FAIL;
    }
    // Effect instances are not loaded, so a caller who asks for them gets null.
    if (effectInstances != nullptr) *effectInstances = nullptr;
    HRESULT result = builder.Create(options, device, mesh, adjacency, materials, numMaterials);
    if (FAILED(result)) {
        ReportLine(TranslateFormat("%s: the mesh does not fit a D3DX mesh", {sourceName}));
        return result;
    }
    (*mesh)->PrepareRayScene();
    (*mesh)->PrepareGpuCopy();
    return S_OK;
}

}  // namespace

bool ReadXFileText(const char* fileName, std::string* text) {
    std::error_code error;
    std::ifstream file;
    // A directory can be opened as a stream on some systems, hence the check; with the error code
    // it does not throw. Opening at the end lets tellg give the size.
    if (std::filesystem::is_regular_file(fileName, error)) file.open(fileName, std::ios::binary | std::ios::ate);
    if (!file.is_open()) {
        ReportLine(TranslateFormat("%s: cannot be opened", {fileName}));
        return false;
    }
    std::streamoff size = file.tellg();
    // tellg gives -1 on failure, which the first test catches. A file of exactly 256 MiB still
    // passes.
    if (size < 0 || size > kMaxFileSize) {
        ReportLine(TranslateFormat("%s: too large for a mesh file", {fileName}));
        return false;
    }
    text->resize(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(text->data(), size);
    // A short read sets the stream's fail state and gives false, though text has been resized by
    // then. An empty file gives true and empty text.
    return static_cast<bool>(file);
}

HRESULT D3DXLoadMeshFromX(const char* fileName, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                          ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
                          ID3DXMesh** mesh) {
    std::string text;
    // A null name fails without a message; ReadXFileText must not be given one.
    if (fileName == nullptr || !ReadXFileText(fileName, &text)) return E_FAIL;
    return LoadMesh(text, fileName, options, device, adjacency, materials, effectInstances, numMaterials, mesh);
}

HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effectInstances,
                                  DWORD* numMaterials, ID3DXMesh** mesh) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    // A view, not a copy: the caller's block has to stay valid until the call returns.
    std::string_view text(static_cast<const char*>(data), size);
    return LoadMesh(text, "(memory)", options, device, adjacency, materials, effectInstances, numMaterials, mesh);
}
