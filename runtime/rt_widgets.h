// Control kinds that Qt has no widget for: numeric field with limits and
// precision, binary switch, LED, rotary-switch picture, gauge.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QWidget>

// Numeric field whose number lives in value_; the text is only its rendering, rounded to the
// precision. Code should therefore read value() rather than text(), which may hold an unfinished
// entry until editing ends.
class QxNumeric : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int precision READ precision WRITE setPrecision)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(bool integer READ isInteger WRITE setInteger)
    Q_PROPERTY(bool indicator READ isIndicator WRITE setIndicator)
public:
    explicit QxNumeric(QWidget* parent = nullptr);
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    int precision() const { return precision_; }
    double value() const { return value_; }
    bool isInteger() const { return integer_; }
    bool isIndicator() const { return indicator_; }
    // Only stores the limit: a value already held is neither coerced nor recoloured until the next
    // commit or showValue().
    void setMinimum(double v) { min_ = v; }
    void setMaximum(double v) { max_ = v; }
    void setPrecision(int p);
    void setValue(double v);
    void setInteger(bool on);
    void setIndicator(bool on);
    // 0 coerce into the limits, 1 ignore, 2 notify (shown in red, value kept).
    void setRangeCheck(int mode) { rangeCheck_ = mode; }
    int rangeCheck() const { return rangeCheck_; }
    // Both limits belong to the range, so a value equal to one of them is inside.
    bool outOfRange() const { return value_ < min_ || value_ > max_; }
signals:
    // Emitted at the end of a user edit, not by setValue(), so a handler may set the value without
    // calling itself again.
    void committed();
private:
    void takeText();
    void showValue();
    // Limits this wide let practically any entry through until real ones are set.
    double min_ = -1e300, max_ = 1e300, value_ = 0;
    // Digits after the point, kept within 0 to 15 by setPrecision() and ignored in integer mode.
    int precision_ = 2;
    bool integer_ = false, indicator_ = false;
    int rangeCheck_ = 0;
};

// Two-state switch with an "on" and an "off" text.
class QxSwitch : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString onText READ onText WRITE setOnText)
    Q_PROPERTY(QString offText READ offText WRITE setOffText)
public:
    explicit QxSwitch(QWidget* parent = nullptr);
    QString onText() const { return on_; }
    QString offText() const { return off_; }
    // update() only schedules a repaint, so several setters in a row cost a single drawing.
    void setOnText(const QString& t) { on_ = t; update(); }
    void setOffText(const QString& t) { off_ = t; update(); }
    QSize sizeHint() const override { return {90, 26}; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QString on_ = QStringLiteral("On"), off_ = QStringLiteral("Off");
};

// Round lamp. Its colour shows only while it is on; off, it is painted dark grey whatever onColor_
// holds.
class QxLed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn)
    Q_PROPERTY(QString onColor READ onColorName WRITE setOnColorName)
public:
    explicit QxLed(QWidget* parent = nullptr);
    bool isOn() const { return on_; }
    void setOn(bool on) { on_ = on; update(); }
    QString onColorName() const { return onColor_.name(); }
    // Takes the forms QColor parses, such as "#00c800" or a colour name; onColorName() gives back
    // the #rrggbb form.
    void setOnColorName(const QString& c) { onColor_ = QColor(c); update(); }
    void setOnColor(QColor c) { onColor_ = c; update(); }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    bool on_ = false;
    QColor onColor_ = QColor(0, 200, 0);
};

// Rotary switch of the meter with its pointer on a position (index 0..15);
// other kinds show the index as a picture number.
class QxPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex)
    Q_PROPERTY(QString kind READ kind WRITE setKind)
public:
    explicit QxPicture(QWidget* parent = nullptr);
    int index() const { return index_; }
    // The index is stored as given and folded to 16 positions only when painted: 17 points at
    // position 1 but prints 17.
    void setIndex(int i) { index_ = i; update(); }
    QString kind() const { return kind_; }
    void setKind(const QString& k) { kind_ = k; update(); }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    int index_ = 0;
    // "commut" is the one kind drawn as a rotary switch, compared exactly and with case.
    QString kind_ = QStringLiteral("commut");
};

// Horizontal bar filled from the minimum towards the maximum, green within the limits and red
// above them. It only displays and takes no input.
class QxGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double value READ value WRITE setValue)
public:
    explicit QxGauge(QWidget* parent = nullptr);
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    double value() const { return value_; }
    void setMinimum(double v) { min_ = v; update(); }
    void setMaximum(double v) { max_ = v; update(); }
    // Not limited here, so value() returns what was set and the painting can tell that it is off
    // the scale.
    void setValue(double v) { value_ = v; update(); }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    double min_ = 0, max_ = 100, value_ = 0;
};
