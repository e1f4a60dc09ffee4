// The procedure driver: the state of the running procedure.
#include "calib/calib.h"


int MODE = 0;
int SOUS_MODE = 0;

int calib_indice = 0;
int calib_type = 0;
int nb_calibration = 0;
int nb_calib_effectue = 0;
int nb_verification = 0;
int nb_verif_effectue = 0;
int nb_verif = 0;
int verif_effectuee = 0;
int suite_action = 0;
int action_suite = 0;
int flag_traitement = 1;
int appuis_enregistrer = 0;
int calib_prec_1000vdc = 0;
int pb_ajust = 0;
int repare_provisoire = 0;
int indice_pb_provisoire = 0;
int repare = 0;
int indice_pb = 0;
int old_etalon[NB_POINTS_AJUSTAGE];
char calib_data_eeprom[50][6];
unsigned char calib_old_500ua_offset = 0;
unsigned char calib_old_500ua_pente = 0;
int calib_nb_decimal = -1;
float seuil_min_calib = 0.0f;
float seuil_max_calib = 0.0f;
int couleur = 0;
int couleur_avant = 0;
int couleur_apres = 0;
int modif_present = 0;
unsigned char calib_connexion = 0;
int TL = 0, TL_ok = 1, TL_ok_p = 1, noise_attendu = 0, peak_attendu = 0;
int dispo = 1;
int connexion = 0;
message_groupe input_msg = nullptr;
float calib_p = 0.0f;
float calib_D = 0.0f;
int flag_active_calibration = 0;
int flag_active_suite = 0;

bool calib_phase_ajustage() { return MODE == 0 || (MODE == 2 && SOUS_MODE == 0); }

// ================================================================ the procedure driver

#include "calib/automatique.h"
#include "calib/calib_interne.h"
#include "calib/calibrateur.h"
#include "calib/constat.h"
#include "calib/convert.h"
#include "calib/incertitude.h"
#include "calib/liaison.h"
#include "calib/releve.h"
#include "calib/modif.h"
#include "reports/infos.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_banc.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// Rows whose point is left with the high voltage or the 10 A current still applied.
bool ligne_haute_tension(int ligne) {
    return ligne == 6 || ligne == 7 || ligne == 39 || ligne == 40 || ligne == 43 || ligne == 44;
}
bool ligne_fort_courant(int ligne) { return ligne == 26 || ligne == 59 || ligne == 64; }

// Points switched off with the adjustment point that is left unadjusted.
struct groupe_desactivation {
    int ligne;
    int lignes[6];  // -1 ends the group
};
const groupe_desactivation t_groupes[] = {
    {0, {0, 1, 2, 9, 8, -1}},  {1, {1, 2, 9, 8, -1}}, {2, {2, 9, 8, -1}},
    {3, {3, 4, -1}},           {10, {10, 11, -1}},     {14, {14, 17, 18, -1}},
    {17, {17, 18, -1}},        {19, {19, 20, -1}},     {21, {21, 22, -1}},
};

void desactiver_groupe(int ligne) {
    for (const groupe_desactivation& g : t_groupes) {
        if (g.ligne != ligne) continue;
        for (int k : g.lignes) {
            if (k < 0) break;
            calib_etalon[k].actif = 0;
        }
        return;
    }
    calib_etalon[ligne].actif = 0;
}

bool actif(int ligne) { return calib_etalon[ligne].actif != 0; }

// The last active row of first..last is `ligne`.
// A row just switched off still ends its group when nothing after it is active.
bool derniere_active(int ligne, int premiere, int derniere) {
    for (int k = ligne + 1; k <= derniere; ++k)
        if (actif(k)) return false;
    return ligne >= premiere && ligne <= derniere;
}

enum pause_kind { PAUSE_AUCUNE, PAUSE_TENSION, PAUSE_COURANT };

pause_kind pause_apres_ajustage(int ligne) {
    if (ligne == LIGNE_MVAC || (MODE == 0 && ligne == 7) ||
        (!actif(LIGNE_MVAC) && ligne >= 4 && ligne <= 7 && derniere_active(ligne, 4, 7)))
        return PAUSE_TENSION;
    if (ligne >= 22 && ligne <= 26 && derniere_active(ligne, 22, 26)) return PAUSE_COURANT;
    return PAUSE_AUCUNE;
}

int aide_phase(int ajustage, int verification) {
    return calib_phase_ajustage() ? ajustage : verification;
}

// Yes / No question, No being the default and the Enter button.
bool confirmer(message_groupe titre, const char* texte) {
    return GenericMessagePopup(T(titre), texte, T(msg_calib_oui), T(msg_calib_non), "", 2, 2, 2) == 1;
}

void fermer_modif() {
    if (modif_present == 1 || rt_panel_visible(tab_fenetre[P_MODIF])) HidePanel(tab_fenetre[P_MODIF]);
    modif_present = 0;
}

void mise_en_page(int action, int apres, int jauge, int valeur, int legendes) {
    const int p = panneau_calib();
    SetCtrlAttribute(p, P_CALIB_ACTION, ATTR_TOP, action);
    SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_TOP, apres);
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_TOP, jauge);
    SetCtrlAttribute(p, P_CALIB_VALEUR_INJECTEE, ATTR_TOP, valeur);
    SetCtrlAttribute(p, P_CALIB_JAUGE_MIN, ATTR_TOP, legendes);
    SetCtrlAttribute(p, P_CALIB_JAUGE_MAX, ATTR_TOP, legendes);
}

void legendes_jauge(int dim) {
    griser(P_CALIB_JAUGE_MIN, dim);
    griser(P_CALIB_JAUGE_MAX, dim);
}

void cesser_procedure() {
    arreter_boucle();
    HidePanel(panneau_calib());
    desactive_menu(0);
    torv2_close();
}

// ---------------------------------------------------------------- the action button

int action_ajustage(int panel) {
    const int p = panneau_calib();
    arreter_boucle();
    GetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, &couleur);
    SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_TEXT_COLOR, couleur);
    for (int c : {P_CALIB_ACTION, P_CALIB_SUITE, P_CALIB_REPRISE, P_CALIB_ABANDON}) griser(c, 1);
    ProcessSystemEvents();

    point_etalon& pt = calib_etalon[calib_indice];
    pt.ajuste = 1;
    message_calib("");
    bool dans_fenetre = true;
    if (calib_indice != LIGNE_RMS) {
        float v = 0.0f;
        // A text that holds no number cannot be adjusted: it counts as outside the window.
        dans_fenetre = valeur_lecture(torv2_smeasure, &v);
        pt.mesure_avant = dans_fenetre ? v : 0.0f;
        const int commut = test_position_commut();
        if (commut == 1) return calib_calibration_panel();
        if (commut == COMMUT_ATTENTE) return 0;
        if (commut != 0) return commut;
    }
    calib_type = 2;
    // The RMS zero reads nothing before: its zero window always passes.
    if (calib_indice != LIGNE_RMS)
        dans_fenetre = dans_fenetre && pt.mesure_avant >= pt.fenetre_min && pt.mesure_avant <= pt.fenetre_max;
    if (!dans_fenetre) {
        if (calib_point_impossible() != 0) return 1;
    } else {
        repare_provisoire = 0;
        if (!pt.fonction_ajustage || pt.fonction_ajustage() != 0) return 1;
    }
    releve_point_ajuste(pb_ajust == 1);
    if (calib_indice == LIGNE_RMS) {
        appuis_enregistrer = 1;
        return cf_button_calib_suite(panel, P_CALIB_SUITE, EVENT_COMMIT, nullptr, 0, 0);
    }
    message_calib(pb_ajust == 1 && MODE == 0 ? T(msg_calib_ajustage_wait_2) : T(msg_calib_ajustage_wait));
    if (torv2_measurement_mode(0) != 0) {
        const int code = torv2_err;
        calib_affiche_erreur_fatale("torv2_measurement_mode (0)", code);
        return 1;
    }
    calib_limites_etalon(calib_indice, torv2_point);
    jauge_limites(pt);
    for (int c : {P_CALIB_AUX, P_CALIB_JAUGE, P_CALIB_MESURE_APRES, P_CALIB_VALEUR_INJECTEE,
                  P_CALIB_REPRISE, P_CALIB_ABANDON})
        griser(c, 0);
    legendes_jauge(0);
    if (MODE == 0) calib_auto_focus(P_CALIB_REPRISE);
    flag_active_suite = 0;
    Delay(2.0);
    installer_boucle(ProcessLoopApres, 1000);
    // The corrected readings: the program goes on once they are steady.
    calib_auto_debut_serie();
    return 0;
}

int action_verification() {
    const int p = panneau_calib();
    GetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, &couleur);
    SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_TEXT_COLOR, couleur);
    griser(P_CALIB_SUITE, 1);
    appuis_enregistrer = 1;
    ProcessSystemEvents();
    message_calib(T(msg_attente_suite));
    arreter_boucle();
    pt_mesure* pm = pt_mesure_courante;
    if (!pm) return 0;

    if (calib_indice == LIGNE_TEST_LIGNE) {
        std::copy(jugement, jugement + NB_JUGEMENTS, jugement_provisoire);
        SetCtrlVal(p, P_CALIB_NOISE_APRES, torv2_zoom);
        SetCtrlVal(p, P_CALIB_PEAK_APRES, torv2_bip);
        desactive_mesure_enregistree_test_line(0);
        if (torv2_zoom != noise_attendu || torv2_bip != peak_attendu) {
            TL_ok_p = 0;
            jugement_provisoire[0] = 0;
            jugement_provisoire[1] = 1;
            jugement_provisoire[2] = 0;
            jugement_provisoire[3] = 1;
        } else {
            TL_ok_p = TL_ok != 0 ? 1 : 0;
        }
        releve_test_ligne_etape(pm, TL, torv2_zoom, torv2_bip, noise_attendu, peak_attendu);
        // The last stage counts too: the point is saved with the result of all three.
        if (TL == 2) {
            verif_effectuee = 1;
            ++nb_verif;
            pm->mesuree = 1;
            pm->mesure = TL_ok_p == 1 ? 1.0f : 0.0f;
        }
        const int commut = test_position_commut();
        if (commut == 1) return verif_verification_panel();
        if (commut == COMMUT_ATTENTE) return 0;
        if (commut != 0) return commut;
        griser(P_CALIB_REPRISE, 0);
        griser(P_CALIB_ACTION, 1);
        griser(P_CALIB_SUITE, 0);
        flag_active_suite = 0;
        Delay(2.0);
        griser(P_CALIB_SUITE, 0);
        // Saved by the program: on to the next stage as Next does.
        if (calib_auto_geste_en_cours() && calib_auto_en_marche())
            return cf_button_calib_suite(panneau_calib(), P_CALIB_SUITE, EVENT_COMMIT, nullptr, 0, 0);
        installer_boucle(ProcessLoopApres, 3000);
        return 0;
    }

    verif_effectuee = 1;
    float v = 0.0f;
    // An overload saves the value the loop put in its place, which no band holds.
    pm->mesure = valeur_lecture(torv2_smeasure, &v) ? v : torv2_dmeasure;
    pm->mesuree = 1;
    ++nb_verif;
    std::copy(jugement, jugement + NB_JUGEMENTS, jugement_provisoire);
    if (MODE == 2) {
        const int commut = test_position_commut();
        if (commut == 1) return verif_verification_panel();
        if (commut == COMMUT_ATTENTE) return 0;
        if (commut != 0) return commut;
    }
    limites_point_liste(pm);
    const double dm = torv2_dmeasure;
    const bool hors_bande = dm < seuil_min_calib || dm > seuil_max_calib;
    if (jugement_provisoire[3] != 1 && hors_bande) {
        jugement_provisoire[0] = 0;
        jugement_provisoire[1] = 1;
        jugement_provisoire[2] = 1;
    }
    incertitude_point_enregistre(pm);
    releve_point_enregistre(pm, !hors_bande);
    if (MODE == 1) {
        const int commut = test_position_commut();
        if (commut == 1) return verif_verification_panel();
        if (commut == COMMUT_ATTENTE) return 0;
        if (commut != 0) return commut;
    }
    if (MODE == 2 && (pm->mesure < seuil_min_calib || pm->mesure > seuil_max_calib)) {
        const point_etalon& ligne = calib_etalon[calib_indice];
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i)
            tab_verif_calib_provisoire[i] = (tab_verif_calib[i] || ligne.dependances[i]) ? 1 : 0;
    }
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_MIN_VALUE, static_cast<double>(pm->limite_min));
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_MAX_VALUE, static_cast<double>(pm->limite_max));
    SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(pm->mesure));
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_PRECISION, std::max(0, calib_nb_decimal));
    SetCtrlAttribute(p, P_CALIB_VALEUR_INJECTEE, ATTR_PRECISION, std::max(0, calib_nb_decimal));
    for (int c : {P_CALIB_AUX, P_CALIB_JAUGE, P_CALIB_VALEUR_INJECTEE, P_CALIB_MESURE_APRES,
                  P_CALIB_MESURE_AVANT, P_CALIB_REPRISE})
        griser(c, 0);
    legendes_jauge(0);
    SetCtrlVal(p, P_CALIB_MESURE_APRES, torv2_smeasure);
    griser(P_CALIB_ACTION, 1);
    if (MODE == 2) griser(P_CALIB_SUITE, 0);
    flag_active_suite = 0;
    Delay(2.0);
    griser(P_CALIB_SUITE, 0);
    if (calib_auto_geste_en_cours() && calib_auto_en_marche())
        return cf_button_calib_suite(panneau_calib(), P_CALIB_SUITE, EVENT_COMMIT, nullptr, 0, 0);
    installer_boucle(ProcessLoopApres, 1000);
    return 0;
}

// ---------------------------------------------------------------- Next

int suite_ajustage(int panel) {
    const int p = panneau_calib();
    if (MODE == 2) {
        repare = (repare || repare_provisoire) ? 1 : 0;
        if (repare_provisoire == 1) indice_pb = indice_pb_provisoire;
    }
    if (suite_action == 1) return calib_suite_fin_ajustage();
    if (flag_traitement == 0) {
        flag_traitement = 1;
        appuis_enregistrer = 1;
        calib_montage_suite();
    } else {
        point_etalon& pt = calib_etalon[calib_indice];
        CopyString(pt.texte_apres, std::string(torv2_smeasure).substr(0, 10).c_str());
        float v = 0.0f;
        if (valeur_lecture(torv2_smeasure, &v)) pt.mesure_apres = v;
        const bool laisse = pt.ajuste == 0 || pb_ajust == 1;
        if (laisse && pb_ajust != 1 && !confirmer(msg_attention_titre, T(msg_desactivation))) {
            const int r = calib_calibration_panel();
            return r == FIN_AJUSTAGE ? calib_fin_ajustage() : r;
        }
        calib_prec_1000vdc = 0;
        if (laisse) {
            desactiver_groupe(calib_indice);
            nb_calibration = 0;
            nb_calib_effectue = 0;
            for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
                if (!actif(i)) continue;
                ++nb_calibration;
                if (calib_etalon[i].ajuste == 1) ++nb_calib_effectue;
            }
            --nb_calib_effectue;
        }
        // Committed once: the next point starts without the verdict of this one.
        repare = (repare || repare_provisoire) ? 1 : 0;
        if (repare_provisoire == 1) calib_pb_ajoute(indice_pb_provisoire);
        repare_provisoire = 0;

        const pause_kind pause = pause_apres_ajustage(calib_indice);
        ++calib_indice;
        ++nb_calib_effectue;
        calib_temps_point_passe();
        avancement(nb_calib_effectue, nb_calibration);
        calib_nb_decimal = -1;
        // The program switches its own output off: nobody has to, nothing waits.
        if (pause != PAUSE_AUCUNE && calib_auto_etalons_pilotes()) calibrateur_attente();
        else if (pause != PAUSE_AUCUNE) {
            calibrateur_attente();
            if (MODE == 0) griser(P_CALIB_REPRISE, 1);
            message_calib(pause == PAUSE_TENSION ? T(msg_1000V_msg) : T(msg_10A_msg));
            desactive_droit(1);
            griser(P_CALIB_SUITE, 0);
            SetActiveCtrl(panneau_calib(), P_CALIB_SUITE);
            flag_traitement = 0;
            return 0;
        }
        for (int c : {P_CALIB_SUITE, P_CALIB_VALEUR_INJECTEE, P_CALIB_JAUGE}) griser(c, 1);
        legendes_jauge(1);
    }
    (void)p;
    (void)panel;
    const int r = calib_calibration_panel();
    if (r == FIN_AJUSTAGE) return calib_fin_ajustage();
    return r;
}

int suite_verification(int panel) {
    if (calib_phase_ajustage()) return 0;
    std::copy(jugement_provisoire, jugement_provisoire + NB_JUGEMENTS, jugement);
    if (MODE == 2 && SOUS_MODE == 3)
        std::copy(tab_verif_calib_provisoire, tab_verif_calib_provisoire + NB_POINTS_AJUSTAGE, tab_verif_calib);
    arreter_boucle();
    if (appuis_enregistrer == 0) {
        // The question says what Yes loses.
        rt_popup_origine(msg_desactivation_verif);
        const std::string question = std::string(TS(msg_point_non_enregistre)) + "\n" + T(msg_desactivation_verif);
        if (!confirmer(msg_attention_titre, question.c_str())) return verif_verification_panel();
        if (calib_indice == LIGNE_TEST_LIGNE) TL = 2;
    }
    calib_prec_1000vdc = 0;
    pt_mesure* pm = pt_mesure_courante;
    if (!pm) return 0;
    if (!pm->suivant && verif_effectuee == 1) return calib_fin_verification();
    action_suite = 0;
    if (flag_traitement == 0) {
        flag_traitement = 1;
        appuis_enregistrer = 1;
        calib_montage_suite();
        if (calib_indice == LIGNE_TEST_LIGNE && TL <= 2) desactive_mesure_enregistree_test_line(1);
        else griser(P_CALIB_MESURE_APRES, 1);
    } else if (calib_indice == LIGNE_TEST_LIGNE && TL < 2 && dispo == 1) {
        griser(P_CALIB_REPRISE, 1);
        ++TL;
        TL_ok = TL_ok_p;
        desactive_mesure_enregistree_test_line(1);
    } else {
        TL_ok = TL_ok_p;
        if (pm->suivant) {
            // The program switches its own output off: nobody has to, nothing waits.
            const bool pilote = calib_auto_etalons_pilotes();
            const bool tension = ligne_haute_tension(calib_indice) && !pilote;
            const bool courant = ligne_fort_courant(calib_indice) && !pilote;
            if (pilote && (ligne_haute_tension(calib_indice) || ligne_fort_courant(calib_indice))) calibrateur_attente();
            if (tension || courant) {
                calibrateur_attente();
                griser(P_CALIB_REPRISE, 1);
                message_calib(tension ? T(msg_1000V_msg) : T(msg_10A_msg));
                desactive_droit(1);
                griser(P_CALIB_SUITE, 0);
                SetActiveCtrl(panneau_calib(), P_CALIB_SUITE);
                flag_traitement = 0;
                appuis_enregistrer = 1;
                calib_prec_1000vdc = 1;
            }
            verif_effectuee = 0;
            pt_mesure_courante = pm->suivant;
            if (calib_indice == LIGNE_TEST_LIGNE && TL == 2) {
                desactive_droit_test_line(1);
                droit_test_line_invisible(1);
            }
            ++nb_verif_effectue;
            calib_temps_point_passe();
            avancement(nb_verif_effectue, nb_verification);
            if (tension || courant) return 0;
            griser(P_CALIB_MESURE_APRES, 1);
        } else {
            verif_effectuee = 1;
            griser(P_CALIB_MESURE_APRES, 1);
        }
    }
    calib_nb_decimal = -1;
    if (!pt_mesure_courante->suivant && verif_effectuee == 1) {
        appuis_enregistrer = 1;
        return cf_button_calib_suite(panel, P_CALIB_SUITE, EVENT_COMMIT, nullptr, 0, 0);
    }
    return verif_verification_panel() != 0 ? 1 : 0;
}

// ---------------------------------------------------------------- Cancel

// The phase ends as its Cancel ends it: an adjustment phase puts the 44
// saved words back (each one in the record, outside any point), then the
// record is written with the outcome.
int terminer_phase(issue_releve issue, const std::string& detail) {
    const int p = panneau_calib();
    calibrateur_attente();
    if (!calib_phase_ajustage()) {
        releve_fin(issue, detail);
        cesser_procedure();
        return 0;
    }
    arreter_boucle();
    HidePanel(p);
    attente_on(T(msg_attente_ecriture_mem));
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i)
        calib_etalon[i].actif = MODE == 0 ? calib_etalon[i].actif_sauve : old_etalon[i];
    releve_ajustage_termine();
    releve_mots_hors_point(true);
    for (int i = 0; i < NB_MOTS_SAUVES; ++i) {
        if (calib_ecrire_mot(i, calib_data_eeprom[i]) != 0) {
            const int code = torv2_err;
            // The record says which words went back: those it lists.
            releve_fin(issue, detail);
            calib_affiche_erreur_fatale("torv2_write_eeprom (i,calib_data_eeprom[i])", code);
            attente_off();
            return code;
        }
        set_attente_pourc(100 * i / 43);
    }
    releve_fin(issue, detail);
    if (const int r = calib_mesures_corrigees(); r != 0) {
        attente_off();
        return r;
    }
    torv2_close();
    desactive_menu(0);
    attente_off();
    return 0;
}

int abandon_confirme() { return terminer_phase(ISSUE_ANNULEE, {}); }

// The action button's label with a mnemonic of its own: the first letter
// that Next, Again and Cancel do not already use.
std::string libelle_action(const char* texte) {
    std::string pris;
    for (int c : {P_CALIB_SUITE, P_CALIB_REPRISE, P_CALIB_ABANDON}) {
        std::string l;
        GetCtrlAttribute(panneau_calib(), c, ATTR_LABEL_TEXT, &l);
        if (const size_t i = l.find("__"); i != std::string::npos && i + 2 < l.size())
            pris += static_cast<char>(std::tolower(static_cast<unsigned char>(l[i + 2])));
    }
    std::string t = texte ? texte : "";
    if (t.find("__") != std::string::npos) return t;
    for (size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80 && std::isalpha(c) && pris.find(static_cast<char>(std::tolower(c))) == std::string::npos)
            return t.substr(0, i) + "__" + t.substr(i);
    }
    return t;
}

message_groupe question_abandon() {
    if (MODE == 0) return msg_calib_abandon;
    if (MODE == 1) return msg_verif_abandon;
    if (SOUS_MODE == 3) return msg_verif1_abandon;
    if (SOUS_MODE == 0) return msg_verif_ajust_abandon;
    return msg_verif2_abandon;
}

// Right-click help of the panel's indicators: topic in an adjustment phase,
// topic in a verification phase. They take every event: the indicators
// cannot be operated.
struct aide_indicateur {
    const char* callback;
    int ajustage, verification;
};
constexpr aide_indicateur t_aides_indicateurs[] = {
    {"cf_titre", 53, 54},         {"cf_valeur_injectee", 55, 55}, {"cf_mesure_avant", 56, 57},
    {"cf_mesure_apres", 58, 59},  {"cf_control_mesure_apres", 60, 61},
    {"cf_np_avant", 62, 62},      {"cf_np_apres", 63, 63},        {"cf_np_ideal", 64, 64},
    {"cf_noise_avant", 65, 65},   {"cf_noise_apres", 66, 66},     {"cf_noise_ideal", 67, 67},
    {"cf_peak_avant", 68, 68},    {"cf_peak_apres", 69, 69},      {"cf_peak_ideal", 70, 70},
    {"cf_avancement", 79, 80},    {"cf_commut", 81, 81},          {"cf_douille", 82, 82},
};

template <std::size_t K>
int aide_indicateur_cb(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK)
        calib_affiche_aide(aide_phase(t_aides_indicateurs[K].ajustage, t_aides_indicateurs[K].verification));
    return 1;
}

template <std::size_t... K>
void enregistrer_indicateurs(std::index_sequence<K...>) {
    (RegisterCtrlCallback(t_aides_indicateurs[K].callback, aide_indicateur_cb<K>), ...);
}

}  // namespace

int calib_abandon_confirme() { return abandon_confirme(); }

void calib_register_callbacks() {
    RegisterMenuCallback("cf_menu_ajustage", cf_menu_ajustage);
    RegisterMenuCallback("cf_menu_verification", cf_menu_verification);
    RegisterMenuCallback("cf_menu_verifajust", cf_menu_verifajust);
    RegisterCtrlCallback("cf_button_calib_action", cf_button_calib_action);
    RegisterCtrlCallback("cf_button_calib_suite", cf_button_calib_suite);
    RegisterCtrlCallback("cf_button_calib_reprise", cf_button_calib_reprise);
    RegisterCtrlCallback("cf_button_calib_abandon", cf_button_calib_abandon);
    RegisterCtrlCallback("cf_panel_calib", cf_panel_calib);
    enregistrer_indicateurs(std::make_index_sequence<std::size(t_aides_indicateurs)>{});
}

// ================================================================ shared helpers

int panneau_calib() { return tab_fenetre[P_CALIB]; }
void griser(int control, int dim) { SetCtrlAttribute(panneau_calib(), control, ATTR_DIMMED, dim); }
void montrer(int control, int visible) { SetCtrlAttribute(panneau_calib(), control, ATTR_VISIBLE, visible); }
void message_calib(const char* texte) { SetCtrlVal(panneau_calib(), P_CALIB_MESSAGE, texte ? texte : ""); }
void arreter_boucle() { InstallMainCallback(nullptr, nullptr, 0); }
void installer_boucle(CtrlCallbackPtr boucle, int rate) {
    SetIdleEventRate(rate);
    InstallMainCallback(boucle, nullptr, 1);
}
void avancement(int fait, int total) {
    int v = total > 0 ? static_cast<int>(100.0 * fait / total) : 100;
    SetCtrlVal(panneau_calib(), P_CALIB_AVANCEMENT, std::clamp(v, 0, 100));
    calib_deroulement();
}

void calib_deroulement() {
    const bool ajustage = calib_phase_ajustage();
    const message_groupe phase = ajustage     ? msg_deroulement_ajustage
                                 : MODE == 1      ? msg_deroulement_verification
                                 : SOUS_MODE == 3 ? msg_deroulement_verif1
                                                  : msg_deroulement_verif2;
    const int fait = std::max(0, ajustage ? nb_calib_effectue : nb_verif_effectue);
    const int total = std::max(0, ajustage ? nb_calibration : nb_verification);
    char point[128];
    std::snprintf(point, sizeof point, T(msg_deroulement_point), std::min(fait + 1, total), total);
    std::string t = std::string(T(phase)) + "\n" + point;
    // A combined run: where the run stands over its three phases.
    if (MODE == 2) {
        int fait_procedure = 0, total_procedure = 0;
        calib_progression_procedure(&fait_procedure, &total_procedure);
        char p[128];
        std::snprintf(p, sizeof p, TS(msg_deroulement_procedure), std::min(fait_procedure + 1, total_procedure),
                      total_procedure);
        t += std::string(" \x95 ") + p;
    }
    // The points ahead at the pace of their own kind, once a point is behind.
    if (fait < total) {
        const std::string reste = calib_temps_restant();
        if (!reste.empty()) t += "\n" + reste;
    }
    SetCtrlVal(panneau_calib(), P_CALIB_DEROULEMENT, t.c_str());
}
int colonne_modele() { return calib_colonne_tolerance(torv2_point); }

// ================================================================ menu commands

void cf_menu_ajustage(int, int, void*, int) {
    if (calib_flag_aide == 1) {
        calib_affiche_aide(5);
        return;
    }
    MODE = 0;
    repare = 0;
    calib_pb_libere();
    repare_provisoire = 0;
    avant_infos();
}

void cf_menu_verification(int, int, void*, int) {
    if (calib_flag_aide == 1) {
        calib_affiche_aide(4);
        return;
    }
    MODE = 1;
    // A repair verdict of an earlier run belongs to another meter, or to a
    // state of this one that the run is about to check again.
    repare = 0;
    calib_pb_libere();
    repare_provisoire = 0;
    avant_infos();
}

void cf_menu_verifajust(int, int, void*, int) {
    if (calib_flag_aide == 1) {
        calib_affiche_aide(5);
        return;
    }
    MODE = 2;
    SOUS_MODE = 3;
    repare = 0;
    calib_pb_libere();
    repare_provisoire = 0;
    avant_infos();
}

void avant_infos() {
    attente_on(nullptr);
    desactive_menu(1);
    calib_nb_decimal = -1;
    calib_connexion = 0;
    flag_traitement = 1;
    if (init_rs232(0, 0, 0) != 0) return;
    attente_off();
    if (torv2_fuse1 || torv2_fuse2) {
        message_groupe texte = torv2_fuse1 && torv2_fuse2 ? fuses_mess_err : torv2_fuse1 ? fuse1_mess_err : fuse2_mess_err;
        MessagePopup(T(titre_mess_err), T(texte));
        torv2_close();
        desactive_menu(0);
        return;
    }
    // The calibrator in standby, its identification in the first instrument.
    if (calibrateur_debut_procedure() != 0) {
        torv2_close();
        desactive_menu(0);
        return;
    }
    const int pi = tab_fenetre[P_INFOS];
    infos_remplir_panel();
    SetCtrlAttribute(pi, P_INFOS_SEUIL, ATTR_VISIBLE, MODE == 0 ? 0 : 1);
    SetCtrlAttribute(pi, P_INFOS_OK, ATTR_DIMMED, 0);
    SetCtrlAttribute(pi, P_INFOS_ABANDON, ATTR_DIMMED, 0);
    SetActiveCtrl(pi, P_INFOS_OK);
    rt_set_escape_button(pi, P_INFOS_ABANDON);
    DisplayPanel(pi);
}

int avant_P_CALIB() {
    const int p = panneau_calib();
    DefaultPanel(p);
    droit_test_line_invisible(1);
    calib_auto_afficher();
    // Escape is Cancel at every prompt of the panel.
    rt_set_escape_button(p, P_CALIB_ABANDON);
    const int m = colonne_modele();
    static const char* const legendes[4][4] = {
        {"10 ADC", "500 mADC", "50 mADC", "5 mADC"},
        {"", "    \xB0" "C", "10 ADC", "mADC"},
        {"", "", "10 ADC", "mADC"},
        {"", "", "10 ADC", "mADC"},
    };
    if (m >= 0 && m <= 3) {
        const int positions[4] = {P_CALIB_POSITION_1, P_CALIB_POSITION_2, P_CALIB_POSITION_3, P_CALIB_POSITION_4};
        for (int k = 0; k < 4; ++k) SetCtrlVal(p, positions[k], legendes[m][k]);
    }
    char titre[400];
    Fmt(titre, "%s<( %s %s: %s)", calib_nom_modele(torv2_benchtop, torv2_point), T(msg_num_serie),
        calib_num_multimetre);
    SetCtrlVal(p, P_CALIB_TITRE, titre);
    montrer(P_CALIB_COMMUT_ALERTE, 0);
    griser(P_CALIB_ABANDON, 0);
    SetCtrlVal(p, P_CALIB_AVANCEMENT, 0);
    modif_present = 0;

    if (calib_phase_ajustage()) {
        if (torv2_version == 1 && actif(LIGNE_MVAC)) {
            const int r = GenericMessagePopup(T(msg_rms_titre), TQ(msg_rms_texte1_v2), T(msg_calib_oui),
                                              T(msg_calib_non), "", 1, 1, 2);
            if (r == 1) {
                MessagePopup("", T(msg_rms_texte2_v2));
                MessagePopup("", T(msg_rms_texte3_v2));
                MessagePopup("", T(msg_rms_texte4_v2));
                if (init_rs232(0, 0, 0) != 0) return 1;
            }
        }
        nb_calib_effectue = 0;
        mise_en_page(115, 171, 211, 223, 272);
        SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_LABEL_TEXT, T(msg_calib_apres));
        SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_LABEL_TEXT, T(msg_calib_avant));
        SetCtrlAttribute(p, P_CALIB_ACTION, ATTR_LABEL_TEXT, libelle_action(T(msg_calib_action)).c_str());
        calib_deroulement();
        DisplayPanel(p);
        const int r = calib_calibration_panel();
        if (r != 0) {
            // Nothing to adjust, or a point that could not be set up: the
            // procedure ends here, with the link closed.
            releve_fin(r == FIN_AJUSTAGE ? ISSUE_RIEN_A_AJUSTER : ISSUE_ABANDON);
            HidePanel(p);
            desactive_menu(0);
            if (r == FIN_AJUSTAGE) torv2_close();
        }
        return 0;
    }

    mise_en_page(222, 272, 111, 123, 172);
    SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_LABEL_TEXT, T(msg_verif_apres));
    SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_LABEL_TEXT, T(msg_verif_avant));
    SetCtrlAttribute(p, P_CALIB_ACTION, ATTR_LABEL_TEXT, libelle_action(T(msg_verif_action)).c_str());
    for (int c : {P_CALIB_ACTION, P_CALIB_MESURE_APRES, P_CALIB_REPRISE}) griser(c, 1);
    griser(P_CALIB_SUITE, MODE == 1 ? 1 : 0);
    if (MODE != 2 || repare == 0) {
        std::copy(jugement_0, jugement_0 + NB_JUGEMENTS, jugement);
        std::copy(jugement_0, jugement_0 + NB_JUGEMENTS, jugement_provisoire);
    }
    nb_verif_effectue = nb_verif = verif_effectuee = 0;
    TL = 0;
    TL_ok = 1;
    for (int c : {P_CALIB_NOISE_AVANT, P_CALIB_NOISE_APRES, P_CALIB_NOISE_IDEAL, P_CALIB_PEAK_AVANT,
                  P_CALIB_PEAK_APRES, P_CALIB_PEAK_IDEAL})
        SetCtrlAttribute(p, c, ATTR_ON_COLOR, MakeColor(0, 0, 255));
    SetCtrlVal(p, P_CALIB_NOISE_AVANT, 0);
    SetCtrlVal(p, P_CALIB_PEAK_AVANT, 0);
    if (MODE == 2) {
        std::fill(tab_verif_calib, tab_verif_calib + NB_POINTS_AJUSTAGE, 0);
        std::fill(tab_verif_calib_provisoire, tab_verif_calib_provisoire + NB_POINTS_AJUSTAGE, 0);
    }
    GetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_TEXT_BGCOLOR, &couleur_apres);
    GetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_BGCOLOR, &couleur_avant);
    SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_TEXT_BGCOLOR, couleur_avant);
    calib_deroulement();
    DisplayPanel(p);
    // Whatever an earlier run left the meter in, a verification reads corrected values.
    if (calib_mesures_corrigees() != 0) return 0;
    pt_mesure_courante = liste_courante;
    if (verif_verification_panel() != 0) {
        releve_fin(ISSUE_ABANDON);
        HidePanel(p);
        desactive_menu(0);
    }
    return 0;
}

// ================================================================ the four buttons

int cf_button_calib_action(int panel, int, int event, void*, int, int) {
    if (aide_clic_droit(event, aide_phase(71, 72))) return -1;
    if (event != EVENT_COMMIT) return 0;
    calib_auto_prise_en_main();
    return calib_phase_ajustage() ? action_ajustage(panel) : action_verification();
}

int cf_button_calib_suite(int panel, int, int event, void*, int, int) {
    if (aide_clic_droit(event, aide_phase(73, 74))) return -1;
    if (event != EVENT_COMMIT) return 0;
    fermer_modif();
    if (calib_phase_ajustage()) {
        arreter_boucle();
        return suite_ajustage(panel);
    }
    return suite_verification(panel);
}

int cf_button_calib_reprise(int, int, int event, void*, int, int) {
    if (aide_clic_droit(event, aide_phase(75, 76))) return -1;
    if (event != EVENT_COMMIT) return 0;
    calib_auto_prise_en_main();
    if (!calib_phase_ajustage()) arreter_boucle();
    if (calib_phase_ajustage()) {
        if (calib_etalon[calib_indice].avec_valeur == 0) {
            const int r = calib_calibration_panel();
            return r == FIN_AJUSTAGE ? calib_fin_ajustage() : r;
        }
        calib_etalon[calib_indice].ajuste = 0;
        arreter_boucle();
    } else if (calib_indice == LIGNE_TEST_LIGNE) {
        return verif_verification_panel();
    }
    desactive_droit(1);
    for (int c : {P_CALIB_ABANDON, P_CALIB_SUITE, P_CALIB_REPRISE}) griser(c, 1);
    modif_ouvrir();
    return 0;
}

int cf_button_calib_abandon(int, int, int event, void*, int, int) {
    if (aide_clic_droit(event, aide_phase(77, 78))) return -1;
    if (event != EVENT_COMMIT) return 0;
    fermer_modif();
    if (!confirmer(msg_attention_titre, T(question_abandon()))) return 0;
    return abandon_confirme();
}

bool calib_interrompre(const std::string& cause) {
    fermer_modif();
    // The information panel: nothing read or written yet.
    if (rt_panel_visible(tab_fenetre[P_INFOS])) {
        HidePanel(tab_fenetre[P_INFOS]);
        desactive_menu(0);
    }
    if (rt_panel_visible(tab_fenetre[P_CONSTAT])) HidePanel(tab_fenetre[P_CONSTAT]);
    if (!releve_ouvert()) {
        arreter_boucle();
        if (rt_panel_visible(panneau_calib())) cesser_procedure();
        torv2_close();
        return false;
    }
    arreter_boucle();
    // An adjustment under way is put back; one at its end stage is done and kept.
    if (calib_phase_ajustage() && suite_action == 0) {
        terminer_phase(ISSUE_SIGNAL, cause);
    } else {
        releve_fin(ISSUE_SIGNAL, cause);
        cesser_procedure();
    }
    torv2_close();
    return true;
}

bool calib_abandon_pour_quitter() {
    const bool constat = rt_panel_visible(tab_fenetre[P_CONSTAT]);
    if (!rt_panel_visible(panneau_calib()) && !constat) return true;
    fermer_modif();
    if (!confirmer(msg_attention_titre, T(question_abandon()))) return false;
    if (constat) HidePanel(tab_fenetre[P_CONSTAT]);
    abandon_confirme();
    return true;
}

int cf_panel_calib(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) {
        calib_affiche_aide(aide_phase(51, 52));
        return 0;
    }
    // The value panel stays in front until it is given a valid value.
    if (modif_present == 1) {
        DisplayPanel(tab_fenetre[P_MODIF]);
        SetActivePanel(tab_fenetre[P_MODIF]);
    }
    return 0;
}
