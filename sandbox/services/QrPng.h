#pragma once
// QR codes as PNG images (libqrencode for the code, libpng for the image).
#include <string>
#include <string_view>

namespace orvane::sandbox {

// A PNG of a QR code holding the bytes as they are (8-bit mode, error correction level M): 8-bit
// grey, 4 pixels per module, with the standard quiet zone of 4 modules. Empty when the bytes are
// empty or too many for a QR code.
std::string qrPng(std::string_view bytes);

} // namespace orvane::sandbox
