// The hands-off bench's texts: French and English in every group, the same
// formats in both, so that each text takes the arguments its caller gives.
#include <gtest/gtest.h>

#include "shell/messages_banc.h"

#include <string>
#include <vector>

namespace {

// The conversions of a format, in order ("%d", "%s").
std::vector<std::string> conversions(const char* t) {
    std::vector<std::string> c;
    for (const char* p = t; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        c.emplace_back(p, 2);
        ++p;
    }
    return c;
}

TEST(MessagesBanc, FrenchAndEnglishWithTheSameFormats) {
    ASSERT_GT(msg_banc_catalogue_count, 0);
    for (int i = 0; i < msg_banc_catalogue_count; ++i) {
        const MsgEntry& m = msg_banc_catalogue[i];
        SCOPED_TRACE(m.name);
        EXPECT_STRNE(m.texts[0], "");
        EXPECT_STRNE(m.texts[1], "");
        EXPECT_EQ(conversions(m.texts[0]), conversions(m.texts[1]));
    }
    // The texts given numbers and texts, in that order.
    EXPECT_EQ(conversions(msg_auto_enregistre[1]), (std::vector<std::string>{"%d", "%s"}));
    EXPECT_EQ(conversions(msg_auto_delai[1]), (std::vector<std::string>{"%d", "%s"}));
    EXPECT_EQ(conversions(msg_commut_position[1]), (std::vector<std::string>{"%d", "%s"}));
    EXPECT_EQ(conversions(msg_infos_registre_item_garde[1]), (std::vector<std::string>{"%s", "%s", "%s"}));
    EXPECT_EQ(conversions(msg_deroulement_procedure[0]), (std::vector<std::string>{"%d", "%d"}));
}

}  // namespace
