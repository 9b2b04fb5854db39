/*
 * Draws the editor's text, panels and selection box. Height and Text wrap through the same Wrap,
 * which measures with the font itself, so a panel sized by Height fits the text drawn at the same
 * width. Text and Panel go through the sprite batch, while Outline draws straight to the device in
 * world space.
 */
#include "editor/EditScreen.h"

#include <optional>

#include "app/GraphicsDevice.h"
#include "editor/EditGround.h"
#include "scenes/ScreenPicture.h"

namespace {

constexpr D3DCOLOR kShadow = 0xB0000000u;
constexpr D3DCOLOR kOutline = 0xFFFFE040u;

// DT_CALCRECT measures without drawing.
int Width(const std::string& line) {
    RECT rect{0, 0, 0, 0};
    GraphicsDevice::Instance().Font()->DrawTextA(nullptr, line.c_str(), static_cast<int>(line.size()), &rect,
                                                 DT_LEFT | DT_CALCRECT, 0);
    return rect.right - rect.left;
}

// One line of text (no line break) as lines of at most width pixels.
void WrapLine(const std::string& line, int width, std::string& out) {
    std::size_t start = 0;
    while (Width(line.substr(start)) > width) {
        // The longest run of whole words that fits; a word too long for a line is cut.
        std::size_t cut = std::string::npos;
        // The search starts one past start, so a space at the very beginning is no break and no
        // line comes out empty.
        for (std::size_t space = line.find(' ', start + 1); space != std::string::npos; space = line.find(' ', space + 1)) {
            if (Width(line.substr(start, space - start)) > width) break;
            cut = space;
        }
        std::size_t next = cut;
        if (cut == std::string::npos) {
            // At least one character is taken even if it is wider than the line, so the loop
            // always moves on.
            cut = start + 1;
            while (cut < line.size() && Width(line.substr(start, cut + 1 - start)) <= width) ++cut;
            next = cut;
        } else {
            // The space at the break is dropped; a cut word loses nothing.
            next = cut + 1;
        }
        out += line.substr(start, cut - start) + "\n";
        start = next;
    }
    out += line.substr(start);
}

}  // namespace

void EditScreen::Load() {
    LoadScreenPicture(panel, "Resources/Texture/fadeImage.png");
}

std::string EditScreen::Wrap(const std::string& text, int width) {
    std::string out;
    // The test includes text.size(), so an empty last line after a final break is handled too.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        WrapLine(text.substr(start, end - start), width, out);
        if (end < text.size()) out += "\n";
        start = end + 1;
    }
    return out;
}

int EditScreen::Height(const std::string& text, int width) {
    RECT rect{0, 0, 0, 0};
    std::string wrapped = Wrap(text, width);
    return GraphicsDevice::Instance().Font()->DrawTextA(nullptr, wrapped.c_str(), -1, &rect, DT_LEFT | DT_CALCRECT, 0);
}

// The shadow goes first, 2 pixels right and down, so the text covers it. Both rectangles are empty
// and just give a position, which is why DT_NOCLIP is needed.
int EditScreen::Text(const std::string& text, int x, int y, int width, D3DCOLOR color) const {
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    std::string wrapped = Wrap(text, width);
    RECT shadow{x + 2, y + 2, x + 2, y + 2}, place{x, y, x, y};
    graphics.Font()->DrawTextA(graphics.Sprite(), wrapped.c_str(), -1, &shadow, DT_LEFT | DT_NOCLIP, kShadow);
    return graphics.Font()->DrawTextA(graphics.Sprite(), wrapped.c_str(), -1, &place, DT_LEFT | DT_NOCLIP, color);
}

void EditScreen::Panel(int x, int y, int width, int height, D3DCOLOR color) const {
    // Without a loaded picture no panel is drawn.
    if (panel.texture == nullptr) return;
    RECT source{0, 0, width, height};
    D3DXVECTOR3 at(static_cast<float>(x), static_cast<float>(y), 0);
    GraphicsDevice::Instance().Sprite()->Draw(panel.texture, &source, nullptr, &at, color);
}

void EditScreen::Outline(const D3DXMATRIX& world, float half) {
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
    };
    // 3 axes with 4 edges of 2 ends each make 24 vertices.
    Vertex edges[24];
    int n = 0;
    // The four edges along each axis: the other two coordinates at either end.
    for (int axis = 0; axis < 3; ++axis) {
        for (int corner = 0; corner < 4; ++corner) {
            for (float end : {-half, half}) {
                float c[3];
                c[axis] = end;
                // The two bits of corner pick the sides: for axis 0, corner 1 is y at half and z
                // at -half.
                c[(axis + 1) % 3] = corner & 1 ? half : -half;
                c[(axis + 2) % 3] = corner & 2 ? half : -half;
                edges[n++] = {c[0], c[1], c[2], kOutline};
            }
        }
    }
    IDirect3DDevice9* device = GraphicsDevice::Instance().Device();
    device->SetRenderState(D3DRS_LIGHTING, 0);
    // Without the depth test the box shows through whatever stands before it. It is switched on
    // again at the end.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetTexture(0, nullptr);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetTransform(D3DTS_WORLD, &world);
    device->DrawPrimitiveUP(D3DPT_LINELIST, 12, edges, sizeof(Vertex));

    // Down to where it would stand.
    if (std::optional<float> ground = EditGround::HeightAt(world._41, world._43)) {
        // These points are already in world coordinates, so the transform must be the identity.
        Vertex drop[2] = {{world._41, world._42, world._43, kOutline}, {world._41, *ground, world._43, kOutline}};
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->DrawPrimitiveUP(D3DPT_LINELIST, 1, drop, sizeof(Vertex));
    }
    device->SetRenderState(D3DRS_ZENABLE, 1);
}
