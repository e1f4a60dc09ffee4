// Menu bars and the toolbar, whose items run menu items.
#include "rt_ui_interne.h"

#include "rt_util.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QPixmap>

#include <cstdio>

QImage rt_load_toolbar_image(const std::string& path);  // rt_toolbar_image.cpp

namespace rt_interne {

std::map<int, std::unique_ptr<Toolbar>> g_toolbars;

void collect_menu(Panel* p, QMenu* menu) {
    const int menuId = menu->property("itemId").toInt();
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
            if (!fn) std::fprintf(stderr, "qx: no menu callback %s\n", cbName.toUtf8().constData());
            p->menuCallbacks[id] = fn;
        }
        const int ph = p->handle;
        // Qt flips a checkable action before it reports the choice; the
        // checkmark is the program's to set (ATTR_CHECKED), so it goes back
        // to what was set before the command runs.
        a->setProperty("qxChecked", a->isChecked());
        QAction* action = a;
        QObject::connect(a, &QAction::triggered, a, [ph, id, action] {
            if (action->isCheckable()) {
                const QSignalBlocker block(action);
                action->setChecked(action->property("qxChecked").toBool());
            }
            rt_activate_menu_item(ph, id);
        });
    }
}

}  // namespace rt_interne

using namespace rt_interne;

namespace {

int g_next_toolbar = 1;

Toolbar* toolbar_of(int h) {
    auto it = g_toolbars.find(h);
    return it == g_toolbars.end() ? nullptr : it->second.get();
}

}  // namespace

// ================================================================ menus

int GetPanelMenuBar(int panel) {
    Panel* p = panel_of(panel);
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
        a->setCheckable(true);
        a->setChecked(value != 0);
        a->setProperty("qxChecked", value != 0);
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
    tb->bar->setGeometry(left, top, p->client->width() - left, kToolbarHeight);
    tb->bar->hide();
    // Child panels stay above the toolbar.
    tb->bar->lower();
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
    const int index = (position < 1 || position > count) ? count : position - 1;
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
            if (!QFileInfo(rt_chemin_vers_qt(path)).isAbsolute()) path = MakePathname(rt_dossier_donnees(), path);
            const QImage img = rt_load_toolbar_image(path);
            if (!img.isNull()) a->setIcon(QIcon(QPixmap::fromImage(img)));
        }
        a->setCheckable(itemType == kToolbar_ToggleButton);
        const int mb = tb->menuBar, mi = menuItem;
        QObject::connect(a, &QAction::triggered, a, [mb, mi, callbackType] {
            if (callbackType == kToolbar_MenuCallback) rt_activate_menu_item(mb, mi);
        });
    }
    a->setEnabled(active != 0);
    tb->bar->insertAction(before, a);
    item.action = a;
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
    if (tb->items[item - 1].action) tb->items[item - 1].action->setEnabled(dimmed == 0);
    return 0;
}

int Toolbar_Display(ToolbarType toolbar) {
    Toolbar* tb = toolbar_of(toolbar);
    if (!tb) return -1;
    tb->bar->adjustSize();
    Panel* p = panel_of(tb->panel);
    if (p) tb->bar->resize(p->client->width() - tb->bar->x(), kToolbarHeight);
    tb->bar->show();
    return 0;
}

int Toolbar_Discard(ToolbarType toolbar) {
    auto it = g_toolbars.find(toolbar);
    if (it == g_toolbars.end()) return -1;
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
    if (!a || a->isSeparator() || !a->isEnabled()) return -2;
    a->trigger();
    return 0;
}

