// The catalogue as a whole: every group, error and help entry readable in
// every language, and German/Spanish texts only where the program has them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "shell/messages.h"

namespace {

// Groups that carry German and Spanish texts; all others are empty there.
const char* const* const groups_with_de_es[] = {
    barre_menu_fichier, barre_menu_options, barre_menu_aide, barre_menu_quitter,
    item_menu_fichier_imprimer, item_menu_options_langue, item_menu_options_francais,
    item_menu_options_anglais, item_menu_aide_a_props_de, item_menu_aide_aide,
    msg_toolbar_imprimer, msg_toolbar_aide, msg_toolbar_quitte, msg_calib_oui, msg_calib_ok,
    msg_calib_non, msg_calib_cancel, msg_calib_annuler, msg_title_c, msg_com_com1, msg_com_com2,
    msg_calib_vi_v, msg_calib_vi_mv, msg_calib_vi_pourc, msg_calib_vi_mvac, msg_calib_vi_mvacdc,
    msg_calib_vi_vac, msg_calib_vi_vacdc, msg_calib_vi_test_line, msg_calib_vi_400hz,
    msg_calib_vi_uadc, msg_calib_vi_uaac, msg_calib_vi_uaacdc, msg_calib_vi_madc,
    msg_calib_vi_maac, msg_calib_vi_maacdc, msg_calib_vi_adc, msg_calib_vi_aac,
    msg_calib_vi_aacdc, msg_calib_vi_ohm, msg_calib_vi_kohm, msg_calib_vi_mohm, msg_calib_vi_nf,
    msg_calib_vi_uf, msg_calib_vi_mf, msg_calib_vi_deg_C, msg_calib_vi_deg_F, msg_calib_vi_db,
    msg_calib_vi_5vac, msg_calib_vi_50vac, msg_calib_vi_500vac, msg_calib_vi_1000vac,
    msg_calib_vi_500mvacdc, msg_calib_vi_5vacdc, msg_calib_vi_50vacdc, msg_calib_vi_500vacdc,
    msg_calib_vi_1000vacdc, msg_calib_vi_500uaac, msg_calib_vi_5maac, msg_calib_vi_50maac,
    msg_calib_vi_500maac, msg_calib_vi_10aac, msg_calib_vi_500uaacdc, msg_calib_vi_5maacdc,
    msg_calib_vi_50maacdc, msg_calib_vi_500maacdc, msg_calib_vi_10aacdc,
};

// The continuation lines of the statement's two notes exist in French only.
const char* const* const groups_without_english[] = {msg_fond12, msg_fond2, msg_fond22};

bool contains(const char* const* const* first, size_t n, const char* const* group) {
    for (size_t i = 0; i < n; ++i)
        if (first[i] == group) return true;
    return false;
}

const char* language_name(int l) {
    static const char* const names[] = {"French", "English", "German", "Spanish"};
    return names[l];
}

// Restores the language after tests that switch it.
class Langue : public ::testing::Test {
protected:
    void SetUp() override { saved_ = calib_langue; }
    void TearDown() override { calib_langue = saved_; }
    short saved_ = 0;
};

}  // namespace

TEST(MessageCatalogue, EveryGroupIsListedOnceWithATextInEveryLanguage) {
    ASSERT_GT(msg_catalogue_count, 0);
    std::set<std::string> names;
    std::set<const char* const*> groups;
    for (int i = 0; i < msg_catalogue_count; ++i) {
        const MsgEntry& e = msg_catalogue[i];
        ASSERT_NE(e.name, nullptr) << "entry " << i;
        ASSERT_NE(e.texts, nullptr) << e.name;
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " listed twice";
        EXPECT_TRUE(groups.insert(e.texts).second) << e.name << " shares its texts with another entry";
        for (int l = 0; l < NB_LANGUES; ++l)
            EXPECT_NE(e.texts[l], nullptr) << e.name << " " << language_name(l);
    }
}

TEST(MessageCatalogue, EntriesNameTheirOwnGroup) {
    struct Case {
        const char* name;
        const char* const* group;
    };
    const Case cases[] = {
        {"barre_menu_fichier", barre_menu_fichier},
        {"msg_calib_ok", msg_calib_ok},
        {"msg_calib_vi_deg_C", msg_calib_vi_deg_C},
        {"msg_ajust_entete", msg_ajust_entete},
        {"not_enought_mem", not_enought_mem},
        {"msg_desactivation_verif", msg_desactivation_verif},
        {"msg_calib_val0_pt1000", msg_calib_val0_pt1000},
        {"fuse2_mess_err", fuse2_mess_err},
    };
    for (const Case& c : cases) {
        const MsgEntry* found = nullptr;
        for (int i = 0; i < msg_catalogue_count; ++i)
            if (std::strcmp(msg_catalogue[i].name, c.name) == 0) found = &msg_catalogue[i];
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->texts, c.group) << c.name;
    }
}

TEST(MessageCatalogue, FrenchAndEnglishExistForEveryGroup) {
    const size_t n = sizeof groups_without_english / sizeof groups_without_english[0];
    for (int i = 0; i < msg_catalogue_count; ++i) {
        const MsgEntry& e = msg_catalogue[i];
        EXPECT_STRNE(e.texts[0], "") << e.name;
        if (contains(groups_without_english, n, e.texts))
            EXPECT_STREQ(e.texts[1], "") << e.name;
        else
            EXPECT_STRNE(e.texts[1], "") << e.name;
    }
}

TEST(MessageCatalogue, GermanAndSpanishOnlyForTheGroupsThatHaveThem) {
    const size_t n = sizeof groups_with_de_es / sizeof groups_with_de_es[0];
    // Every listed group must be one the catalogue walks.
    for (size_t k = 0; k < n; ++k) {
        bool listed = false;
        for (int i = 0; i < msg_catalogue_count; ++i) listed |= msg_catalogue[i].texts == groups_with_de_es[k];
        EXPECT_TRUE(listed) << "group " << k << " of the German/Spanish list";
    }
    for (int i = 0; i < msg_catalogue_count; ++i) {
        const MsgEntry& e = msg_catalogue[i];
        const bool has = contains(groups_with_de_es, n, e.texts);
        for (int l = 2; l < NB_LANGUES; ++l) {
            if (has)
                EXPECT_STRNE(e.texts[l], "") << e.name << " " << language_name(l);
            else
                EXPECT_STREQ(e.texts[l], "") << e.name << " " << language_name(l);
        }
    }
}

TEST(MessageCatalogue, ErrorAndHelpTablesHaveFrenchAndEnglishOnly) {
    struct Table {
        const char* name;
        const char* const* texts;
        int entries;
    };
    const Table tables[] = {
        {"calib_mess_err", calib_mess_err, NB_MESS_ERR},
        {"calib_msg_aide", calib_msg_aide, NB_MSG_AIDE},
        {"titre_mess_err", titre_mess_err, 1},
        {"fuses_mess_err", fuses_mess_err, 1},
        {"fuse1_mess_err", fuse1_mess_err, 1},
        {"fuse2_mess_err", fuse2_mess_err, 1},
    };
    for (const Table& t : tables) {
        for (int k = 0; k < t.entries; ++k) {
            for (int l = 0; l < NB_LANGUES; ++l) {
                const char* s = t.texts[NB_LANGUES * k + l];
                ASSERT_NE(s, nullptr) << t.name << " entry " << k << " " << language_name(l);
                if (l < 2)
                    EXPECT_STRNE(s, "") << t.name << " entry " << k << " " << language_name(l);
                else
                    EXPECT_STREQ(s, "") << t.name << " entry " << k << " " << language_name(l);
            }
        }
    }
}

TEST(MessageCatalogue, HelpEntriesAreDistinctTexts) {
    // A copy-paste slip would show the same help on two controls.
    for (int l = 0; l < 2; ++l) {
        std::set<std::string> seen;
        for (int k = 0; k < NB_MSG_AIDE; ++k)
            EXPECT_TRUE(seen.insert(calib_msg_aide[NB_LANGUES * k + l]).second)
                << "help entry " << k << " repeats an earlier one in " << language_name(l);
    }
}

TEST_F(Langue, GermanShowsItsOwnTextOrNothing) {
    calib_langue = 2;
    EXPECT_STREQ(T(barre_menu_fichier), "__Datei");
    EXPECT_STREQ(T(barre_menu_executer), "");
    EXPECT_STREQ(T(msg_infos_ste_calib), "");
    EXPECT_STREQ(T(msg_calib_oui), "Ja");
}

TEST_F(Langue, SpanishHasNoTextForTheZeroPt1000Hint) {
    calib_langue = 3;
    EXPECT_STREQ(T(msg_calib_val0_pt1000), "");
    EXPECT_STREQ(T(msg_calib_non), "No");
    EXPECT_STREQ(T(msg_calib_oui), "Si");
}

TEST_F(Langue, LanguageOutsideTheFourFallsBackToFrench) {
    for (short l : {short(-1), short(4), short(255)}) {
        calib_langue = l;
        EXPECT_STREQ(T(barre_menu_fichier), "__Fichier") << "language " << l;
    }
}
