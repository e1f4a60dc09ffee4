// How the certificate lays out texts it does not control, read back with
// pdftotext's word boxes: a long word wraps within its column, a long
// laboratory name stops short of the number in the page heading, a field
// too long for a page is cut with its mark and leaves the next field where
// it belongs; bidirectional and other controls are shown, not obeyed.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

#include "certificate/certificate.h"
#include "certificate_fixture.h"

namespace {

constexpr double pt_per_mm = 72.0 / 25.4;

QString q(const std::string& s) { return QString::fromStdString(s); }

struct Word {
    int page;
    double x0, y0, x1, y1;  // mm from the page's top left corner
    QString text;
};

// Every word of a PDF with its box, as pdftotext -bbox finds it.
std::vector<Word> words_of(const std::string& pdf) {
    const fixture::Output r = fixture::run(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-bbox"), QString::fromStdString(pdf), QStringLiteral("-")});
    if (r.code != 0) throw std::runtime_error("pdftotext -bbox failed: " + r.text.toStdString());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> out;
    int page = 0;
    for (const QString& line : r.text.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("<page "))) ++page;
        const auto m = word.match(line);
        if (!m.hasMatch()) continue;
        out.push_back({page, m.captured(1).toDouble() / pt_per_mm, m.captured(2).toDouble() / pt_per_mm,
                       m.captured(3).toDouble() / pt_per_mm, m.captured(4).toDouble() / pt_per_mm,
                       m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
    }
    return out;
}

// The topmost word of that text on the page.
const Word* first_word(const std::vector<Word>& words, const QString& text, int page = 1) {
    const Word* top = nullptr;
    for (const Word& w : words)
        if (w.page == page && w.text == text && (!top || w.y0 < top->y0)) top = &w;
    return top;
}

TEST(CertificateLayout, LongTextsStayInTheirColumns) {
    cert::Certificate c = fixture::combined_run(unc::Rule::guarded);
    // No blank to wrap at: the model's column is 32 mm wide, from 67 to 99 mm.
    c.standards[0].model = std::string(90, 'Z');
    c.laboratory.name = "Laboratoire de Métrologie Électrique du Nord et des régions voisines, département des "
                        "mesures de précision et des étalonnages sur site";
    // Far more than a page: cut, the address below the name kept.
    std::string name;
    while (name.size() < 20000) name += "Hydro ";
    c.customer.name = name;
    const std::string path = fixture::out_path("long_fields.pdf");
    std::string error;
    ASSERT_EQ(cert::write_certificate(c, cert::Language::english, path, &error), 0) << error;
    const std::vector<Word> words = words_of(path);
    ASSERT_FALSE(words.empty());

    // The model's pieces, every one within its column.
    int pieces = 0, letters = 0;
    for (const Word& w : words)
        if (!w.text.isEmpty() && w.text.count(QLatin1Char('Z')) == w.text.size()) {
            ++pieces;
            letters += static_cast<int>(w.text.size());
            EXPECT_GE(w.x0, 67.0 - 0.2) << w.text.toStdString();
            EXPECT_LE(w.x1, 99.0 + 0.2) << w.text.toStdString();
        }
    EXPECT_GE(pieces, 3) << "wrapped onto several lines";
    EXPECT_EQ(letters, 90) << "nothing of it lost";

    // The page heading: the laboratory's name ends before the number begins, on every page.
    const int pages = std::max_element(words.begin(), words.end(), [](const Word& a, const Word& b) {
                          return a.page < b.page;
                      })->page;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const Word* number = first_word(words, QStringLiteral("Certificate"), page);
        ASSERT_NE(number, nullptr);
        const QStringList number_words = {QStringLiteral("Certificate"), QStringLiteral("No."), q(c.number)};
        double name_end = 0;
        bool elided = false;
        for (const Word& w : words)
            if (w.page == page && w.y0 < number->y1 && w.y1 > number->y0 && !number_words.contains(w.text)) {
                name_end = std::max(name_end, w.x1);
                elided = elided || w.text.endsWith(QChar(0x2026));
            }
        EXPECT_GT(name_end, 15.0);
        EXPECT_LT(name_end, number->x0 - 1.0);
        EXPECT_TRUE(elided) << "the name is cut with an ellipsis";
    }

    // The customer: cut with its mark, its address still below it, the next field after both.
    const Word* mark = nullptr;
    for (const Word& w : words)
        if (w.page == 1 && w.text == QStringLiteral("[\u2026]")) mark = &w;
    ASSERT_NE(mark, nullptr);
    const Word* address = first_word(words, QStringLiteral("Service"));
    const Word* item = first_word(words, QStringLiteral("Item"));
    ASSERT_NE(address, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_LT(mark->y1, address->y0 + 0.01);
    EXPECT_LT(address->y1, item->y0);
    double customer_bottom = 0;
    for (const Word& w : words)
        if (w.page == 1 && w.text == QStringLiteral("Hydro")) customer_bottom = std::max(customer_bottom, w.y1);
    EXPECT_LT(customer_bottom, item->y0);
    EXPECT_LT(customer_bottom - first_word(words, QStringLiteral("Hydro"))->y0, 26.0) << "at most 25 mm of it";
}

TEST(CertificateLayout, ControlsInTextsAreShownNotObeyed) {
    cert::Certificate c = fixture::combined_run(unc::Rule::simple);
    // "evil" written in a right-to-left override reads "live" on paper unless the override is neutralised.
    c.customer.name = "ACME \u202Elive\u202C Ltd";
    c.remarks = "first line\nsecond\tline \u2067isolated\u2069 bell\x07";
    c.item.serial = "SN\u200F-42";
    const std::string path = fixture::out_path("controls.pdf");
    std::string error;
    ASSERT_EQ(cert::write_certificate(c, cert::Language::english, path, &error), 0) << error;
    const QString all = fixture::pages_of(path).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("ACME [U+202E]live[U+202C] Ltd"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("evil")));
    EXPECT_TRUE(all.contains(QStringLiteral("SN[U+200F]-42")));
    EXPECT_TRUE(all.contains(QStringLiteral("[U+2067]isolated[U+2069] bell[U+0007]")));
    // The line break of the remarks is kept; the tab is a blank.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("first line\\n +second line "))));
    EXPECT_FALSE(all.contains(QChar(0x202E)));
}

}  // namespace
