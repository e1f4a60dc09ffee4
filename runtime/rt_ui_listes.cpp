// Rings, list boxes and text boxes.
#include "rt_ui_interne.h"

#include "rt_util.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace rt_interne;

// ================================================================ lists

namespace {
int item_count(Control* c) {
    if (c->kind == Kind::Ring) return static_cast<QComboBox*>(c->w.data())->count();
    if (c->kind == Kind::ListBox) return static_cast<QListWidget*>(c->w.data())->count();
    return -1;
}

// Inserts the labels at `index` in one operation, each with the value `v`.
int insert_items(int panel, int control, int index, const QStringList& labels, const ItemValue& v) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    const int n = item_count(c);
    if (n < 0) return -2;
    if (index < 0 || index > n) index = n;
    const QSignalBlocker block(c->w);
    if (c->kind == Kind::Ring) static_cast<QComboBox*>(c->w.data())->insertItems(index, labels);
    else {
        auto* lw = static_cast<QListWidget*>(c->w.data());
        lw->insertItems(index, labels);
        // A list box shows fixed columns. Setting a font lays out every
        // line again: only when it changes, or each insertion would cost
        // the length of the list.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(lw->font().pointSize());
        if (lw->font() != fixed) lw->setFont(fixed);
        if (lw->currentRow() < 0 && lw->count() > 0) lw->setCurrentRow(0);
    }
    c->values.insert(c->values.begin() + index, static_cast<size_t>(labels.size()), v);
    return 0;
}

int insert_item(int panel, int control, int index, const char* label, ItemValue v) {
    return insert_items(panel, control, index, QStringList{rt_from_cp1252(label ? label : "")}, v);
}
}  // namespace

int rt_insert_list_items(int panel, int control, int index, const std::vector<std::string>& labels,
                         int value) {
    QStringList t;
    t.reserve(static_cast<qsizetype>(labels.size()));
    for (const std::string& l : labels) t.append(rt_from_cp1252(l));
    return insert_items(panel, control, index, t, value);
}

int ClearListCtrl(int panel, int control) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    const QSignalBlocker block(c->w);
    if (c->kind == Kind::Ring) static_cast<QComboBox*>(c->w.data())->clear();
    else if (c->kind == Kind::ListBox) static_cast<QListWidget*>(c->w.data())->clear();
    else return -2;
    c->values.clear();
    return 0;
}

int InsertListItem(int panel, int control, int index, const char* label, int value) {
    return insert_item(panel, control, index, label, value);
}
int InsertListItem(int panel, int control, int index, const char* label, double value) {
    return insert_item(panel, control, index, label, value);
}
int InsertListItem(int panel, int control, int index, const char* label, const char* value) {
    return insert_item(panel, control, index, label, std::string(value ? value : ""));
}

int DeleteListItem(int panel, int control, int index, int count) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    const int n = item_count(c);
    if (n < 0) return -2;
    if (index < 0 || index >= n) return -3;
    if (count < 0 || index + count > n) count = n - index;
    const QSignalBlocker block(c->w);
    for (int i = 0; i < count; ++i) {
        if (c->kind == Kind::Ring) static_cast<QComboBox*>(c->w.data())->removeItem(index);
        else delete static_cast<QListWidget*>(c->w.data())->takeItem(index);
        c->values.erase(c->values.begin() + index);
    }
    return 0;
}

int GetNumListItems(int panel, int control, int* count) {
    Control* c = control_of(panel, control);
    if (!c || !count) return -1;
    *count = item_count(c);
    return *count < 0 ? -2 : 0;
}

int GetCtrlIndex(int panel, int control, int* index) {
    Control* c = control_of(panel, control);
    if (!c || !index) return -1;
    if (c->kind == Kind::Ring) *index = static_cast<QComboBox*>(c->w.data())->currentIndex();
    else if (c->kind == Kind::ListBox) *index = static_cast<QListWidget*>(c->w.data())->currentRow();
    else return -2;
    return 0;
}

int SetCtrlIndex(int panel, int control, int index) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    const int n = item_count(c);
    if (n < 0) return -2;
    if (index < 0 || index >= n) return -3;
    const QSignalBlocker block(c->w);
    if (c->kind == Kind::Ring) static_cast<QComboBox*>(c->w.data())->setCurrentIndex(index);
    else static_cast<QListWidget*>(c->w.data())->setCurrentRow(index);
    return 0;
}

int GetValueFromIndex(int panel, int control, int index, int* value) {
    double d = 0;
    const int r = GetValueFromIndex(panel, control, index, &d);
    if (r == 0 && value) *value = static_cast<int>(d);
    return r;
}

int GetValueFromIndex(int panel, int control, int index, double* value) {
    Control* c = control_of(panel, control);
    if (!c || !value) return -1;
    if (index < 0 || index >= static_cast<int>(c->values.size())) return -3;
    const ItemValue& iv = c->values[index];
    if (std::holds_alternative<int>(iv)) *value = std::get<int>(iv);
    else if (std::holds_alternative<double>(iv)) *value = std::get<double>(iv);
    else return -2;
    return 0;
}

int GetValueFromIndex(int panel, int control, int index, std::string* value) {
    Control* c = control_of(panel, control);
    if (!c || !value) return -1;
    if (index < 0 || index >= static_cast<int>(c->values.size())) return -3;
    const ItemValue& iv = c->values[index];
    if (!std::holds_alternative<std::string>(iv)) return -2;
    *value = std::get<std::string>(iv);
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, std::string* label) {
    Control* c = control_of(panel, control);
    if (!c || !label) return -1;
    const int n = item_count(c);
    if (index < 0 || index >= n) return -3;
    if (c->kind == Kind::Ring) *label = rt_to_cp1252(static_cast<QComboBox*>(c->w.data())->itemText(index));
    else *label = rt_to_cp1252(static_cast<QListWidget*>(c->w.data())->item(index)->text());
    return 0;
}

int ReplaceListItem(int panel, int control, int index, const char* label, int value) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    const int n = item_count(c);
    if (index < 0 || index >= n) return -3;
    const QString t = rt_from_cp1252(label ? label : "");
    if (c->kind == Kind::Ring) static_cast<QComboBox*>(c->w.data())->setItemText(index, t);
    else static_cast<QListWidget*>(c->w.data())->item(index)->setText(t);
    c->values[index] = value;
    return 0;
}

int ResetTextBox(int panel, int control, const char* text) {
    Control* c = control_of(panel, control);
    if (!c || c->kind != Kind::TextBox) return -1;
    const QSignalBlocker block(c->w);
    static_cast<QPlainTextEdit*>(c->w.data())->setPlainText(rt_from_cp1252(text ? text : ""));
    return 0;
}

int InsertTextBoxLine(int panel, int control, int line, const char* text) {
    Control* c = control_of(panel, control);
    if (!c || c->kind != Kind::TextBox) return -1;
    auto* te = static_cast<QPlainTextEdit*>(c->w.data());
    const QSignalBlocker block(te);
    QStringList lines = te->toPlainText().split(QLatin1Char('\n'));
    if (te->toPlainText().isEmpty()) lines.clear();
    const QString t = rt_from_cp1252(text ? text : "");
    if (line < 0 || line >= lines.size()) lines.append(t);
    else lines.insert(line, t);
    te->setPlainText(lines.join(QLatin1Char('\n')));
    return 0;
}

