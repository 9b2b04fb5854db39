/*
 * Checks the form of a RIFF/WAVE file and hands out its sample bytes in pieces. Open looks for the
 * format and then for the data, each time walking the chunks from the start of the form, and
 * leaves the stream on the first sample. Read moves that same stream and dataLeft on together, so
 * nothing else may move the stream between two reads. An Open that fails leaves the reader closed,
 * without format or samples.
 */
#include "sound/WaveReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kPcmFormatBytes = 16;  // the part of the format every file has

// The top byte is widened first, because 0x80 or more shifted by 24 does not fit a signed int. The
// bytes 24 08 00 00 give 0x824, which is 2084.
DWORD LittleDword(const BYTE* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<DWORD>(bytes[3]) << 24;
}

}  // namespace

HRESULT WaveReader::Open(const std::string& path) {
    Close();
    file.open(path, std::ios::binary);
    if (!file.is_open()) {
        return E_FAIL;
    }
    file.seekg(0, std::ios::end);
    std::streamoff end = file.tellg();
    file.seekg(0);
    if (end < 0) {
        Close();
        return E_FAIL;
    }
    std::uint64_t fileSize = static_cast<std::uint64_t>(end);

    BYTE header[12];
    // The RIFF size counts the four bytes of the form type too, hence the minimum of 4 here and
    // the subtraction below: a size of 2084 leaves 2080 bytes of chunks from offset 12, ending at
    // 2092.
    bool isWave = ReadBytes(header, sizeof header) && std::memcmp(header, "RIFF", 4) == 0 &&
                  std::memcmp(header + 8, "WAVE", 4) == 0 && LittleDword(header + 4) >= 4;
    if (isWave) {
        riff = {sizeof header, LittleDword(header + 4) - 4};
    }
    if (!isWave || FAILED(ReadFormat()) || !FindChunk("data", data)) {
        Close();
        return E_FAIL;
    }
    // Never promise samples the file does not have.
    data.size = static_cast<DWORD>(std::min<std::uint64_t>(data.size, fileSize - std::min(fileSize, data.start)));
    // A data chunk at 44 that claims 1000 bytes in a file of 544 has 500 left. One that starts
    // behind the end has 0, as the inner minimum keeps the unsigned difference from wrapping.
    dataLeft = data.size;
    file.clear();
    file.seekg(static_cast<std::streamoff>(data.start));
    return S_OK;
}

HRESULT WaveReader::ReadFormat() {
    Chunk chunk;
    BYTE pcm[kPcmFormatBytes];
    if (!FindChunk("fmt ", chunk) || chunk.size < kPcmFormatBytes || !ReadBytes(pcm, sizeof pcm)) {
        return E_FAIL;
    }
    WORD tag = static_cast<WORD>(pcm[0] | pcm[1] << 8);
    WORD extra = 0;
    // A format other than PCM says how many bytes of its own follow; they must lie in the
    // chunk. A bare 16-byte chunk has none.
    if (tag != WAVE_FORMAT_PCM && chunk.size >= sizeof(WAVEFORMATEX)) {
        BYTE size[2];
        if (!ReadBytes(size, sizeof size)) {
            return E_FAIL;
        }
        extra = static_cast<WORD>(size[0] | size[1] << 8);
        if (sizeof(WAVEFORMATEX) + extra > chunk.size) {
            return E_FAIL;
        }
    }
    // WAVEFORMATEX is 18 bytes, so a bare 16-byte format grows by a zero cbSize. With 22 extra
    // bytes the block is 40 long, and the stream already stands on the first of them.
    format.assign(sizeof(WAVEFORMATEX) + extra, 0);
    std::memcpy(format.data(), pcm, sizeof pcm);
    std::memcpy(format.data() + kPcmFormatBytes, &extra, sizeof extra);
    return ReadBytes(format.data() + sizeof(WAVEFORMATEX), extra) ? S_OK : E_FAIL;
}

bool WaveReader::FindChunk(const char* id, Chunk& found) {
    std::uint64_t end = riff.start + riff.size;
    for (std::uint64_t at = riff.start; at + 8 <= end;) {
        BYTE header[8];
        file.clear();
        file.seekg(static_cast<std::streamoff>(at));
        if (!ReadBytes(header, sizeof header)) {
            return false;
        }
        DWORD size = LittleDword(header + 4);
        if (std::memcmp(header, id, 4) == 0) {
            found = {at + 8, size};
            return true;
        }
        // In 64 bits a huge size cannot wrap round and send the walk backwards. A chunk of 5 bytes
        // at 12 puts the next one at 26.
        at += 8 + static_cast<std::uint64_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    return false;
}

bool WaveReader::ReadBytes(void* destination, std::size_t bytes) {
    file.read(static_cast<char*>(destination), static_cast<std::streamsize>(bytes));
    return static_cast<std::size_t>(file.gcount()) == bytes;
}

HRESULT WaveReader::Read(DWORD size, BYTE* destination, DWORD* bytesRead) {
    if (bytesRead != nullptr) {
        *bytesRead = 0;
    }
    if (!file.is_open() || destination == nullptr) {
        return E_FAIL;
    }
    // Asking for more than is left is no failure: with 500 left, three reads of 300 give 300, 200
    // and 0, all S_OK. The end therefore shows in bytesRead; E_FAIL means the file gave less than
    // dataLeft promised.
    DWORD wanted = std::min(size, dataLeft);
    file.read(reinterpret_cast<char*>(destination), wanted);
    DWORD got = static_cast<DWORD>(file.gcount());
    dataLeft -= got;
    if (bytesRead != nullptr) {
        *bytesRead = got;
    }
    return got == wanted ? S_OK : E_FAIL;
}

void WaveReader::Close() {
    file.close();
    // Closing a stream that is not open sets its fail bit, and Open closes first each time.
    file.clear();
    format.clear();
    riff = {};
    data = {};
    dataLeft = 0;
}

const WAVEFORMATEX* WaveReader::Format() const {
    return format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(format.data());
}
