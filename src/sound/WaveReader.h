#pragma once
// Reads the format and the samples of a RIFF/WAVE file.
#include <fstream>
#include <string>
#include <vector>

#include "platform/DSound.h"

class WaveReader {
public:
    // S_OK when the file is RIFF/WAVE with a "fmt " and a "data" chunk, in any order;
    // E_FAIL for everything else.
    HRESULT Open(const std::string& path);
    // Copies up to size bytes of the samples that are left.
    HRESULT Read(DWORD size, BYTE* destination, DWORD* bytesRead);
    void Close();

    // With its cbSize extra bytes behind it; null when nothing is open.
    const WAVEFORMATEX* Format() const;
    // The sample bytes the file really holds: a data chunk cut short counts what is there.
    DWORD DataSize() const { return data.size; }

private:
    struct Chunk {
        std::uint64_t start;  // first byte after the chunk header
        DWORD size;
    };

    HRESULT ReadFormat();
    // Walks the chunks of the RIFF form, which follow the form type, for the one named id.
    bool FindChunk(const char* id, Chunk& found);
    bool ReadBytes(void* destination, std::size_t bytes);

    std::vector<BYTE> format;
    std::ifstream file;
    Chunk riff{};
    Chunk data{};
    DWORD dataLeft = 0;
};
