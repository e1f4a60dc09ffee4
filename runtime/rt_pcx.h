// PCX pictures (ZSoft, version 5, run-length encoded): the toolbar's image
// format. Two layouts are read and written:
//   - 8 bits, one plane, with the 256-colour palette at the end of the file;
//   - 24 bits as three 8-bit planes (red, green, blue) per scan line.
// Reading never trusts the file: a bad header, an absurd size, data that
// ends too early or a missing palette give a null image, never a crash.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

enum class PcxLayout {
    Paletted8,  // 1 plane x 8 bits + 256-colour palette
    Rgb24,      // 3 planes x 8 bits
};

// Largest width or height accepted when reading (guards the allocation).
constexpr int PCX_MAX_DIMENSION = 4096;

// Decodes a whole PCX file held in memory. Returns a QImage in
// Format_Indexed8 (paletted files) or Format_RGB32 (24-bit files), or a null
// image when the data is not a PCX file this reader handles; *error (when
// given) then says why.
QImage rt_pcx_decode(const std::vector<std::uint8_t>& data, std::string* error = nullptr);

// Reads the file at path (see rt_pcx_decode).
QImage rt_pcx_read(const QString& path, std::string* error = nullptr);

// Encodes an image. Paletted8 keeps the exact colours when the image has at
// most 256 of them (after dropping alpha) and otherwise reduces them with
// Qt's quantiser. Returns an empty vector for a null image.
std::vector<std::uint8_t> rt_pcx_encode(const QImage& image, PcxLayout layout);

// Writes the image to path; 0 on success, -1 when the file cannot be written.
int rt_pcx_write(const QString& path, const QImage& image, PcxLayout layout);

// PCX has no transparency: toolbar pictures are drawn on a plain background
// colour, the one of their top-left pixel. This returns an ARGB32 copy in
// which every pixel of that colour is transparent, so the picture blends with
// whatever the toolbar looks like.
QImage rt_pcx_key_background(const QImage& image);
