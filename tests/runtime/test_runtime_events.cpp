// Idle callback, popups through the responder, printing and launching.
#include <gtest/gtest.h>

#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
// Drives the runtime through its public calls and observes it from inside the hooks it offers.
// Idle callbacks count their calls in globals while run_loop_ms keeps the event loop going for a
// set time. Popups are answered by a responder function and prints are captured by a hook, so no
// one has to act. Responder and hook stay set until replaced, so the code that sets one clears it
// again before its captured locals go away.
int g_calls_a = 0, g_calls_b = 0, g_inner = 0;
int idle_a(int, int, int event, void*, int, int) {
    if (event == EVENT_IDLE) ++g_calls_a;
    return 0;
}
int idle_b(int, int, int event, void*, int, int) {
    if (event != EVENT_IDLE) return 0;
    ++g_calls_b;
    // A popup shown from the idle callback runs a nested loop: the idle
    // callback must not be called again meanwhile.
    rt_set_popup_responder([](const PopupRequest&) {
        // Handles pending events for at most 50 ms, which gives an idle call the chance to come in
        // while the popup is up.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ++g_inner;
        return PopupAnswer{1, {}};
    });
    MessagePopup("t", "m");
    rt_set_popup_responder({});
    return 0;
}
void run_loop_ms(int ms) {
    // The timer can only fire once RunUserInterface is handling events, so the quit always arrives
    // inside the loop it has to end.
    QTimer::singleShot(ms, [] { QuitUserInterface(0); });
    RunUserInterface();
}
}  // namespace

TEST(IdleCallback, OneAtATimeAndNeverReentered) {
    g_calls_a = g_calls_b = g_inner = 0;
    SetIdleEventRate(5);
    InstallMainCallback(idle_a, nullptr, 1);
    run_loop_ms(120);
    // The bound is low for a 120 ms run, so a loaded machine with late timers still passes.
    EXPECT_GT(g_calls_a, 3);
    InstallMainCallback(idle_b, nullptr, 1);  // replaces the first
    const int a = g_calls_a;
    run_loop_ms(120);
    EXPECT_EQ(g_calls_a, a);
    EXPECT_GT(g_calls_b, 0);
    // g_calls_b goes up on entry and g_inner once the responder has run, so equal counts mean one
    // answered popup per idle call.
    EXPECT_EQ(g_inner, g_calls_b);
    // A last argument of 0 uninstalls the callback. Left installed, idle_b would raise popups in
    // later tests that run a loop.
    InstallMainCallback(idle_b, nullptr, 0);
    EXPECT_EQ(rt_installed_idle_callback(), nullptr);
    EXPECT_EQ(rt_step_idle(), -1);
}

TEST(Popups, GenericPopupGoesThroughTheResponder) {
    std::vector<PopupRequest> seen;
    rt_set_popup_responder([&](const PopupRequest& r) {
        seen.push_back(r);
        return PopupAnswer{2, {}};
    });
    // The empty third label keeps its place in the request, so escape button 3 still has an entry
    // to refer to.
    EXPECT_EQ(GenericMessagePopup("Warning!", "Problem on serial port", "__Again", "Cancel", "", 1, 1, 3), 2);
    // Starts non-empty so that the empty string checked below must have been written by the call.
    std::string path = "x";
    EXPECT_EQ(FileSelectPopup("/tmp", "*.cfg", "*.cfg", "Open", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path),
              VAL_NO_FILE_SELECTED);  // answer 2 with no path: nothing selected
    EXPECT_EQ(path, "");
    rt_set_popup_responder({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].buttons[0], "__Again");
    EXPECT_EQ(seen[0].buttons[2], "");
    EXPECT_EQ(seen[0].escapeButton, 3);
    EXPECT_EQ(seen[1].kind, PopupRequest::FileSelect);
    EXPECT_EQ(seen[1].fileSpec, "*.cfg");
}

TEST(Printing, PagesSplitAtFormFeeds) {
    QTemporaryDir dir;
    const std::string txt = (dir.path() + "/r.txt").toStdString();
    const std::string pdf = (dir.path() + "/r.pdf").toStdString();
    {
        // The inner block closes the file, and so flushes it, before PrintTextFile reads it.
        std::unique_ptr<std::FILE, RtFileCloser> f(rt_fopen(txt, "wb"));
        // The literal is split because a hex escape takes every hex digit after it: unsplit, the A
        // would join \xB5.
        std::fputs("page one \xB5" "A\n\fpage two\n\fpage three\n", f.get());
    }
    std::string hooked;
    rt_set_print_hook([&](const std::string&, const std::string& text) {
        hooked = text;
        return 0;
    });
    EXPECT_EQ(PrintTextFile(txt.c_str(), ""), 0);
    EXPECT_EQ(hooked, "page one \xB5" "A\n\fpage two\n\fpage three\n");
    // The hook captures a local by reference and must be gone before the test returns.
    rt_set_print_hook({});
    ASSERT_EQ(PrintTextFile(txt.c_str(), pdf.c_str()), 0);
    QFile f(QString::fromStdString(pdf));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // The character after "/Page" keeps the "/Type /Pages" tree node out of the count. Two form
    // feeds give three pages.
    EXPECT_EQ(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "), 3);
    EXPECT_NE(PrintTextFile((dir.path() + "/missing.txt").toStdString().c_str(), ""), 0);
}

// This machine has no printer: printing says so, in its own code, and says
// nothing of the kind when the file itself is missing or the PDF is asked for.
TEST(Printing, NoPrinterIsReportedAsSuch) {
    if (!QPrinterInfo::availablePrinters().isEmpty() || !QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured on this machine";
    QTemporaryDir dir;
    const std::string txt = (dir.path() + "/r.txt").toStdString();
    {
        std::unique_ptr<std::FILE, RtFileCloser> f(rt_fopen(txt, "wb"));
        std::fputs("line\n", f.get());
    }
    rt_set_print_hook({});
    EXPECT_EQ(PrintTextFile(txt.c_str(), ""), RT_PAS_D_IMPRIMANTE);
    EXPECT_EQ(PrintTextFile(txt.c_str(), nullptr), RT_PAS_D_IMPRIMANTE);
    const int missing = PrintTextFile((dir.path() + "/missing.txt").toStdString().c_str(), "");
    EXPECT_NE(missing, 0);
    EXPECT_NE(missing, RT_PAS_D_IMPRIMANTE);
    EXPECT_EQ(PrintTextFile(txt.c_str(), (dir.path() + "/r.pdf").toStdString().c_str()), 0);
    // Print attributes are kept for the next prints and change nothing here.
    EXPECT_EQ(SetPrintAttributeEx(1300, 2), 0);
    EXPECT_EQ(rt_print_attribute(1300), 2);
    EXPECT_EQ(SetPrintAttributeEx(1299, 1), -1);
    EXPECT_EQ(PrintTextFile(txt.c_str(), ""), RT_PAS_D_IMPRIMANTE);
}

TEST(Launching, ArgumentsAreNotInterpretedByAShell) {
    QTemporaryDir dir;
    // A shell would end the command at the semicolon and run touch, creating the file "injected".
    const std::string marker = (dir.path() + "/made; touch " + dir.path() + "/injected").toStdString();
    int handle = 0;
    // The test program itself, with an argument full of shell syntax.
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    // With --gtest_list_tests the child lists its tests and exits, so it does not run this test
    // again.
    ASSERT_EQ(LaunchExecutableEx({self, "--gtest_list_tests", marker}, LE_HIDE, &handle), 0);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(TerminateExecutable(handle), 0);
    EXPECT_FALSE(QFile::exists(dir.path() + "/injected"));
    EXPECT_NE(LaunchExecutableEx({(dir.path() + "/no-such-program").toStdString()}, LE_HIDE, &handle), 0);
}

TEST(Keyboard, PollTakesKeysAndDeliversNoInput) {
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    // Posted events wait in Qt's queue, which takes ownership of them, hence new. Delivered to the
    // button, the space press and release would make a click.
    QCoreApplication::postEvent(&button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    QCoreApplication::postEvent(&button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    QCoreApplication::postEvent(&button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // KeyHit leaves the key in place: the space is still there for GetKey. The release yields no
    // key, so Escape (27) comes next, then 0 for none.
    EXPECT_EQ(KeyHit(), 1);
    EXPECT_EQ(GetKey(), ' ');
    EXPECT_EQ(GetKey(), 27);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(KeyHit(), 0);
    EXPECT_EQ(clicks, 0);
}
