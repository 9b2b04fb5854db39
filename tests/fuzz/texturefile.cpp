// Picture and cube-map files as the texture loaders read them: a broken file must fail, not crash.
#include <cstddef>
#include <cstdint>

#include "platform/TextureImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CubeImage cube;
    DecodeDdsCube(data, size, cube);
    TextureImage image;
    if (DecodeImage(data, size, image) && image.argb.size() <= (1u << 20)) {
        // What D3DX sizing does to a decoded picture.
        ApplyColorKey(image, 0xFFFF00FFu);
        TextureImage placed = PlaceImage(image, 17, 9);
        TextureImage scaled = ScaleImage(image, image.width * 2 + 1, image.height / 2 + 1);
        for (TextureImage level = scaled; level.width > 1 || level.height > 1;) level = HalveImage(level);
    }
    return 0;
}
