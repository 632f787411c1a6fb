/*
 * Encodes a grey image in memory and splices its resolution into the finished bytes.
 * stb_image_write passes its output to gather(), which appends it to a string; png_bytes() then
 * builds a pHYs chunk and inserts it behind the header. A failed allocation surfaces as
 * std::bad_alloc.
 */
#include "document/png_file.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

void* image_memory(std::size_t size) {
    void* memory = std::malloc(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}
void* image_memory_again(void* memory, std::size_t size) {
    void* moved = std::realloc(memory, size);
    if (moved == nullptr) throw std::bad_alloc();
    return moved;
}

}  // namespace

// These macros must precede the include, which compiles the library's implementation with them.
#define STBIW_MALLOC(size) image_memory(size)
#define STBIW_REALLOC(memory, size) image_memory_again(memory, size)
#define STBIW_FREE(memory) std::free(memory)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace label {
namespace {

void gather(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

void put_big_endian(std::string& out, unsigned long value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The signature and the header chunk (PNG, ISO/IEC 15948): the pHYs chunk
// goes right after them, before the image data.
constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
constexpr double kInchesPerMetre = 1000 / 25.4;

}  // namespace

std::string png_bytes(const GreyImage& image, double dpi) {
    std::string png;
    if (stbi_write_png_to_func(gather, &png, image.width, image.height, 1, image.pixels.data(), image.width) == 0)
        throw std::bad_alloc();
    // The type is in this string because the CRC covers it along with the data; the length field
    // leaves it out, hence size() - 4, which is 9 here.
    std::string chunk = "pHYs";
    // The chunk holds whole numbers: 300 dpi times about 39.37 rounds to 11811 pixels per metre.
    const auto per_metre = static_cast<unsigned long>(std::lround(dpi * kInchesPerMetre));
    put_big_endian(chunk, per_metre);
    put_big_endian(chunk, per_metre);
    chunk += '\1';  // the unit: the metre
    std::string physical;
    put_big_endian(physical, static_cast<unsigned long>(chunk.size() - 4));
    physical += chunk;
    put_big_endian(physical, crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size())));
    return png.insert(kHeaderEnd, physical);
}

}  // namespace label
