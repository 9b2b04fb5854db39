#pragma once
// A triangle mesh as the .x writer and the preview see it, and the builder that models use.
// Front faces wind clockwise seen from outside: Cross(b - a, c - a) points outward.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Math3.h"

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Material {
    Rgba diffuse;
    float power = 8.0f;
    Vec3 specular{0.2f, 0.2f, 0.2f};
    Vec3 emissive{0, 0, 0};
    std::string texture;  // file name beside the mesh, or empty
};

struct BoneWeight {
    int bone = 0;
    float weight = 1.0f;
};

struct Vertex {
    Vec3 p;
    Vec3 n;
    float u = 0, v = 0;
    std::array<BoneWeight, 2> weights{BoneWeight{0, 1.0f}, BoneWeight{-1, 0.0f}};
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::array<int, 3>> faces;
    std::vector<int> faceMaterial;
    std::vector<Material> materials;
};

// Profile point of a surface of revolution about Y: radius and height.
struct RingPoint {
    float r, y;
};

class MeshBuilder {
public:
    using WeightFn = std::function<std::array<BoneWeight, 2>(Vec3 modelPoint)>;

    // An equal material already there is reused, so shared textures load once.
    int AddMaterial(const Material& m);

    // Everything added between BeginPart and EndPart is one piece: EndPart moves it by
    // transform and gives it smooth (welded) or flat normals.
    void BeginPart(int material, int bone = 0);
    int V(Vec3 p, float u, float v);
    void Tri(int a, int b, int c);
    // Corners in clockwise order seen from outside.
    void Quad(int a, int b, int c, int d);
    // Corners in any order around the polygon; the winding follows the outward hint.
    void Polygon(const std::vector<int>& corners, Vec3 outward);
    void EndPart(bool smooth, const Mat4& transform = Mat4{}, const WeightFn& weights = {});

    // Surface of revolution about local Y, profile from bottom to top.
    void Lathe(const std::vector<RingPoint>& profile, int segments, int material, bool smooth,
               const Mat4& transform, int bone = 0, const WeightFn& weights = {});
    void Sphere(float radius, int segments, int rings, int material, const Mat4& transform,
                int bone = 0, bool smooth = true);
    // Box centred on the origin of its transform.
    void Box(Vec3 size, int material, const Mat4& transform, int bone = 0);
    // Tube between two points with per-end radius, capped.
    void Limb(Vec3 from, Vec3 to, float r0, float r1, int segments, int material, int bone,
              const WeightFn& weights = {});
    // A plain tapered tube between two points, for thin parts that never bend: a quarter of
    // a limb's faces.
    void Rod(Vec3 from, Vec3 to, float r0, float r1, int segments, int material);

    // A thin sheet seen from both sides: a grid of cols x rows cells whose corner at
    // (u, v), each 0 to 1, lies at at(u, v); outward says which way its front faces.
    void Sheet(int material, int cols, int rows, const std::function<Vec3(float u, float v)>& at,
               const std::function<Vec3(Vec3 p)>& outward, bool smooth);

    // Turns every face inside out (for domes seen from within).
    void FlipAll();
    // Adds a back side to every face from firstFace on, for thin sheets seen from both sides.
    void DoubleSideFrom(int firstFace);
    int FaceCount() const { return static_cast<int>(mesh.faces.size()); }
    // Appends another mesh (its materials are remapped after ours).
    void Append(const Mesh& other, const Mat4& transform);

    Mesh mesh;

private:
    // A lathe whose axis runs from one point to another.
    void LatheAlong(Vec3 from, Vec3 to, const std::vector<RingPoint>& profile, int segments, int material,
                    int bone, const WeightFn& weights);

    struct Pending {
        Vec3 p;
        float u, v;
    };
    std::vector<Pending> pendingVertices;
    std::vector<std::array<int, 3>> pendingFaces;
    int partMaterial = 0;
    int partBone = 0;
};

// Signed volume of the mesh (positive when faces point outward).
float SignedVolume(const Mesh& mesh);
Vec3 FaceNormal(const Mesh& mesh, int face);
