// A program directory of its own for each test, the real resource file and
// toolbar pictures, and a popup responder that records and answers.
#pragma once

#include <gtest/gtest.h>

#include "resources/qx_torv2_ids.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/shell.h"
#include "calib/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ScriptedPopups {
    std::vector<PopupRequest> seen;
    std::deque<PopupAnswer> answers;  // used in order; then button 1 / cancelled file dialogs
    void install() {
        rt_set_popup_responder([this](const PopupRequest& r) {
            seen.push_back(r);
            if (!answers.empty()) {
                PopupAnswer a = answers.front();
                answers.pop_front();
                return a;
            }
            PopupAnswer a;
            a.button = r.kind == PopupRequest::FileSelect ? VAL_NO_FILE_SELECTED : 1;
            return a;
        });
    }
    void answer(int button) { answers.push_back(PopupAnswer{button, {}}); }
};

class ShellTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPopups popups;
    // Rows 0-26 as they were, put back after each test (files load into them).
    float etalon_avant[27] = {};
    int actif_avant[27] = {};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile::copy(QStringLiteral(QX_BIN_DIR "/qx_torv2.uir"), dir.path() + "/qx_torv2.uir");
        QDir(dir.path()).mkpath("toolbar");
        for (const QString& f : QDir(QStringLiteral(QX_BIN_DIR "/toolbar")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(QX_BIN_DIR "/toolbar/") + f, dir.path() + "/toolbar/" + f);
        rt_set_project_dir(progDir());
        popups.install();
        calib_flag_aide = 0;
        for (int i = 0; i < 27; ++i) {
            etalon_avant[i] = calib_etalon[i].etalon;
            actif_avant[i] = calib_etalon[i].actif;
        }
    }
    void TearDown() override {
        calib_langue_demandee(-1);
        rt_reset_ui();
        rt_set_popup_responder({});
        rt_set_launch_hook({});
        calib_flag_aide = 0;
        for (int& h : tab_fenetre) h = 0;
        gToolbar = 0;
        for (int i = 0; i < 27; ++i) {
            calib_etalon[i].etalon = etalon_avant[i];
            calib_etalon[i].actif = actif_avant[i];
        }
    }

    std::string progDir() const { return rt_chemin_de_qt(QDir::toNativeSeparators(dir.path())); }
    std::string iniPath() const { return MakePathname(progDir(), "qx_torv2.ini"); }

    void writeIni(const std::string& content) {
        std::ofstream f(iniPath(), std::ios::binary);
        f << content;
    }
    std::string readIni() const {
        std::ifstream f(iniPath(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::vector<std::string> iniLines() const {
        std::vector<std::string> lines;
        std::stringstream s(readIni());
        std::string l;
        while (std::getline(s, l)) lines.push_back(l);
        return lines;
    }
    // A settings file of 30 lines with the given first line and defaults elsewhere.
    static std::string ini(const std::string& first, const std::string& dirs = "\n\n/tmp\n") {
        std::string s = first + "\n1\n1\n" + dirs;
        for (int i = 7; i <= 15; ++i) s += "field" + std::to_string(i) + "\n";
        s += "55\n";
        for (int i = 17; i <= 30; ++i) s += "field" + std::to_string(i) + "\n";
        return s;
    }

    int menuBar() const { return GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]); }
    int checked(int item) const {
        int v = -1;
        GetMenuBarAttribute(menuBar(), item, ATTR_CHECKED, &v);
        return v;
    }
    std::string menuText(int item) const {
        std::string t;
        GetMenuBarAttribute(menuBar(), item, ATTR_ITEM_NAME, &t);
        return t;
    }
    std::string label(int panelId, int control) const {
        std::string t;
        GetCtrlAttribute(tab_fenetre[panelId], control, ATTR_LABEL_TEXT, &t);
        return t;
    }
    std::string helpText() const {
        std::string t;
        GetCtrlVal(tab_fenetre[P_AIDE_TEXTE], 2, &t);
        return t;
    }
    void start() { ASSERT_EQ(shell_demarrage(false), 0); }
    // The three button labels of a popup and what Enter and Escape stand for.
    static void expectButtons(const PopupRequest& r, const char* b1, const char* b2, const char* b3,
                              int enter, int escape) {
        EXPECT_EQ(r.buttons[0], b1);
        EXPECT_EQ(r.buttons[1], b2);
        EXPECT_EQ(r.buttons[2], b3);
        EXPECT_EQ(r.enterButton, enter);
        EXPECT_EQ(r.escapeButton, escape);
    }
};
