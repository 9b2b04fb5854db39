/*
 * Builds .x text in memory and returns it as one string, so writing it to disk is left to the
 * caller. Both public writers start with the same header and share one routine for the mesh body,
 * and a skinned model adds weights, nested bone frames and animation sets around it. Bones are
 * linked across these sections by name, so the weights, frames and tracks take their names from
 * the same bone list. Vertex and bone indices are written as they stand, without range checks.
 */
#include "XWriter.h"

#include <cmath>
#include <cstdio>

namespace {

// Collects output through chained <<. Counts of type size_t are cast to int by the callers, since
// the int and float overloads would otherwise be ambiguous.
class Text {
public:
    Text& operator<<(const std::string& s) {
        out += s;
        return *this;
    }
    Text& operator<<(const char* s) {
        out += s;
        return *this;
    }
    Text& operator<<(int i) {
        out += std::to_string(i);
        return *this;
    }
    Text& operator<<(float f) {
        char buf[32];
        // The limit is half of the last printed digit: -0.0000004 would round to zero but keep its
        // minus sign.
        if (std::fabs(f) < 0.0000005f) {
            f = 0.0f;  // no "-0.000000"
        }
        std::snprintf(buf, sizeof buf, "%.6f", f);
        out += buf;
        return *this;
    }
    std::string out;
};

// Puts all 16 values on one line, row by row. Commas separate them, and the last one closes both
// the array and the matrix with ";;".
void WriteMatrix(Text& t, const Mat4& m, const char* indent) {
    t << indent;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            t << m.m[i][j] << ((i == 3 && j == 3) ? ";;\n" : ",");
        }
    }
}

// Ends entry i of n: with n = 3, entries 0 and 1 get ";," and entry 2 gets ";;", which closes the
// list.
const char* ListEnd(std::size_t i, std::size_t n) { return i + 1 == n ? ";;\n" : ";,\n"; }

void WriteMeshBody(Text& t, const Mesh& mesh) {
    std::size_t nv = mesh.vertices.size(), nf = mesh.faces.size();
    t << " " << static_cast<int>(nv) << ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        const Vec3& p = mesh.vertices[i].p;
        t << " " << p.x << ";" << p.y << ";" << p.z << ListEnd(i, nv);
    }
    t << " " << static_cast<int>(nf) << ";\n";
    // Used for positions and again for normals. Each vertex carries its own normal, so the same
    // indices fit both lists.
    auto faces = [&](const char* indent) {
        for (std::size_t i = 0; i < nf; ++i) {
            const auto& f = mesh.faces[i];
            t << indent << "3;" << f[0] << "," << f[1] << "," << f[2] << ListEnd(i, nf);
        }
    };
    faces(" ");
    t << " MeshNormals {\n  " << static_cast<int>(nv) << ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        const Vec3& n = mesh.vertices[i].n;
        t << "  " << n.x << ";" << n.y << ";" << n.z << ListEnd(i, nv);
    }
    t << "  " << static_cast<int>(nf) << ";\n";
    faces("  ");
    t << " }\n MeshTextureCoords {\n  " << static_cast<int>(nv) << ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        t << "  " << mesh.vertices[i].u << ";" << mesh.vertices[i].v << ListEnd(i, nv);
    }
    t << " }\n MeshMaterialList {\n  " << static_cast<int>(mesh.materials.size()) << ";\n  "
      << static_cast<int>(nf) << ";\n";
    for (std::size_t i = 0; i < nf; ++i) {
        // One material index per face, so faceMaterial needs at least as many entries as faces.
        t << "  " << mesh.faceMaterial[i] << (i + 1 == nf ? ";\n" : ",\n");
    }
    for (const Material& m : mesh.materials) {
        t << "  Material {\n   " << m.diffuse.r << ";" << m.diffuse.g << ";" << m.diffuse.b << ";"
          << m.diffuse.a << ";;\n   " << m.power << ";\n   " << m.specular.x << ";"
          << m.specular.y << ";" << m.specular.z << ";;\n   " << m.emissive.x << ";"
          << m.emissive.y << ";" << m.emissive.z << ";;\n";
        if (!m.texture.empty()) {
            t << "   TextureFilename {\n    \"" << m.texture << "\";\n   }\n";
        }
        t << "  }\n";
    }
    t << " }\n";
}

const char* kHeader = "xof 0303txt 0032\n\n";

}  // namespace

std::string StaticMeshText(const Mesh& mesh, const std::string& name) {
    Text t;
    t << kHeader << "Mesh " << name << " {\n";
    WriteMeshBody(t, mesh);
    t << "}\n";
    return t.out;
}

std::vector<Mat4> BindPose(const std::vector<Bone>& bones) {
    std::vector<Mat4> pose(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Mat4 local = Mat4::Translation(bones[i].offset);
        // Reads the parent's finished pose, which is why parents must come first. A root at
        // (0,1,0) with a child offset of (0,0.5,0) puts the child at (0,1.5,0).
        pose[i] = bones[i].parent < 0 ? local : local * pose[bones[i].parent];
    }
    return pose;
}

namespace {

// Turns the weights stored per vertex into lists per bone, as the format wants them. A bone that
// moves no vertex gets no block, and the header count leaves it out too.
void WriteSkin(Text& t, const SkinnedModel& model) {
    const Mesh& mesh = model.mesh;
    std::vector<std::vector<std::pair<int, float>>> perBone(model.bones.size());
    // Starts at 1, so a mesh without weights still declares one per vertex.
    int maxPerVertex = 1;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        int used = 0;
        for (const BoneWeight& w : mesh.vertices[i].weights) {
            if (w.bone >= 0 && w.weight > 0) {
                perBone[w.bone].push_back({static_cast<int>(i), w.weight});
                ++used;
            }
        }
        maxPerVertex = std::max(maxPerVertex, used);
    }
    int skinBones = 0;
    for (const auto& b : perBone) {
        skinBones += b.empty() ? 0 : 1;
    }
    // The second number is an upper bound per triangle: three corners with 2 bones each, all
    // different, give 6.
    t << " XSkinMeshHeader {\n  " << maxPerVertex << ";\n  " << maxPerVertex * 3 << ";\n  "
      << skinBones << ";\n }\n";
    std::vector<Mat4> bind = BindPose(model.bones);
    for (std::size_t b = 0; b < model.bones.size(); ++b) {
        const auto& list = perBone[b];
        if (list.empty()) {
            continue;
        }
        t << " SkinWeights {\n  \"" << model.bones[b].name << "\";\n  "
          << static_cast<int>(list.size()) << ";\n";
        // Indices go first, then the weights in a second pass. Both walk the same list, so the nth
        // weight belongs to the nth index.
        for (std::size_t i = 0; i < list.size(); ++i) {
            t << "  " << list[i].first << (i + 1 == list.size() ? ";\n" : ",\n");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            t << "  " << list[i].second << (i + 1 == list.size() ? ";\n" : ",\n");
        }
        // The inverse bind pose takes a vertex from model space into the bone's own space.
        WriteMatrix(t, RigidInverse(bind[b]), "  ");
        t << " }\n";
    }
}

// Writes a bone and, inside its braces, its children by recursion, one space deeper per level. The
// children are found by scanning the whole bone list.
void WriteFrame(Text& t, const SkinnedModel& model, int bone, const std::string& indent) {
    const Bone& b = model.bones[bone];
    t << indent << "Frame " << b.name << " {\n" << indent << " FrameTransformMatrix {\n";
    // The offset stays relative to the parent, because nested frames already add up their
    // transforms. The result of BindPose here would count the ancestors twice.
    WriteMatrix(t, Mat4::Translation(b.offset), (indent + "  ").c_str());
    t << indent << " }\n";
    for (std::size_t c = 0; c < model.bones.size(); ++c) {
        if (model.bones[c].parent == bone) {
            WriteFrame(t, model, static_cast<int>(c), indent + " ");
        }
    }
    t << indent << "}\n";
}

// Key type 0 holds rotations as four values, w first, and type 2 holds positions as three. The
// index in the list is the tick, so keys have no gaps.
void WriteTrack(Text& t, const Bone& bone, const BoneTrack& track) {
    t << " Animation {\n  {" << bone.name << "}\n";
    std::size_t n = track.rotations.size();
    t << "  AnimationKey {\n   0;\n   " << static_cast<int>(n) << ";\n";
    for (std::size_t i = 0; i < n; ++i) {
        // The file keeps the inverse rotation, as the reader expects.
        const Quat& q = track.rotations[i];
        // Negating x, y and z gives the inverse only for a unit quaternion. A zero part becomes -0
        // here, which Text prints as plain zero.
        t << "   " << static_cast<int>(i) << ";4;" << q.w << "," << -q.x << "," << -q.y << ","
          << -q.z << (i + 1 == n ? ";;;\n" : ";;,\n");
    }
    t << "  }\n";
    n = track.positions.size();
    t << "  AnimationKey {\n   2;\n   " << static_cast<int>(n) << ";\n";
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = track.positions[i];
        t << "   " << static_cast<int>(i) << ";3;" << p.x << "," << p.y << "," << p.z
          << (i + 1 == n ? ";;;\n" : ";;,\n");
    }
    t << "  }\n }\n";
}

}  // namespace

std::string SkinnedModelText(const SkinnedModel& model) {
    Text t;
    t << kHeader << "Frame Root {\n FrameTransformMatrix {\n";
    WriteMatrix(t, Mat4{}, "  ");
    t << " }\n Mesh BoyMesh {\n";
    WriteMeshBody(t, model.mesh);
    WriteSkin(t, model);
    t << " }\n";
    for (std::size_t b = 0; b < model.bones.size(); ++b) {
        // Starts from the parentless bones; WriteFrame reaches the others through them. Several
        // roots become siblings under Root, next to the mesh.
        if (model.bones[b].parent < 0) {
            WriteFrame(t, model, static_cast<int>(b), " ");
        }
    }
    // Sets the speed of the tick numbers in the tracks: at 60, key 30 falls at half a second.
    t << "}\n\nAnimTicksPerSecond {\n " << model.ticksPerSecond << ";\n}\n";
    for (const AnimationSet& set : model.sets) {
        t << "\nAnimationSet " << set.name << " {\n";
        for (const BoneTrack& track : set.tracks) {
            WriteTrack(t, model.bones[track.bone], track);
        }
        t << "}\n";
    }
    return t.out;
}
