// Laying a certificate out on A4 pages and painting it with Qt's PDF writer.
//
// Two passes: the layout measures every block with the writer's font
// metrics and cuts the document into pages (a block that does not fit goes
// to the next page; a table is cut between rows, its heading repeated), so
// that the number of pages is known before the first page is painted.
// Every text is shaped and broken into lines once (a QTextLayout per text,
// font, width and alignment), for its height as for its painting.
#include "certificate/certificate.h"
#include "certificate/texts.h"
#include "runtime/rt_fichier.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QHash>
#include <QTextLayout>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace cert {

using detail::Text;

namespace {

constexpr int resolution = 600;           // dots per inch of the writer
constexpr double page_width = 210.0;      // mm
constexpr double page_height = 297.0;
constexpr double margin = 15.0;
constexpr double content_top = 27.0;      // below the page heading
constexpr double content_bottom = 276.0;  // above the footer
constexpr double content_width = page_width - 2 * margin;
constexpr double cell_pad = 1.0;          // mm inside a table cell

const QColor header_fill(0xDD, 0xE3, 0xEA);
const QColor band_fill(0xF3, 0xF5, 0xF7);
const QColor rule_colour(0x55, 0x5F, 0x6B);
const QColor draft_colour(0xB0, 0x10, 0x10);

// The tallest a text may be before it is cut with the mark: a field of the
// first page, a table cell.
constexpr double field_cap = 80.0;  // mm
constexpr double cell_cap = 30.0;
const QString cut_mark = QStringLiteral(" [\u2026]");

// Characters that act on the text instead of showing: the bidirectional
// controls (an override turns "evil" into "live" on paper) and the other
// controls but the line break, which the layout keeps.
bool acting(char32_t c) {
    if (c == U'\n') return false;
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A text of the caller's (typed by someone, read from a record): what would
// act is shown as its code, a tab as a blank.
QString q(const std::string& s) {
    const QString in = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    bool clean = true;
    for (const QChar ch : in) clean = clean && !acting(ch.unicode());
    if (clean) return in;
    QString out;
    for (const char32_t c : in.toUcs4()) {
        if (c == U'\t') out += QLatin1Char(' ');
        else if (acting(c))
            out += QStringLiteral("[U+%1]").arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else out += QString::fromUcs4(&c, 1);
    }
    return out;
}
// The library's own texts.
QString q(const char* s) { return QString::fromUtf8(s); }

QString date_text(const Date& d) {
    if (d.year == 0) return QStringLiteral("—");
    return QString::asprintf("%04d-%02d-%02d", d.year, d.month, d.day);
}

QString or_dash(const std::string& s) { return s.empty() ? QStringLiteral("—") : q(s); }

// Decimal comma in French, point in English; no group separator.
QString decimal(QString s, Language language) {
    if (language == Language::french) s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}
QString fixed(double v, int decimals, Language language) {
    return decimal(QString::number(v, 'f', std::clamp(decimals, 0, 9)), language);
}

QString frequency_text(double hz, Language language) {
    if (hz >= 1000) return decimal(QString::number(hz / 1000, 'g', 6), language) + QStringLiteral(" kHz");
    return decimal(QString::number(hz, 'g', 6), language) + QStringLiteral(" Hz");
}

QString tur_text(const Point& p, Language language) {
    if (!p.expanded || !std::isfinite(p.tur)) return QStringLiteral("—");
    const QString t = fixed(p.tur, p.tur >= 100 ? 0 : 1, language);
    return p.low_tur ? t + QStringLiteral("*") : t;
}

// A probability in percent with two significant digits; below 0.001 % as such.
QString percent_text(double probability, Language language) {
    const double pc = probability * 100;
    if (pc < 0.001) return decimal(QStringLiteral("< 0.001"), language);
    return decimal(q(unc::format_two_digits(pc)), language);
}

struct Fonts {
    QFont body, bold, small, heading, title;
    Fonts() {
        body = QFont(QStringLiteral("DejaVu Sans"));
        body.setStyleHint(QFont::SansSerif);
        // No ligatures: "fi" stays two letters, so a search for "Certificate" finds it.
        body.setStyleStrategy(QFont::PreferNoShaping);
        // Nothing is hinted for a PDF: the glyphs it embeds keep their outlines.
        body.setHintingPreference(QFont::PreferNoHinting);
        body.setPointSizeF(8.5);
        bold = body;
        bold.setBold(true);
        small = body;
        small.setPointSizeF(7);
        heading = bold;
        heading.setPointSizeF(10.5);
        title = bold;
        title.setPointSizeF(17);
    }
};

using Op = std::function<void(QPainter&)>;

// Places blocks top to bottom, page after page, in millimetres.
class Flow {
public:
    Flow(QPdfWriter* device, const Fonts& fonts) : device_(device), fonts_(fonts) { new_page(); }

    double mm() const { return resolution / 25.4; }
    QRectF rect(double x, double y, double w, double h) const { return {x * mm(), y * mm(), w * mm(), h * mm()}; }

    // The metrics of a font of the certificate on the writer, made once.
    const QFontMetricsF& metrics(const QFont& font) const { return *fonts_at(font).metrics; }

    // Height in mm of a text wrapped into `width` mm.
    double height(const QFont& font, const QString& text, double width, int align = Qt::AlignLeft) const {
        return lay(font, text, width, align).height;
    }

    // The text, or as much of it as fits `cap` mm once wrapped, cut with the mark.
    QString fit(const QFont& font, const QString& text, double width, double cap, int align = Qt::AlignLeft) const {
        if (height(font, text, width, align) <= cap) return text;
        qsizetype low = 0, high = text.size();
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (height(font, text.left(mid) + cut_mark, width, align) <= cap) low = mid;
            else high = mid - 1;
        }
        // Never half of a character outside the basic plane.
        if (low > 0 && text[low - 1].isHighSurrogate()) --low;
        return text.left(low).trimmed() + cut_mark;
    }

    double y() const { return y_; }
    bool fits(double h) const { return y_ + h <= content_bottom + 1e-6; }
    void new_page() {
        pages_.emplace_back();
        y_ = content_top;
    }
    // A new page unless the block fits here or the page is still empty.
    void make_room(double h) {
        if (!fits(h) && y_ > content_top + 1e-6) new_page();
    }
    void skip(double h) { y_ += h; }
    void add(Op op) { pages_.back().push_back(std::move(op)); }

    // Paints a text laid out into `width` mm from (x, y) mm, moved down to
    // the bottom of `box` mm when asked; its height in mm.
    double place(const QFont& font, const QString& t, double x, double y, double width, int align,
                 const QColor& colour = Qt::black, double box = 0) {
        const Laid& l = lay(font, t, width, align);
        const QPointF at = rect(x, box > l.height ? y + box - l.height : y, 0, 0).topLeft();
        add([layout = l.layout, at, colour](QPainter& p) {
            p.setPen(colour);
            layout->draw(&p, at);
        });
        return l.height;
    }

    void text(const QFont& font, const QString& whole, double x, double width, int align = Qt::AlignLeft) {
        y_ += place(font, fit(font, whole, width, field_cap, align), x, y_, width, align);
    }

    void paragraph(const QFont& font, const QString& whole, double after = 2.0) {
        const QString t = fit(font, whole, content_width, field_cap);
        make_room(height(font, t, content_width));
        text(font, t, margin, content_width);
        y_ += after;
    }

    // A heading stays with `keep` mm of what follows it.
    void heading(const QString& t, double keep) {
        const double h = height(fonts_.heading, t, content_width);
        make_room(h + 1.5 + keep);
        text(fonts_.heading, t, margin, content_width);
        const double line = y_ + 0.6;
        const QRectF r = rect(margin, line, content_width, 0);
        add([r](QPainter& p) {
            p.setPen(QPen(rule_colour, 0.25 * resolution / 25.4));
            p.drawLine(r.topLeft(), r.topRight());
        });
        y_ += 2.0;
    }

    const std::vector<std::vector<Op>>& pages() const { return pages_; }
    const Fonts& fonts() const { return fonts_; }

private:
    // A text laid out once per font, width and alignment: a cell is asked
    // for its height and its cut as the table is laid out, then painted.
    struct Laid {
        std::shared_ptr<QTextLayout> layout;
        double height;  // mm
    };
    struct FontSlot {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        std::map<std::pair<long long, int>, QHash<QString, Laid>> laid;  // by width in um, alignment
    };

    FontSlot& fonts_at(const QFont& font) const {
        for (FontSlot& s : slots_)
            if (s.font == font) return s;
        slots_.push_back({font, std::make_unique<QFontMetricsF>(font, device_), {}});
        return slots_.back();
    }

    // Lines broken between words, inside a word only when it is wider than
    // the column alone (a long serial number), so that nothing reaches the
    // next column; lines apart by the font's leading, as QPainter sets them.
    const Laid& lay(const QFont& font, const QString& text, double width, int align) const {
        FontSlot& slot = fonts_at(font);
        const int horizontal = align & Qt::AlignHorizontal_Mask;
        QHash<QString, Laid>& known = slot.laid[{std::llround(width * 1000), horizontal}];
        if (const auto i = known.constFind(text); i != known.cend()) return *i;
        QString lines = text;
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        auto layout = std::make_shared<QTextLayout>(lines, font, device_);
        QTextOption option(static_cast<Qt::Alignment>(horizontal));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        const double room = width * mm(), leading = slot.metrics->leading();
        double y = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            if (line.lineNumber() > 0) y += leading;
            line.setLineWidth(room);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        return *known.insert(text, {std::move(layout), std::max(y, slot.metrics->height()) / mm()});
    }

    QPdfWriter* device_;
    const Fonts& fonts_;
    mutable std::deque<FontSlot> slots_;
    std::vector<std::vector<Op>> pages_;
    double y_ = content_top;
};

// ---------------------------------------------------------------- blocks

struct Column {
    QString title;
    double width;  // mm
    int align;
};

// A table: a title, a heading row repeated on every page it runs over,
// rows never cut. Cells wrap within their column.
struct Row {
    std::vector<QString> cells;
    int bold_column = -1;  // a cell to stand out (a result out of tolerance)
    bool span = false;     // one cell across the table, in bold (a heading within it)
    size_t keep = 0;       // rows after it that go on the same page (a point's budget)
};

void table(Flow& f, const QString& title, const QString& continued, const std::vector<Column>& columns,
           std::vector<Row> rows) {
    const Fonts& fonts = f.fonts();
    for (Row& row : rows) {
        if (row.span) {
            if (!row.cells.empty())
                row.cells[0] = f.fit(fonts.bold, row.cells[0], content_width - 2 * cell_pad, cell_cap);
            continue;
        }
        for (size_t i = 0; i < columns.size() && i < row.cells.size(); ++i)
            row.cells[i] = f.fit(static_cast<int>(i) == row.bold_column ? fonts.bold : fonts.body, row.cells[i],
                                 columns[i].width - 2 * cell_pad, cell_cap, columns[i].align);
    }
    auto row_height = [&](const QFont& font, const Row& row) {
        if (row.span)
            return (row.cells.empty() ? 0 : f.height(fonts.bold, row.cells[0], content_width - 2 * cell_pad)) +
                   2 * cell_pad;
        double h = 0;
        for (size_t i = 0; i < columns.size() && i < row.cells.size(); ++i)
            h = std::max(h, f.height(static_cast<int>(i) == row.bold_column ? fonts.bold : font, row.cells[i],
                                     columns[i].width - 2 * cell_pad, columns[i].align));
        return h + 2 * cell_pad;
    };
    Row head;
    for (const Column& c : columns) head.cells.push_back(c.title);
    const double head_h = row_height(fonts.bold, head);
    const double title_h = title.isEmpty() ? 0 : f.height(fonts.heading, title, content_width) + 3.5;

    // Body cells start at the top of their row, so that the first lines of a
    // row share one line when a cell wraps; headings sit on the bottom line.
    auto draw_row = [&](const QFont& font, const Row& row, double h, const QColor* fill, int valign) {
        double x = margin;
        const double y = f.y();
        if (fill) {
            const QRectF band = f.rect(margin, y, content_width, h);
            const QColor c = *fill;
            f.add([band, c](QPainter& p) { p.fillRect(band, c); });
        }
        if (row.span && !row.cells.empty()) {
            f.place(fonts.bold, row.cells[0], margin + cell_pad, y + cell_pad, content_width - 2 * cell_pad,
                    Qt::AlignLeft);
        }
        for (size_t i = 0; i < columns.size() && !row.span; ++i) {
            const QString t = i < row.cells.size() ? row.cells[i] : QString();
            const QFont& cell_font = static_cast<int>(i) == row.bold_column ? fonts.bold : font;
            f.place(cell_font, t, x + cell_pad, y + cell_pad, columns[i].width - 2 * cell_pad, columns[i].align,
                    Qt::black, valign == Qt::AlignBottom ? h - 2 * cell_pad : 0);
            x += columns[i].width;
        }
        const QRectF line = f.rect(margin, y + h, content_width, 0);
        f.add([line](QPainter& p) {
            p.setPen(QPen(QColor(0xB8, 0xBF, 0xC7), 0.15 * resolution / 25.4));
            p.drawLine(line.topLeft(), line.topRight());
        });
        f.skip(h);
    };
    auto start = [&](const QString& t) {
        if (!t.isEmpty()) f.heading(t, 0);
        draw_row(fonts.bold, head, head_h, &header_fill, Qt::AlignBottom);
    };

    // The title, the heading row and the first rows (up to three) together.
    double first = title_h + head_h;
    for (size_t i = 0; i < rows.size() && i < 3; ++i) first += row_height(fonts.body, rows[i]);
    f.make_room(first);
    start(title);
    for (size_t i = 0; i < rows.size(); ++i) {
        const double h = row_height(fonts.body, rows[i]);
        double group = h;
        for (size_t k = i + 1; k <= i + rows[i].keep && k < rows.size(); ++k) group += row_height(fonts.body, rows[k]);
        if (!f.fits(group)) {
            f.new_page();
            start(title.isEmpty() ? QString() : title + QStringLiteral(" ") + continued);
        }
        draw_row(fonts.body, rows[i], h, rows[i].span || i % 2 == 1 ? &band_fill : nullptr, Qt::AlignTop);
    }
    f.skip(3.0);
}

// Label and value pairs in two columns, each pair kept whole.
void fields(Flow& f, const std::vector<std::pair<QString, QString>>& pairs, double label_width = 42) {
    const Fonts& fonts = f.fonts();
    for (const auto& [label, whole] : pairs) {
        const QString value = f.fit(fonts.body, whole, content_width - label_width, field_cap);
        const double h = std::max(f.height(fonts.bold, label, label_width - 2),
                                  f.height(fonts.body, value, content_width - label_width));
        f.make_room(h);
        const double y = f.y();
        f.text(fonts.bold, label, margin, label_width - 2);
        f.skip(y - f.y());  // back to the top of the pair
        f.text(fonts.body, value, margin + label_width, content_width - label_width);
        f.skip(y + h + 1.2 - f.y());
    }
}

// k with the two decimals it was taken to; nu_eff truncated as k took it, or infinite.
QString k_text(const Point& p, Language language) { return fixed(p.coverage, p.coverage == unc::coverage_k ? 0 : 2, language); }
QString nu_text(double nu, Language language) {
    if (!std::isfinite(nu)) return QStringLiteral("\u221E");
    return fixed(std::floor(nu), 0, language);
}

// A row of the results; with k and nu_eff where some point of the run has
// finite degrees of freedom (`student`).
Row result_row(const Point& p, Language lang, bool student) {
    QString point = q(p.function);
    if (p.frequency > 0) point += QStringLiteral(", ") + frequency_text(p.frequency, lang);
    const QString dash = QStringLiteral("—");
    const int result_column = student ? 10 : 8;
    auto row = [&](std::vector<QString> figures, const QString& u, const QString& tur, const QString& result, bool out) {
        std::vector<QString> cells{point};
        for (QString& c : figures) cells.push_back(std::move(c));
        cells.push_back(u);
        if (student) {
            const bool stated = !p.check && p.reading && p.expanded;
            cells.push_back(stated ? k_text(p, lang) : dash);
            cells.push_back(stated ? nu_text(p.effective_dof, lang) : dash);
        }
        cells.push_back(tur);
        cells.push_back(result);
        return Row{std::move(cells), out ? result_column : -1};
    };
    if (p.check) {
        // A functional check states its result alone.
        const QString result = p.reading ? q(detail::zone_text(p.zone, lang)) : q(detail::text(Text::not_measured, lang));
        return row({dash, dash, dash, dash, dash}, dash, dash, result, p.reading && p.zone != unc::Zone::pass);
    }
    // An overload (no figure) reads as the meter showed it.
    const QString reading = !p.reading                ? QStringLiteral("—")
                            : std::isnan(*p.reading) ? QStringLiteral("OL")
                                                     : fixed(*p.reading, p.decimals, lang);
    // A point not measured states no uncertainty either.
    const bool stated = p.reading && p.expanded;
    const QString u = stated ? decimal(q(unc::format_two_digits(*p.expanded)), lang) : dash;
    QString result = p.reading ? q(detail::zone_text(p.zone, lang)) : q(detail::text(Text::not_measured, lang));
    if (p.reading && p.pass_withheld) result += QStringLiteral(" \u2020");
    const bool out = p.reading && (p.zone == unc::Zone::fail || p.zone == unc::Zone::conditional_fail);
    // Limits the record does not hold are not printed as zeros.
    return row({fixed(p.nominal, p.decimals, lang), q(p.unit), reading,
                p.limits_known ? fixed(p.lower, p.decimals, lang) : dash,
                p.limits_known ? fixed(p.upper, p.decimals, lang) : dash},
               u, stated ? tur_text(p, lang) : dash, result, out);
}

void results(Flow& f, const QString& title, const std::vector<Point>& points, Language lang, bool student) {
    const auto t = [lang](Text k) { return q(detail::text(k, lang)); };
    const int right = Qt::AlignRight, left = Qt::AlignLeft;
    // U (k = 2) as always; where some k is Student's, k and nu_eff in columns of their own.
    const std::vector<Column> columns =
        student ? std::vector<Column>{{t(Text::col_point), 33, left},    {t(Text::col_nominal), 16, right},
                                      {t(Text::col_unit), 12, left},     {t(Text::col_reading), 16, right},
                                      {t(Text::col_lower), 14, right},   {t(Text::col_upper), 14, right},
                                      {t(Text::col_u_alone), 18, right}, {t(Text::col_k), 9, right},
                                      {t(Text::col_nu_eff), 12, right},  {t(Text::col_tur), 11, right},
                                      {t(Text::col_result), 25, left}}
                : std::vector<Column>{{t(Text::col_point), 43, left},    {t(Text::col_nominal), 16, right},
                                      {t(Text::col_unit), 12, left},     {t(Text::col_reading), 16, right},
                                      {t(Text::col_lower), 16, right},   {t(Text::col_upper), 16, right},
                                      {t(Text::col_u), 18, right},       {t(Text::col_tur), 12, right},
                                      {t(Text::col_result), 31, left}};
    std::vector<Row> rows;
    for (const Point& p : points) rows.push_back(result_row(p, lang, student));
    table(f, title, t(Text::continued), columns, rows);
}

// A figure of a budget with `digits` significant digits, in fixed notation;
// a stated figure (`trim`) without the zeros that end it (0.00788, not 0.0078800).
QString significant(double v, int digits, Language language, bool trim = false) {
    if (v == 0 || !std::isfinite(v)) return fixed(v, 0, language);
    int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // 0.0099999999 rounds to 0.010000, five digits, not to 0.0100000.
    if (std::round(std::fabs(v) * std::pow(10.0, digits - 1 - e)) >= std::pow(10.0, digits)) ++e;
    QString s = QString::number(v, 'f', std::clamp(digits - 1 - e, 0, 9));
    if (trim && s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return decimal(s, language);
}

QString source_text(const unc::Contribution& c, Language lang) {
    const auto t = [lang](Text k) { return q(detail::text(k, lang)); };
    QString s;
    switch (c.source) {
    case unc::Source::reference_standard: s = t(Text::source_reference); break;
    case unc::Source::resolution: s = t(Text::source_resolution); break;
    case unc::Source::repeatability: s = t(Text::source_repeatability); break;
    case unc::Source::laboratory: s = t(Text::source_laboratory); break;
    }
    if (!c.name.empty()) s += QStringLiteral(" (") + q(c.name) + QLatin1Char(')');
    return s;
}

// The budget of every point of a phase: a heading row with the point, u_c,
// nu_eff, k and U, then a row a contribution.
void budget_table(Flow& f, const QString& title, const std::vector<Point>& points, Language lang) {
    const auto t = [lang](Text k) { return q(detail::text(k, lang)); };
    const int right = Qt::AlignRight, left = Qt::AlignLeft;
    const std::vector<Column> columns = {
        {t(Text::col_contribution), 62, left}, {t(Text::col_distribution), 24, left},
        {t(Text::col_figure), 24, right},      {t(Text::col_divisor), 18, right},
        {t(Text::col_standard), 28, right},    {t(Text::col_dof), 24, right},
    };
    std::vector<Row> rows;
    for (const Point& p : points) {
        if (p.check || !p.reading) continue;
        QString point = q(p.function);
        if (p.frequency > 0) point += QStringLiteral(", ") + frequency_text(p.frequency, lang);
        point += QStringLiteral(", ") + fixed(p.nominal, p.decimals, lang) + QLatin1Char(' ') + q(p.unit);
        if (!p.expanded || p.budget.empty()) {
            rows.push_back({{point + QLatin1Char('\n') + t(Text::no_u_note)}, -1, true});
            continue;
        }
        const QString combined = std::isfinite(p.combined) ? significant(p.combined, 5, lang) : QStringLiteral("—");
        // A point's heading and its contributions stay on one page.
        rows.push_back({{point + QLatin1Char('\n') +
                         t(Text::budget_summary)
                             .arg(combined, nu_text(p.effective_dof, lang), k_text(p, lang),
                                  decimal(q(unc::format_two_digits(*p.expanded)), lang), q(p.unit))},
                        -1,
                        true,
                        p.budget.size()});
        for (const unc::Contribution& c : p.budget) {
            const QString divisor = c.divisor == std::floor(c.divisor) ? fixed(c.divisor, 0, lang)
                                                                        : significant(c.divisor, 4, lang);
            rows.push_back({{source_text(c, lang),
                             t(c.distribution == unc::Distribution::rectangular ? Text::distribution_rectangular
                                                                               : Text::distribution_normal),
                             significant(c.figure, 5, lang, true), divisor, significant(c.standard, 5, lang),
                             nu_text(c.degrees_of_freedom, lang)}});
        }
    }
    if (!rows.empty()) table(f, title, t(Text::continued), columns, rows);
}

void budgets(Flow& f, const Certificate& c, Language lang) {
    const auto t = [lang](Text k) { return q(detail::text(k, lang)); };
    f.new_page();
    f.heading(t(Text::budgets), 20.0);
    f.paragraph(f.fonts().small, t(Text::budgets_intro), 3.0);
    if (c.after.empty()) {
        budget_table(f, t(Text::results_single), c.before, lang);
    } else {
        budget_table(f, t(Text::results_before), c.before, lang);
        budget_table(f, t(Text::results_after), c.after, lang);
    }
}

// Two texts on one line of the page's heading, each within its own part:
// the right one whole up to half the line, the left one in what is left,
// cut with an ellipsis where it is longer.
void heading_line(QPainter& p, const Flow& f, const QFont& font, double y, double h, const QString& left,
                  const QString& right) {
    const QFontMetricsF& m = f.metrics(font);
    const double gap = 4.0;
    const double right_w = std::min(m.horizontalAdvance(right) / f.mm() + 0.5, content_width / 2);
    const double left_w = content_width - right_w - gap;
    p.setFont(font);
    p.drawText(f.rect(margin, y, left_w, h), Qt::AlignLeft | Qt::AlignTop,
               m.elidedText(left, Qt::ElideRight, left_w * f.mm()));
    p.drawText(f.rect(margin + content_width - right_w, y, right_w, h), Qt::AlignRight | Qt::AlignTop,
               m.elidedText(right, Qt::ElideMiddle, right_w * f.mm()));
}

void page_furniture(QPainter& p, const Flow& f, const Certificate& c, Language lang, int page, int pages) {
    const Fonts& fonts = f.fonts();
    const auto t = [lang](Text k) { return q(detail::text(k, lang)); };
    if (c.draft) {
        // Across the page, under everything (opaque: PDF/A-1 has no
        // transparency), as outlines rather than text, so that what is read
        // out of the page keeps its lines: no copy of a page passes for a certificate.
        p.save();
        p.translate(f.rect(page_width / 2, page_height / 2, 0, 0).topLeft());
        p.rotate(-55);
        QPainterPath mark;
        mark.addText(0, 0, fonts.title, t(Text::draft));
        // The outlines come in the font's own units: scaled to 215 mm long.
        const QRectF box = mark.boundingRect();
        const double scale = f.rect(0, 0, 215, 0).width() / box.width();
        p.scale(scale, scale);
        p.translate(-box.center());
        p.fillPath(mark, QColor(0xF6, 0xD8, 0xD8));
        p.restore();
    }
    p.setPen(Qt::black);
    heading_line(p, f, fonts.bold, 10, 5, q(c.laboratory.name),
                 t(c.draft ? Text::draft_number : Text::number).arg(q(c.number)));
    if (c.draft) p.setPen(draft_colour);
    heading_line(p, f, c.draft ? fonts.bold : fonts.small, 15, 4,
                 t(c.draft ? Text::draft : Text::title) + QStringLiteral(" — ") + date_text(c.issue_date),
                 t(Text::page_of).arg(page).arg(pages));
    p.setPen(Qt::black);
    p.setPen(QPen(rule_colour, 0.3 * resolution / 25.4));
    p.drawLine(f.rect(margin, 21, content_width, 0).topLeft(), f.rect(margin, 21, content_width, 0).topRight());
    p.drawLine(f.rect(margin, 279, content_width, 0).topLeft(), f.rect(margin, 279, content_width, 0).topRight());
    p.setPen(Qt::black);
    p.setFont(fonts.small);
    p.drawText(f.rect(margin, 280.5, content_width, 12), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               t(Text::relate_only) + QStringLiteral(" ") + t(c.draft ? Text::draft_footer : Text::reproduce));
}

void lay_out(Flow& f, const Certificate& c, Language lang) {
    const Fonts& fonts = f.fonts();
    const auto t = [lang](Text k) { return q(detail::text(k, lang)); };
    auto lines = [](const std::vector<std::string>& v) {
        QStringList l;
        for (const std::string& s : v) l << q(s);
        return l.join(QLatin1Char('\n'));
    };

    // Title and laboratory; a draft says what it lacks before anything else.
    f.text(fonts.title, t(c.draft ? Text::draft : Text::title), margin, content_width);
    f.skip(1.0);
    f.text(fonts.heading, t(c.draft ? Text::draft_number : Text::number).arg(q(c.number)), margin, content_width);
    f.skip(3.0);
    if (c.draft) {
        const std::vector<Missing> missing = missing_elements(c);
        if (!missing.empty()) {
            const QString what = t(Text::draft_missing).arg(q(describe(missing, c, lang)));
            const double h = f.height(fonts.bold, what, content_width - 4);
            const QRectF box = f.rect(margin, f.y(), content_width, h + 3);
            f.add([box](QPainter& p) {
                p.setPen(QPen(draft_colour, 0.3 * resolution / 25.4));
                p.setBrush(QColor(0xFB, 0xEA, 0xEA));
                p.drawRect(box);
                p.setBrush(Qt::NoBrush);
            });
            f.skip(1.5);
            f.place(fonts.bold, what, margin + 2, f.y(), content_width - 4, Qt::AlignLeft, draft_colour);
            f.skip(h + 1.5);
        }
    }
    f.skip(2.0);
    QString lab = q(c.laboratory.name);
    if (!c.laboratory.address.empty()) lab += QLatin1Char('\n') + lines(c.laboratory.address);
    if (!c.laboratory.accreditation.empty()) lab += QLatin1Char('\n') + q(c.laboratory.accreditation);

    // The name cut on its own, so that the address and file number below it stay.
    QString customer = f.fit(fonts.body, or_dash(c.customer.name), content_width - 42, 25.0);
    if (!c.customer.address.empty()) customer += QLatin1Char('\n') + lines(c.customer.address);
    if (!c.customer.file_number.empty()) customer += QLatin1Char('\n') + t(Text::file_number).arg(q(c.customer.file_number));
    QStringList item;
    if (!c.item.manufacturer.empty()) item << t(Text::manufacturer) + QStringLiteral(": ") + q(c.item.manufacturer);
    item << t(Text::model) + QStringLiteral(": ") + q(c.item.model);
    item << t(Text::serial) + QStringLiteral(": ") + q(c.item.serial);
    if (!c.item.identification.empty())
        item << t(Text::identification) + QStringLiteral(": ") + q(c.item.identification);
    const Conditions& k = c.conditions;
    QString temperature = fixed(k.temperature, 1, lang);
    if (k.temperature_u > 0) temperature += QStringLiteral(" ± ") + fixed(k.temperature_u, 1, lang);
    QString humidity = fixed(k.humidity, 0, lang);
    if (k.humidity_u > 0) humidity += QStringLiteral(" ± ") + fixed(k.humidity_u, 0, lang);
    // Conditions noted as free text are printed as noted, with their own unit.
    const QString conditions =
        (k.temperature_as_given.empty() ? t(Text::temperature).arg(temperature)
                                        : t(Text::temperature_as_given).arg(q(k.temperature_as_given))) +
        QStringLiteral(", ") +
        (k.humidity_as_given.empty() ? t(Text::humidity).arg(humidity)
                                     : t(Text::humidity_as_given).arg(q(k.humidity_as_given)));

    fields(f, {{t(Text::laboratory), lab},
               {t(Text::customer), customer},
               {t(Text::item), item.join(QLatin1Char('\n'))},
               {t(Text::location), or_dash(c.location)},
               {t(Text::calibration_date), date_text(c.calibration_date)},
               {t(Text::issue_date), date_text(c.issue_date)},
               {t(Text::conditions), conditions},
               {t(Text::method), q(c.method)}});
    if (!c.remarks.empty()) fields(f, {{t(Text::remarks), q(c.remarks)}});
    f.skip(3.0);

    // Signatory, on the first page; a draft is signed by nobody.
    const double sign_h = 22.0;
    f.make_room(sign_h);
    if (c.draft) {
        f.paragraph(fonts.bold, t(Text::draft_unsigned), 6.0);
    } else {
        const double y = f.y();
        // Kept to the block's height, so that the signature's line stays clear of it.
        const QString who = f.fit(fonts.body, q(c.authorised_by) + QLatin1Char('\n') + q(c.authorised_role),
                                  content_width - 42, 9.0);
        fields(f, {{t(Text::authorised_by), who}, {t(Text::signature), QString()}});
        const QRectF line = f.rect(margin + 42, y + sign_h - 4, 70, 0);
        f.add([line](QPainter& p) {
            p.setPen(QPen(Qt::black, 0.2 * resolution / 25.4));
            p.drawLine(line.topLeft(), line.topRight());
        });
        f.skip(y + sign_h - f.y());
    }

    // Traceability.
    std::vector<Row> standards;
    for (const Standard& s : c.standards)
        standards.push_back({{or_dash(s.description), or_dash(s.model), or_dash(s.serial), or_dash(s.certificate),
                              date_text(s.due)}});
    table(f, t(Text::standards), t(Text::continued),
          {{t(Text::standard_description), 52, Qt::AlignLeft},
           {t(Text::model), 32, Qt::AlignLeft},
           {t(Text::serial), 28, Qt::AlignLeft},
           {t(Text::standard_certificate), 42, Qt::AlignLeft},
           {t(Text::standard_due), 26, Qt::AlignLeft}},
          standards);
    f.paragraph(fonts.small, t(Text::traceability), 4.0);

    // Results.
    bool student = false;
    for (const auto* list : {&c.before, &c.after})
        for (const Point& p : *list) student = student || student_coverage(p);
    if (c.after.empty()) {
        results(f, t(Text::results_single), c.before, lang, student);
    } else {
        results(f, t(Text::results_before), c.before, lang, student);
        if (c.adjusted) f.paragraph(fonts.body, t(Text::adjusted), 3.0);
        results(f, t(Text::results_after), c.after, lang, student);
    }
    bool low = false, no_u = false, withheld = false;
    for (const auto* list : {&c.before, &c.after})
        for (const Point& p : *list) {
            if (p.check) continue;
            low = low || (p.low_tur && p.expanded);
            no_u = no_u || !p.expanded;
            withheld = withheld || (p.reading && p.pass_withheld);
        }
    const QString minimum = fixed(c.minimum_tur, c.minimum_tur == std::floor(c.minimum_tur) ? 0 : 1, lang);
    if (low) f.paragraph(fonts.small, t(Text::low_tur_note).arg(minimum), 1.0);
    if (withheld)
        f.paragraph(fonts.small,
                    t(Text::withheld_note)
                        .arg(c.pass_needs_minimum_tur ? t(Text::withheld_minimum).arg(minimum) : QString()),
                    1.0);
    if (no_u) f.paragraph(fonts.small, t(Text::no_u_note), 1.0);
    f.paragraph(fonts.small, t(Text::tur_note), 4.0);

    // Decision rule and statement.
    f.heading(t(Text::decision), 25.0);
    f.paragraph(fonts.body, q(detail::rule_text(c.rule, lang)), 2.0);
    if (c.rule != unc::Rule::simple || withheld) f.paragraph(fonts.body, t(Text::zones_note), 2.0);
    // The risk the passes took, as computed for this run.
    if (const auto risk = largest_false_accept(c)) {
        QString where = q(risk->point->function);
        if (risk->point->frequency > 0) where += QStringLiteral(", ") + frequency_text(risk->point->frequency, lang);
        if (!c.after.empty()) {
            const bool before = risk->point >= c.before.data() && risk->point < c.before.data() + c.before.size();
            where += QStringLiteral(", ") + t(before ? Text::phase_before : Text::phase_after);
        }
        f.paragraph(fonts.body, t(Text::largest_false_accept).arg(percent_text(risk->probability, lang), where), 2.0);
    }
    f.paragraph(fonts.bold, q(passage(Passage::statement, c, lang)), 3.0);
    f.paragraph(fonts.small, q(passage(Passage::uncertainty, c, lang)), 2.0);

    if (c.budget_page) budgets(f, c, lang);
}

}  // namespace

Rendered render_certificate(const Certificate& c, Language language) {
    Rendered out;
    if (!c.draft) {
        if (const std::vector<Missing> missing = missing_elements(c); !missing.empty()) {
            out.error = "the certificate lacks " + describe(missing, c, Language::english) +
                        " (a draft may be made without them)";
            return out;
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setResolution(resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(q(detail::text(Text::number, language)).arg(q(c.number)));
        writer.setCreator(QStringLiteral("QX-TORV2 C"));

        const Fonts fonts;
        Flow flow(&writer, fonts);
        lay_out(flow, c, language);
        const auto& pages = flow.pages();

        QPainter painter;
        if (!painter.begin(&writer)) {
            out.error = "the PDF writer cannot be painted on";
            return out;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0 && !writer.newPage()) {
                out.error = "the PDF writer refused a new page";
                painter.end();
                return out;
            }
            page_furniture(painter, flow, c, language, static_cast<int>(i) + 1, static_cast<int>(pages.size()));
            for (const Op& op : pages[i]) op(painter);
        }
        if (!painter.end()) {
            out.error = "the PDF could not be finished";
            return out;
        }
        out.pages = static_cast<int>(pages.size());
    }
    out.pdf = buffer.data();
    if (out.pdf.isEmpty()) out.error = "the PDF writer gave no bytes";
    return out;
}

int write_certificate(const Certificate& c, Language language, const std::string& path, std::string* error) {
    const Rendered r = render_certificate(c, language);
    if (r.pdf.isEmpty()) {
        if (error) *error = r.error;
        return -1;
    }
    if (rt_ecrire_fichier(path, std::string(r.pdf.constData(), static_cast<size_t>(r.pdf.size())),
                          RT_ECRITURE_BINAIRE) != 0) {
        if (error) *error = "the certificate could not be written to " + path;
        return -1;
    }
    return 0;
}

}  // namespace cert
