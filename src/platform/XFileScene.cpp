/*
 * Turns the tree of data objects parsed from .x text into an XScene that owns its own copies of
 * names, vertices and keys. ReadXScene parses the text, then a SceneBuilder walks the tree twice:
 * first to note what references may point at, then to convert the top-level objects. Each
 * conversion wraps its node in a Values cursor, which hands out the numbers and strings in file
 * order and checks them as they go. Reads must therefore follow the order in which the template
 * lays out its values. A problem ends the whole read through XFileReader::Fail, so no partial
 * scene is returned.
 */
#include "platform/XFileScene.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <strings.h>

#include "platform/XFileReader.h"

namespace {

// Far above what a game model needs, and low enough that the key tables of every set for
// every frame stay small.
constexpr int kMaxFrames = 1024;
constexpr std::size_t kMaxAnimationSets = 256;
// Bones weighing on one vertex; with it the skin stays linear in the file's size.
constexpr int kMaxWeightsPerVertex = 64;

// Reads a data object's values in order, checking each against what the template expects.
class Values {
public:
    // Both arguments are kept as references, so the node and the reader must outlive this cursor.
    Values(const XFileNode& object, const XFileReader& fileReader) : node(object), reader(fileReader) {}

    // Numbers and strings share one value list; a stringIndex of 0 or more marks a string, which
    // is refused here. The error carries the value's own line, which can be far below the
    // object's.
    double Number(const char* what) {
        const XFileValue& value = Take(what);
        if (value.stringIndex >= 0) reader.Fail(value.line, node.type + ": expected a number for " + what);
        return value.number;
    }

    // The range is tested before the cast because narrowing a double beyond float's range is
    // undefined. The value is already taken by then, so LastLine() gives its line.
    float Float(const char* what) {
        double number = Number(what);
        if (std::fabs(number) > FLT_MAX) reader.Fail(LastLine(), node.type + ": " + what + " is out of range");
        return static_cast<float>(number);
    }

    // A count of items that each take valuesPerItem values: never more than the object holds.
    DWORD Count(const char* what, std::size_t valuesPerItem) {
        // Calling Number() first moves next past the count itself, so the test below measures the
        // values that follow it.
        double number = Number(what);
        // Comparing with floor() also refuses NaN, which is unequal to itself.
        if (number < 0 || number != std::floor(number)) {
            reader.Fail(LastLine(), node.type + ": " + what + " must be a whole number");
        }
        // With 10 values in the object, a leading count of 3 at 3 values per item needs 9 and 9
        // are left, so it passes; a count of 4 needs 12 and fails. The product is formed in
        // double, so it can't wrap as an integer would. Callers reserve memory by such counts, so
        // the test must come before they do.
        if (number * double(valuesPerItem) > double(node.values.size() - next)) {
            reader.Fail(LastLine(), node.type + ": " + what + " is more than the object holds");
        }
        return static_cast<DWORD>(number);
    }

    // The limit is exclusive: with 8 vertices, 7 passes and 8 fails, and a limit of 0 refuses
    // whatever is given. Callers use the result as a subscript without testing it again.
    DWORD Index(const char* what, DWORD limit) {
        double number = Number(what);
        if (number < 0 || number != std::floor(number) || number >= double(limit)) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", number);
            reader.Fail(LastLine(), node.type + ": " + what + " " + text + " is out of range");
        }
        return static_cast<DWORD>(number);
    }

    // A number in this place is an error, not converted to text. The string is returned as a copy,
    // so it outlives the node.
    std::string String(const char* what) {
        const XFileValue& value = Take(what);
        if (value.stringIndex < 0) reader.Fail(value.line, node.type + ": expected a string for " + what);
        return node.strings[value.stringIndex];
    }

    // The three reads are separate initialisers, which run left to right. As arguments of one
    // function call their order would be unspecified and the axes could be swapped.
    D3DXVECTOR3 Vector(const char* what) {
        float x = Float(what), y = Float(what), z = Float(what);
        return {x, y, z};
    }

    // Fills sixteen consecutive floats starting at _11, in file order, so it relies on the matrix
    // members lying next to one another without gaps.
    D3DXMATRIX Matrix(const char* what) {
        D3DXMATRIX m;
        for (int i = 0; i < 16; ++i) (&m._11)[i] = Float(what);
        return m;
    }

    // Appends to one flat corner list and records where each face ends. A triangle followed by a
    // quad gives faceStart 0, 3, 7 and seven corners. No faces leaves the initial single 0, for
    // which Count() is 0.
    XPolygons Polygons(const char* what, DWORD indexLimit) {
        XPolygons polygons;
        // A face takes at least four values, its corner count and three corners, so this bounds
        // the face count before the loop starts.
        DWORD count = Count(what, 4);
        for (DWORD f = 0; f < count; ++f) {
            DWORD corners = Count("corner count", 1);
            // XMeshBuilder::Add reads corners 0 and 1 of a face without looking at its size, so it
            // depends on this minimum.
            if (corners < 3) reader.Fail(LastLine(), node.type + ": face " + std::to_string(f) + " has fewer than 3 corners");
            for (DWORD k = 0; k < corners; ++k) polygons.faceCorners.push_back(Index("corner index", indexLimit));
            polygons.faceStart.push_back(static_cast<DWORD>(polygons.faceCorners.size()));
        }
        return polygons;
    }

    // The line of the value taken last, for errors found after a read. Before the first read it
    // falls back to the object's own line.
    int LastLine() const { return next == 0 ? node.line : node.values[next - 1].line; }

private:
    // Every read goes through here, so next never passes the end of the list. Fail doesn't return,
    // so the subscript is reached only when a value is left; a missing value has no line of its
    // own, hence the object's.
    const XFileValue& Take(const char* what) {
        if (next >= node.values.size()) reader.Fail(node.line, node.type + ": missing " + what);
        return node.values[next++];
    }

    const XFileNode& node;
    const XFileReader& reader;
    std::size_t next = 0;
};

// Good for one Build: the frame count and the lookup maps are not reset between calls. The maps
// point into the object tree, which must stay alive and unchanged meanwhile.
class SceneBuilder {
public:
    explicit SceneBuilder(const XFileReader& fileReader) : reader(fileReader) {}

    XScene Build(const std::vector<std::unique_ptr<XFileNode>>& objects) {
        // This pass must finish before any conversion, so that a mesh can refer to a material that
        // stands later in the file.
        for (const auto& object : objects) CollectReferenceTargets(*object);
        XScene scene;
        for (const auto& object : objects) {
            const std::string& type = object->type;
            // Types not listed here are passed over. A top-level Material adds nothing by itself,
            // but the first pass has noted it for references.
            if (type == "Frame") {
                scene.frames.push_back(ReadFrame(*object));
            } else if (type == "Mesh") {
                // The unnamed holder made for a loose mesh counts towards the frame limit like a
                // frame from the file. Its identity transform leaves the mesh where its vertices
                // put it.
                CountFrame(*object);
                XFrame holder;
                D3DXMatrixIdentity(&holder.transform);
                holder.meshes.push_back(ReadMesh(*object));
                scene.frames.push_back(std::move(holder));
            } else if (type == "AnimTicksPerSecond") {
                Values values(*object, reader);
                double ticks = values.Number("ticks per second");
                // Written as !(ticks > 0) so that NaN fails as well as zero and negatives; the
                // upper bound also stops infinity. If the object is repeated, the last one wins.
                if (!(ticks > 0) || ticks > 1e9) reader.Fail(object->line, "AnimTicksPerSecond must be positive");
                scene.ticksPerSecond = ticks;
            } else if (type == "AnimationSet") {
                // Tested before the next set is read, so 256 sets pass and the 257th fails without
                // its keys being converted.
                if (scene.animationSets.size() == kMaxAnimationSets) {
                    reader.Fail(object->line, "more than " + std::to_string(kMaxAnimationSets) + " animation sets");
                }
                scene.animationSets.push_back(ReadAnimationSet(*object));
            }
        }
        return scene;
    }

private:
    // Materials by name and by GUID, frames' names by their GUID.
    void CollectReferenceTargets(const XFileNode& node) {
        // Searches the whole tree, so a material written inside one mesh's list can be referred to
        // from another. emplace keeps the first entry, so a later object with the same name or
        // GUID doesn't replace it.
        if (node.type == "Material" && !node.name.empty()) namedMaterials.emplace(node.name, &node);
        if (node.type == "Material" && !node.guid.empty()) materialsByGuid.emplace(node.guid, &node);
        if (node.type == "Frame" && !node.guid.empty()) frameNamesByGuid.emplace(node.guid, node.name);
        for (const auto& child : node.children) CollectReferenceTargets(*child);
    }

    // By its name, or by its GUID when the reference gives no name.
    const XFileNode& ReferencedMaterial(const XFileNode& reference) const {
        // A name takes precedence even when the reference also has a GUID. Unlike an unknown
        // frame, an unknown material is an error, as the material indices of faces count on its
        // place in the list.
        if (reference.name.empty()) {
            auto found = materialsByGuid.find(reference.guid);
            if (found == materialsByGuid.end()) reader.Fail(reference.line, "no material with GUID <" + reference.guid + ">");
            return *found->second;
        }
        auto found = namedMaterials.find(reference.name);
        if (found == namedMaterials.end()) reader.Fail(reference.line, "no material named " + reference.name);
        return *found->second;
    }

    // The name the animation's keys go to; a GUID of no frame gives none.
    std::string ReferencedFrameName(const XFileNode& reference) const {
        // A name is passed on without checking that some frame bears it. A GUID can also lead to
        // an unnamed frame, which gives the same empty result as an unknown one.
        if (!reference.name.empty()) return reference.name;
        auto found = frameNamesByGuid.find(reference.guid);
        return found != frameNamesByGuid.end() ? found->second : std::string();
    }

    // One counter serves nested frames, top-level frames and loose meshes, so the limit holds for
    // the whole scene.
    void CountFrame(const XFileNode& node) {
        if (++frameCount > kMaxFrames) reader.Fail(node.line, "more than " + std::to_string(kMaxFrames) + " frames");
    }

    XFrame ReadFrame(const XFileNode& node) {
        // Counting before the children are read also bounds the recursion, since each level has
        // used up one of the kMaxFrames.
        CountFrame(node);
        XFrame frame;
        frame.name = node.name;
        // A frame without a FrameTransformMatrix keeps the identity. If there are several
        // matrices, the last one stands.
        D3DXMatrixIdentity(&frame.transform);
        for (const auto& child : node.children) {
            if (child->type == "FrameTransformMatrix") {
                Values values(*child, reader);
                frame.transform = values.Matrix("matrix value");
            } else if (child->type == "Frame") {
                frame.children.push_back(ReadFrame(*child));
            } else if (child->type == "Mesh") {
                frame.meshes.push_back(ReadMesh(*child));
            }
        }
        return frame;
    }

    // The vertices and faces are read before the children because the children are checked against
    // them: normals by face and corner count, texture coordinates by vertex count, materials by
    // face count and skin weights by vertex index.
    XMesh ReadMesh(const XFileNode& node) {
        XMesh mesh;
        mesh.name = node.name;
        Values values(node, reader);
        DWORD vertexCount = values.Count("vertex count", 3);
        mesh.positions.reserve(vertexCount);
        for (DWORD i = 0; i < vertexCount; ++i) mesh.positions.push_back(values.Vector("vertex"));
        mesh.faces = values.Polygons("face count", vertexCount);
        // Only the first of each kind counts: a repeat would redo the work for every face.
        bool normals = false, textureCoords = false, materials = false;
        // Counts weights per vertex over all skins of the mesh. A bone that lists the same vertex
        // twice counts twice.
        std::vector<int> weightsOf(vertexCount, 0);
        for (const auto& child : node.children) {
            if (child->type == "MeshNormals" && !normals) {
                ReadNormals(*child, mesh);
                normals = true;
            } else if (child->type == "MeshTextureCoords" && !textureCoords) {
                ReadTextureCoords(*child, mesh);
                textureCoords = true;
            } else if (child->type == "MeshMaterialList" && !materials) {
                ReadMaterialList(*child, mesh);
                materials = true;
            } else if (child->type == "SkinWeights") {
                mesh.skins.push_back(ReadSkinWeights(*child, vertexCount));
                for (DWORD v : mesh.skins.back().vertices) {
                    if (++weightsOf[v] > kMaxWeightsPerVertex) {
                        reader.Fail(child->line, "vertex " + std::to_string(v) + " has more than " +
                                                     std::to_string(kMaxWeightsPerVertex) + " bone weights");
                    }
                }
            }
        }
        return mesh;
    }

    // Normals have their own face list, whose corner k of face f belongs to corner k of face f in
    // mesh.faces. XMeshBuilder::Add walks the two lists side by side, so both must have the same
    // shape.
    void ReadNormals(const XFileNode& node, XMesh& mesh) {
        Values values(node, reader);
        DWORD count = values.Count("normal count", 3);
        mesh.normals.clear();
        mesh.normals.reserve(count);
        for (DWORD i = 0; i < count; ++i) mesh.normals.push_back(values.Vector("normal"));
        mesh.normalFaces = values.Polygons("face normal count", count);
        // The face counts must agree before the loop below, which calls Size(f) on both lists with
        // one index.
        if (mesh.normalFaces.Count() != mesh.faces.Count()) {
            reader.Fail(node.line, "MeshNormals: " + std::to_string(mesh.normalFaces.Count()) + " faces for a mesh of " +
                                       std::to_string(mesh.faces.Count()));
        }
        for (DWORD f = 0; f < mesh.faces.Count(); ++f) {
            if (mesh.normalFaces.Size(f) != mesh.faces.Size(f)) {
                reader.Fail(node.line, "MeshNormals: face " + std::to_string(f) + " has a different corner count");
            }
        }
    }

    void ReadTextureCoords(const XFileNode& node, XMesh& mesh) {
        Values values(node, reader);
        DWORD count = values.Count("texture coordinate count", 2);
        // Coordinates are looked up by vertex number later, so exactly one per vertex is required.
        if (count != mesh.positions.size()) {
            reader.Fail(node.line, "MeshTextureCoords: " + std::to_string(count) + " coordinates for " +
                                       std::to_string(mesh.positions.size()) + " vertices");
        }
        mesh.textureCoords.clear();
        mesh.textureCoords.reserve(count);
        for (DWORD i = 0; i < count; ++i) {
            // Separate statements fix the order u then v; two reads inside the emplace_back call
            // could run either way round.
            float u = values.Float("u");
            float v = values.Float("v");
            mesh.textureCoords.emplace_back(u, v);
        }
    }

    // The values hold the material count, the index count and the indices; the materials
    // themselves are child objects, written out or given as references. Their order among the
    // children is the number that an index means.
    void ReadMaterialList(const XFileNode& node, XMesh& mesh) {
        Values values(node, reader);
        DWORD materialCount = values.Count("material count", 0);
        DWORD indexCount = values.Count("face index count", 1);
        std::vector<DWORD> indices;
        indices.reserve(indexCount);
        // With a material count of 0 no index can pass, so such a list must have no indices.
        for (DWORD i = 0; i < indexCount; ++i) indices.push_back(values.Index("material index", materialCount));
        mesh.materials.clear();
        for (const auto& child : node.children) {
            if (child->type == "Material") {
                mesh.materials.push_back(ReadMaterial(*child));
            } else if (child->type.empty()) {
                // An empty type marks a reference. The material it names is read again into a
                // copy, so meshes share no material objects.
                mesh.materials.push_back(ReadMaterial(ReferencedMaterial(*child)));
            }
        }
        // Too few materials is an error because an index below materialCount could then point past
        // the list. Extra ones are dropped: with a count of 2 and 3 given, the first two stay.
        if (mesh.materials.size() < materialCount) {
            reader.Fail(node.line, "MeshMaterialList: " + std::to_string(materialCount) + " materials named, " +
                                       std::to_string(mesh.materials.size()) + " given");
        }
        mesh.materials.resize(materialCount);
        mesh.faceMaterials.clear();
        if (materialCount == 0) return;
        // Short lists (one index for all faces is common) repeat their last entry.
        DWORD faces = mesh.faces.Count();
        // Indices 0, 1 for four faces give 0, 1, 1, 1. No indices puts every face on material 0,
        // and indices beyond the face count are ignored.
        for (DWORD f = 0; f < faces; ++f) mesh.faceMaterials.push_back(indices.empty() ? 0 : indices[std::min<std::size_t>(f, indices.size() - 1)]);
    }

    XMaterial ReadMaterial(const XFileNode& node) {
        Values values(node, reader);
        XMaterial material;
        // Braced initialisers run left to right, so these calls take red, green, blue and alpha in
        // file order. Specular and emissive have three values in the file, so their alpha is
        // filled in as 1.
        material.faceColor = {values.Float("colour"), values.Float("colour"), values.Float("colour"), values.Float("colour")};
        material.power = values.Float("power");
        material.specular = {values.Float("colour"), values.Float("colour"), values.Float("colour"), 1.0f};
        material.emissive = {values.Float("colour"), values.Float("colour"), values.Float("colour"), 1.0f};
        for (const auto& child : node.children) {
            // Case is ignored here, so both TextureFilename and TextureFileName are accepted.
            if (strcasecmp(child->type.c_str(), "TextureFilename") == 0) {
                Values texture(*child, reader);
                material.textureFile = texture.String("texture file name");
            }
        }
        return material;
    }

    // All indices come first, then all weights, paired by position: a count of 2 followed by 5, 7,
    // 0.25, 0.75 gives vertex 5 weight 0.25 and vertex 7 weight 0.75. The offset matrix comes
    // last.
    XSkinWeights ReadSkinWeights(const XFileNode& node, DWORD vertexCount) {
        Values values(node, reader);
        XSkinWeights skin;
        skin.boneName = values.String("bone name");
        DWORD count = values.Count("weight count", 2);
        skin.vertices.reserve(count);
        for (DWORD i = 0; i < count; ++i) skin.vertices.push_back(values.Index("vertex index", vertexCount));
        skin.weights.reserve(count);
        for (DWORD i = 0; i < count; ++i) skin.weights.push_back(values.Float("weight"));
        skin.offset = values.Matrix("offset matrix value");
        return skin;
    }

    XAnimationSet ReadAnimationSet(const XFileNode& node) {
        XAnimationSet set;
        set.name = node.name;
        for (const auto& child : node.children) {
            if (child->type != "Animation") continue;
            XAnimation animation = ReadAnimation(*child);
            // An animation without a frame name has nothing to move and is left out. It has been
            // read by then, so a malformed key in it still fails the file.
            if (!animation.frameName.empty()) set.animations.push_back(std::move(animation));
        }
        return set;
    }

    XAnimation ReadAnimation(const XFileNode& node) {
        XAnimation animation;
        for (const auto& child : node.children) {
            // References are tried until one yields a name; later ones are then ignored.
            if (child->type.empty() && animation.frameName.empty()) {
                animation.frameName = ReferencedFrameName(*child);
            } else if (child->type == "AnimationKey") {
                ReadKeys(*child, animation);
            }
        }
        auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
        // Several AnimationKey objects may add to the same list, and a file need not give its keys
        // in time order, so sorting waits until all are in. The stable sort keeps keys of equal
        // time in file order.
        std::stable_sort(animation.rotations.begin(), animation.rotations.end(), byTime);
        std::stable_sort(animation.scales.begin(), animation.scales.end(), byTime);
        std::stable_sort(animation.translations.begin(), animation.translations.end(), byTime);
        return animation;
    }

    // Types 0, 1 and 2 are rotation, scale and translation keys. Types 3 and 4 are both read as
    // whole matrices and split, so one such key adds an entry to each of the three lists.
    void ReadKeys(const XFileNode& node, XAnimation& animation) {
        Values values(node, reader);
        DWORD type = values.Index("key type", 5);
        static constexpr DWORD kValueCounts[5] = {4, 3, 3, 16, 16};
        // Three is the least a key can take: its time, its value count and one value. The exact
        // number is checked key by key below.
        DWORD count = values.Count("key count", 3);
        for (DWORD i = 0; i < count; ++i) {
            float time = values.Float("key time");
            DWORD valueCount = values.Count("key value count", 1);
            if (valueCount != kValueCounts[type]) {
                reader.Fail(values.LastLine(), "AnimationKey: key of type " + std::to_string(type) + " needs " +
                                                   std::to_string(kValueCounts[type]) + " values");
            }
            if (type == 0) {
                // The file puts w first while the D3DXQUATERNION constructor takes it last, so it
                // is read on its own before x, y and z.
                float w = values.Float("w");
                D3DXVECTOR3 v = values.Vector("rotation");
                animation.rotations.push_back({time, D3DXQUATERNION(v.x, v.y, v.z, w)});
            } else if (type == 1) {
                animation.scales.push_back({time, values.Vector("scale")});
            } else if (type == 2) {
                animation.translations.push_back({time, values.Vector("translation")});
            } else {
                D3DXMATRIX matrix = values.Matrix("matrix value");
                D3DXVECTOR3 scale, translation;
                D3DXQUATERNION rotation;
                if (FAILED(D3DXMatrixDecompose(&scale, &rotation, &translation, &matrix))) {
                    reader.Fail(values.LastLine(), "AnimationKey: matrix key " + std::to_string(i) + " has a flat axis");
                }
                // Rotation keys hold the inverse rotation, as the file's quaternion keys do.
                rotation.w = -rotation.w;
                // Negating w alone gives (x, y, z, -w), which is the conjugate (-x, -y, -z, w)
                // with all signs flipped. A quaternion and its negative stand for the same
                // rotation, so for a unit quaternion this is the inverse.
                animation.rotations.push_back({time, rotation});
                animation.scales.push_back({time, scale});
                animation.translations.push_back({time, translation});
            }
        }
    }

    const XFileReader& reader;
    // These point at nodes owned by the tree passed to Build; frames need only their names, which
    // are copied.
    std::map<std::string, const XFileNode*> namedMaterials;
    std::map<std::string, const XFileNode*> materialsByGuid;
    std::map<std::string, std::string> frameNamesByGuid;
    int frameCount = 0;
};

}  // namespace

// The reader and the object tree live until Build returns. The scene holds no pointers into them
// or into the text, so the caller may drop the text afterwards.
XScene ReadXScene(std::string_view text, const std::string& sourceName) {
    XFileReader reader(text, sourceName);
    std::vector<std::unique_ptr<XFileNode>> objects = reader.ReadAll();
    return SceneBuilder(reader).Build(objects);
}
