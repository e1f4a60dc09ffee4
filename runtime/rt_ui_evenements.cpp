// Events: callbacks run one at a time, mouse clicks and close requests turned
// into callback events, the modal filter, the event loop, the idle callback,
// keyboard polling, and what the tests use to act as the user.
#include "rt_ui_interne.h"
#include "rt_signal.h"

#include "rt_time.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace rt_interne {

int g_callback_depth = 0;

int call_ctrl(Control* c, int panel, int event, int d1, int d2) {
    if (!c || !c->cb) return 0;
    CallbackScope scope;
    return c->cb(panel, c->id, event, nullptr, d1, d2);
}

int call_panel(Panel* p, int event, int d1, int d2) {
    if (!p || !p->cb) return 0;
    CallbackScope scope;
    return p->cb(p->handle, 0, event, nullptr, d1, d2);
}

bool input_allowed(QWidget* w) {
    if (g_popup_stack.empty()) return true;
    Panel* top = panel_of(g_popup_stack.back());
    if (!top || !top->outer) return true;
    // Dialogs opened by the layer (message popups, file dialogs) stay usable,
    // with the lists and menus they open in windows of their own.
    for (QWidget* x = w; x; x = x->parentWidget())
        if (x == top->outer || qobject_cast<QDialog*>(x)) return true;
    return false;
}

}  // namespace rt_interne

using namespace rt_interne;

namespace {

MainCallbackPtr g_idle_fn = nullptr;
void* g_idle_data = nullptr;
int g_idle_rate = 1000;
QTimer* g_idle_timer = nullptr;
int g_event_loop_result = 0;
bool g_quit_requested = false;

// ---------------------------------------------------------------- event filters

class ControlFilter : public QObject {
public:
    ControlFilter(int panel, int control) : QObject(nullptr), panel_(panel), control_(control) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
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
        return call_ctrl(c, panel_, event, at.y(), at.x()) != 0;
    }
private:
    int panel_, control_;
};

class PanelFilter : public QObject {
public:
    explicit PanelFilter(int panel) : QObject(nullptr), panel_(panel) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        Panel* p = panel_of(panel_);
        if (!p) return false;
        if (ev->type() == QEvent::Close && obj == p->outer) {
            ev->ignore();
            // A close request is user input: not past a modal panel, and not
            // into a callback still running (it arrives through its waits).
            if (g_callback_depth == 0 && input_allowed(p->outer)) call_panel(p, EVENT_CLOSE);
            return true;
        }
        if (ev->type() == QEvent::MouseButtonPress && obj == p->content) {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (me->button() == Qt::RightButton) return call_panel(p, EVENT_RIGHT_CLICK) != 0;
            if (me->button() == Qt::LeftButton) call_panel(p, EVENT_LEFT_CLICK);
        }
        return false;
    }
private:
    int panel_;
};

bool g_capture_keys = false;
bool g_saisie_coupee = false;
std::deque<int> g_keys;

// A click, a key or a wheel turn.
bool saisie(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride: return true;
    default: return false;
    }
}

// Drops user input aimed outside the modal panel; while the keyboard is
// polled, takes every key press for the poll and drops all other input;
// while input is cut, drops all of it and every close request.
class ModalFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (g_saisie_coupee && (saisie(ev->type()) || ev->type() == QEvent::Close)) return true;
        if (g_capture_keys) {
            if (ev->type() == QEvent::KeyPress) {
                auto* ke = static_cast<QKeyEvent*>(ev);
                if (ke->key() == Qt::Key_Escape) g_keys.push_back(27);
                else if (!ke->text().isEmpty()) g_keys.push_back(ke->text().at(0).unicode());
                else g_keys.push_back(ke->key());
                return true;
            }
            if (saisie(ev->type())) return true;
        }
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            if (auto* w = qobject_cast<QWidget*>(obj); w && !input_allowed(w)) return true;
            break;
        default: break;
        }
        return false;
    }
};
ModalFilter* g_modal_filter = nullptr;

// ---------------------------------------------------------------- idle callback

void idle_tick() {
    if (!g_idle_fn || g_callback_depth > 0) return;
    CallbackScope scope;
    g_idle_fn(0, 0, EVENT_IDLE, g_idle_data, 0, 0);
}

void ensure_idle_timer() {
    if (g_idle_timer || !qApp) return;
    g_idle_timer = new QTimer(qApp);
    QObject::connect(g_idle_timer, &QTimer::timeout, [] { idle_tick(); });
}

void apply_idle_timer() {
    ensure_idle_timer();
    if (!g_idle_timer) return;
    if (g_idle_fn) g_idle_timer->start(std::max(1, g_idle_rate));
    else g_idle_timer->stop();
}

}  // namespace

namespace rt_interne {

void ensure_modal_filter() {
    if (!g_modal_filter && qApp) {
        g_modal_filter = new ModalFilter;
        qApp->installEventFilter(g_modal_filter);
    }
}

void couper_saisie(bool coupee) {
    ensure_modal_filter();
    g_saisie_coupee = coupee;
}

QObject* new_control_filter(int panel, int control) { return new ControlFilter(panel, control); }
QObject* new_panel_filter(int panel) { return new PanelFilter(panel); }

void stop_idle_callback() {
    g_idle_fn = nullptr;
    g_idle_data = nullptr;
    if (g_idle_timer) g_idle_timer->stop();
}

}  // namespace rt_interne

// ================================================================ event loop

int RunUserInterface() {
    g_quit_requested = false;
    apply_idle_timer();
    QEventLoop loop;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&loop] {
        if (g_quit_requested) loop.quit();
    });
    check.start(20);
    if (!g_quit_requested) loop.exec();
    return g_event_loop_result;
}

int QuitUserInterface(int returnCode) {
    g_event_loop_result = returnCode;
    g_quit_requested = true;
    return 0;
}

bool rt_quit_requested() { return g_quit_requested; }

int ProcessSystemEvents() {
    RtPompe pompe;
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
    apply_idle_timer();
    return 0;
}

MainCallbackPtr rt_installed_idle_callback() { return g_idle_fn; }

int rt_step_idle() {
    rt_signal_point_sur();
    if (!g_idle_fn) return -1;
    CallbackScope scope;
    return g_idle_fn(0, 0, EVENT_IDLE, g_idle_data, 0, 0);
}

int KeyHit() {
    if (!qApp) return 0;
    ensure_modal_filter();
    CallbackScope scope;  // no idle callback from inside the poll
    RtPompe pompe;
    g_capture_keys = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    g_capture_keys = false;
    return g_keys.empty() ? 0 : 1;
}

int GetKey() {
    if (g_keys.empty()) KeyHit();
    if (g_keys.empty()) return 0;
    const int k = g_keys.front();
    g_keys.pop_front();
    return k;
}

// ================================================================ test access

int rt_send_event(int panel, int control, int event, int eventData1, int eventData2) {
    rt_signal_point_sur();
    if (control == 0) return call_panel(panel_of(panel), event, eventData1, eventData2);
    Control* c = control_of(panel, control);
    if (!c) return 0;
    return call_ctrl(c, panel, event, eventData1, eventData2);
}

bool rt_right_click(int panel, int control) {
    return rt_send_event(panel, control, EVENT_RIGHT_CLICK) != 0;
}

bool rt_panel_visible(int panel) {
    Panel* p = panel_entry(panel);
    return p && !p->pending() && !p->outer->isHidden();
}

void* rt_panel_widget(int panel) {
    Panel* p = panel_of(panel);
    return p ? static_cast<QWidget*>(p->outer) : nullptr;
}

void* rt_control_widget(int panel, int control) {
    Control* c = control_of(panel, control);
    return c ? static_cast<QWidget*>(c->w) : nullptr;
}

int rt_panel_resource_id(int panel) {
    Panel* p = panel_entry(panel);
    return p ? p->resourceId : 0;
}

int rt_control_id(int panel, const char* name) {
    Panel* p = panel_of(panel);
    if (!p || !name) return 0;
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

void rt_reset_ui() {
    stop_idle_callback();
    g_popup_stack.clear();
    g_toolbars.clear();
    std::vector<int> tops;
    for (auto& [h, p] : g_panels)
        if (p->parent == 0) tops.push_back(h);
    for (int h : tops) DiscardPanel(h);
    g_panels.clear();
    reset_cursors();
    g_quit_requested = false;
}
