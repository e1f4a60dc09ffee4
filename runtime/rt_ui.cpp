/*
 * Keeps panels, controls, menus and toolbars as integer handles over Qt widgets, and turns Qt
 * signals and events into calls of registered callbacks. LoadPanel builds a widget tree from a
 * form in a registered resource file, looks callbacks up by name and stores a Panel in g_panels;
 * the later calls find it again through panel_of and control_of. Callbacks must therefore be
 * registered before the panel that names them is loaded. Events pass the modal filter, then the
 * panel or control filters, then call_ctrl or call_panel, which count the nesting depth so that
 * the idle timer stays quiet. Texts cross the interface as cp1252 and live in the widgets as
 * QString.
 */
#include "rt_ui.h"

#include "rt_time.h"
#include "rt_util.h"
#include "rt_widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <charconv>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <variant>

QImage rt_load_toolbar_image(const std::string& path);  // rt_toolbar_image.cpp

namespace {

// ---------------------------------------------------------------- state

enum class Kind {
    Button, Toggle, Text, String, Numeric, Ring, ListBox, TextBox, Check, Switch, Led,
    Picture, Gauge, Progress, Decoration
};

using ItemValue = std::variant<int, double, std::string>;

// One control of a panel, found by its id. The widget belongs to Qt's parent tree, not to this
// record, which adds what the widget can't tell: the callback, the item values, the default and
// the dimmed state.
struct Control {
    int id = 0;
    // Becomes null by itself when Qt deletes the widget; control_of then reports the control as
    // missing.
    QPointer<QWidget> w;
    Kind kind = Kind::Decoration;
    CtrlCallbackPtr cb = nullptr;
    QPointer<QLabel> caption;
    QString labelPos;
    std::string name;
    // Runs parallel to the widget's items: values[i] belongs to item i. Code that inserts or
    // removes an item must do the same here, or later lookups by value or index hit the wrong
    // item.
    std::vector<ItemValue> values;  // rings and list boxes
    QVariant defaultValue;
    // Held apart from the widget's enabled state, which SetInputMode also changes, so that
    // allowing input again does not wake a dimmed control.
    bool dimmed = false;
    // Here and in bgColor, -1 means no colour was set through an attribute; the getter then reads
    // the widget's palette.
    int textColor = -1;
    int bgColor = -1;
};

// A loaded panel as three nested widgets: outer holds client, and client holds content. Child
// panels and toolbars are placed in client beside content, so disabling or resizing the content
// leaves them alone.
struct Panel {
    int handle = 0;
    int resourceId = 0;
    int parent = 0;
    QPointer<QWidget> outer;    // top-level window or child frame
    QPointer<QWidget> client;   // area where content and child panels live
    QPointer<QWidget> content;  // the loaded panel
    QPointer<QLabel> titleLabel;
    QPointer<QMenuBar> menuBar;
    // Holds submenus as well as plain items, by their itemId, so that both can be dimmed or
    // renamed. The actions belong to Qt, hence the QPointer.
    std::map<int, QPointer<QAction>> menuItems;
    std::map<int, MenuCallbackPtr> menuCallbacks;
    std::map<int, Control> controls;
    PanelCallbackPtr cb = nullptr;
    // In cp1252, the form in which the program sets and reads it; update_title converts it for the
    // widgets.
    std::string title;
};

// Owns the panels. They sit behind unique_ptr and map nodes stay put, so a Panel pointer is good
// until DiscardPanel or rt_reset_ui removes that panel, which a callback may do.
std::map<int, std::unique_ptr<Panel>> g_panels;
// Grows with each load and is not set back, even by rt_reset_ui, so an old handle does not come to
// mean a new panel.
int g_next_panel = 1;
std::map<std::string, CtrlCallbackPtr> g_ctrl_callbacks;
std::map<std::string, MenuCallbackPtr> g_menu_callbacks;
// Absolute paths already given to QResource, so that loading several panels from one file
// registers it once.
std::vector<std::string> g_registered_resources;
// Handles of the modal panels, the newest last. The last one alone decides where input may go;
// taking it off gives the turn back to the one below.
std::vector<int> g_popup_stack;
PopupResponder g_responder;
// Number of callbacks and popups now running inside one another. Above zero, the idle timer and
// window close requests do not call the program.
int g_callback_depth = 0;
MainCallbackPtr g_idle_fn = nullptr;
void* g_idle_data = nullptr;
int g_idle_rate = 1000;
QTimer* g_idle_timer = nullptr;
bool g_wait_cursor = false;
int g_mouse_cursor = VAL_DEFAULT_CURSOR;
int g_event_loop_result = 0;
// QuitUserInterface sets this flag and the timer in RunUserInterface reads it, so a quit can be
// asked for from deep inside nested event loops.
bool g_quit_requested = false;

constexpr int kTitleHeight = 22;
constexpr int kToolbarHeight = 20;

// Returns null for an unknown or discarded handle, which the public functions turn into an error
// code. Look the panel up again after running a callback instead of keeping the pointer.
Panel* panel_of(int handle) {
    auto it = g_panels.find(handle);
    return it == g_panels.end() ? nullptr : it->second.get();
}

// Gives null for an unknown panel, an unknown id or a widget that Qt has already deleted, so
// callers may use the widget without a further test.
Control* control_of(int panel, int control) {
    Panel* p = panel_of(panel);
    if (!p) return nullptr;
    auto it = p->controls.find(control);
    if (it == p->controls.end() || !it->second.w) return nullptr;
    return &it->second;
}

// Every callback runs through here, so that the idle callback never runs
// inside another callback (waits and popups run nested event loops).
struct CallbackScope {
    CallbackScope() { ++g_callback_depth; }
    ~CallbackScope() { --g_callback_depth; }
};

// Returns 0 when there is no callback, the same as a callback that does not swallow the event.
// Nothing touches c after the call, so the callback may discard its own panel.
int call_ctrl(Control* c, int panel, int event, int d1 = 0, int d2 = 0) {
    if (!c || !c->cb) return 0;
    CallbackScope scope;
    return c->cb(panel, c->id, event, nullptr, d1, d2);
}

// Panel callbacks have the same signature as control callbacks and receive 0 as the control id.
int call_panel(Panel* p, int event, int d1 = 0, int d2 = 0) {
    if (!p || !p->cb) return 0;
    CallbackScope scope;
    return p->cb(p->handle, 0, event, nullptr, d1, d2);
}

// True when input may reach this widget (no modal panel, or inside it).
bool input_allowed(QWidget* w) {
    // With no modal panel on the stack, or one whose window is gone, input goes everywhere.
    if (g_popup_stack.empty()) return true;
    Panel* top = panel_of(g_popup_stack.back());
    if (!top || !top->outer) return true;
    // Dialogs opened by the layer (message popups, file dialogs) stay usable,
    // with the lists and menus they open in windows of their own.
    for (QWidget* x = w; x; x = x->parentWidget())
        if (x == top->outer || qobject_cast<QDialog*>(x)) return true;
    return false;
}

// ---------------------------------------------------------------- event filters

class ControlFilter : public QObject {
public:
    // Holds handles instead of pointers, so an event that arrives after the panel was discarded
    // finds nothing and passes through. LoadPanel makes the control's widget its parent, and the
    // two die together.
    ControlFilter(int panel, int control) : QObject(nullptr), panel_(panel), control_(control) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        // Swallowed so that Qt's own context menus, such as copy and paste in an edit field, do
        // not open; right clicks go to the callback as events.
        if (ev->type() == QEvent::ContextMenu) return true;
        if (ev->type() != QEvent::MouseButtonPress && ev->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* me = static_cast<QMouseEvent*>(ev);
        Control* c = control_of(panel_, control_);
        if (!c) return false;
        const bool dbl = ev->type() == QEvent::MouseButtonDblClick;
        int event = 0;
        if (me->button() == Qt::RightButton) event = dbl ? EVENT_RIGHT_DOUBLE_CLICK : EVENT_RIGHT_CLICK;
        else if (me->button() == Qt::LeftButton) event = dbl ? EVENT_LEFT_DOUBLE_CLICK : EVENT_LEFT_CLICK;
        else return false;
        // A non-zero result swallows the click.
        const QPoint at = me->position().toPoint();
        // The callback gets the vertical position first, then the horizontal one, both relative to
        // the widget that was hit. A click at x 30, y 12 arrives as 12, 30. A result of 0 lets the
        // widget handle the press, so a left click can still end in a commit.
        return call_ctrl(c, panel_, event, at.y(), at.x()) != 0;
    }
private:
    int panel_, control_;
};

// Watches the outer widget for close requests and the content widget for clicks beside the
// controls. The panel is looked up by handle on each event, so events sent while it is being
// discarded fall through.
class PanelFilter : public QObject {
public:
    explicit PanelFilter(int panel) : QObject(nullptr), panel_(panel) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        Panel* p = panel_of(panel_);
        if (!p) return false;
        if (ev->type() == QEvent::Close && obj == p->outer) {
            // The window never closes by itself: the request is ignored and reported as
            // EVENT_CLOSE, and the callback decides whether to hide or discard the panel.
            ev->ignore();
            // A close request is user input: not past a modal panel, and not
            // into a callback still running (it arrives through its waits).
            if (g_callback_depth == 0 && input_allowed(p->outer)) call_panel(p, EVENT_CLOSE);
            return true;
        }
        if (ev->type() == QEvent::MouseButtonPress && obj == p->content) {
            auto* me = static_cast<QMouseEvent*>(ev);
            // A non-zero result swallows a right click. The result of a left click is dropped and
            // the press goes on to Qt.
            if (me->button() == Qt::RightButton) return call_panel(p, EVENT_RIGHT_CLICK) != 0;
            if (me->button() == Qt::LeftButton) call_panel(p, EVENT_LEFT_CLICK);
        }
        return false;
    }
private:
    int panel_;
};

// True just while KeyHit pumps events; key presses at other times go to the widgets as usual.
bool g_capture_keys = false;
// Keys taken by KeyHit in the order pressed, waiting for GetKey. They stay queued from one poll to
// the next.
std::deque<int> g_keys;

// Drops user input aimed outside the modal panel; while the keyboard is
// polled, takes every key press for the poll and drops all other input.
class ModalFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (g_capture_keys) {
            switch (ev->type()) {
            case QEvent::KeyPress: {
                auto* ke = static_cast<QKeyEvent*>(ev);
                // Escape is queued as 27. A key with text gives its first character, so the A key
                // gives 97, or 65 with shift. A key without text, such as an arrow, gives its Qt
                // key code.
                if (ke->key() == Qt::Key_Escape) g_keys.push_back(27);
                else if (!ke->text().isEmpty()) g_keys.push_back(ke->text().at(0).unicode());
                else g_keys.push_back(ke->key());
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride: return true;
            default: break;
            }
        }
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            // The filter sits on the application and so also sees objects that are not widgets;
            // those pass. Paint, timer and resize events are not in the list above, so blocked
            // panels keep drawing.
            if (auto* w = qobject_cast<QWidget*>(obj); w && !input_allowed(w)) return true;
            break;
        default: break;
        }
        return false;
    }
};
ModalFilter* g_modal_filter = nullptr;

void ensure_modal_filter() {
    // Needs an application object and installs the filter once. LoadPanel and KeyHit both call it,
    // since keys may be polled before a panel is loaded.
    if (!g_modal_filter && qApp) {
        g_modal_filter = new ModalFilter;
        qApp->installEventFilter(g_modal_filter);
    }
}

// ---------------------------------------------------------------- loading

class Loader : public QUiLoader {
public:
    // Called by the form loader for each widget of the form. The Qx classes are made here because
    // the stock loader does not know them; other class names go to the base class.
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        QWidget* w = nullptr;
        if (className == QLatin1String("QxNumeric")) w = new QxNumeric(parent);
        else if (className == QLatin1String("QxSwitch")) w = new QxSwitch(parent);
        else if (className == QLatin1String("QxLed")) w = new QxLed(parent);
        else if (className == QLatin1String("QxPicture")) w = new QxPicture(parent);
        else if (className == QLatin1String("QxGauge")) w = new QxGauge(parent);
        if (w) {
            // The base class would have set the name. Without it rt_control_id could not find the
            // control by name.
            w->setObjectName(name);
            return w;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

// Position of the panel in its resource (the root widget's geometry x, y):
// the form loader keeps only the size of a root widget.
QPoint resource_origin(const QByteArray& ui) {
    QXmlStreamReader xml(ui);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // The ui element is at depth 1 and the root widget at depth 2, so a widget at depth 3
            // or more is a child. Reaching one first means that the root has no rectangle, and the
            // child's must not be taken for it.
            if (xml.name() == QLatin1String("widget") && depth > 2) return {};  // a child: no root geometry
            if (xml.name() == QLatin1String("rect")) {
                int x = 0, y = 0;
                // Reads to the end of the rectangle and takes x and y, skipping width and height.
                // A rectangle with x 10 and y 40 returns the point 10, 40; a missing or unreadable
                // number counts as 0.
                while (!(xml.isEndElement() && xml.name() == QLatin1String("rect")) && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == QLatin1String("x")) x = xml.readElementText().toInt();
                    else if (xml.isStartElement() && xml.name() == QLatin1String("y")) y = xml.readElementText().toInt();
                }
                return {x, y};
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return {};
}

// Tells the kind from the widget's class, and the rest of the code relies on it for its static
// casts. The Qx classes are tested first, so that one derived from a stock Qt class is not taken
// for that class.
Kind kind_of(QWidget* w) {
    if (qobject_cast<QxNumeric*>(w)) return Kind::Numeric;
    if (qobject_cast<QxSwitch*>(w)) return Kind::Switch;
    if (qobject_cast<QxLed*>(w)) return Kind::Led;
    if (qobject_cast<QxPicture*>(w)) return Kind::Picture;
    if (qobject_cast<QxGauge*>(w)) return Kind::Gauge;
    // Depends on whether the form made the button checkable. The kind is set once at load and does
    // not follow a later change.
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->isCheckable() ? Kind::Toggle : Kind::Button;
    if (qobject_cast<QCheckBox*>(w)) return Kind::Check;
    if (qobject_cast<QLabel*>(w)) return Kind::Text;
    if (qobject_cast<QLineEdit*>(w)) return Kind::String;
    if (qobject_cast<QComboBox*>(w)) return Kind::Ring;
    if (qobject_cast<QListWidget*>(w)) return Kind::ListBox;
    if (qobject_cast<QPlainTextEdit*>(w)) return Kind::TextBox;
    if (qobject_cast<QProgressBar*>(w)) return Kind::Progress;
    return Kind::Decoration;
}

bool resolve_resource(const char* file, QString* out) {
    QString name = rt_from_cp1252(file ? file : "");
    QFileInfo fi(name);
    // A relative name is taken from the project directory, not from the current directory of the
    // process.
    if (fi.isRelative()) fi = QFileInfo(QDir(rt_from_cp1252(GetProjectDir())), name);
    if (fi.exists()) {
        *out = fi.absoluteFilePath();
        return true;
    }
    // The file name may come in another case than on disk.
    const QDir dir = fi.absoluteDir();
    // Compares the file name alone; the directory part must already match. When several names
    // differ just in case, the first in the directory's listing wins. On failure the output is
    // left as it was.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(fi.fileName(), Qt::CaseInsensitive) == 0) {
            *out = dir.absoluteFilePath(entry);
            return true;
        }
    }
    return false;
}

bool register_resource(const QString& path) {
    const std::string key = path.toStdString();
    for (const auto& r : g_registered_resources)
        if (r == key) return true;
    // The files are mounted under /qx, which is why LoadPanel opens its forms below :/qx/panels. A
    // failed registration is not remembered, so the next load tries again.
    if (!QResource::registerResource(path, QStringLiteral("/qx"))) return false;
    g_registered_resources.push_back(key);
    return true;
}

// Puts the caption beside its control, and must run again after the control moves or resizes or
// the caption text changes. For a control at 100, 50 and 20 high with a caption of 40 by 16, left
// gives 54, 52 and the default place above gives 100, 33.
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
    // Follows isHidden, not isVisible: before the panel is first shown no widget is visible yet,
    // and the caption would be hidden for good.
    c.caption->setVisible(!c.w->isHidden());
}

// The program's form of a Qt label: "&X" marks the mnemonic ("__X"), "&&" is a '&'.
QString label_from_mnemonic(QString t) {
    // The control character stands in for a doubled ampersand while single ones are replaced;
    // otherwise both halves would turn into underscores. "&File" becomes "__File" and "A && B"
    // becomes "A & B".
    return t.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .replace(QLatin1String("&"), QLatin1String("__"))
        .replace(QLatin1String("\x01"), QLatin1String("&"));
}

void set_widget_text_color(QWidget* w, int color) {
    QPalette pal = w->palette();
    // Splits a colour packed as 0xRRGGBB, the layout that MakeColor builds: 0xFF8000 gives red
    // 255, green 128, blue 0.
    const QColor col((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    // Three roles are set because labels draw with WindowText, edit fields and lists with Text,
    // and buttons with ButtonText; one function thus serves the different kinds.
    pal.setColor(QPalette::WindowText, col);
    pal.setColor(QPalette::Text, col);
    pal.setColor(QPalette::ButtonText, col);
    w->setPalette(pal);
}

// A toggle button with on/off texts shows the text of its state, whoever
// changed the state (the user, SetCtrlVal, DefaultPanel).
void show_toggle_text(QAbstractButton* b) {
    const QString on = b->property("onText").toString();
    const QString off = b->property("offText").toString();
    // With neither text set the button keeps its ordinary label. With one of them set, the other
    // state shows an empty button.
    if (on.isEmpty() && off.isEmpty()) return;
    b->setText(b->isChecked() ? on : off);
}

QVariant current_value(const Control& c);
void restore_value(Control& c, const QVariant& v);

// Connects the widget's signals to the control's callback. The handlers capture handle and id and
// look the control up again on each event, so when the first callback of a pair discards the
// panel, the second finds nothing and does nothing.
void hook_signals(Panel* p, Control& c) {
    const int ph = p->handle, id = c.id;
    QWidget* w = c.w;
    auto fire = [ph, id](int event) {
        Control* cc = control_of(ph, id);
        if (cc) call_ctrl(cc, ph, event);
    };
    switch (c.kind) {
    case Kind::Button:
        QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, w,
                         [fire] { fire(EVENT_COMMIT); });
        break;
    case Kind::Toggle:
    case Kind::Check:
    case Kind::Switch:
        // Uses clicked, which setChecked does not emit, so setting the value from the program does
        // not call back. The changed value is reported before the commit, and the widget already
        // holds the new state at both.
        QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w, [fire] {
            fire(EVENT_VAL_CHANGED);
            fire(EVENT_COMMIT);
        });
        break;
    case Kind::String:
        // textEdited is emitted for typing but not for setText. Each edit reports a changed value;
        // the commit comes with the Return key.
        QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, w,
                         [fire] { fire(EVENT_VAL_CHANGED); });
        QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::returnPressed, w,
                         [fire] { fire(EVENT_COMMIT); });
        break;
    case Kind::Numeric:
        QObject::connect(static_cast<QxNumeric*>(w), &QxNumeric::committed, w, [fire] {
            fire(EVENT_VAL_CHANGED);
            fire(EVENT_COMMIT);
        });
        break;
    case Kind::Ring:
        // Activated is sent for a user's choice, even when the same entry is picked again, and not
        // when the program sets the index.
        QObject::connect(static_cast<QComboBox*>(w), QOverload<int>::of(&QComboBox::activated), w,
                         [fire](int) {
                             fire(EVENT_VAL_CHANGED);
                             fire(EVENT_COMMIT);
                         });
        break;
    case Kind::ListBox: {
        auto* lw = static_cast<QListWidget*>(w);
        QObject::connect(lw, &QListWidget::itemClicked, w, [fire](QListWidgetItem*) {
            fire(EVENT_VAL_CHANGED);
            fire(EVENT_COMMIT);
        });
        QObject::connect(lw, &QListWidget::currentRowChanged, w, [fire, lw](int) {
            // keyboard moves; mouse clicks come through itemClicked
            if (lw->hasFocus() && !(QApplication::mouseButtons() & Qt::LeftButton))
                fire(EVENT_VAL_CHANGED);
        });
        break;
    }
    case Kind::TextBox:
        QObject::connect(static_cast<QPlainTextEdit*>(w), &QPlainTextEdit::textChanged, w,
                         [fire, w] {
                             // textChanged also fires for changes made by the program. The setters
                             // block signals, and the focus test further limits the event to a box
                             // the user is working in.
                             if (w->hasFocus()) fire(EVENT_VAL_CHANGED);
                         });
        break;
    default: break;
    }
}

// Walks a menu and its submenus, enters their items in the panel's tables and connects them. An
// itemId of 0 means the form gave none, and such an item can't be reached by the program.
void collect_menu(Panel* p, QMenu* menu) {
    const int menuId = menu->property("itemId").toInt();
    // A submenu has no callback of its own; its menu action is stored so that dimming or renaming
    // by id works on the whole submenu.
    if (menuId) p->menuItems[menuId] = menu->menuAction();
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            collect_menu(p, a->menu());
            continue;
        }
        const int id = a->property("itemId").toInt();
        if (!id) continue;
        p->menuItems[id] = a;
        const QString cbName = a->property("callback").toString();
        if (!cbName.isEmpty()) {
            MenuCallbackPtr fn = FindMenuCallback(cbName.toUtf8().constData());
            // A missing callback is logged and does not stop the load. The item stays in the menu,
            // and choosing it makes rt_activate_menu_item return -2.
            if (!fn) std::fprintf(stderr, "qx: no menu callback %s\n", cbName.toUtf8().constData());
            p->menuCallbacks[id] = fn;
        }
        const int ph = p->handle;
        // Looks the callback up at the moment of the click, by handle and id, so a click on an
        // item that was discarded meanwhile runs nothing.
        QObject::connect(a, &QAction::triggered, a, [ph, id] { rt_activate_menu_item(ph, id); });
    }
}

void dispatch_hook_widget_tree(QWidget* w, QObject* filter) {
    // The filter goes on the inner widgets too, because a click on a list or text box lands on its
    // viewport, not on the control's own widget.
    w->installEventFilter(filter);
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child)) dispatch_hook_widget_tree(cw, filter);
}

// Reads the state that DefaultCtrl can later put back. Push buttons and decorations have none and
// give an invalid QVariant, which restore_value ignores.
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
    // Keeps a restored value from looking like user input. It also silences toggled, so the on/off
    // text of a toggle button is refreshed by hand below.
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
        // The stored default is often -1, because the list was empty when the panel loaded. With
        // three items, -1 or 5 selects item 0 and 2 selects item 2; an empty list keeps no
        // selection.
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

// The number a text begins with (0 when none), with a decimal point whatever
// the C locale: the program writes its numbers with a point.
double leading_number(const std::string& s) {
    const char* p = s.c_str();
    const char* end = p + s.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped first. "
    // +12.5 V" gives 12.5 and "1,5" gives 1, since reading stops at the comma.
    if (p < end && *p == '+') ++p;
    double v = 0;
    // Covers both a text that does not begin with a number and a number too large for a double;
    // either gives 0.
    if (std::from_chars(p, end, v).ec != std::errc()) v = 0;
    return v;
}

QWidget* parent_client(int parent) {
    Panel* pp = panel_of(parent);
    return pp ? pp->client.data() : nullptr;
}

// Child panels show their title in a label, top-level panels in the window frame. An empty title
// hides the label, and that changes the frame height, so layout_child_frame has to run afterwards.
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
    // Top-level panels have no title label and are sized by their window layout instead.
    if (!p->titleLabel || !p->content) return;
    const int th = p->titleLabel->isHidden() ? 1 : kTitleHeight;  // 1: the frame line
    const QSize cs = p->content->size();
    p->titleLabel->setGeometry(0, 0, cs.width() + 2, kTitleHeight);
    p->client->setGeometry(1, th, cs.width(), cs.height());
    // The frame adds one pixel on each side and one below, plus the title or top line. A content
    // of 300 by 200 gives 302 by 223 with a title and 302 by 202 without.
    p->outer->resize(cs.width() + 2, cs.height() + th + 1);
}

// ---------------------------------------------------------------- popups (Qt)

class PopupDialog : public QDialog {
public:
    // Shows a text and up to three buttons and ends with the number of the chosen button. It keeps
    // its own copy of the request for the key handlers.
    PopupDialog(const PopupRequest& r) : req_(r) {
        setWindowTitle(rt_from_cp1252(r.title));
        setModal(true);
        auto* v = new QVBoxLayout(this);
        auto* text = new QLabel(rt_from_cp1252(r.text));
        text->setWordWrap(true);
        text->setMinimumWidth(360);
        text->setMaximumWidth(560);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->addWidget(text);
        auto* h = new QHBoxLayout;
        h->addStretch();
        for (int i = 0; i < 3; ++i) {
            // An empty label leaves the button out, but the numbers do not close up: with labels 1
            // and 3 given, the buttons return 1 and 3.
            if (r.buttons[i].empty()) continue;
            auto* b = new QPushButton(rt_mnemonic_label(r.buttons[i].c_str()));
            // Without this, Qt would let the focused button take the Return key. Now the key
            // reaches keyPressEvent below, which answers with the request's enter button whatever
            // has the focus.
            b->setAutoDefault(false);
            b->setDefault(false);
            const int n = i + 1;
            connect(b, &QPushButton::clicked, this, [this, n] { done(n); });
            h->addWidget(b);
            if (n == r.activeButton) b->setFocus();
        }
        v->addLayout(h);
    }
protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            done(req_.enterButton);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            done(req_.escapeButton);
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        setResult(req_.escapeButton);
        QDialog::closeEvent(e);
    }
private:
    PopupRequest req_;
};

PopupAnswer qt_answer(const PopupRequest& r) {
    PopupAnswer a;
    if (r.kind == PopupRequest::FileSelect) {
        QFileDialog dlg(nullptr, rt_from_cp1252(r.title), rt_from_cp1252(r.directory));
        QStringList filters;
        const QString spec = rt_from_cp1252(r.fileSpec);
        // The type list, when given, takes the place of the file pattern as the name filter. The
        // "*" entry comes last, so the user can still list the other files.
        if (!r.fileTypes.empty()) filters << rt_from_cp1252(r.fileTypes);
        else if (!spec.isEmpty()) filters << spec;
        filters << QStringLiteral("*");
        dlg.setNameFilters(filters);
        const bool save = r.buttonLabel == VAL_SAVE_BUTTON;
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // A specification without a star is a plain file name and is filled in as the suggested
        // choice; one with a star serves just as a filter.
        if (!spec.isEmpty() && !spec.contains(QLatin1Char('*'))) dlg.selectFile(spec);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
            a.button = VAL_NO_FILE_SELECTED;
            return a;
        }
        const QString f = QDir::toNativeSeparators(dlg.selectedFiles().first());
        a.path = rt_to_cp1252(f);
        // Tells the caller whether the chosen file is there already. A new name can come from a
        // save dialog, which accepts names of files that don't exist.
        a.button = QFileInfo::exists(f) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
        return a;
    }
    PopupDialog dlg(r);
    int res = dlg.exec();
    // A result outside 1 to 3, such as the 0 that rejecting a Qt dialog gives, counts as the
    // escape button.
    if (res < 1 || res > 3) res = r.escapeButton;
    a.button = res;
    return a;
}

// At most one override cursor of ours: the wait cursor (not over a popup),
// else the mouse cursor the program chose. Keeping a single entry on Qt's
// override stack means turning one off can never pop the other.
int g_popup_depth = 0;
// True while our one entry is on Qt's override stack. It picks between push, change and restore
// below, so calling apply_cursor twice with the same state does no harm.
bool g_cursor_pushed = false;

void apply_cursor() {
    if (!qApp) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool wanted = true;
    // The wait cursor comes first, but not while a popup is open, since the user must then choose
    // something. When the popup closes, the depth is back at 0 and this line brings the wait
    // cursor back.
    if (g_wait_cursor && g_popup_depth == 0) shape = Qt::WaitCursor;
    else if (g_mouse_cursor == VAL_HELP_CURSOR) shape = Qt::WhatsThisCursor;
    else if (g_mouse_cursor == VAL_HOUR_GLASS_CURSOR) shape = Qt::WaitCursor;
    else if (g_mouse_cursor == VAL_CHECK_CURSOR) shape = Qt::PointingHandCursor;
    else wanted = false;
    if (!wanted) {
        if (g_cursor_pushed) QApplication::restoreOverrideCursor();
        g_cursor_pushed = false;
    } else if (g_cursor_pushed) {
        QApplication::changeOverrideCursor(shape);
    } else {
        QApplication::setOverrideCursor(shape);
        g_cursor_pushed = true;
    }
}

// Counts open popups and refreshes the cursor on both edges. With nested popups the wait cursor
// returns after the last one has closed.
struct PopupCursorScope {
    PopupCursorScope() { ++g_popup_depth; apply_cursor(); }
    ~PopupCursorScope() { --g_popup_depth; apply_cursor(); }
};

PopupAnswer ask(const PopupRequest& r) {
    CallbackScope scope;  // no idle callback while a popup is up
    PopupCursorScope cursor;
    // A responder set through rt_set_popup_responder answers in place of the dialogs, so popups
    // can be driven without a user.
    return g_responder ? g_responder(r) : qt_answer(r);
}

// ---------------------------------------------------------------- toolbar

struct ToolItem {
    // The item's position in the toolbar's vector, counted from 1, is the number the program uses
    // for it; separators count too.
    int type = kToolbar_Separator;
    int menuItem = 0;
    std::string description;
    QPointer<QAction> action;
    bool dimmed = false;
};
struct Toolbar {
    int panel = 0;
    // The handle of the panel whose menu items the buttons trigger, as given by GetPanelMenuBar.
    int menuBar = 0;
    // The bar is a child of the panel's client area, so Qt deletes it together with the panel.
    QPointer<QToolBar> bar;
    std::vector<ToolItem> items;
};
std::map<int, std::unique_ptr<Toolbar>> g_toolbars;
int g_next_toolbar = 1;

Toolbar* toolbar_of(int h) {
    auto it = g_toolbars.find(h);
    return it == g_toolbars.end() ? nullptr : it->second.get();
}

void idle_tick() {
    // A tick that falls inside a callback or popup is dropped, not saved up; the next timeout
    // tries again.
    if (!g_idle_fn || g_callback_depth > 0) return;
    // The idle callback counts as a callback too, so it can't be entered again when it pumps
    // events itself.
    CallbackScope scope;
    g_idle_fn(0, 0, EVENT_IDLE, g_idle_data, 0, 0);
}

void ensure_idle_timer() {
    if (g_idle_timer || !qApp) return;
    g_idle_timer = new QTimer(qApp);
    QObject::connect(g_idle_timer, &QTimer::timeout, [] { idle_tick(); });
}

// Brings the timer in line with the callback and the rate. Without an application object it does
// nothing, and RunUserInterface calls it again, so settings made earlier still take effect.
void apply_idle_timer() {
    ensure_idle_timer();
    if (!g_idle_timer) return;
    // Starting a running timer restarts it with the new interval. Rates of 0 or less become 1
    // millisecond.
    if (g_idle_fn) g_idle_timer->start(std::max(1, g_idle_rate));
    else g_idle_timer->stop();
}

}  // namespace

// ================================================================ registry

void RegisterCtrlCallback(const char* name, CtrlCallbackPtr fn) { g_ctrl_callbacks[name] = fn; }
// Kept apart from the control callbacks, so one name may stand in both tables. Registering a name
// again replaces the function for panels loaded later; panels already loaded keep the pointer they
// found.
void RegisterMenuCallback(const char* name, MenuCallbackPtr fn) { g_menu_callbacks[name] = fn; }
// LoadPanel uses this table for panel callbacks as well as for controls. An unknown name gives
// null, which the loader logs and treats as no callback.
CtrlCallbackPtr FindCtrlCallback(const char* name) {
    auto it = g_ctrl_callbacks.find(name ? name : "");
    return it == g_ctrl_callbacks.end() ? nullptr : it->second;
}
MenuCallbackPtr FindMenuCallback(const char* name) {
    auto it = g_menu_callbacks.find(name ? name : "");
    return it == g_menu_callbacks.end() ? nullptr : it->second;
}

// ================================================================ panels

int LoadPanel(int parentPanel, const char* resourceFile, int resourceId) {
    // Returns a positive handle, or -1 without an application or when the resource file can't be
    // found or registered, -2 when the form is missing or can't be built, and -3 for an unknown
    // parent panel. Nothing is entered in g_panels until the widgets exist.
    if (!qApp) return -1;
    QString path;
    if (!resolve_resource(resourceFile, &path) || !register_resource(path)) return -1;
    QFile f(QStringLiteral(":/qx/panels/panel_%1.ui").arg(resourceId));
    if (!f.open(QIODevice::ReadOnly)) return -2;
    if (parentPanel && !panel_of(parentPanel)) return -3;

    auto p = std::make_unique<Panel>();
    p->handle = g_next_panel++;
    p->resourceId = resourceId;
    p->parent = parentPanel;

    // The text is kept because it is read twice: by the form loader here, and by resource_origin
    // for the position of a child panel.
    const QByteArray uiText = f.readAll();
    QBuffer uiBuffer;
    uiBuffer.setData(uiText);
    uiBuffer.open(QIODevice::ReadOnly);
    Loader loader;
    QWidget* content = loader.load(&uiBuffer, nullptr);
    if (!content) return -2;
    content->setAutoFillBackground(true);
    p->content = content;
    p->title = rt_to_cp1252(content->property("title").toString());
    const QString pcb = content->property("callback").toString();
    if (!pcb.isEmpty()) {
        p->cb = FindCtrlCallback(pcb.toUtf8().constData());
        if (!p->cb) std::fprintf(stderr, "qx: no panel callback %s\n", pcb.toUtf8().constData());
    }

    // Looked for while it is still inside the content; for a top-level panel it is moved to the
    // window below.
    QMenuBar* mb = content->findChild<QMenuBar*>(QStringLiteral("MENUBAR"));
    const QSize size = content->size();

    // A parent of 0 makes a window of its own. The client gets a fixed size, so the window's
    // layout fits exactly around the menu bar and the panel.
    if (parentPanel == 0) {
        auto* win = new QWidget(nullptr);
        auto* v = new QVBoxLayout(win);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        if (mb) {
            mb->setParent(win);
            v->setMenuBar(mb);
        }
        auto* client = new QWidget(win);
        client->setFixedSize(size);
        v->addWidget(client);
        content->setParent(client);
        content->move(0, 0);
        p->outer = win;
        p->client = client;
        win->setWindowTitle(rt_from_cp1252(p->title));
        win->adjustSize();
        // Top-level panels open in the middle of the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Works with the window's size after adjustSize, so that call must come first. On a
            // free area of 1920 by 1040 starting at 0, 0, a window of 600 by 400 goes to 659, 319.
            win->move(area.center() - QPoint(win->width() / 2, win->height() / 2));
        }
    } else {
        auto* frame = new QFrame(parent_client(parentPanel));
        frame->setFrameShape(QFrame::Box);
        frame->setAutoFillBackground(true);
        auto* title = new QLabel(frame);
        title->setAutoFillBackground(true);
        QPalette tp = title->palette();
        tp.setColor(QPalette::Window, QColor(40, 70, 120));
        tp.setColor(QPalette::WindowText, Qt::white);
        title->setPalette(tp);
        QFont tf = title->font();
        tf.setBold(true);
        title->setFont(tf);
        auto* client = new QWidget(frame);
        // A child panel opens where its resource places it until moved.
        const QPoint origine = resource_origin(uiText);
        // The loaded form becomes a child of the client and sits at its origin. The place given in
        // the resource goes to the frame, not to the content.
        content->setParent(client);
        content->move(0, 0);
        frame->move(origine);
        // A child panel shows no menu bar, but its items are still collected below, so they can be
        // set and activated by id.
        if (mb) mb->hide();
        p->outer = frame;
        p->client = client;
        p->titleLabel = title;
        // Hidden explicitly, because otherwise showing the parent would show this panel too. It
        // appears with DisplayPanel.
        frame->hide();
    }
    p->menuBar = mb;
    auto* panelFilter = new PanelFilter(p->handle);
    // The outer widget owns the filter, so it goes away with the panel's widgets.
    panelFilter->setParent(p->outer);
    p->outer->installEventFilter(panelFilter);
    content->installEventFilter(panelFilter);
    // The order matters: layout_child_frame looks at whether the title label is hidden, and
    // update_title decides that.
    update_title(p.get());
    layout_child_frame(p.get());

    Panel* raw = p.get();
    // From here the map owns the panel. The move does not change the object's address, so raw
    // stays valid for the rest of the function.
    g_panels[raw->handle] = std::move(p);

    if (mb)
        for (QAction* a : mb->actions())
            if (a->menu()) collect_menu(raw, a->menu());

    // The list is made before the loop starts, so the caption labels created inside it are not
    // visited.
    for (QWidget* w : content->findChildren<QWidget*>()) {
        const QVariant idv = w->property("ctrlId");
        // Widgets without a positive ctrlId are plain decoration of the form and get no record. Id
        // 0 is reserved for the panel itself.
        if (!idv.isValid() || idv.toInt() <= 0) continue;
        Control c;
        c.id = idv.toInt();
        c.w = w;
        c.kind = kind_of(w);
        c.name = w->objectName().toStdString();
        const QString cb = w->property("callback").toString();
        if (!cb.isEmpty()) {
            c.cb = FindCtrlCallback(cb.toUtf8().constData());
            if (!c.cb) std::fprintf(stderr, "qx: no callback %s\n", cb.toUtf8().constData());
        }
        if (c.kind == Kind::Button || c.kind == Kind::Toggle || c.kind == Kind::Check) {
            auto* b = static_cast<QAbstractButton*>(w);
            // Turns the program's mnemonic mark into Qt's, so "__Save" is shown as Save with the S
            // underlined.
            b->setText(b->text().replace(QLatin1String("__"), QLatin1String("&")));
        }
        const QVariant label = w->property("label");
        if (label.isValid() && c.kind != Kind::Button && c.kind != Kind::Toggle &&
            c.kind != Kind::Check && c.kind != Kind::Text) {
            // The caption is a sibling of the control, not its child, because it lies outside the
            // control's rectangle and place_caption works in the shared parent's coordinates.
            c.caption = new QLabel(w->parentWidget());
            c.caption->setText(label.toString().replace(QLatin1String("__"), QLatin1String("&")));
            c.labelPos = w->property("labelPos").toString();
            place_caption(c);
        }
        if (c.kind == Kind::Toggle) {
            auto* b = static_cast<QPushButton*>(w);
            // toggled covers changes by the user. The program's setters block signals, and they
            // call show_toggle_text themselves.
            QObject::connect(b, &QPushButton::toggled, b, [b] { show_toggle_text(b); });
            show_toggle_text(b);
        }
        if (c.kind == Kind::Ring || c.kind == Kind::ListBox) {
            const int n = c.kind == Kind::Ring ? static_cast<QComboBox*>(w)->count()
                                               : static_cast<QListWidget*>(w)->count();
            // Items that come with the form get their own index as value, so a list the program
            // never fills returns 0 for its first item, 1 for the second, and so on.
            for (int i = 0; i < n; ++i) c.values.emplace_back(i);
        }
        if (c.kind == Kind::Progress) {
            auto* pb = static_cast<QProgressBar*>(w);
            pb->setRange(0, 100);
        }
        // Taken after the range of a progress bar is set, since that can reset its value.
        // DefaultCtrl and DefaultPanel go back to what is stored here.
        c.defaultValue = current_value(c);
        auto* filter = new ControlFilter(raw->handle, c.id);
        filter->setParent(w);
        dispatch_hook_widget_tree(w, filter);
        raw->controls[c.id] = c;
        hook_signals(raw, raw->controls[c.id]);
    }
    ensure_modal_filter();
    return raw->handle;
}

int DisplayPanel(int panel) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    p->outer->show();
    p->outer->raise();
    // A child panel has no window of its own to activate; raising it among its siblings is enough.
    if (p->parent == 0) p->outer->activateWindow();
    return 0;
}

int HidePanel(int panel) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    p->outer->hide();
    return 0;
}

// Takes the panel out of the tables at once but leaves the deletion of its widgets to the event
// loop, since the call may come from a callback of one of those very widgets.
int DiscardPanel(int panel) {
    auto it = g_panels.find(panel);
    if (it == g_panels.end()) return -1;
    // Child panels go with their parent.
    std::vector<int> children;
    for (auto& [h, pp] : g_panels)
        if (pp->parent == panel) children.push_back(h);
    // The handles were collected first because each call erases from g_panels, which must not
    // happen while looping over it. Erasing other entries of the map leaves the iterator to this
    // panel valid.
    for (int h : children) DiscardPanel(h);
    // A discarded panel left on top of the stack would make input_allowed let everything through,
    // even with another modal panel below it.
    g_popup_stack.erase(std::remove(g_popup_stack.begin(), g_popup_stack.end(), panel),
                        g_popup_stack.end());
    for (auto tb = g_toolbars.begin(); tb != g_toolbars.end();)
        tb = tb->second->panel == panel ? g_toolbars.erase(tb) : std::next(tb);
    // The record leaves the map before the widgets are touched, so events caused by hiding them
    // find no panel and run no callback.
    std::unique_ptr<Panel> p = std::move(it->second);
    g_panels.erase(it);
    if (p->outer) {
        p->outer->hide();
        p->outer->deleteLater();
        // Detached from the parent so that the parent's own deletion does not reach it first. The
        // widget was hidden before, as a frame without a parent counts as a window.
        p->outer->setParent(nullptr);
    }
    return 0;
}

int SetPanelPos(int panel, int top, int left) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    // The arguments come as top, left, while Qt wants x, y. For a child panel they count from the
    // parent's client area, for a window from the screen.
    p->outer->move(left, top);
    return 0;
}

int InstallPopup(int panel) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    // Makes the panel modal from this point: ModalFilter drops input meant for other panels until
    // RemovePopup takes it off the stack.
    g_popup_stack.push_back(panel);
    DisplayPanel(panel);
    return 0;
}

int RemovePopup(int remove) {
    if (g_popup_stack.empty()) return -1;
    const int panel = g_popup_stack.back();
    // Ends the modal state of the newest popup panel. With remove set to 0 the panel stays on the
    // screen as an ordinary one.
    g_popup_stack.pop_back();
    if (remove) HidePanel(panel);
    return 0;
}

int SetActivePanel(int panel) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    p->outer->raise();
    if (p->parent == 0) p->outer->activateWindow();
    return 0;
}

int GetActivePanel() {
    QWidget* f = QApplication::focusWidget();
    for (auto& [h, p] : g_panels)
        for (QWidget* x = f; x; x = x->parentWidget())
            if (x == p->content) return h;
    return 0;
}

int SetActiveCtrl(int panel, int control) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    c->w->setFocus(Qt::OtherFocusReason);
    return 0;
}

int GetActiveCtrl(int panel) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    // The focus may be on an inner widget of a control, so the search climbs from there until it
    // meets a control's own widget. It returns 0 when the focus is elsewhere.
    QWidget* f = QApplication::focusWidget();
    for (auto& [id, c] : p->controls)
        for (QWidget* x = f; x; x = x->parentWidget())
            if (x == c.w) return id;
    return 0;
}

int DefaultCtrl(int panel, int control) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    // Runs no callback, since restore_value blocks the widget's signals.
    restore_value(*c, c->defaultValue);
    return 0;
}

int DefaultPanel(int panel) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    for (auto& [id, c] : p->controls)
        if (c.w) restore_value(c, c.defaultValue);
    return 0;
}

int SetInputMode(int panel, int control, int inputAllowed) {
    // Panel -1 addresses all loaded panels at once; control -1 or 0 addresses a whole panel. Just
    // the content is switched, so child panels in the same client keep their own state.
    if (panel == -1) {
        for (auto& [h, p] : g_panels)
            if (p->content) p->content->setEnabled(inputAllowed != 0);
        return 0;
    }
    if (control == -1 || control == 0) {
        Panel* p = panel_of(panel);
        if (!p) return -1;
        p->content->setEnabled(inputAllowed != 0);
        return 0;
    }
    Control* c = control_of(panel, control);
    if (!c) return -1;
    // Allowing input does not wake a control that the program has dimmed; ATTR_DIMMED must be
    // cleared for that.
    c->w->setEnabled(inputAllowed != 0 && !c->dimmed);
    return 0;
}

// ================================================================ values

int SetCtrlVal(int panel, int control, double value) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    QWidget* w = c->w;
    // A value set by the program must not come back to it as EVENT_VAL_CHANGED.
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
        // A list is set by value, not by position. With the values 10, 20, 30, setting 20 selects
        // index 1. The first equal item wins, items with a string value never match, and no match
        // returns -2 and leaves the selection alone.
        for (size_t i = 0; i < c->values.size(); ++i) {
            const ItemValue& iv = c->values[i];
            const bool match = (std::holds_alternative<int>(iv) && std::get<int>(iv) == value) ||
                               (std::holds_alternative<double>(iv) && std::get<double>(iv) == value);
            if (match) return SetCtrlIndex(panel, control, static_cast<int>(i));
        }
        return -2;
    }
    case Kind::Text:
    // Text controls take the formatted number and go through the text overload, which also puts a
    // caption back in place.
    case Kind::String: return SetCtrlVal(panel, control, rt_format_real(value));
    default: return -2;
    }
    return 0;
}

int SetCtrlVal(int panel, int control, int value) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    // Whole numbers are written without the real-number format, so 5 appears as "5". Other kinds
    // share the double overload.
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
        // A text selects the item whose stored value is that string; the visible label is not
        // compared.
        for (size_t i = 0; i < c->values.size(); ++i)
            if (std::holds_alternative<std::string>(c->values[i]) &&
                std::get<std::string>(c->values[i]) == (text ? text : ""))
                return SetCtrlIndex(panel, control, static_cast<int>(i));
        return -2;
    case Kind::Numeric: {
        bool ok = false;
        // The whole text must be a number apart from blanks at the ends, so "12 V" returns -2 and
        // leaves the value unchanged. The reading side is more lenient, see leading_number.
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
        // Stays -1 when nothing is selected, which then returns -2. A selected item with a string
        // value has no number and also returns -2.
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
        // Reads the text through the string overload, so a label showing "3.7 mm" gives 3.7 and a
        // text without a number gives 0.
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
    // Rounds halves away from zero: 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2. On failure the
    // caller's variable is left as it was.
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
    // Gives the number as the control displays it, not a fresh formatting of its value.
    case Kind::Numeric: *text = rt_to_cp1252(static_cast<QxNumeric*>(w)->text()); break;
    case Kind::Ring:
    case Kind::ListBox: {
        int idx = -1;
        GetCtrlIndex(panel, control, &idx);
        if (idx < 0 || idx >= static_cast<int>(c->values.size())) return -2;
        const ItemValue& iv = c->values[idx];
        // An item with a string value returns that string; one with a number returns its label
        // instead, so the caller gets a usable text either way.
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
    // The buffer is written on success alone; after an error it still holds what the caller had in
    // it.
    if (r == 0) CopyString(text, size, s.c_str());
    return r;
}

// ================================================================ attributes

int MakeColor(int red, int green, int blue) {
    // Packs the colour as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. Each part keeps its low eight
    // bits, so 256 counts as 0.
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

// Returns -1 for an unknown control and -2 for an unknown attribute. Several attributes that suit
// one class, such as ATTR_PRECISION, are accepted without effect on the others and return 0.
int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    QWidget* w = c->w;
    switch (attribute) {
    case ATTR_VISIBLE:
        // The caption is a separate widget, so hiding, dimming or moving a control has to be
        // repeated for it.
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
        // Edit fields and lists paint their background with Base, labels with Window, so both get
        // the colour. A label leaves its background unpainted unless auto fill is on.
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
        // A limit of 0 or less means no limit and sets 32767, which is QLineEdit's own default.
        if (auto* le = qobject_cast<QLineEdit*>(w)) le->setMaxLength(value > 0 ? value : 32767);
        return 0;
    case ATTR_MIN_VALUE:
    // Limits are handled in the double overload, which sends unknown attributes back here. The two
    // do not call each other in circles, because that overload deals with these two itself.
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
    // The remaining attributes are whole numbers; a fraction is cut off on the way.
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
            // Other kinds show their label in the caption, if the form gave them one. Without a
            // caption the text is just stored in the property below, where the getter finds it.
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
            // The button may be showing the text that was just replaced, so it is refreshed at
            // once.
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
    // Tells whether the control itself was hidden. isVisible would also be false for each control
    // of a panel that is not on the screen.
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
        // No colour was set by the program, so the one in use comes from the palette, packed the
        // same way.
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
        // The variable is set even on failure, to 0, so callers should check the returned code. A
        // limit with a fraction is cut off: 9.9 gives 9.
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
    // The mirror of the setter: limits and the value are read as doubles above, the rest goes
    // through the int overload.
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
        // A QxSwitch is a button too, but its label stands in the caption, so it is kept out here.
        // Button texts and captions are turned back to the program's mark, so "&Start" is read as
        // "__Start".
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
    // Dims the content and its controls; child panels and toolbars in the same client stay usable.
    case ATTR_DIMMED: p->content->setEnabled(value == 0); return 0;
    case ATTR_LEFT: p->outer->move(value, p->outer->y()); return 0;
    case ATTR_TOP: p->outer->move(p->outer->x(), value); return 0;
    case ATTR_WIDTH:
        // Width and height mean the content, without title, frame or menu bar. For a window the
        // fixed client size must follow before adjustSize, or the window would keep its old size;
        // for a child panel layout_child_frame does the work.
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
    // Giving a title to an untitled child panel shows the label and moves the client from 1 to 22
    // pixels below the top; clearing the title moves it back.
    layout_child_frame(p);
    return 0;
}

int GetPanelAttribute(int panel, int attribute, int* value) {
    Panel* p = panel_of(panel);
    if (!p || !value) return -1;
    switch (attribute) {
    case ATTR_VISIBLE: *value = p->outer->isHidden() ? 0 : 1; return 0;
    // Reads the content widget, so dimming by SetPanelAttribute and blocking by SetInputMode look
    // the same here.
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

// ================================================================ lists

namespace {
// Gives -1 for a control that is not a list, which callers turn into an error code. After that
// check a control that is not a ring must be a list box, and the casts rely on this.
int item_count(Control* c) {
    if (c->kind == Kind::Ring) return static_cast<QComboBox*>(c->w.data())->count();
    if (c->kind == Kind::ListBox) return static_cast<QListWidget*>(c->w.data())->count();
    return -1;
}

int insert_item(int panel, int control, int index, const char* label, ItemValue v) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    const int n = item_count(c);
    if (n < 0) return -2;
    // An index outside the list appends: with three items, both -1 and 7 insert at 3. An index
    // equal to the count does the same.
    if (index < 0 || index > n) index = n;
    const QString t = rt_from_cp1252(label ? label : "");
    const QSignalBlocker block(c->w);
    if (c->kind == Kind::Ring) static_cast<QComboBox*>(c->w.data())->insertItem(index, t);
    else {
        auto* lw = static_cast<QListWidget*>(c->w.data());
        lw->insertItem(index, t);
        // A list box shows fixed columns.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(lw->font().pointSize());
        lw->setFont(fixed);
        // A combo box selects its first item by itself, a list widget does not; this makes the two
        // behave alike.
        if (lw->currentRow() < 0) lw->setCurrentRow(0);
    }
    // Uses the corrected index, so widget and values stay in step.
    c->values.insert(c->values.begin() + index, std::move(v));
    return 0;
}
}  // namespace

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
    // Wrapped in a string so that the item owns its value and the caller's buffer may change
    // afterwards. A null value is stored as an empty string.
    return insert_item(panel, control, index, label, std::string(value ? value : ""));
}

int DeleteListItem(int panel, int control, int index, int count) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    const int n = item_count(c);
    if (n < 0) return -2;
    if (index < 0 || index >= n) return -3;
    // A negative count, or one past the end, deletes to the end: with five items and index 2, -1
    // removes three.
    if (count < 0 || index + count > n) count = n - index;
    const QSignalBlocker block(c->w);
    for (int i = 0; i < count; ++i) {
        // The same index each time, because the later items move up after a removal.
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
    // The variable receives -1 for a control that is not a list.
    return *count < 0 ? -2 : 0;
}

int GetCtrlIndex(int panel, int control, int* index) {
    Control* c = control_of(panel, control);
    if (!c || !index) return -1;
    // The index counts from 0, and -1 means that nothing is selected; that is a successful answer,
    // not an error.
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
    // Selecting from the program does not run the callback. SetCtrlVal ends here too when it sets
    // a list by value.
    const QSignalBlocker block(c->w);
    if (c->kind == Kind::Ring) static_cast<QComboBox*>(c->w.data())->setCurrentIndex(index);
    else static_cast<QListWidget*>(c->w.data())->setCurrentRow(index);
    return 0;
}

int GetValueFromIndex(int panel, int control, int index, int* value) {
    double d = 0;
    const int r = GetValueFromIndex(panel, control, index, &d);
    // Cuts the fraction off, while GetCtrlVal rounds: a stored 2.7 gives 2 here and 3 there.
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
    // For a control that is not a list the count is -1, so each index fails this test and the
    // casts below are not reached.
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
    // The new value is a whole number, whatever type the old one had; a list searched by string no
    // longer finds this item.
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
    // Splitting an empty text gives one empty line; without clearing it, the first inserted line
    // would follow a blank one.
    if (te->toPlainText().isEmpty()) lines.clear();
    const QString t = rt_from_cp1252(text ? text : "");
    // Lines count from 0, and a number outside the text appends. Inserting "x" at 1 into the lines
    // a, b gives a, x, b.
    if (line < 0 || line >= lines.size()) lines.append(t);
    else lines.insert(line, t);
    te->setPlainText(lines.join(QLatin1Char('\n')));
    return 0;
}

// ================================================================ menus

int GetPanelMenuBar(int panel) {
    Panel* p = panel_of(panel);
    // The menu bar has no handle of its own: the panel's handle stands for it, and the menu
    // functions look it up as a panel. 0 means that the panel has no menu bar.
    return (p && p->menuBar) ? panel : 0;
}

int SetMenuBarAttribute(int menuBar, int itemId, int attribute, int value) {
    Panel* p = panel_of(menuBar);
    if (!p || !p->menuBar) return -1;
    auto it = p->menuItems.find(itemId);
    if (it == p->menuItems.end() || !it->second) return -2;
    QAction* a = it->second;
    switch (attribute) {
    case ATTR_CHECKED:
        // Qt ignores setChecked on an action that is not checkable, so this comes first. Setting
        // the mark emits toggled, not triggered, and so does not run the menu callback.
        a->setCheckable(true);
        a->setChecked(value != 0);
        return 0;
    case ATTR_DIMMED:
    case ATTR_MENU_DIMMED: a->setEnabled(value == 0); return 0;
    default: return -3;
    }
}

int SetMenuBarAttribute(int menuBar, int itemId, int attribute, const char* text) {
    Panel* p = panel_of(menuBar);
    if (!p || !p->menuBar) return -1;
    auto it = p->menuItems.find(itemId);
    if (it == p->menuItems.end() || !it->second) return -2;
    if (attribute != ATTR_MENU_NAME && attribute != ATTR_ITEM_NAME) return -3;
    it->second->setText(rt_mnemonic_label(text));
    // Keeps the program's own text byte for byte, so the getter returns exactly what was set; an
    // item never renamed is read back from its Qt label.
    it->second->setProperty("qxText", QByteArray(text ? text : ""));
    return 0;
}

int GetMenuBarAttribute(int menuBar, int itemId, int attribute, int* value) {
    Panel* p = panel_of(menuBar);
    if (!p || !p->menuBar || !value) return -1;
    auto it = p->menuItems.find(itemId);
    if (it == p->menuItems.end() || !it->second) return -2;
    switch (attribute) {
    case ATTR_CHECKED: *value = it->second->isChecked() ? 1 : 0; return 0;
    case ATTR_DIMMED:
    case ATTR_MENU_DIMMED: *value = it->second->isEnabled() ? 0 : 1; return 0;
    default: return -3;
    }
}

int GetMenuBarAttribute(int menuBar, int itemId, int attribute, std::string* text) {
    Panel* p = panel_of(menuBar);
    if (!p || !p->menuBar || !text) return -1;
    auto it = p->menuItems.find(itemId);
    if (it == p->menuItems.end() || !it->second) return -2;
    const QVariant stored = it->second->property("qxText");
    if (stored.isValid()) *text = stored.toByteArray().toStdString();
    else *text = rt_to_cp1252(label_from_mnemonic(it->second->text()));
    return 0;
}

int DiscardMenuItem(int menuBar, int itemId) {
    Panel* p = panel_of(menuBar);
    if (!p || !p->menuBar) return -1;
    auto it = p->menuItems.find(itemId);
    if (it == p->menuItems.end()) return -2;
    QAction* a = it->second;
    if (a) {
        // Takes the item out of the menus that show it right away; the object itself is deleted
        // later, since the call may come from the item's own callback.
        for (QObject* o : a->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o)) w->removeAction(a);
        a->deleteLater();
    }
    p->menuItems.erase(it);
    p->menuCallbacks.erase(itemId);
    return 0;
}

bool rt_menu_item_exists(int menuBar, int itemId) {
    Panel* p = panel_of(menuBar);
    return p && p->menuItems.count(itemId) && p->menuItems[itemId];
}

// The common way in for menu clicks and toolbar buttons. It returns -1 for an unknown panel, -2
// when the item has no callback, and 0 after running it; the callback receives the panel's handle
// as its last argument.
int rt_activate_menu_item(int menuBar, int itemId) {
    Panel* p = panel_of(menuBar);
    if (!p) return -1;
    auto it = p->menuCallbacks.find(itemId);
    if (it == p->menuCallbacks.end() || !it->second) return -2;
    CallbackScope scope;
    it->second(menuBar, itemId, nullptr, p->handle);
    return 0;
}

// ================================================================ toolbar

int Toolbar_New(int panel, int menuBar, const char* title, int top, int left,
                int conformBitmapColors, int conformToSystem, ToolbarType* toolbar) {
    // The bar lies inside the client area on top of the content, so it takes no extra room. It
    // stays hidden until Toolbar_Display, which lets the program insert the items first.
    Panel* p = panel_of(panel);
    if (!p || !toolbar) return -1;
    auto tb = std::make_unique<Toolbar>();
    tb->panel = panel;
    tb->menuBar = menuBar;
    tb->bar = new QToolBar(rt_from_cp1252(title ? title : ""), p->client);
    // 20 pixels high: panels placed at top 20 sit just under it.
    tb->bar->setIconSize(QSize(18, 18));
    tb->bar->setContentsMargins(0, 0, 0, 0);
    tb->bar->layout()->setContentsMargins(1, 0, 1, 0);
    tb->bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 1px; padding: 0px; border: 0px; } QToolButton { padding: 0px; margin: 0px; }"));
    tb->bar->setMovable(false);
    // Reaches from left to the right edge: a client 800 wide and a left of 10 give 790.
    tb->bar->setGeometry(left, top, p->client->width() - left, kToolbarHeight);
    tb->bar->hide();
    // Child panels stay above the toolbar.
    tb->bar->lower();
    // The content must go below the bar after the bar itself was lowered. The order from the
    // bottom is then content, toolbar, child panels.
    if (p->content) p->content->lower();
    const int h = g_next_toolbar++;
    g_toolbars[h] = std::move(tb);
    *toolbar = h;
    return 0;
}

int Toolbar_InsertItem(ToolbarType toolbar, int position, int itemType, int active,
                       const char* description, int callbackType, int menuItem,
                       CtrlCallbackPtr callback, void* callbackData, const char* imageFile) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb) return -1;
    ToolItem item;
    item.type = itemType;
    item.menuItem = menuItem;
    item.description = description ? description : "";
    const int count = static_cast<int>(tb->items.size());
    // Positions count from 1, and one outside the present items appends. With three items,
    // position 2 gives index 1, while 0 or 4 gives index 3.
    const int index = (position < 1 || position > count) ? count : position - 1;
    // A null action makes insertAction append, which matches an index at the end.
    QAction* before = index < count ? tb->items[index].action.data() : nullptr;
    QAction* a = nullptr;
    if (itemType == kToolbar_Separator) {
        a = new QAction(tb->bar);
        a->setSeparator(true);
    } else {
        a = new QAction(tb->bar);
        a->setToolTip(rt_from_cp1252(item.description));
        a->setText(rt_from_cp1252(item.description));
        if (imageFile && *imageFile) {
            std::string path = imageFile;
            if (!QFileInfo(rt_from_cp1252(path)).isAbsolute()) path = MakePathname(GetProjectDir(), path);
            const QImage img = rt_load_toolbar_image(path);
            // An image that can't be loaded is no error; the item stays without an icon and still
            // has its text and tooltip.
            if (!img.isNull()) a->setIcon(QIcon(QPixmap::fromImage(img)));
        }
        a->setCheckable(itemType == kToolbar_ToggleButton);
        const int mb = tb->menuBar, mi = menuItem;
        QObject::connect(a, &QAction::triggered, a, [mb, mi, callbackType] {
            // The menu item is looked up by number when the button is pressed, so a button whose
            // menu item was discarded does nothing.
            if (callbackType == kToolbar_MenuCallback) rt_activate_menu_item(mb, mi);
        });
    }
    a->setEnabled(active != 0);
    tb->bar->insertAction(before, a);
    item.action = a;
    // Inserted at the same index as the action in the bar, so item numbers and buttons agree.
    tb->items.insert(tb->items.begin() + index, item);
    return 0;
}

int Toolbar_SetItemVal(ToolbarType toolbar, int item, int value) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb || item < 1 || item > static_cast<int>(tb->items.size())) return -1;
    QAction* a = tb->items[item - 1].action;
    if (!a) return -1;
    const QSignalBlocker block(a);
    a->setChecked(value != 0);
    return 0;
}

int Toolbar_GetItemVal(ToolbarType toolbar, int item, int* value) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb || !value || item < 1 || item > static_cast<int>(tb->items.size())) return -1;
    *value = tb->items[item - 1].action && tb->items[item - 1].action->isChecked() ? 1 : 0;
    return 0;
}

int Toolbar_DimItem(ToolbarType toolbar, int item, int dimmed) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb || item < 1 || item > static_cast<int>(tb->items.size())) return -1;
    tb->items[item - 1].dimmed = dimmed != 0;
    // Changes the button alone; the menu item it triggers keeps its own state.
    if (tb->items[item - 1].action) tb->items[item - 1].action->setEnabled(dimmed == 0);
    return 0;
}

int Toolbar_Display(ToolbarType toolbar) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb) return -1;
    tb->bar->adjustSize();
    Panel* p = panel_of(tb->panel);
    // adjustSize shrinks the bar to its items, so it is stretched again, using the client's
    // present width, which may have changed since the toolbar was made.
    if (p) tb->bar->resize(p->client->width() - tb->bar->x(), kToolbarHeight);
    tb->bar->show();
    return 0;
}

int Toolbar_Discard(ToolbarType toolbar) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end()) return -1;
    // Deleted later because a button of this bar may have started the call. The bar may already be
    // gone together with its panel.
    if (it->second->bar) it->second->bar->deleteLater();
    g_toolbars.erase(it);
    return 0;
}

int Toolbar_GetNumItems(ToolbarType toolbar, int* count) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb || !count) return -1;
    *count = static_cast<int>(tb->items.size());
    return 0;
}

int Toolbar_GetItemAttribute(ToolbarType toolbar, int item, int attribute, int* value) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb || !value || item < 1 || item > static_cast<int>(tb->items.size())) return -1;
    const ToolItem& it = tb->items[item - 1];
    switch (attribute) {
    case ATTR_TOOLBAR_MENU_ITEM: *value = it.menuItem; return 0;
    case ATTR_TOOLBAR_ITEM_TYPE: *value = it.type; return 0;
    case ATTR_TOOLBAR_DIMMED: *value = it.dimmed ? 1 : 0; return 0;
    default: return -2;
    }
}

int Toolbar_GetItemAttribute(ToolbarType toolbar, int item, int attribute, std::string* text) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb || !text || item < 1 || item > static_cast<int>(tb->items.size())) return -1;
    if (attribute != ATTR_TOOLBAR_DESCRIPTION) return -2;
    *text = tb->items[item - 1].description;
    return 0;
}

int Toolbar_SetItemAttribute(ToolbarType toolbar, int item, int attribute, const char* text) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb || item < 1 || item > static_cast<int>(tb->items.size())) return -1;
    if (attribute != ATTR_TOOLBAR_DESCRIPTION) return -2;
    ToolItem& it = tb->items[item - 1];
    it.description = text ? text : "";
    // Tooltip and text both come from the description, so they change together with it.
    if (it.action) {
        it.action->setToolTip(rt_from_cp1252(it.description));
        it.action->setText(rt_from_cp1252(it.description));
    }
    return 0;
}

int rt_press_toolbar_item(ToolbarType toolbar, int item) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb || item < 1 || item > static_cast<int>(tb->items.size())) return -1;
    QAction* a = tb->items[item - 1].action;
    // Refuses what a user could not press either: separators and dimmed items. Otherwise trigger
    // acts like a click and also flips a toggle button.
    if (!a || a->isSeparator() || !a->isEnabled()) return -2;
    a->trigger();
    return 0;
}

// ================================================================ popups

PopupResponder rt_set_popup_responder(PopupResponder responder) {
    // The earlier responder is returned so that the caller can put it back. An empty one brings
    // the Qt dialogs back.
    PopupResponder old = std::move(g_responder);
    g_responder = std::move(responder);
    return old;
}

int MessagePopup(const char* title, const char* message) {
    PopupRequest r;
    r.kind = PopupRequest::Message;
    r.title = title ? title : "";
    r.text = message ? message : "";
    r.buttons[0] = "OK";
    // With a single button, Return, Escape and a click all give the same answer, so the result is
    // not looked at.
    r.activeButton = r.enterButton = r.escapeButton = 1;
    ask(r);
    return 0;
}

int GenericMessagePopup(const char* title, const char* message, const char* button1,
                        const char* button2, const char* button3, int activeButton,
                        int enterButton, int escapeButton) {
    PopupRequest r;
    r.kind = PopupRequest::Generic;
    r.title = title ? title : "";
    r.text = message ? message : "";
    r.buttons[0] = button1 ? button1 : "";
    r.buttons[1] = button2 ? button2 : "";
    r.buttons[2] = button3 ? button3 : "";
    r.activeButton = activeButton;
    r.enterButton = enterButton;
    r.escapeButton = escapeButton;
    const PopupAnswer a = ask(r);
    // Checked again because the answer may come from a responder; a number outside 1 to 3 is taken
    // as the escape button.
    return (a.button >= 1 && a.button <= 3) ? a.button : escapeButton;
}

int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec,
                    const char* fileTypeList, const char* title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, std::string* path) {
    PopupRequest r;
    r.kind = PopupRequest::FileSelect;
    r.title = title ? title : "";
    r.directory = defaultDirectory ? defaultDirectory : "";
    r.fileSpec = defaultFileSpec ? defaultFileSpec : "";
    r.fileTypes = fileTypeList ? fileTypeList : "";
    r.buttonLabel = buttonLabel;
    const PopupAnswer a = ask(r);
    // An empty path counts as a cancelled choice even if the answer says otherwise. The caller's
    // path is cleared, so it does not keep an old name.
    if (a.button == VAL_NO_FILE_SELECTED || a.path.empty()) {
        if (path) path->clear();
        return VAL_NO_FILE_SELECTED;
    }
    if (path) *path = a.path;
    return a.button == VAL_NEW_FILE_SELECTED ? VAL_NEW_FILE_SELECTED : VAL_EXISTING_FILE_SELECTED;
}

// ================================================================ event loop

int RunUserInterface() {
    // A quit asked for before this call does not count; the loop starts with a clear flag.
    g_quit_requested = false;
    apply_idle_timer();
    QEventLoop loop;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    QTimer check;
    // QuitUserInterface only sets a flag, so this timer looks for it every 20 milliseconds and
    // ends the loop. The loop also ends when the application itself quits.
    QObject::connect(&check, &QTimer::timeout, &loop, [&loop] {
        if (g_quit_requested) loop.quit();
    });
    check.start(20);
    if (!g_quit_requested) loop.exec();
    return g_event_loop_result;
}

int QuitUserInterface(int returnCode) {
    // Becomes the return value of RunUserInterface. The call comes back at once, and the running
    // callback finishes first.
    g_event_loop_result = returnCode;
    g_quit_requested = true;
    return 0;
}

bool rt_quit_requested() { return g_quit_requested; }

int ProcessSystemEvents() {
    // Handles waiting events for at most about 20 milliseconds. Called from a callback, it lets
    // other callbacks run inside it, but not the idle callback.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return 0;
}

int ProcessDrawEvents() {
    rt_pump_draw_events();
    return 0;
}

int InstallMainCallback(MainCallbackPtr fn, void* callbackData, int install) {
    if (install) {
        g_idle_fn = fn;
        g_idle_data = callbackData;
    } else if (!fn || fn == g_idle_fn) {
        g_idle_fn = nullptr;
        g_idle_data = nullptr;
    }
    apply_idle_timer();
    return 0;
}

int SetIdleEventRate(int milliseconds) {
    g_idle_rate = milliseconds;
    // Takes effect at once, also while the event loop is running.
    apply_idle_timer();
    return 0;
}

MainCallbackPtr rt_installed_idle_callback() { return g_idle_fn; }

int rt_step_idle() {
    if (!g_idle_fn) return -1;
    // Runs the callback directly, without the timer and without idle_tick's test for a running
    // callback. It returns the callback's result, or -1 when none is installed.
    CallbackScope scope;
    return g_idle_fn(0, 0, EVENT_IDLE, g_idle_data, 0, 0);
}

int KeyHit() {
    if (!qApp) return 0;
    ensure_modal_filter();
    CallbackScope scope;  // no idle callback from inside the poll
    // Set just around the event pump, so presses arriving in it go to the queue and other input is
    // dropped instead of reaching the widgets. The queue is not emptied, and keys from an earlier
    // poll count too.
    g_capture_keys = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    g_capture_keys = false;
    return g_keys.empty() ? 0 : 1;
}

int GetKey() {
    // Polls once when the queue is empty and does not wait for a key; 0 means that none was
    // pressed. Keys come out in the order they went in.
    if (g_keys.empty()) KeyHit();
    if (g_keys.empty()) return 0;
    const int k = g_keys.front();
    g_keys.pop_front();
    return k;
}

int SetWaitCursor(int on) {
    if (!qApp) return 0;
    g_wait_cursor = on != 0;
    apply_cursor();
    return 0;
}

int SetMouseCursor(int cursor) {
    if (!qApp) return 0;
    const bool known = cursor == VAL_HELP_CURSOR || cursor == VAL_HOUR_GLASS_CURSOR ||
                       cursor == VAL_CHECK_CURSOR;
    // An unknown cursor number falls back to the default, which takes our override cursor off
    // unless the wait cursor is on.
    g_mouse_cursor = known ? cursor : VAL_DEFAULT_CURSOR;
    apply_cursor();
    return 0;
}

int GetMouseCursor(int* cursor) {
    if (cursor) *cursor = g_mouse_cursor;
    return 0;
}

// ================================================================ test access

int rt_send_event(int panel, int control, int event, int eventData1, int eventData2) {
    // Control 0 addresses the panel's own callback. The call goes straight to the callback, past
    // the modal filter and the dimmed state, and returns its result, or 0 when there is none.
    if (control == 0) return call_panel(panel_of(panel), event, eventData1, eventData2);
    Control* c = control_of(panel, control);
    if (!c) return 0;
    return call_ctrl(c, panel, event, eventData1, eventData2);
}

bool rt_right_click(int panel, int control) {
    return rt_send_event(panel, control, EVENT_RIGHT_CLICK) != 0;
}

bool rt_panel_visible(int panel) {
    Panel* p = panel_of(panel);
    return p && !p->outer->isHidden();
}

void* rt_panel_widget(int panel) {
    Panel* p = panel_of(panel);
    // Converted to QWidget before it becomes an untyped pointer, so the receiver must cast it back
    // to QWidget and not to a derived class.
    return p ? static_cast<QWidget*>(p->outer) : nullptr;
}

void* rt_control_widget(int panel, int control) {
    Control* c = control_of(panel, control);
    return c ? static_cast<QWidget*>(c->w) : nullptr;
}

int rt_panel_resource_id(int panel) {
    Panel* p = panel_of(panel);
    return p ? p->resourceId : 0;
}

int rt_control_id(int panel, const char* name) {
    Panel* p = panel_of(panel);
    if (!p || !name) return 0;
    // Goes through the controls in the order of their ids and returns the first with that object
    // name. 0 means not found, which is clear because ids are positive.
    for (auto& [id, c] : p->controls)
        if (c.name == name) return id;
    return 0;
}

std::vector<int> rt_panel_controls(int panel) {
    std::vector<int> ids;
    Panel* p = panel_of(panel);
    if (p)
        for (auto& [id, c] : p->controls) ids.push_back(id);
    return ids;
}

// Clears the panels, toolbars, popup stack, idle callback and cursors. Registered callbacks,
// resource files and the popup responder stay, so panels can be loaded again straight away.
void rt_reset_ui() {
    g_idle_fn = nullptr;
    g_idle_data = nullptr;
    if (g_idle_timer) g_idle_timer->stop();
    g_popup_stack.clear();
    // Drops just the records; the bars are children of the panels' client areas and go with the
    // panels below.
    g_toolbars.clear();
    std::vector<int> tops;
    for (auto& [h, p] : g_panels)
        if (p->parent == 0) tops.push_back(h);
    // Discarding the top-level panels takes their children along. The handles are gathered first,
    // since g_panels shrinks during the loop.
    for (int h : tops) DiscardPanel(h);
    g_panels.clear();
    if (g_wait_cursor) SetWaitCursor(0);
    if (g_mouse_cursor != VAL_DEFAULT_CURSOR) SetMouseCursor(VAL_DEFAULT_CURSOR);
    g_quit_requested = false;
}
