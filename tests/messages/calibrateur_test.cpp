// The driven calibrator's texts: French and English in every group, the
// format of those that take a text keeps one %s per text given.
#include <gtest/gtest.h>

#include "shell/messages_calibrateur.h"

#include <cstring>
#include <string>

namespace {

size_t formats(const char* t) {
    size_t n = 0;
    for (const char* p = t; (p = std::strstr(p, "%s")); ++p) ++n;
    return n;
}

TEST(MessagesCalibrateur, FrenchAndEnglishWithTheSameFormats) {
    ASSERT_GT(msg_calibrateur_count, 0);
    for (int i = 0; i < msg_calibrateur_count; ++i) {
        const MsgCalibrateur& m = msg_calibrateur_catalogue[i];
        SCOPED_TRACE(m.name);
        EXPECT_STRNE(m.texts[0], "");
        EXPECT_STRNE(m.texts[1], "");
        EXPECT_EQ(formats(m.texts[0]), formats(m.texts[1]));
        EXPECT_EQ(std::string(m.texts[0]).find("%d"), std::string::npos);
    }
    // Texts given one, and two, texts.
    EXPECT_EQ(formats(msg_cal_etat[1]), 1u);
    EXPECT_EQ(formats(msg_cal_erreur_point[1]), 2u);
    EXPECT_EQ(formats(msg_cal_reglages_illisibles[1]), 2u);
}

}  // namespace
