// Effect files are data beside the program: any text is either an effect or a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/EffectSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EffectSource source;
    std::string error;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (ParseEffectSource(text, "fuzz.fx", source, error)) {
        StageText(source, false);
        StageText(source, true);
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
