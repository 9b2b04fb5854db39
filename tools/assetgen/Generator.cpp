/*
 * Fills the Resources folder with two batches of jobs handed to RunAll. The first batch makes the
 * models, listed textures, sky texts, cube map and sounds, and its mesh jobs note which textures
 * their materials name. The second batch paints those noted textures, so it can be built only once
 * the first has ended. A file that cannot be written, or a material texture whose name is unknown,
 * raises a std::runtime_error inside its job.
 */
#include "Generator.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "Boy.h"
#include "Catalogue.h"
#include "CubeMap.h"
#include "Parallel.h"
#include "Sounds.h"
#include "Terrain.h"
#include "Textures.h"
#include "XWriter.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const void* data, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open also sets the stream's fail state, so this one test covers both opening and
    // writing.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteText(const fs::path& path, const std::string& text) { WriteFile(path, text.data(), text.size()); }

void WriteCanvas(const fs::path& path, const Canvas& canvas) {
    fs::create_directories(path.parent_path());
    if (!canvas.Save(path.string())) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Two stems drop up to two extensions: a path ending in Tree.x.txt gives Tree, and so does one
// ending in Tree.x.
std::string MeshName(const std::string& path) { return fs::path(path).stem().stem().string(); }

}  // namespace

void GenerateResources(const std::string& outDir) {
    const fs::path root(outDir);
    std::vector<std::function<void()>> jobs;
    std::mutex texturesMutex;
    std::set<std::pair<std::string, std::string>> materialTextures;  // (folder, file)
    // Called from the mesh jobs, so the lock guards the shared set. The set merges repeats: two
    // meshes in one folder that name the same texture lead to one painting job, not to two writing
    // the same file.
    auto note = [&](const std::string& meshPath, const Mesh& mesh) {
        std::lock_guard<std::mutex> lock(texturesMutex);
        for (const Material& m : mesh.materials) {
            if (!m.texture.empty()) {
                materialTextures.insert({fs::path(meshPath).parent_path().string(), m.texture});
            }
        }
    };
    jobs.push_back([&] {
        SkinnedModel boy = MakeBoy();
        WriteText(root / kBoyPath, SkinnedModelText(boy));
        note(kBoyPath, boy.mesh);
    });
    for (const MeshEntry& e : StaticMeshes()) {
        // The entry is copied into the job because the loop variable is gone when the job runs;
        // what is captured by reference lives until this function returns.
        jobs.push_back([&, e] {
            Mesh mesh = e.make();
            WriteText(root / e.path, StaticMeshText(mesh, MeshName(e.path)));
            note(e.path, mesh);
        });
    }
    for (const TextureSpec& t : ScreenAndEffectTextures()) {
        jobs.push_back([&, t] { WriteCanvas(root / "Texture" / t.name, t.paint(t)); });
    }
    for (int sky = 0; sky < kSkies; ++sky) {
        jobs.push_back([&, sky] { WriteText(root / "Mesh" / "Sky" / ("Weather" + std::to_string(sky) + ".txt"), SkyWeather(sky)); });
    }
    jobs.push_back([&] {
        std::vector<std::uint8_t> dds = CubeMapBytes(128);
        WriteFile(root / "Texture" / "CubeMap.dds", dds.data(), dds.size());
    });
    for (const std::string& name : EffectNames()) {
        jobs.push_back([&, name] {
            std::vector<std::uint8_t> wav = WavBytes(MakeEffect(name));
            WriteFile(root / "Sound" / "SE" / name, wav.data(), wav.size());
        });
    }
    for (const std::string& name : MusicNames()) {
        jobs.push_back([&, name] {
            std::vector<std::uint8_t> wav = WavBytes(MakeMusic(name));
            WriteFile(root / "Sound" / "BGM" / name, wav.data(), wav.size());
        });
    }
    RunAll(jobs);

    // Material textures go beside the meshes that name them.
    std::vector<std::function<void()>> textureJobs;
    for (const auto& [folder, file] : materialTextures) {
        textureJobs.push_back([&root, folder = folder, file = file] {
            Canvas c(1, 1);
            if (!PaintMaterialTexture(file, c)) {
                throw std::runtime_error("a mesh in " + folder + " names an unknown texture " + file);
            }
            WriteCanvas(root / folder / file, c);
        });
    }
    RunAll(textureJobs);
}
