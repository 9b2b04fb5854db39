/*
 * Builds meshes part by part. BeginPart opens a part, V and the face methods collect corners and
 * faces whose indices count within that part, and EndPart transforms them, works out normals and
 * weights, and moves them into the mesh with mesh-wide indices. The solid shapes are all such
 * parts: spheres, limbs and rods are profiles turned by Lathe, while Box and Sheet lay flat
 * polygons. The front of a face is where Cross(b - a, c - a) points, and the code that adds, flips
 * or doubles faces keeps normals in step with that.
 */
#include "MeshData.h"

#include <cmath>
#include <map>
#include <tuple>

int MeshBuilder::AddMaterial(const Material& m) {
    for (std::size_t i = 0; i < mesh.materials.size(); ++i) {
        const Material& o = mesh.materials[i];
        // Floats are compared exactly, so only an identical texture, power and diffuse colour
        // share an index; a colour off by a rounding error becomes a new material.
        if (o.texture == m.texture && o.power == m.power && o.diffuse.r == m.diffuse.r &&
            o.diffuse.g == m.diffuse.g && o.diffuse.b == m.diffuse.b && o.diffuse.a == m.diffuse.a) {
            return static_cast<int>(i);
        }
    }
    mesh.materials.push_back(m);
    return static_cast<int>(mesh.materials.size()) - 1;
}

// Drops whatever an unfinished part had collected, so each part must reach EndPart before the next
// begins.
void MeshBuilder::BeginPart(int material, int bone) {
    pendingVertices.clear();
    pendingFaces.clear();
    partMaterial = material;
    partBone = bone;
}

// The returned index is valid only within the current part; EndPart turns it into an index of the
// mesh.
int MeshBuilder::V(Vec3 p, float u, float v) {
    pendingVertices.push_back({p, u, v});
    return static_cast<int>(pendingVertices.size()) - 1;
}

void MeshBuilder::Tri(int a, int b, int c) {
    Vec3 pa = pendingVertices[a].p, pb = pendingVertices[b].p, pc = pendingVertices[c].p;
    // The cross product's length is twice the area, measured before the part's transform. A
    // dropped triangle leaves its corners behind, so vertex indices already handed out stay right.
    if (Length(Cross(pb - pa, pc - pa)) < 1e-9f) {
        return;  // poles of spheres and cones collapse to nothing
    }
    pendingFaces.push_back({a, b, c});
}

void MeshBuilder::Quad(int a, int b, int c, int d) {
    Tri(a, b, c);
    Tri(a, c, d);
}

// Cuts the polygon into a fan from its first corner, which suits convex outlines only. Each
// triangle is turned on its own to face outward, so the corners may go round either way.
void MeshBuilder::Polygon(const std::vector<int>& corners, Vec3 outward) {
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        int a = corners[0], b = corners[i], c = corners[i + 1];
        Vec3 n = Cross(pendingVertices[b].p - pendingVertices[a].p,
                       pendingVertices[c].p - pendingVertices[a].p);
        if (Dot(n, outward) < 0) {
            std::swap(b, c);
        }
        Tri(a, b, c);
    }
}

namespace {

// Rounds to a thousandth of a unit, so that positions differing only by rounding errors meet:
// 0.9996 and 1.0004 both give 1000. Whole numbers also make a dependable map key, which raw floats
// would not.
std::tuple<long, long, long> Key(Vec3 p) {
    return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}

}  // namespace

void MeshBuilder::EndPart(bool smooth, const Mat4& transform, const WeightFn& weights) {
    std::vector<Vec3> world(pendingVertices.size());
    for (std::size_t i = 0; i < world.size(); ++i) {
        world[i] = transform.Point(pendingVertices[i].p);
    }
    auto makeVertex = [&](int i, Vec3 n) {
        Vertex v;
        v.p = world[i];
        v.n = n;
        v.u = pendingVertices[i].u;
        v.v = pendingVertices[i].v;
        if (weights) {
            // The weight function sees the position after the transform, so it must be written in
            // the mesh's space and not in the part's.
            v.weights = weights(v.p);
        } else {
            v.weights = {BoneWeight{partBone, 1.0f}, BoneWeight{-1, 0.0f}};
        }
        return v;
    };
    auto faceNormal = [&](const std::array<int, 3>& f) {
        return Cross(world[f[1]] - world[f[0]], world[f[2]] - world[f[0]]);
    };
    int base = static_cast<int>(mesh.vertices.size());
    if (smooth) {
        // Vertices that share a place share a normal, so UV seams do not show.
        std::map<std::tuple<long, long, long>, Vec3> sums;
        for (const auto& f : pendingFaces) {
            // The normal is left unnormalized here: its length grows with the face's area, so
            // large faces count for more in the shared sum than slivers do.
            Vec3 n = faceNormal(f);
            for (int c : f) {
                Vec3& s = sums[Key(world[c])];
                s = s + n;
            }
        }
        for (std::size_t i = 0; i < world.size(); ++i) {
            // A vertex at a place that no face touches has a zero sum and gets Normalize's upward
            // fallback.
            mesh.vertices.push_back(makeVertex(static_cast<int>(i), Normalize(sums[Key(world[i])])));
        }
        for (const auto& f : pendingFaces) {
            mesh.faces.push_back({base + f[0], base + f[1], base + f[2]});
            mesh.faceMaterial.push_back(partMaterial);
        }
    } else {
        for (const auto& f : pendingFaces) {
            Vec3 n = Normalize(faceNormal(f));
            // Flat shading needs a separate normal for each face, so corners are copied instead of
            // shared: a box's 12 triangles make 36 vertices.
            int first = static_cast<int>(mesh.vertices.size());
            for (int c : f) {
                mesh.vertices.push_back(makeVertex(c, n));
            }
            mesh.faces.push_back({first, first + 1, first + 2});
            mesh.faceMaterial.push_back(partMaterial);
        }
    }
    pendingVertices.clear();
    pendingFaces.clear();
}

// Turns the profile about the Y axis. The profile needs at least two points, since v divides by
// rows - 1, and must run upward in y for the faces to point outward; one running downward gives a
// surface seen from inside.
void MeshBuilder::Lathe(const std::vector<RingPoint>& profile, int segments, int material,
                        bool smooth, const Mat4& transform, int bone, const WeightFn& weights) {
    BeginPart(material, bone);
    int rows = static_cast<int>(profile.size());
    for (int j = 0; j < rows; ++j) {
        // One column more than there are segments: the last lies on the first but has u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            V({profile[j].r * PortableMath::Cos(a), profile[j].y, profile[j].r * PortableMath::Sin(a)},
              static_cast<float>(i) / static_cast<float>(segments),
              1.0f - static_cast<float>(j) / static_cast<float>(rows - 1));
        }
    }
    int stride = segments + 1;
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i < segments; ++i) {
            // With 8 segments a row holds 9 vertices, so for j = 1, i = 2 the corners are a = 11,
            // b = 12, d = 20 and c = 21.
            int a = j * stride + i, b = a + 1, d = a + stride, c = d + 1;
            Quad(a, d, c, b);
        }
    }
    EndPart(smooth, transform, weights);
}

void MeshBuilder::Sphere(float radius, int segments, int rings, int material,
                         const Mat4& transform, int bone, bool smooth) {
    std::vector<RingPoint> profile;
    for (int j = 0; j <= rings; ++j) {
        float a = -kPi / 2 + kPi * static_cast<float>(j) / static_cast<float>(rings);
        profile.push_back({radius * PortableMath::Cos(a), radius * PortableMath::Sin(a)});
    }
    // The computed cosine at the poles may miss zero by a rounding error. An exact zero makes each
    // pole a single point, and Tri then drops the collapsed half of every quad there.
    profile.front().r = 0;
    profile.back().r = 0;
    Lathe(profile, segments, material, smooth, transform, bone);
}

void MeshBuilder::Box(Vec3 size, int material, const Mat4& transform, int bone) {
    BeginPart(material, bone);
    Vec3 h = size * 0.5f;
    // Each face: outward axis and two in-plane axes.
    const Vec3 axes[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                             {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                             {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : axes) {
        auto corner = [&](float s, float t) {
            Vec3 p = f[0] + f[1] * s + f[2] * t;
            return V({p.x * h.x, p.y * h.y, p.z * h.z}, (s + 1) * 0.5f, (1 - t) * 0.5f);
        };
        int a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
        // The in-plane axes are not of one handedness: for the +X face they give a normal along
        // -X. Polygon turns such faces round by checking against the outward axis.
        Polygon({a, b, c, d}, f[0]);
    }
    EndPart(false, transform);
}

void MeshBuilder::LatheAlong(Vec3 from, Vec3 to, const std::vector<RingPoint>& profile, int segments,
                            int material, int bone, const WeightFn& weights) {
    Vec3 y = Normalize(to - from);
    // The helper must not be nearly parallel to the limb's axis, or the cross product would shrink
    // to nothing; past 0.9 in y the X axis takes over from the Y axis.
    Vec3 helper = std::fabs(y.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 x = Normalize(Cross(helper, y));
    // Already of unit length, as x and y are perpendicular unit vectors. This order gives a frame
    // without mirroring, so Lathe's outward faces stay outward.
    Vec3 z = Cross(x, y);
    Lathe(profile, segments, material, true, Mat4::Basis(x, y, z, from), bone, weights);
}

// The rounded ends reach past both points by 0.6 of their radius: with r0 = 1, r1 = 0.5 and a
// length of 4, the limb runs from -0.6 to 4.3 along its axis.
void MeshBuilder::Limb(Vec3 from, Vec3 to, float r0, float r1, int segments, int material,
                       int bone, const WeightFn& weights) {
    float len = Length(to - from);
    // Rounded ends so joints overlap without gaps; the middle ring lets a skinned limb bend.
    LatheAlong(from, to,
               {{0, -r0 * 0.6f},
                {r0 * 0.8f, -r0 * 0.35f},
                {r0, 0},
                {(r0 + r1) * 0.5f, len * 0.5f},
                {r1, len},
                {r1 * 0.8f, len + r1 * 0.35f},
                {0, len + r1 * 0.6f}},
               segments, material, bone, weights);
}

void MeshBuilder::Rod(Vec3 from, Vec3 to, float r0, float r1, int segments, int material) {
    float len = Length(to - from);
    // Blunt tips and nothing between them: a rigid part a few pixels thick needs no more.
    LatheAlong(from, to, {{0, -r0 * 0.5f}, {r0, 0}, {r1, len}, {0, len + r1 * 0.5f}}, segments, material, 0,
               {});
}

void MeshBuilder::Sheet(int material, int cols, int rows, const std::function<Vec3(float u, float v)>& at,
                        const std::function<Vec3(Vec3 p)>& outward, bool smooth) {
    // Taken before the part begins, so that DoubleSideFrom copies this sheet's faces and no
    // earlier ones. The faces reach the mesh only in EndPart, so the doubling has to follow it.
    int first = FaceCount();
    BeginPart(material);
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cols);
            float v = static_cast<float>(j) / static_cast<float>(rows);
            V(at(u, v), u, 1 - v);
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // c is the corner diagonally opposite a: with 4 columns a row has 5 points, and a = 0
            // gives the square 0, 1, 6, 5. The outward direction is asked for at corner a alone,
            // so it must hold for the whole square.
            int a = j * (cols + 1) + i, c = a + cols + 2;
            Polygon({a, a + 1, c, c - 1}, outward(pendingVertices[static_cast<std::size_t>(a)].p));
        }
    }
    EndPart(smooth);
    DoubleSideFrom(first);
}

// Turns winding and normals together; changing only one would light the faces from the wrong side.
void MeshBuilder::FlipAll() {
    for (auto& f : mesh.faces) {
        std::swap(f[1], f[2]);
    }
    for (auto& v : mesh.vertices) {
        v.n = -v.n;
    }
}

void MeshBuilder::DoubleSideFrom(int firstFace) {
    // The end is fixed before the loop because the loop appends faces; reading the count afresh
    // would double the new backs without end.
    int end = FaceCount();
    for (int f = firstFace; f < end; ++f) {
        std::array<int, 3> back{};
        for (int c = 0; c < 3; ++c) {
            // A copy, not a reference, because push_back may move the vertex array. The back needs
            // vertices of its own since its normals are opposite.
            Vertex v = mesh.vertices[mesh.faces[f][c]];
            v.n = -v.n;
            mesh.vertices.push_back(v);
            back[c] = static_cast<int>(mesh.vertices.size()) - 1;
        }
        std::swap(back[1], back[2]);
        mesh.faces.push_back(back);
        mesh.faceMaterial.push_back(mesh.faceMaterial[f]);
    }
}

// Bone weights are carried over unchanged, so both meshes must number their bones alike. Materials
// go through AddMaterial, so one that is already present is reused: if the other mesh's material 0
// matches number 3 here, its faces get 3.
void MeshBuilder::Append(const Mesh& other, const Mat4& transform) {
    int vbase = static_cast<int>(mesh.vertices.size());
    std::vector<int> remap;
    for (const Material& m : other.materials) {
        remap.push_back(AddMaterial(m));
    }
    for (Vertex v : other.vertices) {
        v.p = transform.Point(v.p);
        v.n = Normalize(transform.Direction(v.n));
        mesh.vertices.push_back(v);
    }
    for (std::size_t f = 0; f < other.faces.size(); ++f) {
        const auto& t = other.faces[f];
        mesh.faces.push_back({vbase + t[0], vbase + t[1], vbase + t[2]});
        mesh.faceMaterial.push_back(remap[other.faceMaterial[f]]);
    }
}

// Follows the winding, not the stored vertex normals; a face without area gives straight up.
Vec3 FaceNormal(const Mesh& mesh, int face) {
    const auto& f = mesh.faces[face];
    Vec3 a = mesh.vertices[f[0]].p, b = mesh.vertices[f[1]].p, c = mesh.vertices[f[2]].p;
    return Normalize(Cross(b - a, c - a));
}

// Sums the signed tetrahedra between the origin and each face. For a closed mesh the result does
// not depend on where the mesh stands: a unit cube gives 1 when its faces point outward and -1
// when they point inward.
float SignedVolume(const Mesh& mesh) {
    double v = 0;
    for (const auto& f : mesh.faces) {
        Vec3 a = mesh.vertices[f[0]].p, b = mesh.vertices[f[1]].p, c = mesh.vertices[f[2]].p;
        v += Dot(a, Cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}
