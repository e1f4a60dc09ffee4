// Values and attributes of controls and panels.
#include "rt_ui_interne.h"

#include "rt_util.h"
#include "rt_widgets.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <charconv>

namespace rt_interne {

void place_caption(Control& c) {
    if (!c.caption || !c.w) return;
    c.caption->adjustSize();
    const QRect g = c.w->geometry();
    const QSize s = c.caption->sizeHint();
    if (c.labelPos == QLatin1String("left"))
        c.caption->move(g.left() - s.width() - 6, g.top() + (g.height() - s.height()) / 2);
    else if (c.labelPos == QLatin1String("right"))
        c.caption->move(g.right() + 6, g.top() + (g.height() - s.height()) / 2);
    else
        c.caption->move(g.left(), g.top() - s.height() - 1);
    c.caption->setVisible(!c.w->isHidden());
}

// The program's form of a Qt label: "&X" marks the mnemonic ("__X"), "&&" is a '&'.
QString label_from_mnemonic(QString t) {
    return t.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .replace(QLatin1String("&"), QLatin1String("__"))
        .replace(QLatin1String("\x01"), QLatin1String("&"));
}

void show_toggle_text(QAbstractButton* b) {
    const QString on = b->property("onText").toString();
    const QString off = b->property("offText").toString();
    if (on.isEmpty() && off.isEmpty()) return;
    b->setText(b->isChecked() ? on : off);
}

QVariant current_value(const Control& c) {
    QWidget* w = c.w;
    switch (c.kind) {
    case Kind::Toggle:
    case Kind::Check:
    case Kind::Switch: return static_cast<QAbstractButton*>(w)->isChecked();
    case Kind::Text: return static_cast<QLabel*>(w)->text();
    case Kind::String: return static_cast<QLineEdit*>(w)->text();
    case Kind::Numeric: return static_cast<QxNumeric*>(w)->value();
    case Kind::Ring: return static_cast<QComboBox*>(w)->currentIndex();
    case Kind::ListBox: return static_cast<QListWidget*>(w)->currentRow();
    case Kind::TextBox: return static_cast<QPlainTextEdit*>(w)->toPlainText();
    case Kind::Led: return static_cast<QxLed*>(w)->isOn();
    case Kind::Picture: return static_cast<QxPicture*>(w)->index();
    case Kind::Gauge: return static_cast<QxGauge*>(w)->value();
    case Kind::Progress: return static_cast<QProgressBar*>(w)->value();
    default: return {};
    }
}

void restore_value(Control& c, const QVariant& v) {
    QWidget* w = c.w;
    const QSignalBlocker block(w);
    switch (c.kind) {
    case Kind::Toggle:
    case Kind::Check:
    case Kind::Switch:
        static_cast<QAbstractButton*>(w)->setChecked(v.toBool());
        if (c.kind == Kind::Toggle) show_toggle_text(static_cast<QAbstractButton*>(w));
        break;
    case Kind::Text: static_cast<QLabel*>(w)->setText(v.toString()); break;
    case Kind::String: static_cast<QLineEdit*>(w)->setText(v.toString()); break;
    case Kind::Numeric: static_cast<QxNumeric*>(w)->setValue(v.toDouble()); break;
    // Items filled by the program after loading: the default is the first one.
    case Kind::Ring: {
        auto* cb = static_cast<QComboBox*>(w);
        const int i = v.toInt();
        cb->setCurrentIndex(i >= 0 && i < cb->count() ? i : (cb->count() > 0 ? 0 : -1));
        break;
    }
    case Kind::ListBox: {
        auto* lw = static_cast<QListWidget*>(w);
        const int i = v.toInt();
        lw->setCurrentRow(i >= 0 && i < lw->count() ? i : (lw->count() > 0 ? 0 : -1));
        break;
    }
    case Kind::TextBox: static_cast<QPlainTextEdit*>(w)->setPlainText(v.toString()); break;
    case Kind::Led: static_cast<QxLed*>(w)->setOn(v.toBool()); break;
    case Kind::Picture: static_cast<QxPicture*>(w)->setIndex(v.toInt()); break;
    case Kind::Gauge: static_cast<QxGauge*>(w)->setValue(v.toDouble()); break;
    case Kind::Progress: static_cast<QProgressBar*>(w)->setValue(v.toInt()); break;
    default: break;
    }
}

void update_title(Panel* p) {
    const QString t = rt_from_cp1252(p->title);
    if (p->titleLabel) {
        p->titleLabel->setText(QStringLiteral(" ") + t);
        p->titleLabel->setVisible(!t.isEmpty());
    } else if (p->outer) {
        p->outer->setWindowTitle(t);
    }
}

void layout_child_frame(Panel* p) {
    if (!p->titleLabel || !p->content) return;
    const int th = p->titleLabel->isHidden() ? 1 : kTitleHeight;  // 1: the frame line
    const QSize cs = p->content->size();
    p->titleLabel->setGeometry(0, 0, cs.width() + 2, kTitleHeight);
    p->client->setGeometry(1, th, cs.width(), cs.height());
    p->outer->resize(cs.width() + 2, cs.height() + th + 1);
}

}  // namespace rt_interne

using namespace rt_interne;

namespace {

void set_widget_text_color(QWidget* w, int color) {
    QPalette pal = w->palette();
    const QColor col((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    pal.setColor(QPalette::WindowText, col);
    pal.setColor(QPalette::Text, col);
    pal.setColor(QPalette::ButtonText, col);
    w->setPalette(pal);
}

// A toggle button with on/off texts shows the text of its state, whoever

// The number a text begins with (0 when none), with a decimal point whatever
// the C locale: the program writes its numbers with a point.
double leading_number(const std::string& s) {
    const char* p = s.c_str();
    const char* end = p + s.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p < end && *p == '+') ++p;
    double v = 0;
    if (std::from_chars(p, end, v).ec != std::errc()) v = 0;
    return v;
}

}  // namespace

// ================================================================ values

int SetCtrlVal(int panel, int control, double value) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    QWidget* w = c->w;
    const QSignalBlocker block(w);
    switch (c->kind) {
    case Kind::Numeric: static_cast<QxNumeric*>(w)->setValue(value); break;
    case Kind::Gauge: static_cast<QxGauge*>(w)->setValue(value); break;
    case Kind::Progress: static_cast<QProgressBar*>(w)->setValue(static_cast<int>(value)); break;
    case Kind::Toggle:
    case Kind::Check:
    case Kind::Switch:
        static_cast<QAbstractButton*>(w)->setChecked(value != 0);
        if (c->kind == Kind::Toggle) show_toggle_text(static_cast<QAbstractButton*>(w));
        break;
    case Kind::Led: static_cast<QxLed*>(w)->setOn(value != 0); break;
    case Kind::Picture: static_cast<QxPicture*>(w)->setIndex(static_cast<int>(value)); break;
    case Kind::Ring:
    case Kind::ListBox: {
        for (size_t i = 0; i < c->values.size(); ++i) {
            const ItemValue& iv = c->values[i];
            const bool match = (std::holds_alternative<int>(iv) && std::get<int>(iv) == value) ||
                               (std::holds_alternative<double>(iv) && std::get<double>(iv) == value);
            if (match) return SetCtrlIndex(panel, control, static_cast<int>(i));
        }
        return -2;
    }
    case Kind::Text:
    case Kind::String: return SetCtrlVal(panel, control, rt_format_real(value));
    default: return -2;
    }
    return 0;
}

int SetCtrlVal(int panel, int control, int value) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    if (c->kind == Kind::Text || c->kind == Kind::String)
        return SetCtrlVal(panel, control, std::to_string(value));
    return SetCtrlVal(panel, control, static_cast<double>(value));
}

int SetCtrlVal(int panel, int control, const std::string& text) {
    return SetCtrlVal(panel, control, text.c_str());
}

int SetCtrlVal(int panel, int control, const char* text) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    QWidget* w = c->w;
    const QSignalBlocker block(w);
    const QString t = rt_from_cp1252(text ? text : "");
    switch (c->kind) {
    case Kind::Text: static_cast<QLabel*>(w)->setText(t); break;
    case Kind::String: static_cast<QLineEdit*>(w)->setText(t); break;
    case Kind::TextBox: static_cast<QPlainTextEdit*>(w)->setPlainText(t); break;
    case Kind::Button: static_cast<QPushButton*>(w)->setText(rt_mnemonic_label(text)); break;
    case Kind::Ring:
    case Kind::ListBox:
        for (size_t i = 0; i < c->values.size(); ++i)
            if (std::holds_alternative<std::string>(c->values[i]) &&
                std::get<std::string>(c->values[i]) == (text ? text : ""))
                return SetCtrlIndex(panel, control, static_cast<int>(i));
        return -2;
    case Kind::Numeric: {
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        if (!ok) return -2;
        static_cast<QxNumeric*>(w)->setValue(v);
        break;
    }
    default: return -2;
    }
    if (c->caption) place_caption(*c);
    return 0;
}

int GetCtrlVal(int panel, int control, double* value) {
    Control* c = control_of(panel, control);
    if (!c || !value) return -1;
    QWidget* w = c->w;
    switch (c->kind) {
    case Kind::Numeric: *value = static_cast<QxNumeric*>(w)->value(); break;
    case Kind::Gauge: *value = static_cast<QxGauge*>(w)->value(); break;
    case Kind::Progress: *value = static_cast<QProgressBar*>(w)->value(); break;
    case Kind::Toggle:
    case Kind::Check:
    case Kind::Switch: *value = static_cast<QAbstractButton*>(w)->isChecked() ? 1 : 0; break;
    case Kind::Led: *value = static_cast<QxLed*>(w)->isOn() ? 1 : 0; break;
    case Kind::Picture: *value = static_cast<QxPicture*>(w)->index(); break;
    case Kind::Ring:
    case Kind::ListBox: {
        int idx = -1;
        GetCtrlIndex(panel, control, &idx);
        if (idx < 0 || idx >= static_cast<int>(c->values.size())) return -2;
        const ItemValue& iv = c->values[idx];
        if (std::holds_alternative<int>(iv)) *value = std::get<int>(iv);
        else if (std::holds_alternative<double>(iv)) *value = std::get<double>(iv);
        else return -2;
        break;
    }
    case Kind::String:
    case Kind::Text: {
        std::string s;
        GetCtrlVal(panel, control, &s);
        *value = leading_number(s);
        break;
    }
    default: return -2;
    }
    return 0;
}

int GetCtrlVal(int panel, int control, int* value) {
    double d = 0;
    const int r = GetCtrlVal(panel, control, &d);
    if (r == 0 && value) *value = static_cast<int>(d >= 0 ? d + 0.5 : d - 0.5);
    return r;
}

int GetCtrlVal(int panel, int control, short* value) {
    int v = 0;
    const int r = GetCtrlVal(panel, control, &v);
    if (r == 0 && value) *value = static_cast<short>(v);
    return r;
}

int GetCtrlVal(int panel, int control, float* value) {
    double d = 0;
    const int r = GetCtrlVal(panel, control, &d);
    if (r == 0 && value) *value = static_cast<float>(d);
    return r;
}

int GetCtrlVal(int panel, int control, std::string* text) {
    Control* c = control_of(panel, control);
    if (!c || !text) return -1;
    QWidget* w = c->w;
    switch (c->kind) {
    case Kind::Text: *text = rt_to_cp1252(static_cast<QLabel*>(w)->text()); break;
    case Kind::String: *text = rt_to_cp1252(static_cast<QLineEdit*>(w)->text()); break;
    case Kind::TextBox: *text = rt_to_cp1252(static_cast<QPlainTextEdit*>(w)->toPlainText()); break;
    case Kind::Numeric: *text = rt_to_cp1252(static_cast<QxNumeric*>(w)->text()); break;
    case Kind::Ring:
    case Kind::ListBox: {
        int idx = -1;
        GetCtrlIndex(panel, control, &idx);
        if (idx < 0 || idx >= static_cast<int>(c->values.size())) return -2;
        const ItemValue& iv = c->values[idx];
        if (std::holds_alternative<std::string>(iv)) *text = std::get<std::string>(iv);
        else return GetLabelFromIndex(panel, control, idx, text);
        break;
    }
    default: return -2;
    }
    return 0;
}

int GetCtrlVal(int panel, int control, char* text, size_t size) {
    std::string s;
    const int r = GetCtrlVal(panel, control, &s);
    if (r == 0) CopyString(text, size, s.c_str());
    return r;
}

// ================================================================ attributes

int MakeColor(int red, int green, int blue) {
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    QWidget* w = c->w;
    switch (attribute) {
    case ATTR_VISIBLE:
        w->setVisible(value != 0);
        if (c->caption) c->caption->setVisible(value != 0);
        return 0;
    case ATTR_DIMMED:
        c->dimmed = value != 0;
        w->setEnabled(value == 0);
        if (c->caption) c->caption->setEnabled(value == 0);
        return 0;
    case ATTR_LEFT: w->move(value, w->y()); place_caption(*c); return 0;
    case ATTR_TOP: w->move(w->x(), value); place_caption(*c); return 0;
    case ATTR_WIDTH: w->resize(value, w->height()); place_caption(*c); return 0;
    case ATTR_HEIGHT: w->resize(w->width(), value); place_caption(*c); return 0;
    case ATTR_TEXT_COLOR: c->textColor = value; set_widget_text_color(w, value); return 0;
    case ATTR_TEXT_BGCOLOR: {
        QPalette pal = w->palette();
        const QColor col((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        pal.setColor(QPalette::Base, col);
        pal.setColor(QPalette::Window, col);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
        c->bgColor = value;
        return 0;
    }
    case ATTR_TEXT_BOLD: {
        QFont f = w->font();
        f.setBold(value != 0);
        w->setFont(f);
        return 0;
    }
    case ATTR_ON_COLOR:
        if (auto* led = qobject_cast<QxLed*>(w))
            led->setOnColor(QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF));
        return 0;
    case ATTR_PRECISION:
        if (auto* n = qobject_cast<QxNumeric*>(w)) n->setPrecision(value);
        return 0;
    case ATTR_CHECK_RANGE:
        if (auto* n = qobject_cast<QxNumeric*>(w)) n->setRangeCheck(value);
        return 0;
    case ATTR_CTRL_MODE:
        if (auto* n = qobject_cast<QxNumeric*>(w)) n->setIndicator(value == VAL_INDICATOR);
        else if (auto* le = qobject_cast<QLineEdit*>(w)) le->setReadOnly(value == VAL_INDICATOR);
        return 0;
    case ATTR_MAX_ENTRY_LENGTH:
        if (auto* le = qobject_cast<QLineEdit*>(w)) le->setMaxLength(value > 0 ? value : 32767);
        return 0;
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE: return SetCtrlAttribute(panel, control, attribute, static_cast<double>(value));
    case ATTR_CTRL_VAL: return SetCtrlVal(panel, control, value);
    case ATTR_FRAME_COLOR: return 0;
    default: return -2;
    }
}

int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    QWidget* w = c->w;
    if (attribute == ATTR_MIN_VALUE || attribute == ATTR_MAX_VALUE) {
        const bool isMin = attribute == ATTR_MIN_VALUE;
        if (auto* n = qobject_cast<QxNumeric*>(w)) isMin ? n->setMinimum(value) : n->setMaximum(value);
        else if (auto* g = qobject_cast<QxGauge*>(w)) isMin ? g->setMinimum(value) : g->setMaximum(value);
        else return -2;
        return 0;
    }
    if (attribute == ATTR_CTRL_VAL) return SetCtrlVal(panel, control, value);
    return SetCtrlAttribute(panel, control, attribute, static_cast<int>(value));
}

int SetCtrlAttribute(int panel, int control, int attribute, const char* text) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    QWidget* w = c->w;
    const QString t = rt_from_cp1252(text ? text : "");
    switch (attribute) {
    case ATTR_LABEL_TEXT:
        switch (c->kind) {
        case Kind::Button:
        case Kind::Toggle:
        case Kind::Check: static_cast<QAbstractButton*>(w)->setText(rt_mnemonic_label(text)); break;
        case Kind::Text: static_cast<QLabel*>(w)->setText(t); break;
        default:
            if (c->caption) {
                c->caption->setText(rt_mnemonic_label(text));
                place_caption(*c);
            }
            break;
        }
        w->setProperty("qxLabel", t);
        return 0;
    case ATTR_ON_TEXT:
    case ATTR_OFF_TEXT: {
        const bool on = attribute == ATTR_ON_TEXT;
        if (auto* s = qobject_cast<QxSwitch*>(w)) {
            on ? s->setOnText(t) : s->setOffText(t);
        } else if (c->kind == Kind::Toggle) {
            w->setProperty(on ? "onText" : "offText", t);
            show_toggle_text(static_cast<QAbstractButton*>(w));
        } else {
            return -2;
        }
        return 0;
    }
    default: return -2;
    }
}

int GetCtrlAttribute(int panel, int control, int attribute, int* value) {
    Control* c = control_of(panel, control);
    if (!c || !value) return -1;
    QWidget* w = c->w;
    switch (attribute) {
    case ATTR_VISIBLE: *value = w->isHidden() ? 0 : 1; return 0;
    case ATTR_DIMMED: *value = c->dimmed ? 1 : 0; return 0;
    case ATTR_LEFT: *value = w->x(); return 0;
    case ATTR_TOP: *value = w->y(); return 0;
    case ATTR_WIDTH: *value = w->width(); return 0;
    case ATTR_HEIGHT: *value = w->height(); return 0;
    case ATTR_TEXT_COLOR: {
        if (c->textColor >= 0) {
            *value = c->textColor;
            return 0;
        }
        const QColor col = w->palette().color(QPalette::WindowText);
        *value = MakeColor(col.red(), col.green(), col.blue());
        return 0;
    }
    case ATTR_TEXT_BGCOLOR: {
        if (c->bgColor >= 0) {
            *value = c->bgColor;
            return 0;
        }
        const QColor col = w->palette().color(QPalette::Base);
        *value = MakeColor(col.red(), col.green(), col.blue());
        return 0;
    }
    case ATTR_PRECISION:
        if (auto* n = qobject_cast<QxNumeric*>(w)) *value = n->precision();
        else return -2;
        return 0;
    case ATTR_CHECK_RANGE:
        if (auto* n = qobject_cast<QxNumeric*>(w)) *value = n->rangeCheck();
        else return -2;
        return 0;
    case ATTR_CTRL_VAL: return GetCtrlVal(panel, control, value);
    case ATTR_CTRL_MODE:
        if (auto* n = qobject_cast<QxNumeric*>(w)) *value = n->isIndicator() ? VAL_INDICATOR : VAL_HOT;
        else if (auto* le = qobject_cast<QLineEdit*>(w)) *value = le->isReadOnly() ? VAL_INDICATOR : VAL_HOT;
        else *value = VAL_HOT;
        return 0;
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE: {
        double d = 0;
        const int r = GetCtrlAttribute(panel, control, attribute, &d);
        *value = static_cast<int>(d);
        return r;
    }
    default: return -2;
    }
}

int GetCtrlAttribute(int panel, int control, int attribute, double* value) {
    Control* c = control_of(panel, control);
    if (!c || !value) return -1;
    QWidget* w = c->w;
    if (attribute == ATTR_MIN_VALUE || attribute == ATTR_MAX_VALUE) {
        const bool isMin = attribute == ATTR_MIN_VALUE;
        if (auto* n = qobject_cast<QxNumeric*>(w)) *value = isMin ? n->minimum() : n->maximum();
        else if (auto* g = qobject_cast<QxGauge*>(w)) *value = isMin ? g->minimum() : g->maximum();
        else return -2;
        return 0;
    }
    if (attribute == ATTR_CTRL_VAL) return GetCtrlVal(panel, control, value);
    int i = 0;
    const int r = GetCtrlAttribute(panel, control, attribute, &i);
    *value = i;
    return r;
}

int GetCtrlAttribute(int panel, int control, int attribute, std::string* text) {
    Control* c = control_of(panel, control);
    if (!c || !text) return -1;
    QWidget* w = c->w;
    switch (attribute) {
    case ATTR_LABEL_TEXT: {
        QString t;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !qobject_cast<QxSwitch*>(w))
            t = label_from_mnemonic(b->text());
        else if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
        else if (c->caption) t = label_from_mnemonic(c->caption->text());
        else t = w->property("qxLabel").toString();
        *text = rt_to_cp1252(t);
        return 0;
    }
    case ATTR_ON_TEXT:
    case ATTR_OFF_TEXT: {
        const bool on = attribute == ATTR_ON_TEXT;
        if (auto* s = qobject_cast<QxSwitch*>(w)) *text = rt_to_cp1252(on ? s->onText() : s->offText());
        else if (c->kind == Kind::Toggle) *text = rt_to_cp1252(w->property(on ? "onText" : "offText").toString());
        else return -2;
        return 0;
    }
    default: return -2;
    }
}

int SetPanelAttribute(int panel, int attribute, int value) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    switch (attribute) {
    case ATTR_VISIBLE: p->outer->setVisible(value != 0); return 0;
    case ATTR_DIMMED: p->content->setEnabled(value == 0); return 0;
    case ATTR_LEFT: p->outer->move(value, p->outer->y()); return 0;
    case ATTR_TOP: p->outer->move(p->outer->x(), value); return 0;
    case ATTR_WIDTH:
        p->content->resize(value, p->content->height());
        if (p->parent == 0) p->client->setFixedSize(p->content->size()), p->outer->adjustSize();
        layout_child_frame(p);
        return 0;
    case ATTR_HEIGHT:
        p->content->resize(p->content->width(), value);
        if (p->parent == 0) p->client->setFixedSize(p->content->size()), p->outer->adjustSize();
        layout_child_frame(p);
        return 0;
    default: return -2;
    }
}

int SetPanelAttribute(int panel, int attribute, const char* text) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    if (attribute != ATTR_TITLE) return -2;
    p->title = text ? text : "";
    update_title(p);
    layout_child_frame(p);
    return 0;
}

int GetPanelAttribute(int panel, int attribute, int* value) {
    if (const Panel* e = panel_entry(panel); e && e->pending() && attribute == ATTR_VISIBLE && value) {
        *value = 0;  // not built, never shown
        return 0;
    }
    Panel* p = panel_of(panel);
    if (!p || !value) return -1;
    switch (attribute) {
    case ATTR_VISIBLE: *value = p->outer->isHidden() ? 0 : 1; return 0;
    case ATTR_DIMMED: *value = p->content->isEnabled() ? 0 : 1; return 0;
    case ATTR_LEFT: *value = p->outer->x(); return 0;
    case ATTR_TOP: *value = p->outer->y(); return 0;
    case ATTR_WIDTH: *value = p->content->width(); return 0;
    case ATTR_HEIGHT: *value = p->content->height(); return 0;
    default: return -2;
    }
}

int GetPanelAttribute(int panel, int attribute, std::string* text) {
    Panel* p = panel_of(panel);
    if (!p || !text) return -1;
    if (attribute != ATTR_TITLE) return -2;
    *text = p->title;
    return 0;
}

