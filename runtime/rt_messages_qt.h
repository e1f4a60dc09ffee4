// Standard error is what a technician reads: Qt's own messages that say
// nothing to him about this program (a platform that cannot raise a window,
// a runtime folder Qt makes for itself) are kept off it; everything else,
// the program's messages and Qt's real warnings, goes on as before.
#pragma once

#include <QString>
#include <QtGlobal>

// Installs the filter before the handler in place (once is enough).
void rt_filtrer_messages_qt();
// Whether the filter keeps this message off standard error.
bool rt_message_qt_ecarte(QtMsgType type, const QString& message);
