// Draws the toolbar pictures and writes them as PCX files.
//   qxmkicons <folder>
// Each picture is 24 x 24 on the plain background colour kBackground (the
// toolbar keys it out, see rt_pcx_key_background). Symbols: a folder opens a
// file, a multimeter runs a procedure, a page is a report; a green tick
// stands for verification, a screwdriver for adjustment, a red seal for the
// verification statement.
#include "rt_pcx.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

constexpr int kSize = 24;
const QColor kBackground(192, 192, 192);

const QColor kOutline(40, 40, 40);
const QColor kHalo(255, 255, 255);

QPen pen(const QColor& c, double width) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---------------------------------------------------------------- badges

// Green tick in the box (x, y, 10 x 10).
void draw_tick(QPainter& p, double x, double y) {
    QPainterPath path;
    path.moveTo(x + 1.0, y + 5.5);
    path.lineTo(x + 4.0, y + 8.8);
    path.lineTo(x + 9.5, y + 1.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kHalo, 4.6));
    p.drawPath(path);
    p.setPen(pen(QColor(0, 150, 0), 2.6));
    p.drawPath(path);
}

// Screwdriver in the box (x, y, 12 x 12): blade bottom left, handle top right.
void draw_screwdriver(QPainter& p, double x, double y) {
    const QPointF tip(x + 1.0, y + 11.0);
    const QPointF collar(x + 5.5, y + 6.5);
    const QPointF end(x + 11.0, y + 1.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kHalo, 6.6));
    p.drawLine(collar, end);
    p.setPen(pen(kHalo, 3.6));
    p.drawLine(tip, collar);
    // shaft
    p.setPen(pen(QColor(70, 70, 80), 1.8));
    p.drawLine(tip, collar);
    // handle, with a light stripe
    p.setPen(pen(QColor(120, 20, 0), 4.8));
    p.drawLine(collar, end);
    p.setPen(pen(QColor(235, 80, 20), 3.0));
    p.drawLine(collar, end);
    p.setPen(pen(QColor(255, 170, 120), 1.0));
    p.drawLine(collar + QPointF(1.0, -1.0), end + QPointF(-1.0, 1.0));
}

// Red seal with two ribbons, centred at (cx, cy).
void draw_seal(QPainter& p, double cx, double cy) {
    p.setPen(pen(QColor(120, 0, 0), 1.0));
    p.setBrush(QColor(200, 0, 0));
    QPolygonF left, right;
    left << QPointF(cx - 2.5, cy + 1) << QPointF(cx - 4.5, cy + 7) << QPointF(cx - 2.5, cy + 6)
         << QPointF(cx - 1.2, cy + 7.5) << QPointF(cx, cy + 2);
    right << QPointF(cx + 2.5, cy + 1) << QPointF(cx + 4.5, cy + 7) << QPointF(cx + 2.5, cy + 6)
          << QPointF(cx + 1.2, cy + 7.5) << QPointF(cx, cy + 2);
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.setPen(pen(QColor(120, 0, 0), 1.0));
    p.setBrush(QColor(225, 30, 30));
    p.drawEllipse(QPointF(cx, cy), 4.2, 4.2);
    p.setPen(pen(QColor(255, 210, 80), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cx, cy), 2.2, 2.2);
}

// ---------------------------------------------------------------- objects

void draw_folder(QPainter& p) {
    QPolygonF back;
    back << QPointF(1.5, 4.5) << QPointF(7.5, 4.5) << QPointF(9.5, 6.5) << QPointF(18.5, 6.5)
         << QPointF(18.5, 19.5) << QPointF(1.5, 19.5);
    p.setPen(pen(QColor(110, 80, 0), 1.0));
    p.setBrush(QColor(205, 160, 30));
    p.drawPolygon(back);
    QPolygonF flap;
    flap << QPointF(4.5, 10.5) << QPointF(22.5, 10.5) << QPointF(18.5, 19.5) << QPointF(1.5, 19.5);
    p.setBrush(QColor(255, 215, 80));
    p.drawPolygon(flap);
}

void draw_page(QPainter& p) {
    QPolygonF page;
    page << QPointF(3.5, 1.5) << QPointF(13.5, 1.5) << QPointF(18.5, 6.5) << QPointF(18.5, 22.5)
         << QPointF(3.5, 22.5);
    p.setPen(pen(QColor(70, 70, 70), 1.0));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    QPolygonF ear;
    ear << QPointF(13.5, 1.5) << QPointF(13.5, 6.5) << QPointF(18.5, 6.5);
    p.setBrush(QColor(215, 215, 215));
    p.drawPolygon(ear);
    p.setPen(pen(QColor(60, 90, 170), 1.0));
    for (double y : {5.5, 9.5, 12.5, 15.5, 18.5}) p.drawLine(QPointF(6, y), QPointF(y < 7 ? 11 : 15.5, y));
}

// Hand-held multimeter on the left: yellow holster, display, rotary switch,
// two input terminals.
void draw_meter(QPainter& p) {
    p.setPen(pen(QColor(100, 75, 0), 1.0));
    p.setBrush(QColor(245, 195, 0));
    p.drawRoundedRect(QRectF(1.5, 0.5, 14, 23), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(55, 55, 60));
    p.drawRect(QRectF(3, 2, 11, 20));
    // display with two digits
    p.setBrush(QColor(190, 230, 190));
    p.drawRect(QRectF(4, 3, 9, 5));
    p.setPen(pen(QColor(20, 40, 20), 1.0));
    p.drawLine(QPointF(6, 4.2), QPointF(6, 6.8));
    p.drawLine(QPointF(8.5, 4.2), QPointF(10.5, 4.2));
    p.drawLine(QPointF(10.5, 4.2), QPointF(10.5, 6.8));
    p.drawLine(QPointF(8.5, 6.8), QPointF(10.5, 6.8));
    // rotary switch with its pointer
    p.setPen(pen(QColor(20, 20, 20), 1.0));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(8.5, 13), 3.2, 3.2);
    p.setPen(pen(QColor(20, 20, 20), 1.3));
    p.drawLine(QPointF(8.5, 13), QPointF(6.5, 10.8));
    // terminals: red and black
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    p.drawEllipse(QPointF(6, 19.3), 1.4, 1.4);
    p.setBrush(QColor(10, 10, 10));
    p.drawEllipse(QPointF(11, 19.3), 1.4, 1.4);
}

void draw_printer(QPainter& p) {
    // sheet waiting at the back
    p.setPen(pen(QColor(80, 80, 80), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 1.5, 13, 8));
    // body
    p.setPen(pen(QColor(50, 50, 55), 1.0));
    p.setBrush(QColor(120, 125, 135));
    p.drawRoundedRect(QRectF(1.5, 8.5, 21, 9), 1.5, 1.5);
    p.setPen(pen(QColor(170, 175, 185), 1.0));
    p.drawLine(QPointF(3, 10), QPointF(21, 10));
    // printed sheet coming out
    p.setPen(pen(QColor(80, 80, 80), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 14.5, 13, 8));
    p.setPen(pen(QColor(60, 90, 170), 1.0));
    p.drawLine(QPointF(8, 17.5), QPointF(16, 17.5));
    p.drawLine(QPointF(8, 19.5), QPointF(14, 19.5));
    // power light
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 220, 0));
    p.drawEllipse(QPointF(19.5, 12.3), 1.1, 1.1);
}

void draw_help(QPainter& p) {
    p.setPen(pen(QColor(10, 40, 120), 1.0));
    p.setBrush(QColor(30, 90, 205));
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    QPainterPath q;
    q.moveTo(8.3, 9.2);
    q.cubicTo(8.3, 5.0, 15.8, 5.0, 15.8, 9.0);
    q.cubicTo(15.8, 11.6, 12.0, 11.8, 12.0, 14.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(Qt::white, 2.6));
    p.drawPath(q);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 18.4), 1.6, 1.6);
}

// Red octagon with the power symbol: end the program.
void draw_stop(QPainter& p) {
    QPolygonF oct;
    const double r = 11.3;
    for (int i = 0; i < 8; ++i) {
        const double a = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
        oct << QPointF(12 + r * std::cos(a), 12 + r * std::sin(a));
    }
    p.setPen(pen(QColor(110, 0, 0), 1.0));
    p.setBrush(QColor(215, 20, 20));
    p.drawPolygon(oct);
    p.setPen(pen(Qt::white, 2.2));
    p.setBrush(Qt::NoBrush);
    // arc open at the top, from 60 deg to 120 deg (Qt angles: 0 = 3 o'clock, counter-clockwise)
    p.drawArc(QRectF(6.5, 7, 11, 11), 120 * 16, 300 * 16);
    p.drawLine(QPointF(12, 4.8), QPointF(12, 11.5));
}

// ---------------------------------------------------------------- pictures

using Painter = void (*)(QPainter&);

struct Picture {
    const char* file;
    Painter paint;
};

void open_v(QPainter& p) { draw_folder(p); draw_tick(p, 13, 13); }
void open_a(QPainter& p) { draw_folder(p); draw_screwdriver(p, 11.5, 11.5); }
void print(QPainter& p) { draw_printer(p); }
void run_v(QPainter& p) { draw_meter(p); draw_tick(p, 13.5, 13); }
void run_a(QPainter& p) { draw_meter(p); draw_screwdriver(p, 11.5, 11.5); }
void run_va(QPainter& p) { draw_meter(p); draw_tick(p, 13.5, 1.5); draw_screwdriver(p, 11.5, 11.5); }
void doc_v(QPainter& p) { draw_page(p); draw_tick(p, 13.5, 13); }
void doc_a(QPainter& p) { draw_page(p); draw_screwdriver(p, 11.5, 11.5); }
void doc_c(QPainter& p) { draw_page(p); draw_seal(p, 17, 14.5); }
void help(QPainter& p) { draw_help(p); }
void stop(QPainter& p) { draw_stop(p); }

const Picture kPictures[] = {
    {"open_v.pcx", open_v},   {"open_a.pcx", open_a},   {"print.pcx", print},
    {"run_v_2.pcx", run_v},   {"run_a_2.pcx", run_a},   {"run_va_2.pcx", run_va},
    {"doc_v1.pcx", doc_v},    {"doc_aj1.pcx", doc_a},   {"doc_c1.pcx", doc_c},
    {"help.pcx", help},       {"stop.pcx", stop},
};

QImage render(Painter paint) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    paint(p);
    p.end();
    return image;
}

// Paletted when the colours fit (the usual toolbar bitmap), else 24 bits so
// that nothing is lost.
PcxLayout layout_for(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours.size() <= 256 ? PcxLayout::Paletted8 : PcxLayout::Rgb24;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qxmkicons <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "qxmkicons: cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const Picture& pic : kPictures) {
        const QImage image = render(pic.paint);
        const QString path = QDir(folder).filePath(QString::fromLatin1(pic.file));
        if (rt_pcx_write(path, image, layout_for(image)) != 0) {
            std::fprintf(stderr, "qxmkicons: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
