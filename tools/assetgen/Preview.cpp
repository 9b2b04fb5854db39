/*
 * Draws the generated textures, meshes, boy animations, Skylid and ground areas into five PNG
 * sheets for looking over. Meshes go through Raster, a software renderer that projects, culls,
 * lights and textures each triangle; its canvas is then pasted into a cell of a Sheet with a
 * label. Skinned and folding models are first baked into plain meshes, so Raster needs to know
 * nothing of bones. Sheets are sized up front and filled in order, and a failed write throws.
 */
#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "Boy.h"
#include "Catalogue.h"
#include "Skylid.h"
#include "Terrain.h"
#include "TextPainter.h"
#include "Textures.h"
#include "XWriter.h"

namespace fs = std::filesystem;

namespace {

// fov is the vertical angle in radians. The view must not run straight up or down, since the
// sideways axis comes from a cross product with world up.
struct Camera {
    Vec3 eye, target;
    float fov = 0.8f;
};

// A small z-buffered rasteriser with one light from above, like the game's.
class Raster {
public:
    // A depth of 1e30 means nothing drawn yet. The background gradient is colour only, so the
    // first surface at a pixel covers it.
    Raster(int w, int h) : canvas(w, h), depth(static_cast<std::size_t>(w) * h, 1e30f) {
        canvas.Shade([](float, float v) { return Mix({0.78f, 0.82f, 0.88f, 1}, {0.52f, 0.57f, 0.66f, 1}, v); });
    }

    void Draw(const Mesh& mesh, const Camera& cam) {
        Vec3 z = Normalize(cam.target - cam.eye);
        Vec3 x = Normalize(Cross({0, 1, 0}, z));
        Vec3 y = Cross(z, x);
        // Both axes are scaled by half the height, so pixels stay square and a point at half the
        // fov above the centre lands on the top edge.
        float f = 1.0f / std::tan(cam.fov * 0.5f);
        float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
        Vec3 light = Normalize({0.35f, 1.0f, 0.45f});
        for (std::size_t fi = 0; fi < mesh.faces.size(); ++fi) {
            const auto& face = mesh.faces[fi];
            const Vertex* v[3] = {&mesh.vertices[face[0]], &mesh.vertices[face[1]], &mesh.vertices[face[2]]};
            // Corners run clockwise from outside, so n points outward. Edge-on and zero-area faces
            // give 0 and are dropped too; thin sheets therefore show from behind only if they
            // carry back faces.
            Vec3 n = Cross(v[1]->p - v[0]->p, v[2]->p - v[0]->p);
            if (Dot(n, cam.eye - v[0]->p) <= 0) {
                continue;  // back face
            }
            float sx[3], sy[3], sz[3];
            bool behind = false;
            for (int k = 0; k < 3; ++k) {
                Vec3 d = v[k]->p - cam.eye;
                float vz = Dot(d, z);
                behind |= vz < 0.05f;
                sz[k] = vz;
                sx[k] = w * 0.5f + Dot(d, x) / vz * f * h * 0.5f;
                sy[k] = h * 0.5f - Dot(d, y) / vz * f * h * 0.5f;
            }
            // Coordinates of a corner at or behind the eye are meaningless after the divide, so
            // the whole triangle is left out rather than clipped.
            if (behind) {
                continue;
            }
            const Material& m = mesh.materials[static_cast<std::size_t>(mesh.faceMaterial[fi])];
            const Canvas* tex = Texture(m.texture);
            // Twice the signed area on screen. Dividing by the signed value makes the weights
            // below positive inside the triangle whichever way it winds.
            float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
            if (std::fabs(area) < 1e-6f) {
                continue;
            }
            int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
            int x1 = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
            int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
            int y1 = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
            for (int py = y0; py <= y1; ++py) {
                for (int px = x0; px <= x1; ++px) {
                    float cx = static_cast<float>(px) + 0.5f, cy = static_cast<float>(py) + 0.5f;
                    // Weights of the corners at the pixel's centre; b0 is 1 at corner 0 and 0
                    // along the opposite edge, so a negative weight means outside.
                    float b0 = ((sx[1] - cx) * (sy[2] - cy) - (sx[2] - cx) * (sy[1] - cy)) / area;
                    float b1 = ((sx[2] - cx) * (sy[0] - cy) - (sx[0] - cx) * (sy[2] - cy)) / area;
                    float b2 = 1 - b0 - b1;
                    if (b0 < 0 || b1 < 0 || b2 < 0) {
                        continue;
                    }
                    float d = b0 * sz[0] + b1 * sz[1] + b2 * sz[2];
                    float& zb = depth[static_cast<std::size_t>(py) * canvas.Width() + px];
                    // Smaller is nearer, and on a tie the face drawn first stays. Clear surfaces
                    // fill the depth too, so what is drawn later behind them does not show
                    // through.
                    if (d >= zb) {
                        continue;
                    }
                    zb = d;
                    Vec3 nn = Normalize(v[0]->n * b0 + v[1]->n * b1 + v[2]->n * b2);
                    float lit = 0.5f + 0.6f * std::max(0.0f, Dot(nn, light));
                    Rgba t{1, 1, 1, 1};
                    if (tex) {
                        float u = b0 * v[0]->u + b1 * v[1]->u + b2 * v[2]->u;
                        float vv = b0 * v[0]->v + b1 * v[1]->v + b2 * v[2]->v;
                        // Wrapping lets textures repeat: -0.25 becomes 0.75. A tiny negative can
                        // round up to exactly 1, and the min below keeps that on the last texel.
                        u -= std::floor(u);
                        vv -= std::floor(vv);
                        t = tex->At(std::min(tex->Width() - 1, static_cast<int>(u * static_cast<float>(tex->Width()))),
                                    std::min(tex->Height() - 1, static_cast<int>(vv * static_cast<float>(tex->Height()))));
                    }
                    Rgba c{m.diffuse.r * t.r * lit + m.emissive.x, m.diffuse.g * t.g * lit + m.emissive.y,
                           m.diffuse.b * t.b * lit + m.emissive.z, 1};
                    // Any material alpha below 1 is drawn with the same strength, 0.75, and the
                    // texture's own alpha is not used.
                    canvas.Blend(px, py, c, m.diffuse.a < 1 ? 0.75f : 1.0f);
                }
            }
        }
    }

    Canvas canvas;

private:
    // Paints a texture on first use and keeps it for this Raster. The pointer stays good as more
    // are added, because a map does not move its entries. An empty name means no texture; an
    // unknown one throws.
    const Canvas* Texture(const std::string& name) {
        if (name.empty()) {
            return nullptr;
        }
        auto it = textures.find(name);
        if (it == textures.end()) {
            Canvas c(1, 1);
            if (!PaintMaterialTexture(name, c)) {
                throw std::runtime_error("unknown texture " + name);
            }
            it = textures.emplace(name, c).first;
        }
        return &it->second;
    }

    std::vector<float> depth;
    std::map<std::string, Canvas> textures;
};

float Radius(const Mesh& mesh, Vec3& centre) {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vertex& v : mesh.vertices) {
        lo = {std::min(lo.x, v.p.x), std::min(lo.y, v.p.y), std::min(lo.z, v.p.z)};
        hi = {std::max(hi.x, v.p.x), std::max(hi.y, v.p.y), std::max(hi.z, v.p.z)};
    }
    centre = (lo + hi) * 0.5f;
    // Half the box diagonal, so a sphere of this radius about centre holds the mesh. The floor
    // keeps the camera off its target when the mesh is a single point.
    return std::max(0.01f, Length(hi - lo) * 0.5f);
}

// The mesh seen from the front and a little to the right and above.
Canvas Portrait(const Mesh& mesh, int size, float yaw = 0.5f, float pitch = 0.35f) {
    Raster r(size, size);
    Vec3 c;
    float radius = Radius(mesh, c);
    Vec3 dir{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    // At 2.6 radii the sphere spans about 0.395 rad each side of centre, just inside the 0.4 that
    // the default fov gives, so large and small meshes alike fill the frame without being cut.
    r.Draw(mesh, {c + dir * (radius * 2.6f), c});
    return r.canvas;
}

class Sheet {
public:
    // count fixes the canvas size, rounding rows up: 9 pictures in 8 columns need 2 rows. It must
    // cover all the pictures added later.
    Sheet(int columns, int cellW, int cellH, int count)
        : columns(columns), cellW(cellW), cellH(cellH),
          canvas(columns * cellW, ((count + columns - 1) / columns) * cellH, {0.2f, 0.22f, 0.27f, 1}),
          font(SansBoldFont()) {}

    void Add(const Canvas& picture, const std::string& label) {
        int x = (index % columns) * cellW, y = (index / columns) * cellH;
        canvas.Draw(picture, x + (cellW - picture.Width()) / 2, y + 4);
        font.Paint(canvas, label, 13, static_cast<float>(x + 6), static_cast<float>(y + cellH - 8), {1, 1, 1, 1});
        ++index;
    }
    void Save(const fs::path& path) const {
        if (!canvas.Save(path.string())) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }

private:
    int columns, cellW, cellH, index = 0;
    Canvas canvas;
    TextPainter font;
};

// Scales a picture into a box over a checkerboard, so clear parts show.
Canvas Thumbnail(const Canvas& src, int size) {
    // The smaller ratio keeps the picture's shape, and small pictures are enlarged. A long strip
    // could round to zero height, hence the floor of 1 below.
    float scale = std::min(static_cast<float>(size) / static_cast<float>(src.Width()),
                           static_cast<float>(size) / static_cast<float>(src.Height()));
    int w = std::max(1, static_cast<int>(static_cast<float>(src.Width()) * scale));
    int h = std::max(1, static_cast<int>(static_cast<float>(src.Height()) * scale));
    Canvas out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float k = ((x / 8 + y / 8) % 2) ? 0.35f : 0.5f;
            out.At(x, y) = {k, k, k + 0.05f, 1};
            int sx = std::min(src.Width() - 1, static_cast<int>(static_cast<float>(x) / scale));
            int sy = std::min(src.Height() - 1, static_cast<int>(static_cast<float>(y) / scale));
            out.Blend(x, y, src.At(sx, sy), 1.0f);
        }
    }
    return out;
}

void TextureSheet(const fs::path& dir) {
    std::vector<TextureSpec> specs = ScreenAndEffectTextures();
    const char* materials[] = {"boyCoat.png", "boyCloth.png", "skylidCloth.png", "rainyMan.png", "insectBody.png",
                               "insectWing.png", "waterBall.png", "houseWall.png", "houseRoof.png", "houseWood.png",
                               "stone.png", "rock.png", "grass.png", "bark.png", "needles.png", "path.png", "goalAura.png", "sunItem.png",
                               "sunRay.png", "sky0.png", "sky1.png", "sky2.png"};
    int count = static_cast<int>(specs.size() + std::size(materials));
    Sheet sheet(8, 220, 240, count);
    for (const TextureSpec& t : specs) {
        sheet.Add(Thumbnail(t.paint(t), 210), t.name + " " + std::to_string(t.width) + "x" + std::to_string(t.height));
    }
    for (const char* name : materials) {
        Canvas c(1, 1);
        PaintMaterialTexture(name, c);
        sheet.Add(Thumbnail(c, 210), name);
    }
    sheet.Save(dir / "textures.png");
}

void MeshSheet(const fs::path& dir) {
    std::vector<MeshEntry> meshes = StaticMeshes();
    Sheet sheet(6, 300, 320, static_cast<int>(meshes.size()));
    for (const MeshEntry& e : meshes) {
        Mesh m = e.make();
        bool sky = e.path.find("Sky/") != std::string::npos;
        Canvas pic(1, 1);
        if (sky) {
            Raster r(290, 290);
            r.Draw(m, {{0, 20, 0}, {0, 500, 1400}, 1.6f});
            pic = r.canvas;
        } else {
            pic = Portrait(m, 290, 0.6f, e.path.find("Ground") != std::string::npos ? 0.9f : 0.35f);
        }
        sheet.Add(pic, fs::path(e.path).filename().string() + "  " + std::to_string(m.vertices.size()) + " v");
    }
    sheet.Save(dir / "meshes.png");
}

// The boy posed at one tick of one set, by the same skinning the game does.
Mesh PoseBoy(const SkinnedModel& boy, int set, int tick) {
    const AnimationSet& s = boy.sets[static_cast<std::size_t>(set)];
    std::vector<Mat4> bind = BindPose(boy.bones), combined(boy.bones.size()), skin(boy.bones.size());
    for (std::size_t b = 0; b < boy.bones.size(); ++b) {
        Mat4 local = Mat4::Translation(boy.bones[b].offset);
        for (const BoneTrack& t : s.tracks) {
            if (t.bone == static_cast<int>(b)) {
                // A track shorter than the tick holds its last key. A bone without a track keeps
                // its rest offset, unturned.
                std::size_t k = std::min(static_cast<std::size_t>(tick), t.rotations.size() - 1);
                local = Mat4::Rotation(t.rotations[k]) * Mat4::Translation(t.positions[k]);
            }
        }
        // Matrices apply left to right, own motion first and then the parent's. The parent's
        // result is read here, so parents must come before children in bones.
        combined[b] = boy.bones[b].parent < 0 ? local : local * combined[static_cast<std::size_t>(boy.bones[b].parent)];
        // The inverse bind takes a point from the model into the bone's space and combined carries
        // it out to the pose; in the bind pose the two cancel.
        skin[b] = RigidInverse(bind[b]) * combined[b];
    }
    Mesh m = boy.mesh;
    for (Vertex& v : m.vertices) {
        Vec3 p, n;
        for (const BoneWeight& w : v.weights) {
            if (w.bone >= 0) {
                // Weights are not rescaled, so they must add to 1 for the point to land properly;
                // a bone of -1 is an unused slot.
                p = p + skin[static_cast<std::size_t>(w.bone)].Point(v.p) * w.weight;
                n = n + skin[static_cast<std::size_t>(w.bone)].Direction(v.n) * w.weight;
            }
        }
        v.p = p;
        v.n = Normalize(n);
    }
    // The Skylid in his right fist, as the game carries it.
    int fist = 0;
    while (boy.bones[static_cast<std::size_t>(fist)].name != "RightFist") ++fist;
    Mat4 hold = Mat4::RotationAxis({1, 0, 0}, 1.57077f) * combined[static_cast<std::size_t>(fist)];
    MeshBuilder b;
    b.mesh = m;
    // Sets 4 to 7 carry it open, the others closed.
    b.Append(set >= 4 && set <= 7 ? MakeOpenSkylid() : MakeClosedSkylid(), hold);
    return b.mesh;
}

void BoySheet(const fs::path& dir) {
    SkinnedModel boy = MakeBoy();
    const int columns = 5;
    Sheet sheet(columns, 240, 300, static_cast<int>(boy.sets.size()) * columns);
    for (std::size_t s = 0; s < boy.sets.size(); ++s) {
        int ticks = static_cast<int>(boy.sets[s].tracks[0].rotations.size());
        for (int c = 0; c < columns; ++c) {
            // Spreads the pictures from first to last tick: 41 ticks give 0, 10, 20, 30 and 40.
            // The last one is seen from the side.
            int tick = c * (ticks - 1) / (columns - 1);
            Raster r(230, 270);
            float yaw = c == columns - 1 ? 1.57f : 0.6f;
            Vec3 dir{std::sin(yaw), 0.35f, std::cos(yaw)};
            r.Draw(PoseBoy(boy, static_cast<int>(s), tick), {Vec3{0, 8, 0} + dir * 32.0f, {0, 8, 0}});
            sheet.Add(r.canvas, boy.sets[s].name + " @" + std::to_string(tick));
        }
    }
    sheet.Save(dir / "boy.png");
}

void SkylidSheet(const fs::path& dir) {
    const int frames[] = {0, 2, 4, 6, 8, 10};
    Sheet sheet(4, 260, 280, 8);
    auto add = [&](const Mesh& m, const std::string& label) {
        // One fixed camera for every stage, so their sizes can be compared.
        Raster r(250, 250);
        r.Draw(m, {{12, 16, 16}, {0, 8, 0}});
        sheet.Add(r.canvas, label);
    };
    add(MakeClosedSkylid(), "CloseSkylid");
    for (int n : frames) {
        MeshBuilder b;
        b.Append(MakeMiddleSkylid(), Mat4{});
        for (int i = 0; i < 8; ++i) {
            b.Append(MakeSkylidRib(), SkylidRibPose(n, i));
            b.Append(MakeSkylidPanel(), SkylidPanelPose(n, i));
        }
        add(b.mesh, "unfolding " + std::to_string(n));
    }
    add(MakeOpenSkylid(), "OpenSkylid");
    sheet.Save(dir / "skylid.png");
}

// Each area from above and from where the boy arrives, looking the way he faces.
void AreaSheet(const fs::path& dir) {
    Sheet sheet(2, 820, 540, 6);
    for (int area = 0; area < 3; ++area) {
        Mesh ground = MakeGround(area).ground;
        Raster above(810, 510);
        above.Draw(ground, {{0, 520, -420}, {0, 0, -20}, 0.9f});
        sheet.Add(above.canvas, "Ground" + std::to_string(area) + " from above");
        Raster arrival(810, 510);
        arrival.Draw(ground, {{0, 30, -300}, {0, 5, -200}, 1.0f});
        sheet.Add(arrival.canvas, "Ground" + std::to_string(area) + " at the entrance");
    }
    sheet.Save(dir / "areas.png");
}

}  // namespace

// The folder is made first because each sheet is saved straight into it. An error in one sheet
// stops those after it, while those already saved remain.
void WritePreview(const std::string& out) {
    fs::path dir(out);
    fs::create_directories(dir);
    TextureSheet(dir);
    MeshSheet(dir);
    BoySheet(dir);
    SkylidSheet(dir);
    AreaSheet(dir);
}
