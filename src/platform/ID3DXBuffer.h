#pragma once
// A block of bytes handed out by the D3DX loaders (materials, adjacency).
#include <vector>

#include "platform/ComObject.h"
#include "platform/Win32.h"

class ID3DXBuffer : public ComObject {
public:
    explicit ID3DXBuffer(DWORD size) : bytes(size) {}
    void* GetBufferPointer() { return bytes.empty() ? nullptr : bytes.data(); }
    DWORD GetBufferSize() const { return static_cast<DWORD>(bytes.size()); }

private:
    std::vector<unsigned char> bytes;
};

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer);
