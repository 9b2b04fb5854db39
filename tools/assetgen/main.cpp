// assetgen: writes every mesh, texture, cube map, sound and piece of music of the game.
//   assetgen --out DIR       the Resources folder
//   assetgen --preview DIR   pictures of all of it, for looking at
//   assetgen --icons DIR     the desktop icons, DIR/hicolor/NxN/apps/drizzleborne.png and
//                            DIR/drizzleborne.ico
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Generator.h"
#include "Icon.h"
#include "Preview.h"

int main(int argc, char** argv) {
    std::string out, preview, icons;
    bool bad = false;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 < argc && std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        } else if (i + 1 < argc && std::strcmp(argv[i], "--preview") == 0) {
            preview = argv[i + 1];
        } else if (i + 1 < argc && std::strcmp(argv[i], "--icons") == 0) {
            icons = argv[i + 1];
        } else {
            bad = true;
        }
    }
    if (bad || (out.empty() && preview.empty() && icons.empty())) {
        std::fprintf(stderr, "usage: assetgen --out DIR | --preview DIR | --icons DIR\n");
        return 2;
    }
    try {
        auto start = std::chrono::steady_clock::now();
        if (!out.empty()) {
            GenerateResources(out);
        }
        if (!preview.empty()) {
            WritePreview(preview);
        }
        if (!icons.empty()) {
            WriteIcons(icons);
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("assetgen: done in %.1f s\n", seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
