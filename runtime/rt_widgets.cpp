#include "rt_widgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- QxNumeric

QxNumeric::QxNumeric(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (isReadOnly()) return;
        takeText();
        emit committed();
    });
    showValue();
}

void QxNumeric::setPrecision(int p) {
    precision_ = std::clamp(p, 0, 15);
    showValue();
}

void QxNumeric::setValue(double v) {
    if (integer_) v = std::round(v);
    value_ = v;
    showValue();
}

void QxNumeric::setInteger(bool on) {
    integer_ = on;
    if (on) precision_ = 0;
    showValue();
}

void QxNumeric::setIndicator(bool on) {
    indicator_ = on;
    setReadOnly(on);
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
}

void QxNumeric::takeText() {
    QString t = text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok) v = value_;  // not a number: keep the previous value
    if (integer_) v = std::round(v);
    if (rangeCheck_ == 0) v = std::clamp(v, min_, max_);
    value_ = v;
    showValue();
}

void QxNumeric::showValue() {
    const bool oor = rangeCheck_ == 2 && outOfRange();
    // Each colour group keeps its own text colour: one colour for all of
    // them would keep the dimmed grey after the field is switched back on.
    QPalette pal = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text,
                     oor ? QColor(200, 0, 0) : pal.color(group, QPalette::WindowText));
    setPalette(pal);
    // Not a number: nothing to show yet.
    setText(std::isfinite(value_) ? QString::number(value_, 'f', integer_ ? 0 : precision_) : QString());
}

// ---------------------------------------------------------------- QxSwitch

QxSwitch::QxSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void QxSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(on ? QColor(60, 140, 60) : palette().color(QPalette::Button));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const double knob = r.height() - 4;
    const QRectF k(on ? r.right() - knob - 2 : r.left() + 2, r.top() + 2, knob, knob);
    p.setBrush(isEnabled() ? QColor(250, 250, 250) : QColor(200, 200, 200));
    p.drawEllipse(k);
    p.setPen(on ? Qt::white : palette().color(QPalette::ButtonText));
    const QRectF textRect = on ? QRectF(r.left() + 8, r.top(), r.width() - knob - 12, r.height())
                               : QRectF(r.left() + knob + 6, r.top(), r.width() - knob - 12, r.height());
    p.drawText(textRect, Qt::AlignCenter, on ? on_ : off_);
}

// ---------------------------------------------------------------- QxLed

QxLed::QxLed(QWidget* parent) : QWidget(parent) { setMinimumSize(12, 12); }

void QxLed::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = std::min(width(), height()) - 2;
    const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    QRadialGradient g(r.center() - QPointF(d / 5.0, d / 5.0), d / 1.4);
    const QColor base = on_ ? onColor_ : QColor(70, 70, 70);
    g.setColorAt(0, base.lighter(on_ ? 170 : 130));
    g.setColorAt(1, base.darker(on_ ? 110 : 140));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(g);
    p.drawEllipse(r);
}

// ---------------------------------------------------------------- QxPicture

QxPicture::QxPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(40, 40); }

void QxPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 4.0;
    const QPointF c(width() / 2.0, height() / 2.0);
    if (kind_ != QLatin1String("commut")) {
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(rect(), Qt::AlignCenter, QString::number(index_));
        return;
    }
    // Body of the rotary switch, 16 positions around, pointer on the index.
    const double R = side / 2.0;
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(c, R, R);
    for (int i = 0; i < 16; ++i) {
        const double a = qDegreesToRadians(-90.0 + i * 360.0 / 16.0);
        const QPointF dir(std::cos(a), std::sin(a));
        const bool sel = (i == (index_ % 16 + 16) % 16);
        p.setPen(QPen(sel ? QColor(200, 0, 0) : QColor(90, 90, 90), sel ? 3 : 1.5));
        p.drawLine(c + dir * (R * 0.80), c + dir * (R * 0.95));
    }
    p.setBrush(QColor(50, 50, 50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, R * 0.55, R * 0.55);
    const double a = qDegreesToRadians(-90.0 + ((index_ % 16 + 16) % 16) * 360.0 / 16.0);
    const QPointF dir(std::cos(a), std::sin(a));
    p.setPen(QPen(QColor(255, 220, 0), std::max(2.0, R * 0.12), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + dir * (R * 0.72));
    p.setPen(QPen(Qt::white));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(c.x() - R * 0.4, c.y() - R * 0.4, R * 0.8, R * 0.8), Qt::AlignCenter,
               QString::number(index_));
}

// ---------------------------------------------------------------- QxGauge

QxGauge::QxGauge(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 20); }

void QxGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -14);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(r);
    // No limits or no value yet: an empty scale, without figures of another point.
    if (!std::isfinite(min_) || !std::isfinite(max_) || !std::isfinite(value_)) return;
    const double span = max_ - min_;
    double frac = span != 0 ? (value_ - min_) / span : 0;
    const bool off = frac < 0 || frac > 1;
    frac = std::clamp(frac, 0.0, 1.0);
    p.setBrush(off ? QColor(210, 40, 40) : QColor(40, 150, 60));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left(), r.top(), r.width() * frac, r.height()));
    // Below the scale: a red end stop, not an empty bar that reads as "nothing".
    if (frac == 0.0 && off) p.drawRect(QRectF(r.left(), r.top(), std::min(8.0, r.width()), r.height()));
    p.setPen(QColor(60, 60, 60));
    QFont f = font();
    f.setPointSizeF(std::max(6.0, f.pointSizeF() - 2));
    p.setFont(f);
    const QRectF labels(r.left(), r.bottom() + 1, r.width(), 12);
    p.drawText(labels, Qt::AlignLeft | Qt::AlignTop, QString::number(min_, 'g', 6));
    p.drawText(labels, Qt::AlignRight | Qt::AlignTop, QString::number(max_, 'g', 6));
}
