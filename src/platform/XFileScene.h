#pragma once
// The meaning of a .x file's data objects: frames with their meshes, materials, skin weights
// and animation keys, checked against one another (every index in range).
#include <string>
#include <string_view>
#include <vector>

#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"
#include "platform/Win32.h"

struct XMaterial {
    D3DCOLORVALUE faceColor{};
    float power = 0;
    D3DCOLORVALUE specular{};
    D3DCOLORVALUE emissive{};
    std::string textureFile;
};

struct XSkinWeights {
    std::string boneName;
    std::vector<DWORD> vertices;
    std::vector<float> weights;
    D3DXMATRIX offset;
};

// Faces are polygons: corners of face f are faceCorners[faceStart[f] .. faceStart[f + 1]).
struct XPolygons {
    std::vector<DWORD> faceStart{0};
    std::vector<DWORD> faceCorners;
    DWORD Count() const { return static_cast<DWORD>(faceStart.size() - 1); }
    DWORD Size(DWORD f) const { return faceStart[f + 1] - faceStart[f]; }
};

struct XMesh {
    std::string name;
    std::vector<D3DXVECTOR3> positions;
    XPolygons faces;
    std::vector<D3DXVECTOR3> normals;
    XPolygons normalFaces;  // empty when the mesh has no normals
    std::vector<D3DXVECTOR2> textureCoords;  // one per position, or empty
    std::vector<DWORD> faceMaterials;  // one per face when materials are given
    std::vector<XMaterial> materials;
    std::vector<XSkinWeights> skins;
};

struct XFrame {
    std::string name;
    D3DXMATRIX transform;
    std::vector<XMesh> meshes;
    std::vector<XFrame> children;
};

template <typename Value>
struct XKey {
    float time;
    Value value;
};

struct XAnimation {
    std::string frameName;
    std::vector<XKey<D3DXQUATERNION>> rotations;  // as the file stores them: x, y, z from w;x;y;z
    std::vector<XKey<D3DXVECTOR3>> scales;
    std::vector<XKey<D3DXVECTOR3>> translations;
};

struct XAnimationSet {
    std::string name;
    std::vector<XAnimation> animations;
};

struct XScene {
    std::vector<XFrame> frames;  // top level; a mesh outside any frame gets a frame of its own
    std::vector<XAnimationSet> animationSets;
    double ticksPerSecond = 4800.0;
};

// Throws XFileError naming the source and line of the first problem.
XScene ReadXScene(std::string_view text, const std::string& sourceName);
