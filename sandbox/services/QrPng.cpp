#include "services/QrPng.h"

#include <qrencode.h>

#include <png.h>

#include <csetjmp>
#include <memory>
#include <vector>

namespace orvane::sandbox {

namespace {

constexpr int kPixelsPerModule = 4;
constexpr int kQuietModules = 4;

struct QrDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

void appendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

// Writes the grey rows as a PNG into out; false when libpng fails.
bool writePng(const std::vector<png_bytep>& rows, int side, std::string& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by longjmp; nothing between here and the end owns resources.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToString, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string qrPng(std::string_view bytes)
{
    if (bytes.empty()) {
        return {};
    }
    const std::unique_ptr<QRcode, QrDeleter> code(
        QRcode_encodeData(static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_M));
    if (!code) {
        return {};
    }
    const int modules = code->width + 2 * kQuietModules;
    const int side = modules * kPixelsPerModule;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0xFF);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each module byte is set for a dark module.
            if ((code->data[y * code->width + x] & 1) == 0) {
                continue;
            }
            for (int dy = 0; dy < kPixelsPerModule; ++dy) {
                const int row = (y + kQuietModules) * kPixelsPerModule + dy;
                const int column = (x + kQuietModules) * kPixelsPerModule;
                std::fill_n(pixels.begin() + row * side + column, kPixelsPerModule, 0x00);
            }
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y) {
        rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::ptrdiff_t>(y) * side;
    }
    std::string png;
    if (!writePng(rows, side, png)) {
        return {};
    }
    return png;
}

} // namespace orvane::sandbox
