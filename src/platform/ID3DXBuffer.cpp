/*
 * Allocates zero-filled byte buffers for callers.
 */
#include "platform/ID3DXBuffer.h"

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer) {
    // Checked before allocating, so this failure leaks nothing.
    if (buffer == nullptr) return E_FAIL;
    *buffer = new ID3DXBuffer(size);
    return S_OK;
}
