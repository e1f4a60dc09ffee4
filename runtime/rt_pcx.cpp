/*
 * Converts between PCX data and QImage, in memory or through files, for 8-bit paletted and 24-bit
 * pictures. Reading checks the header fields against each other and against the amount of data
 * before it allocates the pixel buffer, then expands the data and copies it row by row into an
 * image. Writing emits a header, then the packed planes of each line and, for the paletted layout,
 * a marker and a palette at the very end. The last function stands apart: it makes a background
 * colour transparent.
 */
#include "rt_pcx.h"

#include "rt_fichier.h"
#include "rt_util.h"

#include <QFile>

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int kHeaderSize = 128;
constexpr int kPaletteSize = 768;
constexpr std::uint8_t kPaletteMarker = 0x0C;
constexpr int kMaxRun = 63;  // a count byte holds 6 bits

// The reason is optional, so error may be null. Success does not clear the string: it means
// something only when the returned image is null.
void set_error(std::string* error, const char* text) {
    if (error) *error = text;
}

// Low byte first: 0x80 0x02 gives 0x0280 = 640. There is no bounds check here; rt_pcx_decode first
// refuses data shorter than the header that holds these words.
unsigned word_at(const std::vector<std::uint8_t>& d, size_t offset) {
    return unsigned(d[offset]) | (unsigned(d[offset + 1]) << 8);
}

void put_word(std::vector<std::uint8_t>& d, size_t offset, unsigned value) {
    d[offset] = std::uint8_t(value & 0xFF);
    d[offset + 1] = std::uint8_t((value >> 8) & 0xFF);
}

// Expands the run-length data of [begin, end) into exactly out.size() bytes.
// Runs may cross scan lines (some writers do that). False when the data ends
// before the picture is complete.
bool unpack_rle(const std::uint8_t* begin, const std::uint8_t* end, std::vector<std::uint8_t>& out) {
    size_t pos = 0;
    const std::uint8_t* p = begin;
    while (pos < out.size()) {
        if (p >= end) return false;
        std::uint8_t b = *p++;
        size_t count = 1;
        // Two top bits set announce a run, with its length in the other six and its value in the
        // next byte: 0xC3 0x41 gives three times 0x41, a plain 0x41 just one. A length of zero
        // writes nothing but still moves p on, so the loop ends.
        if ((b & 0xC0) == 0xC0) {
            count = b & 0x3F;
            if (p >= end) return false;
            b = *p++;
        }
        // A run that spills past the picture is cut: the excess is padding.
        count = std::min(count, out.size() - pos);
        std::fill_n(out.begin() + std::ptrdiff_t(pos), count, b);
        pos += count;
    }
    return true;
}

// Encodes one plane of one scan line. Runs stop at the end of the line, as
// the format asks, so every line decodes on its own.
void pack_rle(const std::uint8_t* line, size_t length, std::vector<std::uint8_t>& out) {
    // 100 bytes of 0x41 become 0xFF 0x41 (63 of them) and 0xE5 0x41 (the other 37). A lone 0xC5
    // becomes 0xC1 0xC5.
    size_t i = 0;
    while (i < length) {
        const std::uint8_t b = line[i];
        size_t run = 1;
        while (i + run < length && line[i + run] == b && run < size_t(kMaxRun)) ++run;
        // Bytes with the two top bits set would read as counts: they always
        // go as a run, even of one.
        if (run > 1 || (b & 0xC0) == 0xC0) out.push_back(std::uint8_t(0xC0 | run));
        out.push_back(b);
        i += run;
    }
}

std::vector<std::uint8_t> make_header(int width, int height, int planes, int bytesPerLine) {
    std::vector<std::uint8_t> h(kHeaderSize, 0);
    h[0] = 0x0A;  // ZSoft
    h[1] = 5;     // version 5: 256-colour palette possible
    h[2] = 1;     // run-length encoding
    h[3] = 8;     // bits per pixel and plane
    put_word(h, 4, 0);
    put_word(h, 6, 0);
    // The header holds the last column and row, not the size: a width of 640 is stored as 639, and
    // the decoder adds the one back.
    put_word(h, 8, unsigned(width - 1));
    put_word(h, 10, unsigned(height - 1));
    put_word(h, 12, 96);
    put_word(h, 14, 96);
    h[65] = std::uint8_t(planes);
    put_word(h, 66, unsigned(bytesPerLine));
    put_word(h, 68, 1);  // colour palette
    return h;
}

// Rounds an odd width up to the next even number: 5 gives 6, 6 stays 6.
int even_bytes_per_line(int width) { return width + (width & 1); }

// Exact palette of an image with at most 256 colours; false when it has more.
bool exact_palette(const QImage& rgb, QImage* indexed) {
    // Colours are numbered in the order they first appear. The lines are read as QRgb, so the
    // image passed in must have 32 bits per pixel.
    std::unordered_map<QRgb, int> index;
    QList<QRgb> table;
    QImage out(rgb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // Forcing the top byte makes pixels that differ only there count as one colour.
            const QRgb c = src[x] | 0xFF000000u;
            auto it = index.find(c);
            if (it == index.end()) {
                // Stops at the 257th colour and leaves *indexed as it was; the caller then falls
                // back on a reduced palette.
                if (table.size() == 256) return false;
                it = index.emplace(c, int(table.size())).first;
                table.push_back(c);
            }
            dst[x] = uchar(it->second);
        }
    }
    out.setColorTable(table);
    *indexed = out;
    return true;
}

}  // namespace

QImage rt_pcx_decode(const std::vector<std::uint8_t>& data, std::string* error) {
    if (data.size() < size_t(kHeaderSize)) {
        set_error(error, "file shorter than a PCX header");
        return {};
    }
    if (data[0] != 0x0A) {
        set_error(error, "not a PCX file");
        return {};
    }
    const int version = data[1];
    const int encoding = data[2];
    const int bits = data[3];
    const int planes = data[65];
    const unsigned xmin = word_at(data, 4), ymin = word_at(data, 6);
    const unsigned xmax = word_at(data, 8), ymax = word_at(data, 10);
    const int bytesPerLine = int(word_at(data, 66));
    if (encoding != 0 && encoding != 1) {
        set_error(error, "unknown PCX encoding");
        return {};
    }
    // Must come before the subtractions below, which are unsigned and would wrap round to a huge
    // size.
    if (xmax < xmin || ymax < ymin) {
        set_error(error, "bad PCX picture size");
        return {};
    }
    const int width = int(xmax - xmin) + 1;
    const int height = int(ymax - ymin) + 1;
    if (width > PCX_MAX_DIMENSION || height > PCX_MAX_DIMENSION) {
        set_error(error, "PCX picture too large");
        return {};
    }
    const bool paletted = bits == 8 && planes == 1;
    const bool rgb = bits == 8 && planes == 3;
    if (!paletted && !rgb) {
        set_error(error, "PCX layout not supported (only 8-bit paletted and 24-bit)");
        return {};
    }
    // The copies below read width bytes from each plane, so a shorter line would make them run
    // into the next plane or past the buffer. Longer lines are fine: the excess is padding.
    if (bytesPerLine < width || bytesPerLine > 2 * PCX_MAX_DIMENSION) {
        set_error(error, "bad PCX line length");
        return {};
    }

    // The palette of an 8-bit file follows the picture data.
    size_t dataEnd = data.size();
    if (paletted) {
        // The marker sits 769 bytes before the end, so the shortest file that passes has 128 + 1 +
        // 768 = 897 bytes.
        if (version < 5 || data.size() < size_t(kHeaderSize + kPaletteSize + 1) ||
            data[data.size() - kPaletteSize - 1] != kPaletteMarker) {
            set_error(error, "PCX palette missing (file truncated?)");
            return {};
        }
        // Keeps the marker and the palette from being expanded as pixels.
        dataEnd = data.size() - kPaletteSize - 1;
    }

    // The planes of a line follow one another: 5 pixels stored as 6 bytes in 3 planes take 18
    // bytes.
    const size_t lineTotal = size_t(bytesPerLine) * size_t(planes);
    const size_t needed = lineTotal * size_t(height);
    const std::uint8_t* begin = data.data() + kHeaderSize;
    const std::uint8_t* end = data.data() + dataEnd;
    // Two bytes expand to at most 63: a header promising more than the data
    // can hold is refused before anything is allocated.
    const size_t available = size_t(end - begin);
    // The bound counts 63 for each byte although a run takes two, so it is only a first filter;
    // unpack_rle still has to notice data that ends early.
    if (needed > (encoding == 1 ? available * size_t(kMaxRun) : available)) {
        set_error(error, "PCX picture data truncated");
        return {};
    }
    std::vector<std::uint8_t> pixels(needed);
    if (encoding == 1) {
        if (!unpack_rle(begin, end, pixels)) {
            set_error(error, "PCX picture data truncated");
            return {};
        }
    } else {
        std::copy_n(begin, pixels.size(), pixels.begin());
    }

    if (paletted) {
        QImage image(width, height, QImage::Format_Indexed8);
        if (image.isNull()) {
            set_error(error, "out of memory");
            return {};
        }
        QList<QRgb> table(256);
        const std::uint8_t* pal = data.data() + data.size() - kPaletteSize;
        for (int i = 0; i < 256; ++i) table[i] = qRgb(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
        image.setColorTable(table);
        // Goes row by row because QImage aligns its lines to 4 bytes and the file has its own line
        // length. Only width bytes are taken, which drops the padding.
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels.data() + size_t(y) * lineTotal, width, image.scanLine(y));
        return image;
    }

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        set_error(error, "out of memory");
        return {};
    }
    for (int y = 0; y < height; ++y) {
        // Red, green and blue lie one after the other, each bytesPerLine long, and are woven
        // together pixel by pixel.
        const std::uint8_t* r = pixels.data() + size_t(y) * lineTotal;
        const std::uint8_t* g = r + bytesPerLine;
        const std::uint8_t* b = g + bytesPerLine;
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) dst[x] = qRgb(r[x], g[x], b[x]);
    }
    return image;
}

QImage rt_pcx_read(const QString& path, std::string* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        set_error(error, "cannot open the file");
        return {};
    }
    // Not read into memory when larger than any picture this reader accepts.
    constexpr qint64 limit = qint64(128) * 1024 * 1024;
    // Tested on the size alone, before readAll() would allocate that much.
    if (file.size() > limit) {
        set_error(error, "file too large for a PCX picture");
        return {};
    }
    const QByteArray bytes = file.readAll();
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return rt_pcx_decode(data, error);
}

std::vector<std::uint8_t> rt_pcx_encode(const QImage& image, PcxLayout layout) {
    // The header stores sizes in 16 bits. An empty result can only mean failure, since a success
    // holds at least the header; rt_pcx_write relies on this.
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF) return {};
    const int width = image.width();
    const int height = image.height();
    const int bytesPerLine = even_bytes_per_line(width);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);

    if (layout == PcxLayout::Rgb24) {
        std::vector<std::uint8_t> out = make_header(width, height, 3, bytesPerLine);
        // Serves for all lines and channels. Only the first width bytes are rewritten, so the
        // padding byte of an odd width stays 0.
        std::vector<std::uint8_t> plane(size_t(bytesPerLine), 0);
        for (int y = 0; y < height; ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int channel = 0; channel < 3; ++channel) {
                for (int x = 0; x < width; ++x) {
                    const QRgb c = src[x];
                    plane[size_t(x)] = std::uint8_t(channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c));
                }
                pack_rle(plane.data(), plane.size(), out);
            }
        }
        return out;
    }

    QImage indexed;
    // Up to 256 colours are kept exactly; beyond that Qt reduces them, asked to prefer close
    // colours to dithering.
    if (!exact_palette(rgb, &indexed))
        indexed = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    std::vector<std::uint8_t> out = make_header(width, height, 1, bytesPerLine);
    std::vector<std::uint8_t> line(size_t(bytesPerLine), 0);
    for (int y = 0; y < height; ++y) {
        std::copy_n(indexed.constScanLine(y), width, line.begin());
        pack_rle(line.data(), line.size(), out);
    }
    out.push_back(kPaletteMarker);
    const QList<QRgb> table = indexed.colorTable();
    // Fills up with black to the full 768 bytes, since the decoder finds the marker by counting
    // back from the end.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.push_back(std::uint8_t(qRed(c)));
        out.push_back(std::uint8_t(qGreen(c)));
        out.push_back(std::uint8_t(qBlue(c)));
    }
    return out;
}

int rt_pcx_write(const QString& path, const QImage& image, PcxLayout layout) {
    const std::vector<std::uint8_t> data = rt_pcx_encode(image, layout);
    if (data.empty()) return -1;
    const std::string bytes(reinterpret_cast<const char*>(data.data()), data.size());
    // Binary mode is essential: text mode on Windows would put 0x0D before each 0x0A, and the very
    // first byte of the header is one.
    return rt_ecrire_fichier(rt_chemin_de_qt(path), bytes, RT_ECRITURE_BINAIRE);
}

QImage rt_pcx_key_background(const QImage& image) {
    if (image.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // The top left pixel sets the colour. Alpha is left out of the comparison, and matching pixels
    // are cleared wherever they are, even inside the subject, not just those connected to the
    // corner.
    const QRgb key = out.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return out;
}
