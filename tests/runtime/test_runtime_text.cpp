// Formatting, line reading and text encoding of the run-time layer.
#include <gtest/gtest.h>

#include "runtime/rt_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <cstdio>
#include <limits>
#include <memory>

// Checks the text helpers against literal strings, lengths and return values. Fmt fills a caller's
// buffer and FmtStr returns a string, both from a format whose part before '<' describes the
// target and leaves no trace in the result. Two kinds of byte string are kept apart: program texts
// in Windows-1252 and path names in the file system's encoding. Tests that need files make their
// own temporary directory, so no test depends on another.
TEST(Fmt, ComposesTheSourcePartOnly) {
    struct Case {
        std::string got, want;
    };
    char buf[64];
    // Must run before the table is built, because the first row copies buf into a std::string at
    // that moment.
    Fmt(buf, "%s<%s : %d", "torv2_data (3)", 240);
    // The plain %f rows agree with rounding to six decimals and then trimming zeros: 1.9f is
    // 1.89999997... as a double and gives "1.9", and 1e-9 gives "0". With [p2] the zeros stay.
    const Case cases[] = {
        {buf, "torv2_data (3) : 240"},
        {FmtStr("%s<%s %f%s.\n%s", "Apply", 100.0, " mV", "Go"), "Apply 100 mV.\nGo"},
        {FmtStr("%s<%f", 1.9f), "1.9"},
        {FmtStr("%s<%f", -0.000125), "-0.000125"},
        {FmtStr("%s<%f", 1e-9), "0"},
        {FmtStr("%s<%f[p2]", 2.0), "2.00"},
        {FmtStr("%s<%i %s", 3, "points"), "3 points"},
        {FmtStr("%s<( %s %s: %s)", "TORV II", "serial number", "A12"), "( TORV II serial number: A12)"},
        {FmtStr("%s<100%%"), "100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Fmt, NeverWritesPastTheTarget) {
    char small[8];
    std::memset(small, 'x', sizeof small);
    const int n = Fmt(small, sizeof small, "%s<%s", "0123456789");
    // The result is the number of characters stored, 7 of the 10 offered, since the eighth byte
    // holds the terminator.
    EXPECT_EQ(n, 7);
    EXPECT_STREQ(small, "0123456");
    // One byte has room for the terminator only, so nothing of "abc" may be stored.
    char tiny[1] = {'x'};
    CopyString(tiny, "abc");
    EXPECT_EQ(tiny[0], '\0');
}

TEST(Fmt, RealsAreWrittenWhole) {
    const double big = 1e100;  // 101 digits before the point
    const struct {
        std::string got;
        size_t size;
        const char* starts;
    } cases[] = {
        {rt_format_real(big), 101, "1000000000000000015902891109759918"},
        {FmtStr("%s<%f", -big), 102, "-10000000000000000159"},
        {FmtStr("%s<%f", std::numeric_limits<double>::max()), 309, "17976931348623157"},
        {FmtStr("%s<%f[p2]", big), 104, "100000000000000001590"},
        {FmtStr("%s<%f[p200]", 0.5), 202, "0.50000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.size(), c.size) << c.got;
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(c.got.rfind(c.starts, 0), 0u) << c.got;
    }
    // Position 3 is just after "0.5"; the 199 characters from there on must all be zeros.
    EXPECT_EQ(FmtStr("%s<%f[p200]", 0.5).find_first_not_of('0', 3), std::string::npos);
}

TEST(ReadLine, HandlesLineEndsAndLongLines) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/f.txt").toStdString();
    {
        // The inner scope closes the file, so that buffered bytes are on disk before it is opened
        // for reading. Binary mode keeps "\r\n" and "\n" exactly as written.
        std::unique_ptr<std::FILE, RtFileCloser> f(rt_fopen(path, "wb"));
        ASSERT_TRUE(f);
        std::fputs("first\r\nsecond\n", f.get());
        std::fputs(std::string(200, 'a').c_str(), f.get());
        std::fputs("\nafter\n\nlast", f.get());
    }
    std::unique_ptr<std::FILE, RtFileCloser> f(rt_fopen(path, "rb"));
    char line[128];
    EXPECT_EQ(rt_read_line(f.get(), line, sizeof line, 125), 5);
    EXPECT_STREQ(line, "first");
    EXPECT_EQ(rt_read_line(f.get(), line, sizeof line, 125), 6);
    EXPECT_STREQ(line, "second");
    EXPECT_EQ(rt_read_line(f.get(), line, sizeof line, 125), 125);  // the rest is dropped
    EXPECT_EQ(std::string(line), std::string(125, 'a'));
    // Getting "after" here, and not the 75 letters left over, shows that an overlong line is
    // consumed up to its end.
    EXPECT_EQ(rt_read_line(f.get(), line, sizeof line, 125), 5);
    EXPECT_STREQ(line, "after");
    // An empty line gives 0 and the end of the file gives -1, so a loop must test for a negative
    // value. The last line counts even without a line end.
    EXPECT_EQ(rt_read_line(f.get(), line, sizeof line, 125), 0);
    EXPECT_EQ(rt_read_line(f.get(), line, sizeof line, 125), 4);
    EXPECT_STREQ(line, "last");
    EXPECT_EQ(rt_read_line(f.get(), line, sizeof line, 125), -1);
}

TEST(Encoding, Windows1252RoundTripAndMnemonics) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xB5A" would
    // be read as one escape.
    const char bytes[] = "\xB5" "A \xB0" "C V\xE9rification";
    const QString q = rt_from_cp1252(bytes);
    EXPECT_EQ(q, QString::fromUtf8("µA °C Vérification"));
    EXPECT_EQ(rt_to_cp1252(q), std::string(bytes));
    // Every byte comes back, including the five that Windows-1252 leaves undefined.
    for (int b = 1; b < 256; ++b) {
        // The loop starts at 1, as byte 0 would end the string.
        const char one[2] = {static_cast<char>(b), '\0'};
        EXPECT_EQ(rt_to_cp1252(rt_from_cp1252(one)), std::string(one)) << "byte " << b;
    }
    // The punctuation of 0x80-0x9F is not Latin-1.
    const char punct[] = "\x80\x85\x92\x9C\x8C\x96";
    EXPECT_EQ(rt_from_cp1252(punct), QString::fromUtf8("\u20AC\u2026\u2019\u0153\u0152\u2013"));
    EXPECT_EQ(rt_to_cp1252(QString::fromUtf8("\u20AC\u2026\u2019\u0153\u0152\u2013")), std::string(punct));
    // No byte for it: one '?' per character, even outside the basic plane.
    EXPECT_EQ(rt_to_cp1252(QString::fromUtf8("a\u2192b\U0001F600c")), "a?b?c");
    EXPECT_EQ(rt_mnemonic_label("__File"), QStringLiteral("&File"));
    // Qt reads a single '&' as the mnemonic mark, so a real ampersand must be doubled when "__"
    // becomes '&'.
    EXPECT_EQ(rt_mnemonic_label("V__erification & Adjustment"), QStringLiteral("V&erification && Adjustment"));
}

// Paths keep the file system's encoding; only texts are Windows-1252.
TEST(Paths, FileNamesInTheFileSystemEncodingOpen) {
    QTemporaryDir dir;
    const std::string d = rt_chemin_de_qt(QDir::toNativeSeparators(dir.path()));
    // The bytes are UTF-8 for é and Ω. Windows-1252 has no Ω, so treating this name as a text
    // would lose a character.
    const std::string path = MakePathname(d, "relev\xC3\xA9 \xCE\xA9.txt");
    {
        std::unique_ptr<std::FILE, RtFileCloser> f(rt_fopen(path, "w"));
        ASSERT_TRUE(f);
    }
    EXPECT_TRUE(QFile::exists(dir.path() + QString::fromUtf8("/relevé Ω.txt")));
    EXPECT_TRUE(rt_file_exists(path));
    EXPECT_EQ(rt_chemin_vers_qt(path), QDir::toNativeSeparators(dir.path() + QString::fromUtf8("/relevé Ω.txt")));
    EXPECT_EQ(rt_chemin_de_qt(rt_chemin_vers_qt(path)), path);
    // The same name as a text of the program is another string of bytes.
    EXPECT_NE(rt_to_cp1252(QString::fromUtf8("relevé")), rt_chemin_de_qt(QString::fromUtf8("relevé")));
    std::string dirPart, name;
    rt_split_path(path, &dirPart, &name);
    EXPECT_EQ(dirPart, d);
    EXPECT_EQ(name, "relev\xC3\xA9 \xCE\xA9.txt");
}
