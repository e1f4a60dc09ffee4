// Panels and controls loaded from a small test resource file: what the
// program sets shows up right, only the user fires callbacks, a modal panel
// keeps input to itself, and a panel may go away inside its own callback.
#include <gtest/gtest.h>

#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "runtime/rt_widgets.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QImage>

#include <clocale>
#include <limits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Controls of the test panels (tests/runtime/ui).
enum { T_ESSAI = 1, T_FENETRE = 2 };
enum { BASCULE = 2, TENSION = 3, CALIBRE = 4, OK = 5, NOM = 6, TEXTE = 7 };
enum { FERMER = 2 };

struct Seen {
    int panel, control, event;
};
std::vector<Seen> g_seen;
std::function<void(int panel, int control, int event)> g_action;

int rt_test_ctrl(int panel, int control, int event, void*, int, int) {
    g_seen.push_back({panel, control, event});
    if (g_action) g_action(panel, control, event);
    return 0;
}

int count(int panel, int control, int event) {
    int n = 0;
    for (const Seen& s : g_seen) n += s.panel == panel && s.control == control && s.event == event;
    return n;
}

QWidget* widget(int panel, int control) { return static_cast<QWidget*>(rt_control_widget(panel, control)); }
QWidget* window(int panel) { return static_cast<QWidget*>(rt_panel_widget(panel)); }

// A left click as the user makes it.
void click(QWidget* w) {
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

std::string label_of(int panel, int control) {
    std::string s;
    EXPECT_EQ(GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, &s), 0);
    return s;
}

// The caption the layer shows beside a control.
QLabel* caption(int panel, const char* text) {
    for (QLabel* l : window(panel)->findChildren<QLabel*>())
        if (l->text() == QLatin1String(text)) return l;
    return nullptr;
}

class Panels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterCtrlCallback("rt_test_ctrl", rt_test_ctrl);
        RegisterCtrlCallback("rt_test_panel", rt_test_ctrl);
    }
    void SetUp() override {
        g_seen.clear();
        g_action = nullptr;
        load();
    }
    void TearDown() override {
        g_action = nullptr;
        rt_reset_ui();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void load() {
        main_ = LoadPanel(0, QX_RT_TEST_UIR, T_ESSAI);
        ASSERT_GT(main_, 0);
        child_ = LoadPanel(main_, QX_RT_TEST_UIR, T_FENETRE);
        ASSERT_GT(child_, 0);
    }
    int main_ = 0, child_ = 0;
};

}  // namespace

TEST_F(Panels, ToggleShowsTheTextOfItsStateWhoeverSetsIt) {
    const int p = main_;
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* label;
    };
    const Case cases[] = {
        {"loaded checked", [] {}, "Marche"},
        {"SetCtrlVal 0", [p] { SetCtrlVal(p, BASCULE, 0); }, "Arr\352t"},
        {"SetCtrlVal 1", [p] { SetCtrlVal(p, BASCULE, 1); }, "Marche"},
        {"SetCtrlAttribute value 0", [p] { SetCtrlAttribute(p, BASCULE, ATTR_CTRL_VAL, 0); }, "Arr\352t"},
        {"DefaultPanel", [p] { DefaultPanel(p); }, "Marche"},
        {"off text renamed while off",
         [p] {
             SetCtrlVal(p, BASCULE, 0);
             SetCtrlAttribute(p, BASCULE, ATTR_OFF_TEXT, "Coup\351");
         },
         "Coup\351"},
        {"DefaultCtrl", [p] { DefaultCtrl(p, BASCULE); }, "Marche"},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(label_of(p, BASCULE), c.label) << c.what;
    }
    std::string off;
    EXPECT_EQ(GetCtrlAttribute(p, BASCULE, ATTR_OFF_TEXT, &off), 0);
    EXPECT_EQ(off, "Coup\351");
    EXPECT_TRUE(g_seen.empty()) << "the program's own changes fire no callback";

    // The user's click flips it, with its text, and fires the callback.
    DisplayPanel(p);
    click(widget(p, BASCULE));
    int on = 1;
    GetCtrlVal(p, BASCULE, &on);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(label_of(p, BASCULE), "Coup\351");
    EXPECT_EQ(count(p, BASCULE, EVENT_VAL_CHANGED), 1);
    EXPECT_EQ(count(p, BASCULE, EVENT_COMMIT), 1);
}

TEST_F(Panels, CaptionFollowsItsControl) {
    const int p = main_;
    DisplayPanel(p);
    QLabel* cap = caption(p, "Tension");
    ASSERT_NE(cap, nullptr);
    QWidget* w = widget(p, TENSION);
    const auto centred = [&] { return std::abs(cap->geometry().center().y() - w->geometry().center().y()) <= 1; };
    EXPECT_TRUE(centred());

    SetCtrlAttribute(p, TENSION, ATTR_HEIGHT, 60);
    EXPECT_TRUE(centred()) << "a left caption stays level with the middle of its control";
    SetCtrlAttribute(p, TENSION, ATTR_LEFT, 250);
    EXPECT_LT(cap->geometry().right(), w->x());
    EXPECT_GT(cap->geometry().right(), w->x() - 12);

    SetCtrlAttribute(p, TENSION, ATTR_VISIBLE, 0);
    EXPECT_FALSE(cap->isVisible());
    SetCtrlAttribute(p, TENSION, ATTR_TOP, 100);
    EXPECT_FALSE(cap->isVisible()) << "moving a hidden control does not bring its caption back";
    SetCtrlAttribute(p, TENSION, ATTR_VISIBLE, 1);
    EXPECT_TRUE(cap->isVisible());
    EXPECT_TRUE(centred());
}

TEST_F(Panels, LabelsComeBackAsTheyWereSet) {
    const struct {
        int control;
        const char* text;
    } cases[] = {
        {OK, "R&D __Go"},        // button
        {TENSION, "R&D __Go"},   // caption at the left
        {NOM, "A && B \265A"},   // caption on top
        {TEXTE, "R&D \260C"},    // text message
    };
    for (const auto& c : cases) {
        ASSERT_EQ(SetCtrlAttribute(main_, c.control, ATTR_LABEL_TEXT, c.text), 0);
        EXPECT_EQ(label_of(main_, c.control), c.text) << "control " << c.control;
    }
}

TEST_F(Panels, ValueAttributeAndAttributesAControlDoesNotHave) {
    const int p = main_;
    ASSERT_EQ(SetCtrlAttribute(p, TENSION, ATTR_CTRL_VAL, 2.75), 0);
    double d = 0;
    GetCtrlVal(p, TENSION, &d);
    EXPECT_DOUBLE_EQ(d, 2.75) << "a real value is not cut to an int on its way";
    d = 0;
    EXPECT_EQ(GetCtrlAttribute(p, TENSION, ATTR_CTRL_VAL, &d), 0);
    EXPECT_DOUBLE_EQ(d, 2.75);
    int i = 0;
    EXPECT_EQ(GetCtrlAttribute(p, TENSION, ATTR_CTRL_VAL, &i), 0);
    EXPECT_EQ(i, 3);

    for (int control : {TENSION, NOM}) {
        for (int mode : {VAL_INDICATOR, VAL_HOT}) {
            int got = -1;
            SetCtrlAttribute(p, control, ATTR_CTRL_MODE, mode);
            EXPECT_EQ(GetCtrlAttribute(p, control, ATTR_CTRL_MODE, &got), 0);
            EXPECT_EQ(got, mode) << "control " << control;
        }
    }

    for (int control : {CALIBRE, NOM}) {
        for (int attribute : {ATTR_PRECISION, ATTR_CHECK_RANGE}) {
            int v = -7;
            EXPECT_NE(GetCtrlAttribute(p, control, attribute, &v), 0) << control << " " << attribute;
            EXPECT_EQ(v, -7);
        }
        std::string t = "unchanged";
        EXPECT_NE(GetCtrlAttribute(p, control, ATTR_ON_TEXT, &t), 0);
        EXPECT_NE(SetCtrlAttribute(p, control, ATTR_OFF_TEXT, "x"), 0);
        EXPECT_EQ(t, "unchanged");
    }
    EXPECT_TRUE(g_seen.empty());
}

// A numeric field dimmed for a while and switched back on shows its value in
// the normal text colour at once, whatever the program did meanwhile.
TEST_F(Panels, NumericFieldSwitchedBackOnLosesItsDimmedText) {
    const int p = main_;
    DisplayPanel(p);
    QWidget* w = widget(p, TENSION);
    const auto text = [w](QPalette::ColorGroup g) { return w->palette().color(g, QPalette::Text); };
    // A numeric field writes in the colour of the panel's texts.
    const QPalette style = QApplication::palette(w);
    const QColor active = style.color(QPalette::Active, QPalette::WindowText);
    const QColor inactive = style.color(QPalette::Inactive, QPalette::WindowText);
    const QColor grey = style.color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_NE(active.rgb(), grey.rgb()) << "the style must tell a dimmed text apart";
    const struct {
        const char* what;
        std::function<void()> whileDimmed;
    } cases[] = {
        {"nothing", [] {}},
        {"new value", [p] { SetCtrlVal(p, TENSION, 12.5); }},
        {"new precision", [p] { SetCtrlAttribute(p, TENSION, ATTR_PRECISION, 3); }},
        {"default value", [p] { DefaultCtrl(p, TENSION); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SetCtrlAttribute(p, TENSION, ATTR_DIMMED, 1), 0);
        c.whileDimmed();
        EXPECT_EQ(text(QPalette::Disabled), grey) << "dimmed, it reads grey";
        ASSERT_EQ(SetCtrlAttribute(p, TENSION, ATTR_DIMMED, 0), 0);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(text(QPalette::Active), active);
        EXPECT_EQ(text(QPalette::Inactive), inactive);
    }

    // A value out of its limits still shows red, dimmed or not, and the
    // normal colour comes back with a value inside them.
    SetCtrlAttribute(p, TENSION, ATTR_CHECK_RANGE, VAL_NOTIFY);
    SetCtrlAttribute(p, TENSION, ATTR_DIMMED, 1);
    SetCtrlVal(p, TENSION, 5000.0);
    SetCtrlAttribute(p, TENSION, ATTR_DIMMED, 0);
    EXPECT_EQ(text(QPalette::Active), QColor(200, 0, 0));
    SetCtrlVal(p, TENSION, 1.0);
    EXPECT_EQ(text(QPalette::Active), active);

    // A colour the program chose stays through dimming.
    SetCtrlAttribute(p, TENSION, ATTR_TEXT_COLOR, VAL_DK_GREEN);
    SetCtrlAttribute(p, TENSION, ATTR_DIMMED, 1);
    SetCtrlVal(p, TENSION, 2.0);
    SetCtrlAttribute(p, TENSION, ATTR_DIMMED, 0);
    EXPECT_EQ(text(QPalette::Active), QColor(0, 0x80, 0));
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(Panels, DefaultPanelSelectsTheFirstItemOfARingFilledLater) {
    const int p = main_;
    for (int v : {10, 20, 30}) InsertListItem(p, CALIBRE, END_OF_LIST, std::to_string(v).c_str(), v);
    ASSERT_EQ(SetCtrlIndex(p, CALIBRE, 2), 0);
    DefaultPanel(p);
    int index = -1, value = 0;
    GetCtrlIndex(p, CALIBRE, &index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(GetCtrlVal(p, CALIBRE, &value), 0);
    EXPECT_EQ(value, 10);

    ClearListCtrl(p, CALIBRE);
    DefaultPanel(p);
    GetCtrlIndex(p, CALIBRE, &index);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(g_seen.empty());
}

// Numbers shown and read by the layer keep their point when the C library
// runs in a decimal-comma locale (Qt takes the user's locale on Unix).
TEST_F(Panels, NumbersKeepTheirPointInADecimalCommaLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "de_DE.UTF-8", "de_DE.utf8", "French_France.1252"})
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    if (!comma) {
        std::setlocale(LC_NUMERIC, before.c_str());
        GTEST_SKIP() << "no installed locale with a decimal comma";
    }
    const std::string a = FmtStr("%s<%f V", 1.5), b = FmtStr("%s<%f[p2]", 2.0);
    SetCtrlVal(main_, TEXTE, 0.25);
    std::string shown;
    GetCtrlVal(main_, TEXTE, &shown);
    SetCtrlVal(main_, NOM, "12.5 V");
    double read = 0;
    GetCtrlVal(main_, NOM, &read);
    std::setlocale(LC_NUMERIC, before.c_str());

    EXPECT_EQ(a, "1.5 V");
    EXPECT_EQ(b, "2.00");
    EXPECT_EQ(shown, "0.25");
    EXPECT_DOUBLE_EQ(read, 12.5);
}

TEST_F(Panels, ModalPanelKeepsInputAndCloseRequestsToItself) {
    DisplayPanel(main_);
    DisplayPanel(child_);
    ASSERT_EQ(InstallPopup(child_), 0);

    click(widget(main_, OK));
    EXPECT_EQ(window(main_)->close(), false);
    EXPECT_EQ(count(main_, OK, EVENT_COMMIT), 0) << "a click outside the modal panel";
    EXPECT_EQ(count(main_, 0, EVENT_CLOSE), 0) << "closing the window under the modal panel";

    click(widget(child_, FERMER));
    EXPECT_EQ(count(child_, FERMER, EVENT_COMMIT), 1);

    // A dialog of the layer stays usable, lists and menus it opens included.
    QDialog dialog;
    auto* list = new QWidget(&dialog, Qt::Popup);
    auto* item = new QPushButton(QStringLiteral("item"), list);
    item->resize(80, 24);
    int picked = 0;
    QObject::connect(item, &QPushButton::clicked, [&] { ++picked; });
    click(item);
    EXPECT_EQ(picked, 1);

    ASSERT_EQ(RemovePopup(1), 0);
    click(widget(main_, OK));
    window(main_)->close();
    EXPECT_EQ(count(main_, OK, EVENT_COMMIT), 1);
    EXPECT_EQ(count(main_, 0, EVENT_CLOSE), 1);
}

TEST_F(Panels, CloseRequestDuringAnotherCallbackIsRefused) {
    DisplayPanel(main_);
    // A long operation lets the window repaint; a close request arriving
    // meanwhile must not run the panel's callback inside the operation.
    g_action = [this](int panel, int control, int event) {
        if (control == OK && event == EVENT_COMMIT) window(main_)->close();
    };
    click(widget(main_, OK));
    EXPECT_EQ(count(main_, OK, EVENT_COMMIT), 1);
    EXPECT_EQ(count(main_, 0, EVENT_CLOSE), 0);
    g_action = nullptr;
    window(main_)->close();
    EXPECT_EQ(count(main_, 0, EVENT_CLOSE), 1);
}

TEST_F(Panels, PanelDiscardedInsideItsOwnCallback) {
    const struct {
        int control, discardOn;
    } cases[] = {
        {OK, EVENT_COMMIT},
        {OK, EVENT_LEFT_CLICK},       // from the mouse press, before the button has seen it
        {BASCULE, EVENT_VAL_CHANGED}, // its commit must not follow
    };
    for (const auto& c : cases) {
        g_seen.clear();
        const int p = main_, ch = child_;
        DisplayPanel(p);
        QWidget* w = widget(p, c.control);
        g_action = [&](int panel, int control, int event) {
            if (panel == p && control == c.control && event == c.discardOn) {
                EXPECT_EQ(DiscardPanel(panel), 0);
            }
        };
        click(w);
        g_action = nullptr;
        EXPECT_EQ(g_seen.empty() ? 0 : g_seen.back().event, c.discardOn) << "nothing after the discard";
        EXPECT_EQ(rt_panel_widget(p), nullptr);
        EXPECT_EQ(rt_panel_widget(ch), nullptr) << "the child goes with its parent";
        EXPECT_NE(SetCtrlVal(p, TENSION, 1.0), 0);
        const size_t seen = g_seen.size();
        rt_send_event(p, c.control, EVENT_COMMIT);
        EXPECT_EQ(g_seen.size(), seen) << "a discarded control has no callback any more";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        load();
    }
}

// A panel loaded on use: nothing is made until a call needs it, what was
// set before is kept, and once made it is the panel LoadPanel would give.
TEST_F(Panels, APanelLoadedOnUseIsMadeByItsFirstUseAsItWouldHaveBeen) {
    std::vector<int> loaded;
    rt_on_panel_loaded([&loaded](int panel) { loaded.push_back(panel); });
    const struct {
        const char* what;
        std::function<void(int panel)> use;
    } first_uses[] = {
        {"shown", [](int panel) { DisplayPanel(panel); }},
        {"a label set", [](int panel) { SetCtrlAttribute(panel, FERMER, ATTR_LABEL_TEXT, "Clore"); }},
        {"its title asked", [](int panel) {
             std::string t;
             GetPanelAttribute(panel, ATTR_TITLE, &t);
         }},
        {"an event sent", [](int panel) { rt_send_event(panel, FERMER, EVENT_COMMIT); }},
    };
    for (const auto& c : first_uses) {
        loaded.clear();
        const int h = rt_load_panel_on_use(main_, QX_RT_TEST_UIR, T_FENETRE);
        ASSERT_GT(h, 0) << c.what;
        // What an unmade panel answers alone.
        EXPECT_EQ(SetPanelPos(h, 30, 70), 0);
        EXPECT_EQ(HidePanel(h), 0);
        EXPECT_FALSE(rt_panel_visible(h));
        int visible = -1;
        EXPECT_EQ(GetPanelAttribute(h, ATTR_VISIBLE, &visible), 0);
        EXPECT_EQ(visible, 0);
        EXPECT_EQ(rt_panel_resource_id(h), T_FENETRE);
        EXPECT_FALSE(rt_panel_loaded(h)) << c.what;
        EXPECT_TRUE(loaded.empty()) << c.what;

        c.use(h);
        EXPECT_TRUE(rt_panel_loaded(h)) << c.what;
        ASSERT_EQ(loaded, std::vector<int>{h}) << c.what << ": the hook runs once, for that panel";
        int top = 0, left = 0;
        GetPanelAttribute(h, ATTR_TOP, &top);
        GetPanelAttribute(h, ATTR_LEFT, &left);
        EXPECT_EQ(top, 30) << c.what << ": placed before it was made";
        EXPECT_EQ(left, 70) << c.what;
        std::string title;
        GetPanelAttribute(h, ATTR_TITLE, &title);
        EXPECT_EQ(title, "Fen\352tre");
        DisplayPanel(h);
        EXPECT_EQ(loaded.size(), 1u) << c.what << ": made once";
        EXPECT_TRUE(rt_panel_visible(h));
        DiscardPanel(h);
    }
    rt_on_panel_loaded({});
}

TEST_F(Panels, APanelLoadedOnUseAnswersTheUserAndGoesWithItsParent) {
    const int h = rt_load_panel_on_use(main_, QX_RT_TEST_UIR, T_FENETRE);
    ASSERT_GT(h, 0);
    DisplayPanel(main_);
    DisplayPanel(h);
    click(widget(h, FERMER));
    EXPECT_EQ(count(h, FERMER, EVENT_COMMIT), 1) << "its controls are wired as LoadPanel wires them";

    // Unmade, it goes with its parent and never gets made.
    bool made = false;
    rt_on_panel_loaded([&made](int) { made = true; });
    const int unmade = rt_load_panel_on_use(main_, QX_RT_TEST_UIR, T_FENETRE);
    ASSERT_GT(unmade, 0);
    EXPECT_EQ(DiscardPanel(main_), 0);
    EXPECT_EQ(rt_panel_widget(unmade), nullptr);
    EXPECT_EQ(SetCtrlVal(unmade, FERMER, 1), -1) << "a discarded handle is refused";
    EXPECT_FALSE(made);
    rt_on_panel_loaded({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    load();
}

TEST_F(Panels, APanelLoadedOnUseFailsAtOnceAsLoadPanelWould) {
    const struct {
        const char* what;
        int parent;
        const char* file;
        int id;
    } cases[] = {
        {"no such file", 0, "/no/such/file.uir", T_FENETRE},
        {"no such panel", 0, QX_RT_TEST_UIR, 9},
        {"no such parent", 999, QX_RT_TEST_UIR, T_FENETRE},
    };
    for (const auto& c : cases) {
        const int eager = LoadPanel(c.parent, c.file, c.id);
        EXPECT_LT(eager, 0) << c.what;
        EXPECT_EQ(rt_load_panel_on_use(c.parent, c.file, c.id), eager) << c.what;
    }
}

TEST(Cursor, OnlyOneOverrideOfOursWhateverTheOrder) {
    const auto shape = [] {
        const QCursor* c = QApplication::overrideCursor();
        return c ? c->shape() : Qt::CustomCursor;  // CustomCursor: none of ours
    };
    ASSERT_EQ(shape(), Qt::CustomCursor);
    SetMouseCursor(VAL_HELP_CURSOR);
    EXPECT_EQ(shape(), Qt::WhatsThisCursor);
    SetWaitCursor(1);
    EXPECT_EQ(shape(), Qt::WaitCursor);

    Qt::CursorShape during = Qt::CustomCursor;
    rt_set_popup_responder([&](const PopupRequest&) {
        during = shape();
        return PopupAnswer{};
    });
    MessagePopup("t", "m");
    rt_set_popup_responder({});
    EXPECT_EQ(during, Qt::WhatsThisCursor) << "no wait cursor over a popup";
    EXPECT_EQ(shape(), Qt::WaitCursor);

    SetMouseCursor(VAL_DEFAULT_CURSOR);
    EXPECT_EQ(shape(), Qt::WaitCursor) << "leaving help mode keeps the wait cursor";
    SetMouseCursor(VAL_CHECK_CURSOR);
    SetWaitCursor(0);
    EXPECT_EQ(shape(), Qt::PointingHandCursor);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    EXPECT_EQ(shape(), Qt::CustomCursor) << "nothing left on the override stack";
}

// A dialog closed, the window gets the keyboard back on the control that had
// it (without a window manager nobody else gives it back); Escape presses the
// panel's Cancel button, and not a dimmed one.
TEST_F(Panels, TheKeyboardComesBackAfterADialogAndEscapePressesCancel) {
    DisplayPanel(main_);
    QWidget* fenetre = window(main_);
    fenetre->activateWindow();
    QApplication::setActiveWindow(fenetre);
    SetActiveCtrl(main_, OK);
    QCoreApplication::processEvents();
    auto* ok = static_cast<QWidget*>(rt_control_widget(main_, OK));
    ASSERT_EQ(QApplication::focusWidget(), ok);
    for (const char* quoi : {"a message", "a question"}) {
        SCOPED_TRACE(quoi);
        // The dialog as the technician closes it: a key on it once it is up.
        QTimer::singleShot(50, [] {
            if (QWidget* m = QApplication::activeModalWidget()) QTest::keyClick(m, Qt::Key_Escape);
        });
        if (std::string(quoi) == "a message") MessagePopup("t", "m");
        else GenericMessagePopup("t", "q", "Yes", "No", "", 2, 2, 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), ok);
    }

    ASSERT_EQ(rt_set_escape_button(main_, BASCULE), 0);
    g_seen.clear();
    QTest::keyClick(ok, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(g_seen.empty()) << "Escape pressed the button";
    EXPECT_EQ(g_seen.back().control, BASCULE);
    SetCtrlAttribute(main_, BASCULE, ATTR_DIMMED, 1);
    g_seen.clear();
    QTest::keyClick(ok, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(g_seen.empty()) << "not a dimmed button";
    EXPECT_EQ(rt_set_escape_button(main_, TENSION), -1) << "a field is no button";
}

// The gauge off its scale below the minimum is not an empty bar, which
// reads as "nothing": a red end stop; without a value it shows only its frame.
TEST(Jauge, OffTheScaleBelowShowsARedEndAndNoValueShowsNothing) {
    QxGauge j;
    j.resize(210, 52);
    j.setMinimum(-0.02);
    j.setMaximum(0.02);
    auto rouge_a_gauche = [&j] {
        const QImage im = j.grab().toImage();
        const QColor c = im.pixelColor(5, 15);
        return c.red() > 150 && c.green() < 100;
    };
    auto chiffres = [&j] {
        // The limits are written under the bar: dark pixels in its last rows.
        const QImage im = j.grab().toImage();
        for (int y = im.height() - 12; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixelColor(x, y).lightness() < 128) return true;
        return false;
    };
    j.setValue(-100.0);
    EXPECT_TRUE(rouge_a_gauche());
    EXPECT_TRUE(chiffres());
    j.setValue(0.0);
    EXPECT_FALSE(rouge_a_gauche()) << "inside: green";
    j.setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(rouge_a_gauche());
    EXPECT_FALSE(chiffres()) << "no limits of another point";
}

// The save dialog offers the name given in its folder, and takes the name
// typed over it, whatever file of the folder is highlighted.
TEST(DialogueFichier, OffersTheSuggestedNameAndTakesTheTypedOne) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const std::string dossier = QFile::encodeName(d.path()).toStdString();
    QFile ancien(d.path() + "/ancien.drv");
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.close();
    const std::string propose = dossier + "/SN-1_2025-07-14_093000_measurement-report.drv";
    struct Cas {
        const char* quoi;
        std::function<void(QFileDialog*)> geste;
        std::string attendu;
        int resultat;
    } kCas[] = {
        {"the name offered, accepted as it is",
         [](QFileDialog* f) { QTest::keyClick(f->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return); }, propose,
         VAL_NEW_FILE_SELECTED},
        {"a name typed over a highlighted file",
         [&](QFileDialog* f) {
             f->selectFile(d.path() + "/ancien.drv");
             auto* nom = f->findChild<QLineEdit*>("fileNameEdit");
             nom->selectAll();
             QTest::keyClicks(nom, "nouveau");
             QTest::keyClick(nom, Qt::Key_Return);
         },
         dossier + "/nouveau.drv", VAL_NEW_FILE_SELECTED},
    };
    for (Cas& c : kCas) {
        SCOPED_TRACE(c.quoi);
        QTimer::singleShot(100, [&c] {
            if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) c.geste(f);
        });
        // A dialog the gesture did not close is closed, and the case fails.
        auto fini = std::make_shared<bool>(false);
        QTimer::singleShot(5000, [fini] {
            if (*fini) return;
            if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) f->reject();
        });
        rt_file_suggestion(propose);
        std::string chemin;
        const int r = FileSelectPopup(dossier.c_str(), "*.drv", "*.drv", "t", VAL_SAVE_BUTTON, 0, 0, 1, 0, &chemin);
        *fini = true;
        EXPECT_EQ(r, c.resultat);
        EXPECT_EQ(chemin, c.attendu);
    }
}
