#include "PngWriter.h"

#include "Canvas.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <zlib.h>

namespace {

// stb's own deflate is simple; zlib at its best level makes the files about 30% smaller,
// which matters for a phone download. The search is shortened from level 9's (a chain of
// 1024 instead of 4096): 1.5% bigger files for half the time. Same bytes for the same
// input, always.
unsigned char* deflateWithZlib(unsigned char* data, int length, int* outLength, int /*quality*/)
{
    *outLength = 0;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        return nullptr;
    deflateTune(&z, 32, 258, 258, 1024);
    const uLong bound = deflateBound(&z, static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(bound));
    if (out == nullptr) {
        deflateEnd(&z);
        return nullptr;
    }
    z.next_in = data;
    z.avail_in = static_cast<uInt>(length);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(bound);
    const int rc = deflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(produced);
    return out;
}

} // namespace

#define STBIW_ZLIB_COMPRESS deflateWithZlib
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace imagegen {

namespace {

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> PngWriter::encode(const Canvas& canvas)
{
    const std::vector<std::uint8_t> pixels = canvas.rgba8();
    std::vector<std::uint8_t> out;
    if (stbi_write_png_to_func(appendBytes, &out, canvas.width(), canvas.height(), 4, pixels.data(),
                               canvas.width() * 4) == 0)
        out.clear();   // store() refuses an empty encoding
    return out;
}

bool PngWriter::store(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                      std::string& error)
{
    if (bytes.empty()) {
        error = path.string() + ": nothing was encoded";
        return false;
    }
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) == bytes.size() && !ec) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (old == bytes)
            return true;
    }
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = path.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Written beside the target and renamed over it, so that an interrupted run never
    // leaves a truncated picture under the real name.
    std::filesystem::path temp = path;
    temp += ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::filesystem::remove(temp, ec);
        error = path.string() + ": write failed";
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace imagegen
