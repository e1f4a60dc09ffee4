// Settings file: a carriage return anywhere in a line is taken as part of
// the line end, so that the value around it survives the next write.
#include "shell_fixture.h"

using SettingsCrTest = ShellTest;

TEST_F(SettingsCrTest, CarriageReturnsInALineAreDroppedAndTheTextIsWrittenBack) {
    const struct {
        const char* nom;
        std::string ligne;  // line 9 (file number), without its line feed
        const char* lu;
    } cas[] = {
        {"Windows line end", "D-2024-117\r", "D-2024-117"},
        {"two before the line feed", "D-2024-117\r\r", "D-2024-117"},
        {"inside the text", "D-2024\r-117", "D-2024-117"},
        {"before a NUL", std::string("D-2024-117\r\0\0", 13), "D-2024-117"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string s = ini("0 1 1 1");
        s.replace(s.find("field9"), 6, c.ligne);
        writeIni(s);
        start();
        EXPECT_STREQ(calib_num_dossier, c.lu);
        EXPECT_STREQ(calib_num_multimetre, "field10");
        ASSERT_EQ(calib_ecriture_config(), 0);
        const auto lignes = iniLines();
        ASSERT_EQ(lignes.size(), 30u);
        EXPECT_EQ(lignes[8], c.lu);
        EXPECT_EQ(lignes[9], "field10");
        rt_reset_ui();
        for (int& h : tab_fenetre) h = 0;
        gToolbar = 0;
    }
}
