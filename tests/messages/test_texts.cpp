// Texts that panels, reports and files depend on byte for byte: Windows-1252
// bytes, blanks, line breaks, and the widths the report columns are built on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/messages.h"

namespace {

// Checks the message texts against exact bytes and against the layout rules that panels and
// reports build on. all_texts gathers the catalogue, the two calib tables and three separate
// headings into one named list for the test that looks at every byte, while the other tests index
// the text arrays directly. In the rows labelled by language, index 0 is French, 1 English and 2
// German. The tests only read the texts, so they can run in any order.
struct Exact {
    const char* what;
    // A plain pointer, so that a missing text can be caught as null before a string is built from
    // it.
    const char* actual;
    const char* expected;
};

// Every text of the program, with a name for messages.
std::vector<std::pair<std::string, const char*>> all_texts() {
    std::vector<std::pair<std::string, const char*>> v;
    // Each name carries the language index, so a failure points at one string, for example
    // "name[1]" for the second language.
    for (int i = 0; i < msg_catalogue_count; ++i)
        for (int l = 0; l < NB_LANGUES; ++l)
            v.emplace_back(std::string(msg_catalogue[i].name) + "[" + std::to_string(l) + "]",
                           msg_catalogue[i].texts[l]);
    // These tables are flat, with the languages of one message side by side. The number in the
    // name divides back into message and language: with four languages, 17 is message 4, language
    // 1.
    for (int k = 0; k < NB_MESS_ERR * NB_LANGUES; ++k)
        v.emplace_back("calib_mess_err[" + std::to_string(k) + "]", calib_mess_err[k]);
    for (int k = 0; k < NB_MSG_AIDE * NB_LANGUES; ++k)
        v.emplace_back("calib_msg_aide[" + std::to_string(k) + "]", calib_msg_aide[k]);
    // The _gb headings are single strings without a language index, so they are added one by one.
    v.emplace_back("msg_verif_entete_gb", msg_verif_entete_gb);
    v.emplace_back("msg_constat_entete_gb", msg_constat_entete_gb);
    v.emplace_back("msg_ajust_entete_gb", msg_ajust_entete_gb);
    return v;
}

}  // namespace

TEST(MessageTexts, ByteExactInWindows1252) {
    // The accents are octal escapes, which end after three digits. A hexadecimal escape would go
    // on through following letters: the word written "d\351faut" would have its "fa" taken into
    // the escape. The calib rows use 4 * message + language, so they hold only while each message
    // has four languages.
    const Exact cases[] = {
        // micro, degree and e acute as single bytes
        {"unit uA DC", msg_calib_vi_uadc[1], " \265A DC"},
        {"unit uA AC, English as stored", msg_calib_vi_uaac[1], " \265A AC,\nFr\351quency"},
        {"unit uA AC, German", msg_calib_vi_uaac[2], " \265A AC"},
        {"unit degree C", msg_calib_vi_deg_C[0], " \260C "},
        {"file number label", msg_infos_num_dossier[0], "Dossier N\260"},
        {"calibration center label", msg_infos_ste_calib[0], "Centre de m\351trologie"},
        {"not adjusted", msg_pv_non_etalonne[0], "non ajust\351"},
        {"frequency band, German", msg_calib_vi_5vac[2], "  "},
        // trailing and doubled blanks
        {"before-correction label", msg_calib_avant[1], "Measurement WITHOUT correction "},
        {"short-circuit instruction", msg_calib_vi_court_circuit1[1],
         "Short-circuit V/Ohm and COM inputs, and when measurement is stable, click on "},
        {"fuse 2", fuse2_mess_err[1], "Change fuse 2 (10A)  and run again adjustment."},
        {"port question", msg_com_msg[1],
         "Insure the multimeter is Remote controlled (press Pk+/- key while switching on the "
         "multimeter: the  <RS 232> lights during 2 seconds), then select the serial port COM1 "
         "or COM2 or Cancel"},
        {"uncertainty line 1", msg_incertitude1[1],
         "The uncertainty of the devices used is in a 10 ratio less than specifications "},
        {"needed adjustments", msg_verif1_msg1[1],
         " adjustment(s) needed : do you confirm the adjustment procedure launching ?"},
        // line breaks
        {"restoring wait text", msg_attente_ecriture_mem[1],
         "Restoring previous adjustment data.\n *** DON'T SWITCH OFF THE MULTIMETER ***"},
        {"list file error", calib_mess_err[4 * 4 + 1], "Unable to load selected file of measurement Points.\n"},
        {"settings file error, French", calib_mess_err[4 * 0 + 0],
         "Impossible de charger le fichier d'initialisation.\nRestitution des valeurs par d\351faut."},
        {"help on help", calib_msg_aide[4 * 18 + 1],
         "Using Help:\nTo display Help control,click on the right button.\nTo display Help Menu or "
         "Graph, activate Help Cursor (cursor \"?\") and click on the left button."},
        // report headings
        {"adjustment heading, French", msg_ajust_entete[0],
         " Gammes     Valeur d'ajustage Ecart Max      Ecart mesur\351        tolerance(%)"},
        {"adjustment heading, English", msg_ajust_entete_gb,
         "(Ranges)   (Adjustment value)(Max deviation)(Measured deviation)(tolerance %)"},
        {"measurement heading", msg_verif_entete[1],
         " Ranges      Measurement value  (AC Frequency)   Measure         tolerance(%)"},
        {"measurement heading, English", msg_verif_entete_gb,
         "(Ranges)    (Measurement value)  (AC Frequency)  (Measure)       (tolerance %)"},
        {"statement heading", msg_constat_entete[0], " Gammes      Valeur de mesure    (Frequence AC)"},
        {"menu mnemonic", item_menu_executer_verifajust[0], "V\351__rification & Ajustage"},
    };
    for (const Exact& c : cases) {
        // A null text must end the test here, because building a std::string from a null pointer
        // is undefined. A wrong text only fails its own row, and the rest are still compared.
        ASSERT_NE(c.actual, nullptr) << c.what;
        // Both sides become strings so that contents are compared, not the addresses of two
        // literals.
        EXPECT_EQ(std::string(c.actual), std::string(c.expected)) << c.what;
    }
}

TEST(MessageTexts, StoredAsSingleByteTextWithOnlyLineBreaks) {
    for (const auto& [name, text] : all_texts()) {
        ASSERT_NE(text, nullptr) << name;
        // Plain char may be signed. 0xE9 would then be -23, which is below 0x20, and every
        // accented letter would be reported as a control byte.
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        for (size_t i = 0; p[i] != 0; ++i) {
            // A UTF-8 sequence (e acute as C3 A9, micro as C2 B5) would print as two characters.
            if (p[i] == 0xC2 || p[i] == 0xC3) {
                // Looking one byte ahead stays inside the text, because the current byte is not
                // the terminator. At the end the next byte is 0, which is outside 80 to BF, so a
                // C2 or C3 standing alone passes as an ordinary single-byte letter.
                EXPECT_FALSE(p[i + 1] >= 0x80 && p[i + 1] <= 0xBF) << name << " holds UTF-8 at byte " << i;
            }
            if (p[i] < 0x20) {
                // Tabs and carriage returns fail too: the line feed is the one control byte
                // accepted.
                EXPECT_EQ(p[i], '\n') << name << " holds control byte " << int(p[i]);
            }
        }
    }
}

TEST(MessageTexts, InstructionsEndReadyForTheActionWord) {
    // The panel appends "Adjustment." / "Save." straight after these.
    const char* const* const groups[] = {msg_calib_vi_court_circuit1, msg_calib_vi_court_circuit_rms,
                                         msg_calib_vi_en_l_air_bis, msg_calib_vi_circuit_ouvert};
    // Only the first two languages are held to this rule.
    for (const char* const* g : groups)
        for (int l = 0; l < 2; ++l) {
            const size_t n = std::strlen(g[l]);
            // Must come before the next check: with an empty text, n - 1 would wrap to a huge
            // index.
            ASSERT_GT(n, 0u);
            EXPECT_EQ(g[l][n - 1], ' ') << g[l];
        }
}

TEST(MessageTexts, JudgementBarsLineUpWithTheRule) {
    // Statement: 9 characters ("    x    ") before the text, the rule's bar in column 38.
    const char* const* const groups[] = {msg_satisfait, msg_satisfait_pas};
    for (const char* const* g : groups)
        for (int l = 0; l < 2; ++l) {
            // Finds the first bar, so a text with an earlier '|' would fail the column check.
            const char* bar = std::strchr(g[l], '|');
            ASSERT_NE(bar, nullptr) << g[l];
            // The offset counts from 0. Nine characters of prefix and 29 of text put the bar at 9
            // + 29 = 38.
            EXPECT_EQ(bar - g[l], 38 - 9) << g[l];
        }
}

TEST(MessageTexts, ReportLabelsFitTheirColumns) {
    // Widths the report lines pad to: label then blanks up to the colon.
    struct Fit {
        // Points at a message's row of languages, of which entries 0 and 1 are measured.
        const char* const* group;
        size_t max_fr;  // current-language label (French here)
        size_t max_en;  // English label, also repeated in parentheses
    };
    const Fit fits[] = {
        // labelled lines of the reports and the statement
        {msg_infos_ste_calib, 21, 20},      {msg_infos_ville, 21, 20},
        {msg_infos_service, 21, 20},        {msg_infos_operateur, 21, 20},
        {msg_infos_ste_client, 21, 20},     {msg_infos_num_dossier, 21, 20},
        {msg_infos_mod_multimetre, 21, 20}, {msg_infos_num_multimetre, 21, 20},
        {msg_verif_date, 21, 20},           {msg_infos_periodicite, 21, 20},
        {msg_infos_temperature, 21, 20},    {msg_infos_humidite, 21, 20},
        {msg_delivre_client, 23, 23},       {msg_designation, 23, 23},
        {msg_type, 23, 23},                 {msg_constructeur, 23, 23},
        {msg_nom_responsable, 23, 23},
        // instrument lines and heading
        {msg_infos_modele, 23, 18},         {msg_infos_calib1_num, 23, 18},
        {msg_infos_calib1_valid, 23, 18},   {msg_infos_calib1_interval, 23, 18},
        {msg_instrument_ref, 24, 24},
    };
    // A label may fill its width exactly. strlen counts bytes, which equal printed columns because
    // each character is a single byte: "Dossier N\260" counts as 10 of its 21.
    for (const Fit& f : fits) {
        EXPECT_LE(std::strlen(f.group[0]), f.max_fr) << f.group[0];
        EXPECT_LE(std::strlen(f.group[1]), f.max_en) << f.group[1];
    }
}
