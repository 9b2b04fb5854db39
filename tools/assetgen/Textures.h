#pragma once
// Every picture of the game: effects, screen pictures with their text, and the meshes'
// material textures.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

struct TextureSpec {
    std::string name;  // file name under Resources/Texture
    int width, height;
    std::function<Canvas(const TextureSpec&)> paint;
};

std::vector<TextureSpec> ScreenAndEffectTextures();
// A material texture by its file name; false when no mesh should name it.
bool PaintMaterialTexture(const std::string& name, Canvas& out);
