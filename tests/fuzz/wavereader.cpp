// Feeds arbitrary bytes to WaveReader as a file, reads every sample it promises and hands
// the format and the samples to a sound buffer, as the game loads its sounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/DSound.h"
#include "sound/WaveReader.h"

namespace {

void FillBuffer(WaveReader& reader) {
    static IDirectSound8* device = new IDirectSound8(CreateNullSoundBackend());
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_CTRL3D;
    description.dwBufferBytes = reader.DataSize();
    description.lpwfxFormat = reader.Format();
    IDirectSoundBuffer* created = nullptr;
    if (FAILED(device->CreateSoundBuffer(&description, &created, nullptr))) {
        return;
    }
    auto* buffer = static_cast<IDirectSoundBuffer8*>(created);
    void* part = nullptr;
    DWORD bytes = 0;
    DWORD got = 0;
    if (FAILED(buffer->Lock(0, reader.DataSize(), &part, &bytes, nullptr, nullptr, 0)) ||
        FAILED(reader.Read(bytes, static_cast<BYTE*>(part), &got)) || got != reader.DataSize() ||
        FAILED(buffer->Unlock(part, bytes, nullptr, 0))) {
        __builtin_trap();  // the reader promised samples it could not give
    }
    created->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz-wavereader-" + std::to_string(getpid()) + ".wav";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    WaveReader reader;
    if (SUCCEEDED(reader.Open(path))) {
        const WAVEFORMATEX* format = reader.Format();
        // The extra bytes it claims must all be there to touch.
        volatile BYTE last = reinterpret_cast<const BYTE*>(format)[sizeof(WAVEFORMATEX) + format->cbSize - 1];
        (void)last;
        if (reader.DataSize() > size) {
            __builtin_trap();  // more samples than the file can hold
        }
        FillBuffer(reader);
    }
    return 0;
}
