/*
 * Creates textures, either empty or filled from image files. A file is read whole, decoded to
 * 32-bit ARGB, optionally colour-keyed, fitted to the chosen size and copied into the texture
 * level by level, each smaller level being halved from the one before. Cube maps take a shorter
 * path, with the decoded faces handed over as they are. The file loaders set the output pointer to
 * null first, so a failed load never leaves an old pointer behind.
 */
#include "platform/D3DXTexture.h"

#include <cstring>

#include "platform/TextureImage.h"

namespace {

// Rounds up and keeps exact powers: 640 becomes 1024, 512 stays 512, and 0 gives 1.
UINT NextPowerOfTwo(UINT size) {
    UINT power = 1;
    while (power < size) power *= 2;
    return power;
}

// Turns a requested width or height into a real one. For a 640-wide file, 0 or D3DX_DEFAULT gives
// 1024, the non-power-of-two and from-file values give 640, and another number is used as it
// stands.
UINT ChosenSize(UINT asked, int fileSize) {
    UINT size = static_cast<UINT>(fileSize);
    if (asked == 0 || asked == D3DX_DEFAULT) return NextPowerOfTwo(size);
    if (asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) return size;
    return asked;
}

// The image must have exactly the size of the level: the byte count comes from the image, at four
// bytes a pixel, and its rows are copied as one packed block.
void CopyInto(IDirect3DTexture9* texture, UINT level, const TextureImage& image) {
    D3DLOCKED_RECT locked;
    texture->LockRect(level, &locked, nullptr, 0);
    std::memcpy(locked.pBits, image.argb.data(), image.argb.size() * 4);
    texture->UnlockRect(level);
}

}  // namespace

HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                    UINT mipLevels, DWORD, D3DFORMAT format, D3DPOOL, DWORD filter, DWORD,
                                    D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                    IDirect3DTexture9** texture) {
    if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::vector<std::uint8_t> bytes;
    TextureImage image;
    // Decoding runs only after a successful read; both failures give the same error code.
    if (!ReadWholeFile(path, bytes) || !DecodeImage(bytes.data(), bytes.size(), image)) {
        return D3DXERR_INVALIDDATA;
    }
    // Noted before colour keying, because info describes the file and not the texture made from
    // it.
    D3DFORMAT fileFormat = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    // An explicit request for X8R8G8B8 is honoured. Otherwise the format follows the content:
    // alpha is kept if the file has it or a colour key may create it.
    if (format != D3DFMT_X8R8G8B8) {
        format = image.hasAlpha || colorKey != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
    if (colorKey != 0) {
        ApplyColorKey(image, colorKey);
    }
    const UINT fileWidth = static_cast<UINT>(image.width);
    const UINT fileHeight = static_cast<UINT>(image.height);
    UINT w = ChosenSize(width, image.width);
    UINT h = ChosenSize(height, image.height);
    // A level count of 0 is Direct3D's way to ask for the full chain down to 1x1.
    UINT levels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels == D3DX_FROM_FILE ? 1 : mipLevels;
    IDirect3DTexture9* created = IDirect3DTexture9::Create(device, w, h, levels, format);
    if (created == nullptr) return D3DERR_INVALIDCALL;

    bool sameSize = w == fileWidth && h == fileHeight;
    // Takes over the pixels when no resizing is needed, which empties image; the file size was
    // copied out beforehand. Otherwise the low byte of filter decides: D3DX_FILTER_NONE places the
    // image unscaled, and other values scale it.
    TextureImage level = sameSize                              ? std::move(image)
                         : (filter & 0xFF) == D3DX_FILTER_NONE ? PlaceImage(image, static_cast<int>(w), static_cast<int>(h))
                                                               : ScaleImage(image, static_cast<int>(w), static_cast<int>(h));
    if (info != nullptr) {
        *info = D3DXIMAGE_INFO{fileWidth, fileHeight, 1, 1, fileFormat, D3DRTYPE_TEXTURE, D3DXIFF_PNG};
    }
    // Asks the texture for its real level count, as the requested one may have been 0. Level 0 is
    // copied as it is.
    for (UINT i = 0; i < created->GetLevelCount(); ++i) {
        if (i > 0) level = HalveImage(level);
        CopyInto(created, i, level);
    }
    *texture = created;
    return S_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD,
                          D3DFORMAT format, D3DPOOL, IDirect3DTexture9** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    // Formats we do not keep fall back to the nearest one we do, as D3DX picks a supported format.
    if (format != D3DFMT_X8R8G8B8) format = D3DFMT_A8R8G8B8;
    *texture = IDirect3DTexture9::Create(device, width, height, mipLevels == D3DX_DEFAULT ? 0 : mipLevels, format);
    return *texture != nullptr ? S_OK : D3DERR_INVALIDCALL;
}

// Loads a DDS cube map at its own edge length, with neither scaling nor colour key. The decoded
// alpha flag alone picks the format.
HRESULT D3DXCreateCubeTextureFromFile(IDirect3DDevice9* device, const char* path, IDirect3DCubeTexture9** texture) {
    if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::vector<std::uint8_t> bytes;
    CubeImage cube;
    if (!ReadWholeFile(path, bytes) || !DecodeDdsCube(bytes.data(), bytes.size(), cube)) {
        return D3DXERR_INVALIDDATA;
    }
    *texture = IDirect3DCubeTexture9::Create(device, static_cast<UINT>(cube.edge), cube.faces,
                                             cube.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
    return *texture != nullptr ? S_OK : D3DERR_INVALIDCALL;
}
