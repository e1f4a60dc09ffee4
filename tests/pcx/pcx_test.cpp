// PCX reader and writer of the toolbar pictures.
#include <gtest/gtest.h>

#include "runtime/rt_fichier.h"
#include "runtime/rt_pcx.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A header written by hand from the format's description, not by our writer.
Bytes header(int width, int height, int planes, int bytesPerLine, int version = 5, int encoding = 1,
             int bits = 8) {
    // Starting from zeros leaves the picture's left and top edges at 0, so the last column and row
    // are simply the size less one.
    Bytes h(128, 0);
    h[0] = 0x0A;
    h[1] = std::uint8_t(version);
    h[2] = std::uint8_t(encoding);
    h[3] = std::uint8_t(bits);
    // The header stores the last column, not the width, low byte first: a width of 257 is stored
    // as 256, bytes 00 and 01.
    h[8] = std::uint8_t((width - 1) & 0xFF);
    h[9] = std::uint8_t((width - 1) >> 8);
    h[10] = std::uint8_t((height - 1) & 0xFF);
    h[11] = std::uint8_t((height - 1) >> 8);
    h[65] = std::uint8_t(planes);
    h[66] = std::uint8_t(bytesPerLine & 0xFF);
    // This is the stored length of one plane's line, padding included, so it may be larger than
    // the width.
    h[67] = std::uint8_t(bytesPerLine >> 8);
    h[68] = 1;
    return h;
}

// Takes int so that callers can list computed values such as 255 - i, which braces would refuse to
// narrow to a byte. The cast does the narrowing.
void append(Bytes& b, std::initializer_list<int> values) {
    for (int v : values) b.push_back(std::uint8_t(v));
}

// 256-entry palette: entry i = (i, 255 - i, 2i mod 256), announced by 0x0C.
void append_palette(Bytes& b) {
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i) append(b, {i, 255 - i, (2 * i) & 0xFF});
}

// Must stay the same formula as append_palette, since the reading tests compare against it. Index
// 200 gives (200, 55, 144).
QRgb palette_colour(int i) { return qRgb(i, 255 - i, (2 * i) & 0xFF); }

// A marker byte and 256 entries of three bytes make 769, so this is the place of the 0x0C marker.
// The file must be at least that long, or the subtraction wraps.
size_t palette_offset(const Bytes& file) { return file.size() - 769; }

// Pictures that are the same on every run, each kind aimed at one side of the run-length coding.
QImage pattern(int width, int height, int kind) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            QRgb c;
            switch (kind) {
            case 0: c = qRgb(200, 30, 30); break;                                        // one colour: long runs
            case 1: c = qRgb((x * 37 + y * 11) & 0xFF, (x * 5) & 0xFF, (y * 90) & 0xFF); break;  // no runs
            // The colour changes every three pixels and shifts from line to line, giving short
            // runs of values that look like counts.
            case 2: c = ((x / 3 + y) % 2) ? qRgb(0xC0, 0xFF, 0xC1) : qRgb(0xFE, 0x3F, 0xC0); break;  // bytes >= 0xC0
            // Any other kind lands here. In a picture one pixel wide the left half is empty, so
            // only the second colour appears.
            default: c = (x < width / 2) ? qRgb(10, 20, 30) : qRgb(250, 240, 230); break;  // two halves
            }
            img.setPixel(x, y, c);
        }
    return img;
}

void expect_same_pixels(const QImage& expected, const QImage& actual) {
    // These ASSERTs leave the helper, not the calling test. The size is checked before any pixel
    // is read, so the loops stay inside both pictures.
    ASSERT_FALSE(actual.isNull());
    ASSERT_EQ(expected.size(), actual.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(expected.pixel(x, y) | 0xFF000000u, actual.pixel(x, y) | 0xFF000000u)
                << "pixel " << x << "," << y;
}

}  // namespace

// ---------------------------------------------------------------- reading files made by hand

TEST(PcxRead, PalettedFileWithRunsLiteralsAndPadding) {
    // 3 x 2 picture, lines of 4 bytes (even), last byte padding.
    Bytes f = header(3, 2, 1, 4);
    // A count byte is 0xC0 plus the length, so 0xC3 is a run of three.
    append(f, {0xC3, 7, 0x55});        // line 0: run of three 7s, then padding 0x55
    // 0xC8 as a bare byte would be read as a run of eight, so it needs a count of one in front.
    append(f, {0xC1, 0xC8, 1, 2, 9});  // line 1: 0xC8 as a run of one, 1, 2, padding
    append_palette(f);
    std::string error;
    const QImage img = rt_pcx_decode(f, &error);
    ASSERT_FALSE(img.isNull()) << error;
    EXPECT_EQ(img.format(), QImage::Format_Indexed8);
    ASSERT_EQ(img.size(), QSize(3, 2));
    // The padding values 0x55 and 9 are missing on purpose: they must be read past without
    // reaching the picture.
    const int expected[2][3] = {{7, 7, 7}, {0xC8, 1, 2}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(img.pixel(x, y), palette_colour(expected[y][x])) << x << "," << y;
}

TEST(PcxRead, RunsMayCrossScanLines) {
    // Some writers let a run go on into the next line: 2 x 3 picture, one run of 6.
    Bytes f = header(2, 3, 1, 2);
    // 0xC6 is a run of six, which fills all three lines of two bytes at once.
    append(f, {0xC6, 42});
    append_palette(f);
    const QImage img = rt_pcx_decode(f);
    ASSERT_FALSE(img.isNull());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(img.pixel(x, y), palette_colour(42));
}

TEST(PcxRead, TwentyFourBitPlanesAreRedGreenBlue) {
    // 3 x 1 picture, 3 planes of 4 bytes.
    Bytes f = header(3, 1, 3, 4);
    // A line is stored as one whole plane after another, not pixel by pixel. The padding is a
    // coded run too, or part of one.
    append(f, {10, 20, 0xC1, 0xF0, 0});  // red plane: 10, 20, 0xF0, padding
    append(f, {0xC4, 0x80});             // green plane: run of four 0x80 (padding included)
    append(f, {1, 2, 3, 0xC1, 0xFF});    // blue plane, padding 0xFF
    std::string error;
    const QImage img = rt_pcx_decode(f, &error);
    ASSERT_FALSE(img.isNull()) << error;
    ASSERT_EQ(img.size(), QSize(3, 1));
    // Each pixel takes the byte at its own position from each plane: the first is 10, 0x80 and 1.
    EXPECT_EQ(img.pixel(0, 0), qRgb(10, 0x80, 1));
    EXPECT_EQ(img.pixel(1, 0), qRgb(20, 0x80, 2));
    EXPECT_EQ(img.pixel(2, 0), qRgb(0xF0, 0x80, 3));
}

TEST(PcxRead, UncompressedDataIsAccepted) {
    Bytes f = header(2, 1, 1, 2, 5, 0);
    append(f, {0xC5, 3});  // no runs: 0xC5 is a pixel
    append_palette(f);
    const QImage img = rt_pcx_decode(f);
    ASSERT_FALSE(img.isNull());
    // If runs were still expanded, 0xC5 would be a count of five and both pixels would take entry
    // 3.
    EXPECT_EQ(img.pixel(0, 0), palette_colour(0xC5));
    EXPECT_EQ(img.pixel(1, 0), palette_colour(3));
}

// ---------------------------------------------------------------- what the writer produces

TEST(PcxWrite, HeaderOfA24BitFileWithOddWidth) {
    const Bytes f = rt_pcx_encode(pattern(201, 3, 0), PcxLayout::Rgb24);
    // Stops the test before any header byte is read from a file that is too short.
    ASSERT_GE(f.size(), 128u);
    EXPECT_EQ(f[0], 0x0A);
    EXPECT_EQ(f[1], 5);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 8);
    EXPECT_EQ(f[4] | f[5] << 8, 0);
    EXPECT_EQ(f[8] | f[9] << 8, 200);   // xmax
    EXPECT_EQ(f[10] | f[11] << 8, 2);   // ymax
    EXPECT_EQ(f[65], 3);
    EXPECT_EQ(f[66] | f[67] << 8, 202);  // lines have an even number of bytes
}

TEST(PcxWrite, LongRunsAreSplitAtSixtyThree) {
    // 200 pixels of one colour: runs of 63, 63, 63 and 11 of palette index 0.
    const Bytes f = rt_pcx_encode(pattern(200, 1, 0), PcxLayout::Paletted8);
    // 200 = 3 * 63 + 11. A count byte has six bits for the length, so 63 gives 0xFF and 11 gives
    // 0xCB.
    const Bytes expected = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xCB, 0};
    // The whole file must be 128 + 8 + 769 = 905 bytes, with nothing between the data and the
    // palette.
    ASSERT_EQ(f.size(), 128 + expected.size() + 769);
    EXPECT_EQ(Bytes(f.begin() + 128, f.begin() + 128 + long(expected.size())), expected);
    EXPECT_EQ(f[palette_offset(f)], 0x0C);
    EXPECT_EQ(f[palette_offset(f) + 1], 200);  // palette entry 0 = the colour
    EXPECT_EQ(f[palette_offset(f) + 2], 30);
    EXPECT_EQ(f[palette_offset(f) + 3], 30);
}

TEST(PcxWrite, RunsStopAtTheEndOfEachPlaneLine) {
    // 3 x 2 picture in one colour, 24 bits: each plane line is "run of 3, padding 0".
    const Bytes f = rt_pcx_encode(pattern(3, 2, 0), PcxLayout::Rgb24);
    // Green and blue both hold 30, yet their runs stay apart: each line of a plane starts a new
    // run. Three pixels are padded to four bytes, and the padding 0 is not joined to the run.
    const Bytes expected = {0xC3, 200, 0, 0xC3, 30, 0, 0xC3, 30, 0,
                            0xC3, 200, 0, 0xC3, 30, 0, 0xC3, 30, 0};
    EXPECT_EQ(Bytes(f.begin() + 128, f.end()), expected);
}

TEST(PcxWrite, HighBytesAreNeverWrittenAsBareLiterals) {
    // Values 0xC0 and above would be read as counts.
    QImage img(4, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(0xC0, 0x01, 0xFF));
    img.setPixel(1, 0, qRgb(0x3F, 0xC1, 0x00));
    img.setPixel(2, 0, qRgb(0xFF, 0x02, 0xC0));
    img.setPixel(3, 0, qRgb(0x00, 0xFE, 0x7F));
    const Bytes f = rt_pcx_encode(img, PcxLayout::Rgb24);
    // The width is even, so there is no padding, and no two neighbours in a plane are equal. Each
    // value from 0xC0 up therefore costs two bytes behind a 0xC1, while 0x3F or 0x7F stays a
    // single byte.
    const Bytes expected = {0xC1, 0xC0, 0x3F, 0xC1, 0xFF, 0x00,   // red
                            0x01, 0xC1, 0xC1, 0x02, 0xC1, 0xFE,   // green
                            0xC1, 0xFF, 0x00, 0xC1, 0xC0, 0x7F};  // blue
    EXPECT_EQ(Bytes(f.begin() + 128, f.end()), expected);
}

// ---------------------------------------------------------------- round trips

struct RoundTrip {
    // pattern is the kind number passed to the function of the same name.
    int width, height, pattern;
    PcxLayout layout;
};

class PcxRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Uses the writer and the reader together, so an error they shared would pass here; the handmade
// files and expected bytes above check each side alone.
TEST_P(PcxRoundTrip, DecodeGivesBackTheImage) {
    const RoundTrip rt = GetParam();
    const QImage img = pattern(rt.width, rt.height, rt.pattern);
    const Bytes f = rt_pcx_encode(img, rt.layout);
    std::string error;
    const QImage back = rt_pcx_decode(f, &error);
    EXPECT_TRUE(error.empty()) << error;
    expect_same_pixels(img, back);
}

// Widths 63 and 64 lie on both sides of the longest run, odd widths need padding, and 257 needs
// the high byte of the last column. Paletted cases must stay within 256 colours to come back
// exactly: 23 x 7 has only 161 pixels.
INSTANTIATE_TEST_SUITE_P(
    SizesAndContents, PcxRoundTrip,
    ::testing::Values(RoundTrip{1, 1, 0, PcxLayout::Paletted8}, RoundTrip{1, 5, 1, PcxLayout::Rgb24},
                      RoundTrip{3, 3, 2, PcxLayout::Paletted8}, RoundTrip{23, 7, 1, PcxLayout::Paletted8},
                      RoundTrip{24, 24, 3, PcxLayout::Paletted8}, RoundTrip{63, 2, 0, PcxLayout::Rgb24},
                      RoundTrip{64, 2, 0, PcxLayout::Paletted8}, RoundTrip{127, 4, 3, PcxLayout::Rgb24},
                      RoundTrip{130, 3, 2, PcxLayout::Rgb24}, RoundTrip{257, 2, 1, PcxLayout::Rgb24}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) {
        const RoundTrip& r = info.param;
        // Builds names such as 23x7_pattern1_paletted. GoogleTest wants them unique and made of
        // letters, digits and underscores.
        return std::to_string(r.width) + "x" + std::to_string(r.height) + "_pattern" + std::to_string(r.pattern) +
               (r.layout == PcxLayout::Rgb24 ? "_rgb24" : "_paletted");
    });

TEST(PcxRoundTripOther, PalettedKeepsUpTo256ColoursExactly) {
    QImage img(16, 16, QImage::Format_RGB32);
    // Red alone differs for each i, so the picture has 256 colours and fills the palette
    // completely.
    for (int i = 0; i < 256; ++i) img.setPixel(i % 16, i / 16, qRgb(i, (i * 7) & 0xFF, 255 - i));
    expect_same_pixels(img, rt_pcx_decode(rt_pcx_encode(img, PcxLayout::Paletted8)));
}

TEST(PcxRoundTripOther, PalettedReducesMoreColoursToNearbyOnes) {
    QImage img(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) img.setPixel(x, y, qRgb(x * 6, y * 6, (x + y) * 3));
    const QImage back = rt_pcx_decode(rt_pcx_encode(img, PcxLayout::Paletted8));
    ASSERT_EQ(back.size(), img.size());
    long error = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb a = img.pixel(x, y), b = back.pixel(x, y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The mean error per colour channel, over 1600 pixels of three channels. Integer division
    // makes the limit a total below 4800 * 40 = 192000.
    EXPECT_LT(error / (40 * 40 * 3), 40);
}

TEST(PcxRoundTripOther, ThroughAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage img = pattern(31, 9, 1);
    const QString path = dir.filePath(QStringLiteral("x.pcx"));
    ASSERT_EQ(rt_pcx_write(path, img, PcxLayout::Rgb24), 0);
    expect_same_pixels(img, rt_pcx_read(path));
}

// ---------------------------------------------------------------- files that must be refused

TEST(PcxRefuse, EveryTruncationOfAValidFile) {
    for (PcxLayout layout : {PcxLayout::Paletted8, PcxLayout::Rgb24}) {
        const Bytes f = rt_pcx_encode(pattern(37, 11, 1), layout);
        // The whole file must decode first, or the refusals below would prove nothing about the
        // cut.
        ASSERT_FALSE(rt_pcx_decode(f).isNull());
        // Cuts at every length, from an empty file to one byte short. With width 37 the last byte
        // of the 24-bit file is padding, and its loss must be refused as well.
        for (size_t n = 0; n < f.size(); ++n) {
            std::string error;
            const QImage img = rt_pcx_decode(Bytes(f.begin(), f.begin() + long(n)), &error);
            EXPECT_TRUE(img.isNull()) << "prefix of " << n << " bytes accepted";
            EXPECT_FALSE(error.empty()) << n;
        }
    }
}

TEST(PcxRefuse, BadHeaders) {
    struct Case {
        const char* what;
        Bytes file;
    };
    // Takes the header by value and adds data and a good palette, so that the fault named in each
    // row is what gets the file refused.
    auto with_palette = [](Bytes h, std::initializer_list<int> data) {
        append(h, data);
        append_palette(h);
        return h;
    };
    Bytes notPcx = header(2, 1, 1, 2);
    notPcx[0] = 0x0B;
    Bytes backwards = header(2, 1, 1, 2);
    // A last column before the first one would give a width of 0 if it were computed blindly.
    backwards[8] = 0;  // xmax 0 < xmin 1
    backwards[4] = 1;
    // The huge picture claims 4000 * 4000 * 3 = 48 million bytes, but its data expands to only 126
    // before the palette. The last row goes one past PCX_MAX_DIMENSION, with lines long enough
    // that the width is the reason.
    const Case cases[] = {
        {"not a PCX file", with_palette(notPcx, {0xC2, 1})},
        {"unknown encoding", with_palette(header(2, 1, 1, 2, 5, 2), {0xC2, 1})},
        {"4-bit planes", with_palette(header(2, 1, 4, 2, 5, 1, 1), {0xC2, 1, 0xC2, 1, 0xC2, 1, 0xC2, 1})},
        {"two planes", with_palette(header(2, 1, 2, 2), {0xC4, 1})},
        {"xmax before xmin", with_palette(backwards, {0xC2, 1})},
        {"line shorter than picture", with_palette(header(4, 1, 1, 2), {0xC4, 1})},
        {"256 colours before version 5", with_palette(header(2, 1, 1, 2, 3), {0xC2, 1})},
        {"no palette marker", [] {
             Bytes f = header(2, 1, 1, 2);
             append(f, {0xC2, 1});
             // Adds 769 zero bytes, so the length is right for a palette but the marker byte is 0
             // instead of 0x0C.
             f.resize(f.size() + 769, 0);
             return f;
         }()},
        {"huge picture, little data", with_palette(header(4000, 4000, 3, 4000), {0xFF, 1, 0xFF, 1})},
        {"wider than accepted", with_palette(header(PCX_MAX_DIMENSION + 1, 1, 1, PCX_MAX_DIMENSION + 2),
                                             {0xFF, 1})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(rt_pcx_decode(c.file, &error).isNull()) << c.what;
        // Callers report this text, so a null image without a reason counts as a failure too.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PcxRefuse, MissingFileAndUnwritablePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string error;
    EXPECT_TRUE(rt_pcx_read(dir.filePath(QStringLiteral("none.pcx")), &error).isNull());
    EXPECT_FALSE(error.empty());
    // The folder does not exist, so the file cannot be created.
    EXPECT_EQ(rt_pcx_write(dir.filePath(QStringLiteral("no/such/dir/x.pcx")), pattern(2, 2, 0), PcxLayout::Rgb24), -1);
    // Here the folder is there; it is the null picture that must be refused.
    EXPECT_EQ(rt_pcx_write(dir.filePath(QStringLiteral("null.pcx")), QImage(), PcxLayout::Rgb24), -1);
}

// A picture whose writing stops half way leaves the previous one whole.
TEST(PcxRefuse, FailedWriteKeepsThePreviousPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("icon.pcx"));
    ASSERT_EQ(rt_pcx_write(path, pattern(4, 4, 0), PcxLayout::Rgb24), 0);
    QFile avant(path);
    ASSERT_TRUE(avant.open(QIODevice::ReadOnly));
    const QByteArray octets = avant.readAll();
    // Closed before the next write, because Windows may refuse to replace a file that is still
    // open.
    avant.close();
    rt_set_ecriture_defaillante(100);
    EXPECT_EQ(rt_pcx_write(path, pattern(16, 16, 1), PcxLayout::Rgb24), -1);
    // Switched off straight after the one write it is meant for. The check before it is an EXPECT,
    // so this line is reached even when that check fails.
    rt_set_ecriture_defaillante(-1);
    QFile apres(path);
    ASSERT_TRUE(apres.open(QIODevice::ReadOnly));
    // Compares the raw bytes with those read before, which is stricter than decoding both
    // pictures.
    EXPECT_EQ(apres.readAll(), octets);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

// ---------------------------------------------------------------- background keying

TEST(PcxKey, BackgroundColourBecomesTransparent) {
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(192, 192, 192));
    // One step of blue away from the background: the match must be exact, so this pixel stays
    // opaque.
    img.setPixel(1, 0, qRgb(192, 192, 193));
    img.setPixel(2, 0, qRgb(192, 192, 192));
    const QImage k = rt_pcx_key_background(rt_pcx_decode(rt_pcx_encode(img, PcxLayout::Paletted8)));
    // The decoded picture is paletted, so the result needs a format that has alpha for each pixel.
    ASSERT_EQ(k.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(k.pixel(0, 0)), 0);
    EXPECT_EQ(k.pixel(1, 0), qRgba(192, 192, 193, 255));
    EXPECT_EQ(qAlpha(k.pixel(2, 0)), 0);
}

// ---------------------------------------------------------------- the toolbar's own pictures

TEST(ToolbarPictures, EachIsA24PixelPictureOfItsOwn) {
    const char* const names[] = {"open_v.pcx",  "open_a.pcx", "print.pcx", "run_v_2.pcx",
                                 "run_a_2.pcx", "run_va_2.pcx", "doc_v1.pcx", "doc_aj1.pcx",
                                 "doc_c1.pcx",  "help.pcx",    "stop.pcx"};
    // QX_BIN_DIR is a string literal set by the build and joined to the folder name at compile
    // time.
    const QDir folder(QStringLiteral(QX_BIN_DIR "/toolbar"));
    std::set<QByteArray> seen;
    for (const char* name : names) {
        std::string error;
        const QImage img = rt_pcx_read(folder.filePath(QString::fromLatin1(name)), &error);
        // Stops at the first picture that is missing or unreadable; the size and content checks
        // below let the rest go on.
        ASSERT_FALSE(img.isNull()) << name << ": " << error;
        EXPECT_EQ(img.size(), QSize(24, 24)) << name;
        // Drawn, not blank: a good part differs from the background colour.
        const QImage keyed = rt_pcx_key_background(img);
        int drawn = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) drawn += qAlpha(keyed.pixel(x, y)) != 0;
        // 24 * 24 / 5 is 115 in integers, so at least 116 pixels must be drawn.
        EXPECT_GT(drawn, 24 * 24 / 5) << name;
        // One common format, so that the same picture stored paletted and in 24 bits still counts
        // as equal.
        const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
        // At four bytes a pixel the lines have no padding, so these bytes hold pixels only. insert
        // reports false in second when an equal picture is already in the set.
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(rgb.constBits()), int(rgb.sizeInBytes()))).second)
            << name << " is the same picture as another";
    }
}
