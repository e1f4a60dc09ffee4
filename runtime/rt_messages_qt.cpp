#include "rt_messages_qt.h"

#include <QMessageLogContext>

namespace {

// Qt's messages kept off standard error, and why they say nothing.
struct Ecarte {
    QtMsgType type;
    const char* debut;  // the message begins so
};
const Ecarte kEcartes[] = {
    // Without a session's runtime folder Qt makes one of its own and goes on.
    {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "},
    // Offscreen and some window systems cannot bring a window to the front;
    // the window is shown all the same.
    {QtWarningMsg, "This plugin does not support raise()"},
};

QtMessageHandler g_suivant = nullptr;

void filtre(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
    if (rt_message_qt_ecarte(type, message)) return;
    if (g_suivant) g_suivant(type, contexte, message);
}

}  // namespace

bool rt_message_qt_ecarte(QtMsgType type, const QString& message) {
    for (const Ecarte& e : kEcartes)
        if (type == e.type && message.startsWith(QLatin1String(e.debut))) return true;
    return false;
}

void rt_filtrer_messages_qt() {
    static bool installe = false;
    if (installe) return;
    installe = true;
    g_suivant = qInstallMessageHandler(filtre);
}
