// What the rt_ui_*.cpp files share and nothing outside the layer sees: the
// panels and their controls, the toolbars, and the helpers that more than
// one part of the user-interface layer calls.
#pragma once

#include "rt_ui.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rt_interne {

// ---------------------------------------------------------------- panels and controls

enum class Kind {
    Button, Toggle, Text, String, Numeric, Ring, ListBox, TextBox, Check, Switch, Led,
    Picture, Gauge, Progress, Decoration
};

using ItemValue = std::variant<int, double, std::string>;

struct Control {
    int id = 0;
    QPointer<QWidget> w;
    Kind kind = Kind::Decoration;
    CtrlCallbackPtr cb = nullptr;
    QPointer<QLabel> caption;
    QString labelPos;
    std::string name;
    std::vector<ItemValue> values;  // rings and list boxes
    QVariant defaultValue;
    bool dimmed = false;
    int textColor = -1;
    int bgColor = -1;
};

struct Panel {
    int handle = 0;
    int resourceId = 0;
    int parent = 0;
    QPointer<QWidget> outer;    // top-level window or child frame
    QPointer<QWidget> client;   // area where content and child panels live
    QPointer<QWidget> content;  // the loaded panel
    QPointer<QLabel> titleLabel;
    QPointer<QMenuBar> menuBar;
    std::map<int, QPointer<QAction>> menuItems;
    std::map<int, MenuCallbackPtr> menuCallbacks;
    std::map<int, Control> controls;
    PanelCallbackPtr cb = nullptr;
    std::string title;
    // A panel loaded on first use (rt_load_panel_on_use): its description
    // until then, and where it was placed meanwhile.
    QByteArray pendingUi;
    bool pendingPosSet = false;
    QPoint pendingPos;
    bool pending() const { return !pendingUi.isEmpty(); }
};

extern std::map<int, std::unique_ptr<Panel>> g_panels;
extern std::vector<int> g_popup_stack;  // modal panels, innermost last

constexpr int kTitleHeight = 22;
constexpr int kToolbarHeight = 20;

// The panel of a handle, built first when it was loaded on use.
Panel* panel_of(int handle);
// The same without building it: for what an unbuilt panel answers alone
// (placed, hidden, discarded, not visible).
Panel* panel_entry(int handle);
Control* control_of(int panel, int control);

// ---------------------------------------------------------------- toolbars

struct ToolItem {
    int type = kToolbar_Separator;
    int menuItem = 0;
    std::string description;
    QPointer<QAction> action;
    bool dimmed = false;
};
struct Toolbar {
    int panel = 0;
    int menuBar = 0;
    QPointer<QToolBar> bar;
    std::vector<ToolItem> items;
};
extern std::map<int, std::unique_ptr<Toolbar>> g_toolbars;

// ---------------------------------------------------------------- callbacks and events

extern int g_callback_depth;

// Every callback runs through here, so that the idle callback never runs
// inside another callback (waits and popups run nested event loops).
struct CallbackScope {
    CallbackScope() { ++g_callback_depth; }
    ~CallbackScope() { --g_callback_depth; }
};

int call_ctrl(Control* c, int panel, int event, int d1 = 0, int d2 = 0);
int call_panel(Panel* p, int event, int d1 = 0, int d2 = 0);
// True when input may reach this widget (no modal panel, or inside it).
bool input_allowed(QWidget* w);
// Filters that turn mouse clicks and close requests into callback events.
QObject* new_control_filter(int panel, int control);
QObject* new_panel_filter(int panel);
void ensure_modal_filter();
// No click, key or close request reaches the program (the end after a signal).
void couper_saisie(bool coupee);
void stop_idle_callback();

// ---------------------------------------------------------------- values and looks

QVariant current_value(const Control& c);
void restore_value(Control& c, const QVariant& v);
void place_caption(Control& c);
// A toggle button with on/off texts shows the text of its state, whoever
// changed the state (the user, SetCtrlVal, DefaultPanel).
void show_toggle_text(QAbstractButton* b);
// The program's form of a Qt label: "&X" marks the mnemonic ("__X"), "&&" is a '&'.
QString label_from_mnemonic(QString t);
void update_title(Panel* p);
void layout_child_frame(Panel* p);

// ---------------------------------------------------------------- menus, popups, cursors

void collect_menu(Panel* p, QMenu* menu);
// The answer of the responder, or of a Qt dialog when none is installed.
PopupAnswer ask(const PopupRequest& r);
// Puts the cursors back to normal (rt_reset_ui).
void reset_cursors();

}  // namespace rt_interne
