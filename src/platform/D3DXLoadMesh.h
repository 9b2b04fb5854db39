#pragma once
// D3DX's static mesh loading from .x text: every mesh of the file in one, placed by its frames.
#include "platform/ID3DXBuffer.h"
#include "platform/ID3DXMesh.h"
#include "platform/XMeshBuilder.h"

// Failures are reported on standard error with the file name and line.
HRESULT D3DXLoadMeshFromX(const char* fileName, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                          ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
                          ID3DXMesh** mesh);
HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effectInstances,
                                  DWORD* numMaterials, ID3DXMesh** mesh);

// Not D3DX: the whole file as text, or false with a message on standard error.
bool ReadXFileText(const char* fileName, std::string* text);
