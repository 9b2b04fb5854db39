// Feeds arbitrary bytes to WaveReader as a file and reads every sample it promises.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/WaveReader.h"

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
            __builtin_trap();  // it promised samples the file cannot hold
        }
        std::vector<BYTE> samples(reader.DataSize());
        DWORD got = 0;
        if (SUCCEEDED(reader.Read(reader.DataSize(), samples.data(), &got)) && got != samples.size()) {
            __builtin_trap();
        }
    }
    return 0;
}
