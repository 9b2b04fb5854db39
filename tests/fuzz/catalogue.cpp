// The message catalogue reader and the settings file reader against any bytes: never a crash,
// and what the settings read writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "platform/MessageCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MessageCatalogue catalogue;
    std::string error;
    if (catalogue.Parse(bytes, error)) catalogue.Find("Confirm");

    Settings settings;
    std::vector<std::string> problems;
    settings.Parse(bytes, problems);
    Settings again;
    std::vector<std::string> none;
    again.Parse(settings.Text(), none);
    if (!none.empty() || !(again == settings)) __builtin_trap();
    return 0;
}
