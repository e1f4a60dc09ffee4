// The texts of the records database's panels: none missing in French or in
// English, bytes that Windows-1252 has, and the same conversions in every
// language, in the same order (a format that differs from its arguments
// would print garbage or crash in one language only).
#include <gtest/gtest.h>

#include "shell/messages_historique.h"
#include "shell/messages_registre.h"

#include <string>

namespace {

// The printf conversions of a text, in order ("%d%s"); "%%" is none.
std::string conversions(const char* t) {
    std::string r;
    for (const char* p = t; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::string("-+ #0123456789.").find(*p) != std::string::npos) ++p;
        std::string c = "%";
        while (*p == 'l' || *p == 'h') c += *p++;
        if (!*p) break;
        c += *p;
        r += c;
    }
    return r;
}

}  // namespace

TEST(HistoriqueTexts, FrenchAndEnglishAreThereWithTheSameConversions) {
    ASSERT_GT(msg_historique_catalogue_count, 0);
    for (int i = 0; i < msg_historique_catalogue_count; ++i) {
        const MsgEntry& e = msg_historique_catalogue[i];
        SCOPED_TRACE(e.name);
        EXPECT_STRNE(e.texts[0], "") << "French";
        EXPECT_STRNE(e.texts[1], "") << "English";
        for (int l = 0; l < NB_LANGUES; ++l) {
            for (const char* p = e.texts[l]; *p; ++p) {
                const unsigned char c = static_cast<unsigned char>(*p);
                EXPECT_FALSE(c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
                    << "a byte Windows-1252 leaves undefined, language " << l;
            }
            if (*e.texts[l]) {
                EXPECT_EQ(conversions(e.texts[l]), conversions(e.texts[0])) << "language " << l;
            }
        }
    }
    EXPECT_EQ(conversions(msg_etalon_echu[1]), "%d%s%s%s%s");
    EXPECT_EQ(conversions(msg_registre_essai_ok[0]), "%s%d%lld%lld");
}

// The texts the program shows of its records database at the end of a run
// and at the start (waiting records, runs left open), by the same rules.
TEST(RegistreTexts, FrenchAndEnglishAreThereWithTheSameConversions) {
    ASSERT_GT(msg_registre_catalogue_count, 0);
    for (int i = 0; i < msg_registre_catalogue_count; ++i) {
        const MsgEntry& e = msg_registre_catalogue[i];
        SCOPED_TRACE(e.name);
        EXPECT_STRNE(e.texts[0], "") << "French";
        EXPECT_STRNE(e.texts[1], "") << "English";
        for (int l = 0; l < NB_LANGUES; ++l)
            if (*e.texts[l]) {
                EXPECT_EQ(conversions(e.texts[l]), conversions(e.texts[0])) << "language " << l;
            }
    }
    EXPECT_EQ(conversions(msg_registre_passage_ouvert[1]), "%s%s%s%s%s");
    EXPECT_EQ(conversions(msg_registre_liste_echec[0]), "%s%s%s");
    EXPECT_EQ(conversions(msg_registre_attente_problemes[0]), "%d%s%s");
}
