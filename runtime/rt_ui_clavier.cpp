// The keyboard beyond the controls' own keys: the button that Escape
// presses on a panel.
#include "rt_ui_interne.h"

#include <QKeySequence>
#include <QShortcut>

using namespace rt_interne;

int rt_set_escape_button(int panel, int control) {
    Panel* p = panel_of(panel);
    Control* c = control_of(panel, control);
    if (!p || !c || !p->content || !qobject_cast<QAbstractButton*>(c->w.data())) return -1;
    // One shortcut per panel, named so that a second call replaces the button.
    auto* s = p->content->findChild<QShortcut*>(QStringLiteral("rt_escape"), Qt::FindDirectChildrenOnly);
    if (!s) {
        s = new QShortcut(QKeySequence(Qt::Key_Escape), p->content);
        s->setObjectName(QStringLiteral("rt_escape"));
        s->setContext(Qt::WidgetWithChildrenShortcut);
    }
    QObject::disconnect(s, &QShortcut::activated, nullptr, nullptr);
    QPointer<QWidget> bouton = c->w;
    QObject::connect(s, &QShortcut::activated, s, [bouton] {
        auto* b = qobject_cast<QAbstractButton*>(bouton.data());
        // As a click would: not on a dimmed or hidden button.
        if (b && b->isEnabled() && b->isVisible()) b->click();
    });
    return 0;
}
