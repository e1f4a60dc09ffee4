// Adjustment points editor (P_INPUT) and the adjustment points file.
#include "calib/etalon.h"

#include "calib/table.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_util.h"
#include "shell/messages.h"
#include "shell/aide.h"
#include "shell/erreur.h"
#include "shell/fenetres.h"
#include "shell/reglages.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Lets the user switch adjustment points on or off and edit their values in a panel, and keeps
// them in text files. The table calib_etalon is the shared state: calib_etalon_init writes it to
// the controls and calib_etalon_lecture_panel reads the controls back. A toggle changes the table
// at once and the panel is redrawn from it, while a typed value stays in its field until the panel
// is read. The menu callback must run first, because it takes the copy that Cancel restores. The
// flag below becomes 1 on an edit and decides whether calib_test_sauve_etalon asks about saving.
int calib_flag_modif_etalon = 0;

namespace {

using FilePtr = std::unique_ptr<std::FILE, RtFileCloser>;

// Help entries of the editor.
constexpr int AIDE_MENU_ETALON = 10;
constexpr int AIDE_PANEL_INPUT = 83;
constexpr int AIDE_INPUT_ACTIF = 84;
constexpr int AIDE_INPUT_VALUE = 85;
constexpr int AIDE_INPUT_DEFAUT = 86;
constexpr int AIDE_INPUT_CHARGER = 87;
constexpr int AIDE_INPUT_ENREGISTRER = 88;
constexpr int AIDE_INPUT_OK = 89;
constexpr int AIDE_INPUT_ABANDON = 90;

// Error table entries.
constexpr int ERR_CHARGE_ETALON = 2;
constexpr int ERR_SAUVE_ETALON = 3;

// The directory of a chosen file is taken from its first 128 characters;
// Cancel copies back at most 245 characters of the start-up directory.
constexpr size_t MAX_CAR_REPERTOIRE = 128;
constexpr size_t MAX_CAR_ANCIEN_REPERTOIRE = 245;

int panel_input() { return tab_fenetre[P_INPUT]; }

// Returns a reference, so an assignment to actif(n) writes the table itself. The row is not
// checked: callers must pass 0 to NB_POINTS_AJUSTAGE - 1.
int& actif(int ligne) { return calib_etalon[ligne].actif; }

// 0 becomes 1, anything else 0 (a file may have left any number).
void inverser(int ligne) { actif(ligne) = actif(ligne) == 0 ? 1 : 0; }

// What a change of each toggle does to the table. Refused changes leave it
// alone; the panel is then redrawn from the table.
void basculer_500mvdc(int) {
    // Both 500 mVDC toggles switch the zero and the two slopes together;
    // AC+DC depends on the DC slope.
    inverser(0);
    // Rows 1 and 2 copy row 0 instead of being inverted themselves, so rows that a file left
    // different come out equal: 1, 0, 1 becomes 0, 0, 0.
    actif(1) = actif(0);
    actif(2) = actif(0);
    // Row 9 is only ever cleared here. Switching the 500 mVDC rows back on leaves it off until its
    // own toggle is used.
    if (actif(0) == 0) actif(9) = 0;
}

void basculer_500mvacdc(int ligne) {
    // Unless row 1 is exactly 1 the table is left as it is, and the redraw in cf_input_actif puts
    // the toggle back.
    if (actif(1) == 1) inverser(ligne);
}

// A slope and the zero point just before it go together.
void basculer_avec_zero(int ligne) {
    inverser(ligne);
    // Needs a row of at least 1 whose predecessor is its zero: for row 4 this sets row 3, for row
    // 22 row 21. Copying the new state, not inverting, brings an unequal pair back together.
    actif(ligne - 1) = actif(ligne);
}

void basculer_500kohm(int ligne) {
    // The capacitance points use the 500 kohm slope.
    inverser(ligne);
    // Only switching off spreads to rows 17 and 18; switching row 14 on again does not bring them
    // back.
    if (actif(ligne) == 0) {
        actif(17) = 0;
        actif(18) = 0;
    }
}

void basculer_500nf(int ligne) {
    // Rows 17 and 18 can change only while row 14 is exactly 1, the counterpart of the clearing
    // done in basculer_500kohm.
    if (actif(14) == 1) basculer_avec_zero(ligne);
}

void basculer_seul(int ligne) { inverser(ligne); }

// One value field and the toggle beside it.
struct paire_input {
    int valeur;                 // value field id
    int bascule;                // toggle id
    int ligne;                  // row shown
    // Called with the ligne of the same entry. It changes only the table; the caller redraws the
    // controls afterwards.
    void (*basculer)(int ligne);
};

// Rows 0, 3, 8, 10, 17, 19 and 21 have no entry, so the panel never shows or changes their values.
// The states of all of these but row 8 follow a row that is shown; row 8 is left as the table has
// it. A new entry also needs its line in calib_etalon_lecture_panel, which reads the toggles one
// by one.
const paire_input t_paires_input[] = {
    {P_INPUT_ETALON_1, P_INPUT_ACTIF_1, 1, basculer_500mvdc},
    {P_INPUT_ETALON_2, P_INPUT_ACTIF_2, 2, basculer_500mvdc},
    {P_INPUT_ETALON_9, P_INPUT_ACTIF_9, 9, basculer_500mvacdc},
    {P_INPUT_ETALON_4, P_INPUT_ACTIF_4, 4, basculer_avec_zero},
    {P_INPUT_ETALON_5, P_INPUT_ACTIF_5, 5, basculer_seul},
    {P_INPUT_ETALON_6, P_INPUT_ACTIF_6, 6, basculer_seul},
    {P_INPUT_ETALON_7, P_INPUT_ACTIF_7, 7, basculer_seul},
    {P_INPUT_ETALON_11, P_INPUT_ACTIF_11, 11, basculer_avec_zero},
    {P_INPUT_ETALON_12, P_INPUT_ACTIF_12, 12, basculer_seul},
    {P_INPUT_ETALON_13, P_INPUT_ACTIF_13, 13, basculer_seul},
    {P_INPUT_ETALON_14, P_INPUT_ACTIF_14, 14, basculer_500kohm},
    {P_INPUT_ETALON_15, P_INPUT_ACTIF_15, 15, basculer_seul},
    {P_INPUT_ETALON_16, P_INPUT_ACTIF_16, 16, basculer_seul},
    {P_INPUT_ETALON_18, P_INPUT_ACTIF_18, 18, basculer_500nf},
    {P_INPUT_ETALON_20, P_INPUT_ACTIF_20, 20, basculer_avec_zero},
    {P_INPUT_ETALON_22, P_INPUT_ACTIF_22, 22, basculer_avec_zero},
    {P_INPUT_ETALON_23, P_INPUT_ACTIF_23, 23, basculer_seul},
    {P_INPUT_ETALON_24, P_INPUT_ACTIF_24, 24, basculer_seul},
    {P_INPUT_ETALON_25, P_INPUT_ACTIF_25, 25, basculer_seul},
    {P_INPUT_ETALON_26, P_INPUT_ACTIF_26, 26, basculer_seul},
};

// Gives the null pointer for a control that is not a toggle of the table; cf_input_actif relies on
// this to ignore it.
const paire_input* paire_de_bascule(int bascule) {
    for (const paire_input& p : t_paires_input)
        if (p.bascule == bascule) return &p;
    return nullptr;
}

int lire_bascule(int bascule) {
    // Starts at 0, so a read that stores nothing counts as off. That is why
    // calib_etalon_lecture_panel first probes the panel.
    int v = 0;
    GetCtrlVal(panel_input(), bascule, &v);
    return v;
}

// ---------------------------------------------------------------- file format
// The numbers are written and read in the "C" format whatever the locale.

std::string ligne_fichier(int actif_ligne, float etalon) {
    // Ample for the longest text: the largest float has 39 digits before the point, which with a
    // sign, the point and six decimals makes 47 characters.
    char buf[128];
    std::string ligne;
    auto r = std::to_chars(buf, buf + sizeof buf, actif_ligne);
    ligne.append(buf, r.ptr);
    ligne += ' ';
    // State 1 and value 0.25 give "1 0.250000 " and a line end. With six fixed decimals, a value
    // such as 0.0000001 is written as 0.000000 and comes back as zero.
    r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(etalon),
                      std::chars_format::fixed, 6);
    ligne.append(buf, r.ptr);
    ligne += " \n";
    return ligne;
}

bool blanc(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Too large or too small for its type: infinity or zero, as the C library
// reads it. Which of the two follows from the power of ten of the first
// significant digit.
template <typename T> T hors_limites(const std::string& s) {
    size_t i = 0;
    const bool negatif = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) ++i;
    const size_t fin_mantisse = s.find_first_of("eE", i);
    const std::string m = s.substr(i, fin_mantisse == std::string::npos ? std::string::npos : fin_mantisse - i);
    const size_t point = m.find('.');
    const size_t entiers = point == std::string::npos ? m.size() : point;
    const size_t premier = m.find_first_of("123456789");
    long long puissance = 0;
    // Power of ten of the first nonzero digit. "12345" has 5 integer digits and its first at index
    // 0, so 5 - 0 - 1 = 4. In "0.001" the digit is at index 4 with 1 integer digit, so -(4 - 1) =
    // -3. With no nonzero digit the result is zero whatever the exponent.
    if (premier != std::string::npos)
        puissance = premier < entiers ? static_cast<long long>(entiers - premier - 1)
                                      : -static_cast<long long>(premier - entiers);
    long long exposant = 0;
    if (fin_mantisse != std::string::npos) {
        size_t k = fin_mantisse + 1;
        bool neg = false;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) neg = s[k++] == '-';
        // The exponent stops growing once it reaches 1000000000, so a very long run of digits
        // cannot overflow the long long.
        for (; k < s.size() && chiffre(s[k]); ++k)
            if (exposant < 1000000000LL) exposant = exposant * 10 + (s[k] - '0');
        if (neg) exposant = -exposant;
    }
    // Comparing with 0 is enough because the caller comes here only after from_chars has found the
    // number out of range: it is either huge or tiny. "12345e40" gives 4 + 40 = 44, so infinity;
    // "0.001e-60" gives -3 - 60 = -63, so zero.
    const T r = premier != std::string::npos && puissance + exposant > 0 ? std::numeric_limits<T>::infinity() : T(0);
    return negatif ? -r : r;
}

// Numbers of the adjustment points file, read the way "%d" and "%f" read
// them, but always with a decimal point whatever the locale.
struct lecteur {
    // Held by reference: the text must outlive the reader, as the parameter of
    // calib_etalon_decoder does.
    const std::string& t;
    // Index of the next unread character, shared by both read functions so that each goes on where
    // the last one stopped. A failed read may already have moved it past blanks.
    size_t i = 0;

    void sauter_blancs() {
        while (i < t.size() && blanc(t[i])) ++i;
    }
    // Number of characters to skip for a sign, 0 or 1. It never steps past the end of the text,
    // which keeps the later index arithmetic within bounds.
    size_t signe() {
        return i < t.size() && (t[i] == '+' || t[i] == '-') ? 1 : 0;
    }
    // An integer too large for an int saturates, as strtol does.
    bool lire_entier(int* v) {
        sauter_blancs();
        const size_t debut = i;
        size_t j = i + signe();
        const size_t chiffres = j;
        while (j < t.size() && chiffre(t[j])) ++j;
        // A sign alone or a letter is no integer; *v keeps its value.
        if (j == chiffres) return false;
        // Reading stops at the first character that is not a digit: from "1.5" this takes 1 and
        // leaves ".5" for the next read.
        i = j;
        const bool negatif = t[debut] == '-';
        long long x = 0;
        for (size_t k = chiffres; k < j; ++k) {
            x = x * 10 + (t[k] - '0');
            if (x > std::numeric_limits<int>::max()) {
                // One above the maximum serves both signs. With a 32-bit int, 2147483648 is
                // clamped to 2147483647 when positive, and negated it is exactly the minimum,
                // -2147483648. Leaving the loop here also keeps x from overflowing on longer digit
                // runs.
                x = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
                break;
            }
        }
        if (negatif) x = -x;
        *v = static_cast<int>(std::clamp<long long>(x, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
        return true;
    }
    // Finds the extent of the number by hand, then leaves the conversion to from_chars, which
    // ignores the locale. The scan is needed because text may be consumed that from_chars must not
    // see, such as an exponent mark without digits.
    bool lire_reel(float* v) {
        sauter_blancs();
        const size_t debut = i;
        size_t j = i + signe();
        // inf, infinity, nan, nan(...)
        auto lettres = [&](const char* mot) {
            const size_t n = std::strlen(mot);
            // j is never beyond the end of the text, so this unsigned subtraction cannot wrap.
            if (t.size() - j < n) return false;
            for (size_t k = 0; k < n; ++k)
                if (std::tolower(static_cast<unsigned char>(t[j + k])) != mot[k]) return false;
            return true;
        };
        if (lettres("infinity") || lettres("inf")) {
            // "inf" is also the start of "infinity", so the long word is tested first to consume 8
            // characters and not 3.
            i = j + (lettres("infinity") ? 8 : 3);
            *v = t[debut] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
            return true;
        }
        if (lettres("nan")) {
            j += 3;
            if (j < t.size() && t[j] == '(') {
                // Without a closing parenthesis only the three letters are consumed and the
                // parenthesis stays unread.
                const size_t ferme = t.find(')', j);
                if (ferme != std::string::npos) j = ferme + 1;
            }
            i = j;
            *v = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        const size_t mantisse = j;
        while (j < t.size() && chiffre(t[j])) ++j;
        // Digits are optional on either side of the point, so "5." and ".5" both pass; only the
        // point alone is refused below.
        if (j < t.size() && t[j] == '.') {
            ++j;
            while (j < t.size() && chiffre(t[j])) ++j;
        }
        // A lone point or sign is no number.
        if (j == mantisse || (j == mantisse + 1 && t[mantisse] == '.')) return false;
        // An exponent mark without digits is consumed but not used, as the
        // C library reads "1e".
        size_t fin_nombre = j;
        if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
            size_t k = j + 1;
            if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
            if (k < t.size() && chiffre(t[k])) {
                while (k < t.size() && chiffre(t[k])) ++k;
                // j marks what is consumed, fin_nombre what is converted. For "2.5e+" j passes the
                // plus sign while fin_nombre stays after the 5, so the value is 2.5. For "2.5e+3"
                // both end after the 3.
                fin_nombre = k;
            }
            j = k;
        }
        i = j;
        std::string s = t.substr(debut, fin_nombre - debut);
        const char* d = s.data();
        // from_chars accepts a leading minus but not a plus.
        if (*d == '+') ++d;
        float x = 0.0f;
        const auto r = std::from_chars(d, s.data() + s.size(), x, std::chars_format::general);
        // from_chars leaves x unchanged when the number is out of range, so infinity or zero has
        // to be chosen here.
        if (r.ec == std::errc::result_out_of_range) x = hors_limites<float>(s);
        else if (r.ec != std::errc()) return false;
        *v = x;
        return true;
    }
};

// Directory of the chosen file, for the next Open and Save dialogs.
void repertoire_du_fichier() {
    std::string rep(calib_fichier_etalon, strnlen(calib_fichier_etalon, MAX_CAR_REPERTOIRE));
    // Paths from the dialog may use either separator.
    const size_t sep = rep.find_last_of("\\/");
    // "data/points.cfg" gives "data"; a name without a separator gives an empty directory.
    rep.resize(sep == std::string::npos ? 0 : sep);
    CopyString(calib_repertoire_etalon, rep.c_str());
}

// Takes the dialog's path; false when it does not fit the setting (it would
// name another file once cut).
bool prendre_chemin(const std::string& chemin) {
    // Equality is refused too, because the array also needs room for the NUL. On refusal the
    // previous path stays in place.
    if (chemin.size() >= sizeof calib_fichier_etalon) return false;
    CopyString(calib_fichier_etalon, chemin.c_str());
    return true;
}

// Commit of the Save button, also run by Yes in the save prompt.
void enregistrer_etalon() {
    std::string chemin;
    const int choix = FileSelectPopup(calib_repertoire_etalon, "*.cfg", "",
                                      T(msg_sauve_etalon_titre), VAL_SAVE_BUTTON, 0, 0, 1, 0,
                                      &chemin);
    // When the dialog is dismissed nothing changes: the table, the path and the flag stay as they
    // were.
    if (choix != VAL_EXISTING_FILE_SELECTED && choix != VAL_NEW_FILE_SELECTED) return;
    // Its name goes into the settings file, one line.
    if (!chemin_accepte(chemin.c_str())) return;
    // Typed values reach the table only by this read, so it has to come before the file is
    // written.
    calib_etalon_lecture_panel();
    // The order matters: a path that does not fit stops the test, so the file under the previous
    // path is not overwritten.
    if (!prendre_chemin(chemin) || calib_etalon_sauve(calib_fichier_etalon) != 0)
        calib_affiche_erreur(ERR_SAUVE_ETALON);
    else
        repertoire_du_fichier();
    calib_flag_modif_etalon = 0;
}

}  // namespace

// ================================================================ table <-> panel

void calib_etalon_init() {
    for (const paire_input& p : t_paires_input)
        SetCtrlVal(panel_input(), p.valeur, static_cast<double>(calib_etalon[p.ligne].etalon));
    calib_etalon_init_actif();
}

// Redraws the states only. A toggle can therefore be redrawn without wiping values that were typed
// but not yet read, which calib_etalon_init would overwrite.
void calib_etalon_init_actif() {
    for (const paire_input& p : t_paires_input) {
        const int a = calib_etalon[p.ligne].actif;
        // The control shows 0 or 1, but the table keeps whatever number a file gave until a toggle
        // or a panel read replaces it.
        SetCtrlVal(panel_input(), p.bascule, a != 0 ? 1 : 0);
        SetCtrlAttribute(panel_input(), p.valeur, ATTR_DIMMED, a == 0 ? 1 : 0);
    }
}

void calib_etalon_lecture_panel() {
    // Without the panel there is nothing to read (and no toggle must read as off).
    int essai = 0;
    if (GetCtrlVal(panel_input(), P_INPUT_ACTIF_1, &essai) != 0) return;
    for (const paire_input& p : t_paires_input) {
        // Starts from the table's value, and the row is written only after a successful read, so a
        // failing field leaves its row unchanged.
        float v = calib_etalon[p.ligne].etalon;
        if (GetCtrlVal(panel_input(), p.valeur, &v) == 0) calib_etalon[p.ligne].etalon = v;
    }
    // The second 500 mVDC toggle always shows what the first shows: it is not read.
    actif(1) = lire_bascule(P_INPUT_ACTIF_1);
    // Rows without a toggle take the state of the row they belong to, by the same pairs as the
    // basculer functions: 0 and 2 follow 1, and 3, 10, 17, 19 and 21 follow the next row. Row 8 is
    // not touched.
    actif(0) = actif(1);
    actif(2) = actif(1);
    actif(4) = lire_bascule(P_INPUT_ACTIF_4);
    actif(3) = actif(4);
    actif(5) = lire_bascule(P_INPUT_ACTIF_5);
    actif(6) = lire_bascule(P_INPUT_ACTIF_6);
    actif(7) = lire_bascule(P_INPUT_ACTIF_7);
    // Uses row 0 as just set above, so this line must come after it. With the 500 mVDC rows off,
    // row 9 is forced to 0 whatever its toggle shows.
    actif(9) = actif(0) == 1 ? lire_bascule(P_INPUT_ACTIF_9) : 0;
    actif(22) = lire_bascule(P_INPUT_ACTIF_22);
    actif(21) = actif(22);
    actif(23) = lire_bascule(P_INPUT_ACTIF_23);
    actif(24) = lire_bascule(P_INPUT_ACTIF_24);
    actif(25) = lire_bascule(P_INPUT_ACTIF_25);
    actif(26) = lire_bascule(P_INPUT_ACTIF_26);
    actif(11) = lire_bascule(P_INPUT_ACTIF_11);
    actif(10) = actif(11);
    actif(12) = lire_bascule(P_INPUT_ACTIF_12);
    actif(13) = lire_bascule(P_INPUT_ACTIF_13);
    actif(14) = lire_bascule(P_INPUT_ACTIF_14);
    actif(15) = lire_bascule(P_INPUT_ACTIF_15);
    actif(16) = lire_bascule(P_INPUT_ACTIF_16);
    actif(18) = lire_bascule(P_INPUT_ACTIF_18);
    actif(17) = actif(18);
    actif(20) = lire_bascule(P_INPUT_ACTIF_20);
    actif(19) = actif(20);
}

// ================================================================ file

std::vector<ligne_etalon> calib_etalon_decoder(const std::string& texte) {
    // Holds at most NB_POINTS_AJUSTAGE rows, and fewer when the text ends early or is malformed.
    // Text beyond the last row is ignored.
    std::vector<ligne_etalon> lignes;
    lecteur l{texte};
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        ligne_etalon e;
        // A row is taken only whole; the first bad pair ends the reading.
        if (!l.lire_entier(&e.actif) || !l.lire_reel(&e.etalon)) break;
        lignes.push_back(e);
    }
    return lignes;
}

std::string calib_etalon_encoder() {
    std::string texte;
    // Writes every row, including those the panel does not show. The file carries no row numbers,
    // so position alone identifies a row and the order must match the decoder's.
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) texte += ligne_fichier(calib_etalon[i].actif, calib_etalon[i].etalon);
    return texte;
}

int calib_etalon_sauve(const char* chemin) {
    if (!chemin || !*chemin) return -1;
    return rt_ecrire_fichier(chemin, calib_etalon_encoder(), RT_ECRITURE_TEXTE) == 0 ? 0 : -1;
}

int calib_etalon_charge(const char* chemin) {
    std::string texte;
    if (!chemin || !rt_lire_fichier(chemin, &texte)) return -1;
    const std::vector<ligne_etalon> lignes = calib_etalon_decoder(texte);
    // The decoder never returns more rows than the table has, so the index stays in range. Rows
    // the file does not supply keep their present values: a file with 5 good pairs replaces rows 0
    // to 4 only.
    for (size_t i = 0; i < lignes.size(); ++i) {
        calib_etalon[i].actif = lignes[i].actif;
        calib_etalon[i].etalon = lignes[i].etalon;
    }
    return 0;
}

// ================================================================ save prompt

int calib_test_sauve_etalon() {
    // A result of 0 lets the caller go on, -1 means the user chose Cancel. Without a pending edit
    // no box is shown.
    if (calib_flag_modif_etalon != 1) return 0;
    const int r = GenericMessagePopup(T(msg_sauve_etalon_titre), T(msg_sauve_etalon_msg),
                                      T(msg_calib_oui), T(msg_calib_non), T(msg_calib_annuler),
                                      VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN1,
                                      VAL_GENERIC_POPUP_BTN3);
    switch (r) {
    case VAL_GENERIC_POPUP_BTN1:
        // What is saved is the table: field edits not yet read are dropped.
        calib_etalon_init();
        enregistrer_etalon();
        return 0;
    case VAL_GENERIC_POPUP_BTN2:
        // No gives up the saving, not the edits: the table is not rolled back, and the question
        // comes again only after another change.
        calib_flag_modif_etalon = 0;
        return 0;
    default:
        // The flag stays 1, so the next call asks again.
        return -1;
    }
}

// ================================================================ callbacks

void cf_menu_etalon(int menuBar, int menuItem, void* callbackData, int panel) {
    if (calib_flag_aide == 1) {
        calib_affiche_aide(AIDE_MENU_ETALON);
        return;
    }
    desactive_menu(1);
    // Copy for Cancel, taken before the user can change anything. It covers all rows, since
    // toggles and file loading also change rows that are not shown.
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        calib_etalon[i].etalon_sauve = calib_etalon[i].etalon;
        calib_etalon[i].actif_sauve = calib_etalon[i].actif;
    }
    calib_etalon_init();
    DisplayPanel(panel_input());
}

int cf_panel_input(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2) {
    aide_clic_droit(event, AIDE_PANEL_INPUT);
    return 0;
}

int cf_input_actif(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2) {
    if (aide_clic_droit(event, AIDE_INPUT_ACTIF)) return -1;
    if (event != EVENT_VAL_CHANGED) return 0;
    const paire_input* p = paire_de_bascule(control);
    if (!p) return 0;
    calib_flag_modif_etalon = 1;
    p->basculer(p->ligne);
    // Shows the rows that the handler switched along with this one, updates the dimming of the
    // value fields, and returns a refused toggle to its former position.
    calib_etalon_init_actif();
    return 0;
}

int cf_input_value(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2) {
    if (aide_clic_droit(event, AIDE_INPUT_VALUE)) return -1;
    // Only notes the edit; the number stays in the field until calib_etalon_lecture_panel reads
    // it.
    if (event == EVENT_VAL_CHANGED) calib_flag_modif_etalon = 1;
    return 0;
}

int cf_button_input_defaut(int panel, int control, int event, void* callbackData,
                           int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_INPUT_DEFAUT)) return -1;
    if (event != EVENT_COMMIT) return 0;
    // Asked before anything is reset, so that Cancel leaves both panel and table untouched.
    if (calib_test_sauve_etalon() != 0) return 0;
    DefaultPanel(panel_input());
    // DefaultPanel changes only the controls. Reading them brings the defaults into the table and
    // applies the links between rows; writing the table back then makes toggles and dimming agree
    // with it.
    calib_etalon_lecture_panel();
    calib_etalon_init();
    // The table no longer holds the contents of the file chosen before, so its path is dropped.
    calib_fichier_etalon[0] = '\0';
    return 0;
}

int cf_button_input_charger(int panel, int control, int event, void* callbackData,
                            int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_INPUT_CHARGER)) return -1;
    if (event != EVENT_COMMIT) return 0;
    calib_test_sauve_etalon();
    std::string chemin;
    const int choix = FileSelectPopup(calib_repertoire_etalon, "*.cfg", "",
                                      T(msg_charge_etalon_titre), VAL_LOAD_BUTTON, 0, 0, 1, 0,
                                      &chemin);
    if (choix != VAL_EXISTING_FILE_SELECTED) return 0;
    if (!chemin_accepte(chemin.c_str())) return 0;
    if (!prendre_chemin(chemin)) {
        calib_affiche_erreur(ERR_CHARGE_ETALON);
        return 0;
    }
    if (calib_etalon_charge(calib_fichier_etalon) != 0) {
        calib_affiche_erreur(ERR_CHARGE_ETALON);
    } else {
        calib_etalon_init();
        calib_flag_modif_etalon = 0;
    }
    // Also runs after a failed load: the path has been taken by then, and the next dialog opens in
    // its directory.
    repertoire_du_fichier();
    return 0;
}

int cf_button_input_enregistrer(int panel, int control, int event, void* callbackData,
                                int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_INPUT_ENREGISTRER)) return -1;
    if (event == EVENT_COMMIT) enregistrer_etalon();
    return 0;
}

int cf_button_input_ok(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2) {
    if (aide_clic_droit(event, AIDE_INPUT_OK)) return -1;
    if (event != EVENT_COMMIT) return 0;
    // Must come before the prompt: its Yes branch rewrites the fields from the table, which would
    // wipe values not yet read.
    calib_etalon_lecture_panel();
    // The choices stay in the table whether saved or not.
    calib_test_sauve_etalon();
    HidePanel(panel_input());
    desactive_menu(0);
    return 0;
}

int cf_button_input_abandon(int panel, int control, int event, void* callbackData,
                            int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_INPUT_ABANDON)) return -1;
    if (event != EVENT_COMMIT) return 0;
    // Goes back to the state at the opening of the panel. This undoes toggles, defaults and loaded
    // files alike, and also edits already saved to a file, since saving does not renew the copy.
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        calib_etalon[i].etalon = calib_etalon[i].etalon_sauve;
        calib_etalon[i].actif = calib_etalon[i].actif_sauve;
    }
    CopyString(calib_repertoire_etalon,
               std::string(calib_old_repertoire_etalon,
                           strnlen(calib_old_repertoire_etalon, MAX_CAR_ANCIEN_REPERTOIRE))
                   .c_str());
    HidePanel(panel_input());
    calib_flag_modif_etalon = 0;
    desactive_menu(0);
    return 0;
}

void etalon_register_callbacks() {
    // Each handler is registered under its own name as text. A new handler needs a line here, and
    // the menu handler has its own call because its parameters differ from those of the control
    // handlers.
    RegisterMenuCallback("cf_menu_etalon", cf_menu_etalon);
    RegisterCtrlCallback("cf_panel_input", cf_panel_input);
    RegisterCtrlCallback("cf_input_actif", cf_input_actif);
    RegisterCtrlCallback("cf_input_value", cf_input_value);
    RegisterCtrlCallback("cf_button_input_defaut", cf_button_input_defaut);
    RegisterCtrlCallback("cf_button_input_charger", cf_button_input_charger);
    RegisterCtrlCallback("cf_button_input_enregistrer", cf_button_input_enregistrer);
    RegisterCtrlCallback("cf_button_input_ok", cf_button_input_ok);
    RegisterCtrlCallback("cf_button_input_abandon", cf_button_input_abandon);
}
