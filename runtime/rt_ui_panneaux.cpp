// Panels: the callback registry, loading a panel from the resource file with
// its controls and menu bar, showing, hiding, discarding and placing panels,
// modal panels and the active panel and control.
#include "rt_ui_interne.h"

#include "rt_bandes.h"
#include "rt_derive.h"
#include "rt_util.h"
#include "rt_widgets.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QTimer>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <set>

namespace rt_interne {

std::map<int, std::unique_ptr<Panel>> g_panels;
std::vector<int> g_popup_stack;

Panel* panel_entry(int handle) {
    auto it = g_panels.find(handle);
    return it == g_panels.end() ? nullptr : it->second.get();
}

void build_pending(Panel* p);

Panel* panel_of(int handle) {
    Panel* p = panel_entry(handle);
    if (p && p->pending()) build_pending(p);
    return p;
}

Control* control_of(int panel, int control) {
    Panel* p = panel_of(panel);
    if (!p) return nullptr;
    auto it = p->controls.find(control);
    if (it == p->controls.end() || !it->second.w) return nullptr;
    return &it->second;
}


}  // namespace rt_interne

using namespace rt_interne;

namespace {

int g_next_panel = 1;
std::map<std::string, CtrlCallbackPtr> g_ctrl_callbacks;
std::map<std::string, MenuCallbackPtr> g_menu_callbacks;
std::vector<QString> g_registered_resources;  // index = root

// ---------------------------------------------------------------- loading

class Loader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        QWidget* w = nullptr;
        if (className == QLatin1String("QxNumeric")) w = new QxNumeric(parent);
        else if (className == QLatin1String("QxSwitch")) w = new QxSwitch(parent);
        else if (className == QLatin1String("QxLed")) w = new QxLed(parent);
        else if (className == QLatin1String("QxPicture")) w = new QxPicture(parent);
        else if (className == QLatin1String("QxGauge")) w = new QxGauge(parent);
        else if (className == QLatin1String("QxBandes")) w = new QxBandes(parent);
        else if (className == QLatin1String("QxDerive")) w = new QxDerive(parent);
        if (w) {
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
            if (xml.name() == QLatin1String("widget") && depth > 2) return {};  // a child: no root geometry
            if (xml.name() == QLatin1String("rect")) {
                int x = 0, y = 0;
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

Kind kind_of(QWidget* w) {
    if (qobject_cast<QxNumeric*>(w)) return Kind::Numeric;
    if (qobject_cast<QxSwitch*>(w)) return Kind::Switch;
    if (qobject_cast<QxLed*>(w)) return Kind::Led;
    if (qobject_cast<QxPicture*>(w)) return Kind::Picture;
    if (qobject_cast<QxGauge*>(w)) return Kind::Gauge;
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

// The resource file's path: relative names are looked for among the
// program's own files (rt_dossier_donnees). Paths are in the file system's encoding.
bool resolve_resource(const char* file, QString* out) {
    const QString name = rt_chemin_vers_qt(file ? file : "");
    QFileInfo fi(name);
    if (fi.isRelative()) fi = QFileInfo(QDir(rt_chemin_vers_qt(rt_dossier_donnees())), name);
    if (fi.exists()) {
        *out = fi.absoluteFilePath();
        return true;
    }
    // The file name may come in another case than on disk.
    const QDir dir = fi.absoluteDir();
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(fi.fileName(), Qt::CaseInsensitive) == 0) {
            *out = dir.absoluteFilePath(entry);
            return true;
        }
    }
    return false;
}

// Each resource file gets a root of its own, so that two files loaded in one
// run never mix their panels. Returns the root, empty when it cannot be read.
QString register_resource(const QString& path) {
    for (size_t i = 0; i < g_registered_resources.size(); ++i)
        if (g_registered_resources[i] == path) return QStringLiteral("/qx/%1").arg(i);
    const QString root = QStringLiteral("/qx/%1").arg(g_registered_resources.size());
    if (!QResource::registerResource(path, root)) return {};
    g_registered_resources.push_back(path);
    return root;
}

// The description of a panel of the resource file: 0, -1 when the file cannot
// be found or read, -2 when it has no panel of that id.
int panel_ui(const char* resourceFile, int resourceId, QByteArray* ui) {
    QString path;
    if (!resolve_resource(resourceFile, &path)) return -1;
    const QString root = register_resource(path);
    if (root.isEmpty()) return -1;
    QFile f(QStringLiteral(":%1/panels/panel_%2.ui").arg(root).arg(resourceId));
    if (!f.open(QIODevice::ReadOnly)) return -2;
    *ui = f.readAll();
    return 0;
}

// One loader for the run. Our own widgets are made by Loader; Designer's
// plugins, which a form loader loads as it is made (Qt Quick's among them,
// a tenth of the start-up), would only be loaded for nothing: the plugin
// folders are out of sight while it is made. Plugins already found stay
// found (Qt keeps the folders it has read).
Loader* form_loader() {
    static QPointer<Loader> loader;
    if (!loader) {
        const QStringList paths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        loader = new Loader;
        loader->setParent(qApp);
        QCoreApplication::setLibraryPaths(paths);
        loader->clearPluginPaths();
    }
    return loader;
}

// Widgets of a panel description, parentless; null when it does not load.
std::unique_ptr<QWidget> load_ui(const QByteArray& ui) {
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    return std::unique_ptr<QWidget>(form_loader()->load(&buffer, nullptr));
}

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
        QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w, [fire] {
            fire(EVENT_VAL_CHANGED);
            fire(EVENT_COMMIT);
        });
        break;
    case Kind::String: {
        // Typed text commits on Return, and also when the field loses the
        // focus (a click on OK must not lose what was typed).
        auto* le = static_cast<QLineEdit*>(w);
        QObject::connect(le, &QLineEdit::textEdited, w, [fire, le] {
            le->setProperty("qxTyped", true);
            fire(EVENT_VAL_CHANGED);
        });
        QObject::connect(le, &QLineEdit::returnPressed, w, [fire, le] {
            le->setProperty("qxTyped", false);
            fire(EVENT_COMMIT);
        });
        QObject::connect(le, &QLineEdit::editingFinished, w, [fire, le] {
            if (le->hasFocus() || !le->property("qxTyped").toBool()) return;
            le->setProperty("qxTyped", false);
            fire(EVENT_COMMIT);
        });
        break;
    }
    case Kind::Numeric:
        QObject::connect(static_cast<QxNumeric*>(w), &QxNumeric::committed, w, [fire] {
            fire(EVENT_VAL_CHANGED);
            fire(EVENT_COMMIT);
        });
        break;
    case Kind::Ring:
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
                             if (w->hasFocus()) fire(EVENT_VAL_CHANGED);
                         });
        break;
    default: break;
    }
}

void dispatch_hook_widget_tree(QWidget* w, QObject* filter) {
    w->installEventFilter(filter);
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child)) dispatch_hook_widget_tree(cw, filter);
}

QWidget* parent_client(int parent) {
    Panel* pp = panel_of(parent);
    return pp ? pp->client.data() : nullptr;
}

}  // namespace


// ================================================================ registry

void RegisterCtrlCallback(const char* name, CtrlCallbackPtr fn) { g_ctrl_callbacks[name] = fn; }
void RegisterMenuCallback(const char* name, MenuCallbackPtr fn) { g_menu_callbacks[name] = fn; }
CtrlCallbackPtr FindCtrlCallback(const char* name) {
    auto it = g_ctrl_callbacks.find(name ? name : "");
    return it == g_ctrl_callbacks.end() ? nullptr : it->second;
}
MenuCallbackPtr FindMenuCallback(const char* name) {
    auto it = g_menu_callbacks.find(name ? name : "");
    return it == g_menu_callbacks.end() ? nullptr : it->second;
}

std::vector<std::string> rt_registered_callbacks() {
    std::set<std::string> names;
    for (const auto& [name, fn] : g_ctrl_callbacks)
        if (fn) names.insert(name);
    for (const auto& [name, fn] : g_menu_callbacks)
        if (fn) names.insert(name);
    return {names.begin(), names.end()};
}

namespace {
void menu_callbacks_named(QMenu* menu, std::set<std::string>* names) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            menu_callbacks_named(a->menu(), names);
            continue;
        }
        const QString cb = a->property("callback").toString();
        if (a->property("itemId").toInt() && !cb.isEmpty()) names->insert(cb.toStdString());
    }
}
}  // namespace

// The names LoadPanel would look for, read from the descriptions without
// making panels of them.
std::vector<std::string> rt_callbacks_named(const char* resourceFile) {
    std::set<std::string> names;
    if (!qApp) return {};
    for (int id = 1; id <= 15; ++id) {
        QByteArray ui;
        if (panel_ui(resourceFile, id, &ui) != 0) continue;
        const std::unique_ptr<QWidget> content = load_ui(ui);
        if (!content) continue;
        const QString pcb = content->property("callback").toString();
        if (!pcb.isEmpty()) names.insert(pcb.toStdString());
        for (QWidget* w : content->findChildren<QWidget*>()) {
            const QString cb = w->property("callback").toString();
            if (w->property("ctrlId").toInt() > 0 && !cb.isEmpty()) names.insert(cb.toStdString());
        }
        if (auto* mb = content->findChild<QMenuBar*>(QStringLiteral("MENUBAR")))
            for (QAction* a : mb->actions())
                if (a->menu()) menu_callbacks_named(a->menu(), &names);
    }
    return {names.begin(), names.end()};
}

// ================================================================ panels

namespace {

// The widgets of a panel entry, from its description: its window or frame,
// its menu bar and its controls with their callbacks.
void mount(Panel* p, QWidget* content, const QByteArray& uiText) {
    const int parentPanel = p->parent;
    content->setAutoFillBackground(true);
    p->content = content;
    p->title = rt_to_cp1252(content->property("title").toString());
    const QString pcb = content->property("callback").toString();
    if (!pcb.isEmpty()) {
        p->cb = FindCtrlCallback(pcb.toUtf8().constData());
        if (!p->cb) std::fprintf(stderr, "qx: no panel callback %s\n", pcb.toUtf8().constData());
    }

    QMenuBar* mb = content->findChild<QMenuBar*>(QStringLiteral("MENUBAR"));
    const QSize size = content->size();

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
        content->setParent(client);
        content->move(0, 0);
        frame->move(origine);
        if (mb) mb->hide();
        p->outer = frame;
        p->client = client;
        p->titleLabel = title;
        frame->hide();
    }
    p->menuBar = mb;
    QObject* panelFilter = new_panel_filter(p->handle);
    panelFilter->setParent(p->outer);
    p->outer->installEventFilter(panelFilter);
    content->installEventFilter(panelFilter);
    update_title(p);
    layout_child_frame(p);

    if (mb)
        for (QAction* a : mb->actions())
            if (a->menu()) collect_menu(p, a->menu());

    for (QWidget* w : content->findChildren<QWidget*>()) {
        const QVariant idv = w->property("ctrlId");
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
            b->setText(b->text().replace(QLatin1String("__"), QLatin1String("&")));
        }
        // Enter presses the command button that has the focus, as Space does.
        if (c.kind == Kind::Button) static_cast<QPushButton*>(w)->setAutoDefault(true);
        const QVariant label = w->property("label");
        if (label.isValid() && c.kind != Kind::Button && c.kind != Kind::Toggle &&
            c.kind != Kind::Check && c.kind != Kind::Text) {
            c.caption = new QLabel(w->parentWidget());
            c.caption->setText(label.toString().replace(QLatin1String("__"), QLatin1String("&")));
            c.labelPos = w->property("labelPos").toString();
            place_caption(c);
        }
        if (c.kind == Kind::Toggle) {
            auto* b = static_cast<QPushButton*>(w);
            QObject::connect(b, &QPushButton::toggled, b, [b] { show_toggle_text(b); });
            show_toggle_text(b);
        }
        if (c.kind == Kind::Ring || c.kind == Kind::ListBox) {
            const int n = c.kind == Kind::Ring ? static_cast<QComboBox*>(w)->count()
                                               : static_cast<QListWidget*>(w)->count();
            for (int i = 0; i < n; ++i) c.values.emplace_back(i);
        }
        if (c.kind == Kind::Progress) {
            auto* pb = static_cast<QProgressBar*>(w);
            pb->setRange(0, 100);
        }
        c.defaultValue = current_value(c);
        QObject* filter = new_control_filter(p->handle, c.id);
        filter->setParent(w);
        dispatch_hook_widget_tree(w, filter);
        p->controls[c.id] = c;
        hook_signals(p, p->controls[c.id]);
    }
    ensure_modal_filter();
}


std::function<void(int)> g_on_loaded;

}  // namespace

namespace rt_interne {
void build_pending(Panel* p) {
    const QByteArray uiText = std::move(p->pendingUi);
    p->pendingUi.clear();
    QWidget* content = load_ui(uiText).release();
    if (!content) {
        // Checked when it was named: only a damaged resource gets here. An
        // empty panel keeps every handle good.
        std::fprintf(stderr, "qx: panel %d of the resource file cannot be read\n", p->resourceId);
        content = new QWidget;
    }
    mount(p, content, uiText);
    if (p->pendingPosSet) p->outer->move(p->pendingPos);
    if (g_on_loaded) g_on_loaded(p->handle);
}
}  // namespace rt_interne

int LoadPanel(int parentPanel, const char* resourceFile, int resourceId) {
    if (!qApp) return -1;
    QByteArray uiText;
    if (const int r = panel_ui(resourceFile, resourceId, &uiText); r != 0) return r;
    if (parentPanel && !panel_of(parentPanel)) return -3;

    auto p = std::make_unique<Panel>();
    p->handle = g_next_panel++;
    p->resourceId = resourceId;
    p->parent = parentPanel;

    QWidget* content = load_ui(uiText).release();
    if (!content) return -2;
    Panel* raw = p.get();
    g_panels[raw->handle] = std::move(p);
    mount(raw, content, uiText);
    return raw->handle;
}

int rt_load_panel_on_use(int parentPanel, const char* resourceFile, int resourceId) {
    if (!qApp) return -1;
    QByteArray uiText;
    if (const int r = panel_ui(resourceFile, resourceId, &uiText); r != 0) return r;
    if (uiText.isEmpty()) return -2;
    if (parentPanel && !panel_entry(parentPanel)) return -3;
    auto p = std::make_unique<Panel>();
    p->handle = g_next_panel++;
    p->resourceId = resourceId;
    p->parent = parentPanel;
    p->pendingUi = uiText;
    const int handle = p->handle;
    g_panels[handle] = std::move(p);
    return handle;
}

bool rt_panel_loaded(int panel) {
    const Panel* p = panel_entry(panel);
    return p && !p->pending();
}

void rt_on_panel_loaded(std::function<void(int panel)> hook) { g_on_loaded = std::move(hook); }

namespace {
// Runs its function once, when the window it watches has drawn its first
// frame: after the first paint of any of its widgets (a window covered by
// its children gets none itself), once that frame is flushed.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* window, std::function<void()> fn) : window_(window), fn_(std::move(fn)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || seen_ || !watched->isWidgetType()) return false;
        if (static_cast<QWidget*>(watched)->window() != window_) return false;
        seen_ = true;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            fn_();
            deleteLater();
        });
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> fn_;
    bool seen_ = false;
};
}  // namespace

int rt_on_first_frame(int panel, std::function<void()> fn) {
    Panel* p = panel_of(panel);
    if (!p || !fn) return -1;
    auto* f = new FirstFrame(p->outer->window(), std::move(fn));
    f->setParent(p->outer);
    qApp->installEventFilter(f);
    return 0;
}

int DisplayPanel(int panel) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    p->outer->show();
    p->outer->raise();
    if (p->parent == 0) p->outer->activateWindow();
    return 0;
}

int HidePanel(int panel) {
    Panel* p = panel_entry(panel);
    if (!p) return -1;
    if (p->pending()) return 0;  // never shown
    p->outer->hide();
    return 0;
}

int DiscardPanel(int panel) {
    auto it = g_panels.find(panel);
    if (it == g_panels.end()) return -1;
    // Child panels go with their parent.
    std::vector<int> children;
    for (auto& [h, pp] : g_panels)
        if (pp->parent == panel) children.push_back(h);
    for (int h : children) DiscardPanel(h);
    g_popup_stack.erase(std::remove(g_popup_stack.begin(), g_popup_stack.end(), panel),
                        g_popup_stack.end());
    for (auto tb = g_toolbars.begin(); tb != g_toolbars.end();)
        tb = tb->second->panel == panel ? g_toolbars.erase(tb) : std::next(tb);
    std::unique_ptr<Panel> p = std::move(it->second);
    g_panels.erase(it);
    if (p->outer) {
        p->outer->hide();
        p->outer->deleteLater();
        p->outer->setParent(nullptr);
    }
    return 0;
}

int SetPanelPos(int panel, int top, int left) {
    Panel* p = panel_entry(panel);
    if (!p) return -1;
    if (p->pending()) {
        p->pendingPosSet = true;
        p->pendingPos = QPoint(left, top);
        return 0;
    }
    p->outer->move(left, top);
    return 0;
}

int InstallPopup(int panel) {
    Panel* p = panel_of(panel);
    if (!p) return -1;
    g_popup_stack.push_back(panel);
    DisplayPanel(panel);
    return 0;
}

int RemovePopup(int remove) {
    if (g_popup_stack.empty()) return -1;
    const int panel = g_popup_stack.back();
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
    QWidget* f = QApplication::focusWidget();
    for (auto& [id, c] : p->controls)
        for (QWidget* x = f; x; x = x->parentWidget())
            if (x == c.w) return id;
    return 0;
}

int DefaultCtrl(int panel, int control) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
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
    c->w->setEnabled(inputAllowed != 0 && !c->dimmed);
    return 0;
}
