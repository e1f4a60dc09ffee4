// Menu items chosen as the user chooses them: a checkmark is the program's to
// set, never the menu's own doing. The callback names a resource file uses,
// against those the program registered.
#include <gtest/gtest.h>

#include "runtime/rt_ui.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Loads a panel with a menu bar, triggers its actions as a user would, and compares the checkmark
// Qt shows with the one the runtime reports. The registered callback logs the item in g_menu_seen
// and then runs g_menu_action, which plays the part of the program's command. The fixture resets
// both before each test and drops the action before the panel goes. A separate test compares the
// callback names read from the resource file with the registered ones, using sorted lists.
enum { T_MENUS = 3 };
enum { MENU_OPTIONS = 2, COCHE = 3, SIMPLE = 4 };

std::vector<int> g_menu_seen;
std::function<void(int menuBar, int item)> g_menu_action;

void rt_test_menu(int menuBar, int item, void*, int) {
    g_menu_seen.push_back(item);
    // Calling an empty std::function throws, and the cases without a command leave it empty.
    if (g_menu_action) g_menu_action(menuBar, item);
}

int checked(int menuBar, int item) {
    // -1 is neither state, so a read that wrote nothing cannot pass for ticked or unticked.
    int v = -1;
    EXPECT_EQ(GetMenuBarAttribute(menuBar, item, ATTR_CHECKED, &v), 0);
    return v;
}

class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered ahead of LoadPanel so that the name held in the resource file is already
        // known when the menu is loaded.
        RegisterMenuCallback("rt_test_menu", rt_test_menu);
        g_menu_seen.clear();
        g_menu_action = nullptr;
        panel_ = LoadPanel(0, QX_RT_TEST_UIR, T_MENUS);
        ASSERT_GT(panel_, 0);
        menuBar_ = GetPanelMenuBar(panel_);
        ASSERT_NE(menuBar_, 0);
    }
    void TearDown() override {
        g_menu_action = nullptr;
        rt_reset_ui();
        // Deletions put off with deleteLater need an event loop to run, and none turns between
        // tests, so they are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The item's action, as the menu shows it.
    QAction* action(int item) const {
        auto* w = static_cast<QWidget*>(rt_panel_widget(panel_));
        // An action without the property reads as 0, which matches neither COCHE nor SIMPLE.
        for (QAction* a : w->findChildren<QAction*>())
            if (a->property("itemId").toInt() == item) return a;
        return nullptr;
    }
    int panel_ = 0, menuBar_ = 0;
};

}  // namespace

TEST_F(Menus, ChoosingAnItemLeavesItsCheckmarkToTheProgram) {
    QAction* coche = action(COCHE);
    QAction* simple = action(SIMPLE);
    ASSERT_NE(coche, nullptr);
    ASSERT_NE(simple, nullptr);
    const int mb = menuBar_;
    struct Case {
        const char* what;
        int before;                                 // set by the program first
        std::function<void(int mb, int item)> act;  // what the command does
        int after;
    };
    // The inverting cases show why the menu must not flip the mark itself. Starting from 1, the
    // command reads 1 and writes 0. Had the menu already flipped it, the command would read 0 and
    // write 1, and the expected 0 would fail.
    const Case cases[] = {
        {"command that only shows help, item ticked", 1, nullptr, 1},
        {"command that only shows help, item unticked", 0, nullptr, 0},
        {"command that inverts its setting", 1,
         [](int m, int item) { SetMenuBarAttribute(m, item, ATTR_CHECKED, checked(m, item) ? 0 : 1); }, 0},
        {"command that inverts its setting, back", 0,
         [](int m, int item) { SetMenuBarAttribute(m, item, ATTR_CHECKED, checked(m, item) ? 0 : 1); }, 1},
        {"command that ticks it again", 1,
         [](int m, int item) { SetMenuBarAttribute(m, item, ATTR_CHECKED, 1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SetMenuBarAttribute(mb, COCHE, ATTR_CHECKED, c.before), 0);
        g_menu_seen.clear();
        g_menu_action = c.act;
        // Qt flips a checkable action before it emits triggered, so the callback runs after any
        // such flip.
        coche->trigger();  // what the menu does when the user picks the item
        ASSERT_EQ(g_menu_seen, std::vector<int>{COCHE});
        EXPECT_EQ(checked(mb, COCHE), c.after);
        EXPECT_EQ(coche->isChecked(), c.after == 1) << "the menu shows what the program set";
    }

    // An item the program never ticks stays unticked.
    g_menu_action = nullptr;
    simple->trigger();
    EXPECT_EQ(g_menu_seen.back(), SIMPLE);
    EXPECT_FALSE(simple->isChecked());
    EXPECT_EQ(checked(mb, SIMPLE), 0);
}

namespace {
// These two exist only to be registered under a name; nothing here calls them.
int rt_essai_controle(int, int, int, void*, int, int) { return 0; }
void rt_essai_menu(int, int, void*, int) {}
}  // namespace

TEST(Callbacks, NamedByTheResourceFileAgainstThoseRegistered) {
    const qsizetype windows = QApplication::topLevelWidgets().size();
    const std::vector<std::string> named = rt_callbacks_named(QX_RT_TEST_UIR);
    // Panel, control and menu callbacks of panels 1 to 4; ids 5 to 15 do not exist.
    EXPECT_EQ(named, (std::vector<std::string>{"rt_test_ctrl", "rt_test_menu", "rt_test_non_enregistre",
                                               "rt_test_panel"}));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "reading the names makes no panel";
    EXPECT_TRUE(rt_callbacks_named("/no/such/folder/absent.uir").empty());

    RegisterCtrlCallback("rt_essai_controle", rt_essai_controle);
    RegisterMenuCallback("rt_essai_menu", rt_essai_menu);
    RegisterCtrlCallback("rt_essai_double", rt_essai_controle);
    // The same name in both the control and menu registries must come out once in the merged list.
    RegisterMenuCallback("rt_essai_double", rt_essai_menu);
    RegisterCtrlCallback("rt_essai_nul", nullptr);  // bound to nothing: not registered
    // Registered here as well, since this test does not use the Menus fixture and may run alone.
    RegisterMenuCallback("rt_test_menu", rt_test_menu);
    const std::vector<std::string> registered = rt_registered_callbacks();
    EXPECT_TRUE(std::is_sorted(registered.begin(), registered.end()));
    EXPECT_EQ(std::adjacent_find(registered.begin(), registered.end()), registered.end()) << "each name once";
    const auto has = [&](const char* name) {
        return std::find(registered.begin(), registered.end(), name) != registered.end();
    };
    EXPECT_TRUE(has("rt_essai_controle"));
    EXPECT_TRUE(has("rt_essai_menu"));
    EXPECT_TRUE(has("rt_essai_double"));
    EXPECT_TRUE(has("rt_test_menu"));
    EXPECT_FALSE(has("rt_essai_nul"));
    EXPECT_FALSE(has("rt_test_non_enregistre"));

    // What a comparison of the two finds: the name nobody registered.
    std::vector<std::string> missing;
    // set_difference needs both ranges sorted: registered is checked above and named matches a
    // sorted literal. rt_test_ctrl and rt_test_panel are not registered here, so the result is
    // searched for two names and not compared whole.
    std::set_difference(named.begin(), named.end(), registered.begin(), registered.end(),
                        std::back_inserter(missing));
    EXPECT_NE(std::find(missing.begin(), missing.end(), "rt_test_non_enregistre"), missing.end());
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "rt_test_menu"), missing.end());
}
