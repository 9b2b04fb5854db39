#pragma once
// D3DX's texture creation and loading: PNG for 2-D textures, uncompressed DDS for cube maps.
#include "platform/D3D9.h"

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;          // size: the file's, rounded up to powers of two
constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;  // size: the file's as it is
constexpr UINT D3DX_FROM_FILE = 0xFFFFFFFDu;
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

enum D3DXIMAGE_FILEFORMAT { D3DXIFF_PNG = 3, D3DXIFF_DDS = 4 };

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

struct PALETTEENTRY;  // palettes are never used

// width, height: D3DX_DEFAULT or 0 rounds the file's size up to powers of two, D3DX_DEFAULT_NONPOW2
// or D3DX_FROM_FILE keeps it, anything else is the size asked for: the picture is stretched to it,
// or with D3DX_FILTER_NONE copied unscaled into the top-left corner with transparent black around.
// mipLevels: D3DX_DEFAULT or 0 gives the full chain. colorKey 0 means none; otherwise matching
// texels become transparent black. info gets the file's own size and format.
HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                    UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                    DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                    PALETTEENTRY* palette, IDirect3DTexture9** texture);
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);
HRESULT D3DXCreateCubeTextureFromFile(IDirect3DDevice9* device, const char* path, IDirect3DCubeTexture9** texture);
