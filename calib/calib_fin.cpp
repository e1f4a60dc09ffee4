// The end of each phase: the date stamp of an adjustment, the report of the
// phase (named, written, printed), the statement panel after a
// verification, and the hand-over between the phases of the combined
// procedure.
#include "calib/automatique.h"
#include "calib/calib_interne.h"
#include "calib/calibrateur.h"
#include "calib/constat.h"
#include "calib/etalon.h"
#include "calib/historique.h"
#include "calib/liaison.h"
#include "calib/releve.h"
#include "reports/impr.h"
#include "reports/rapport_texte.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <algorithm>
#include <string>

namespace {

// Chooses the writer, the file extension and the texts of a report. RAPPORT_MESURES serves every
// verification, whatever the MODE.
enum genre_rapport { RAPPORT_AJUSTAGE, RAPPORT_MESURES };

// A plain verification (MODE 1) answers false to both tests: it closes the link as the second
// verification does, but its report follows the same branch as the first one's.
bool premiere_verification() { return MODE == 2 && SOUS_MODE == 3; }
bool seconde_verification() { return MODE == 2 && SOUS_MODE == 4; }

// Both writers take the path of the file to create and return 0 on success, which lets the callers
// below treat the two reports alike.
int (*ecrivain(genre_rapport g))(const char*) {
    return g == RAPPORT_AJUSTAGE ? fichier_rapport_calib : fichier_rapport_verif;
}

std::string fichier_temporaire() { return MakePathname(rt_dossier_ecriture(), FICHIER_IMPRESSION); }

// The operator names the report's file; empty when none was chosen. Without
// a file the operator is asked once per attempt, unless the report is to be
// printed anyway.
std::string demander_fichier(genre_rapport g, bool demander_toujours) {
    const bool ajustage = g == RAPPORT_AJUSTAGE;
    message_calib(T(ajustage ? msg_ajustage_pv : msg_verification_rapport));
    if (!premiere_verification()) Delay(3.0);
    const short option = ajustage ? calib_flag_pv : flag_rapport_verif;
    std::string chemin;
    // Offered: the run's stem and the report's kind, in the run's folder (one that exists).
    const std::string propose = ajustage ? rapport_nom_propose("adjustment-report", ".dra")
                                         : rapport_nom_propose(seconde_verification() ? "measurement-report-2"
                                                                                      : "measurement-report",
                                                               ".drv");
    const std::string dossier = rapport_dossier_releves();
    for (;;) {
        chemin.clear();
        const char* spec = ajustage ? "*.dra" : "*.drv";
        rt_file_suggestion(propose);
        const int r = FileSelectPopup(dossier.c_str(), spec, spec,
                                      T(ajustage ? msg_popup_nom_fichier_calib : msg_popup_nom_fichier_verif),
                                      VAL_SAVE_BUTTON, 0, 0, 1, 0, &chemin);
        if (r == VAL_EXISTING_FILE_SELECTED || r == VAL_NEW_FILE_SELECTED) break;
        chemin.clear();
        if (option && !demander_toujours) break;
        const char* question = TQ(premiere_verification() ? msg_attention_msg2 : msg_attention_msg);
        if (GenericMessagePopup(T(msg_attention_titre), question, T(msg_calib_oui), T(msg_calib_non), "", 1, 1, 2) != 1)
            break;
    }
    message_calib("");
    return chemin;
}

void imprimer_directement(const std::string& chemin) {
    impr_reglages();
    impr_saut_page(chemin.c_str());
}

// Writes a report into the temporary file, prints it, deletes the file.
void imprimer_sans_fichier(int (*ecrire)(const char*), bool sur_demande) {
    const std::string tmp = fichier_temporaire();
    impr_nom_pdf(releve_radical() +
                 (ecrire == fichier_rapport_calib ? "_adjustment-report.pdf" : "_measurement-report.pdf"));
    if (ecrire(tmp.c_str()) == 0) {
        if (sur_demande) imprimer(tmp.c_str());
        else imprimer_directement(tmp);
    }
    rt_delete_file(tmp);
}

// The usual handling: written to the chosen file and printed directly or
// on request by the print option; without a file, printed only when the
// option says so. Returns whether the report exists on disk or on paper.
bool traiter_rapport(genre_rapport g, const std::string& chemin, short option) {
    if (!chemin.empty()) {
        const bool ecrit = ecrivain(g)(chemin.c_str()) == 0;
        if (option) imprimer_directement(chemin);
        // The hands-off bench asks no hardcopy question: the print option decides.
        else if (!calib_auto_mains_libres()) imprimer(chemin.c_str());
        return ecrit;
    }
    if (option) {
        imprimer_sans_fichier(ecrivain(g), false);
        return true;
    }
    return false;
}

// The common exit of a procedure. It leaves the link and action_suite alone, so callers close the
// one and reset the other themselves.
void fin_procedure() {
    desactive_menu(0);
    HidePanel(panneau_calib());
    SetCtrlAttribute(panneau_calib(), P_CALIB_MESURE_APRES, ATTR_TEXT_BGCOLOR, couleur_apres);
}

void eteindre_douilles() {
    for (int c : {P_CALIB_DOUILLE_1, P_CALIB_DOUILLE_2, P_CALIB_DOUILLE_3, P_CALIB_DOUILLE_4})
        SetCtrlVal(panneau_calib(), c, 0);
}

// The source must hold NB_POINTS_AJUSTAGE entries, as old_etalon does.
void remettre_selection(const int* source) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = source[i];
}

// Besides counting, this clears the measured mark of each point, so that a second verification
// does not inherit the marks of the first. An empty list gives 0.
int compter_points_liste() {
    nb_verification = 0;
    for (pt_mesure* p = liste_courante; p; p = p->suivant) {
        p->mesuree = 0;
        ++nb_verification;
    }
    return nb_verification;
}


}  // namespace

// ================================================================ adjustment

int calib_fin_ajustage() {
    arreter_boucle();
    calibrateur_attente();
    griser(P_CALIB_REPRISE, 1);
    griser(P_CALIB_ABANDON, 1);
    // The last point may have been left uncorrected (left without adjustment).
    if (const int r = calib_mesures_corrigees(); r != 0) return r;
    // "MM-DD-YYYY": word 61 "00" and the day, word 62 the month and the year's last two digits.
    const std::string date = DateStr();
    char mot61[8], mot62[8];
    Fmt(mot61, "%s<00%s", date.substr(3, 2).c_str());
    Fmt(mot62, "%s<%s%s", date.substr(0, 2).c_str(), date.substr(8, 2).c_str());
    if (calib_ecrire_mot(61, mot61) != 0) {
        const int code = torv2_err;
        calib_affiche_erreur_fatale("torv2_write_eeprom (61, s)", code);
        return code;
    }
    if (calib_ecrire_mot(62, mot62) != 0) {
        const int code = torv2_err;
        calib_affiche_erreur_fatale("torv2_write_eeprom (62, s)", code);
        return code;
    }
    if (MODE == 0) {
        torv2_close();
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = calib_etalon[i].actif_sauve;
    }
    message_calib(T(msg_ajustage_fin));
    desactive_droit(1);
    effacer_point();
    griser(P_CALIB_SUITE, 0);
    SetActiveCtrl(panneau_calib(), P_CALIB_SUITE);
    eteindre_douilles();
    suite_action = 1;
    calib_temps_point_passe();
    // Between the phases of a combined run nobody need touch the leads.
    if (MODE == 2 && calib_auto_mains_libres()) return calib_suite_fin_ajustage();
    return 0;
}

int calib_suite_fin_ajustage() {
    griser(P_CALIB_SUITE, 1);
    ProcessSystemEvents();
    // The inputs were disconnected (not between the phases of a hands-off combined run).
    if (MODE == 0 || !calib_auto_mains_libres()) calib_montage_nouveau();
    releve_ajustage_termine();
    if (nb_calib_effectue == 0) {
        releve_fin(ISSUE_AUCUN_AJUSTAGE);
        if (MODE == 0) {
            MessagePopup("", T(msg_aucune_calib));
            desactive_menu(0);
            HidePanel(panneau_calib());
            return 0;
        }
        remettre_selection(old_etalon);
        torv2_close();
        MessagePopup("", T(msg_aucune_calib_2));
        HidePanel(panneau_calib());
        desactive_menu(0);
        return -1;
    }
    if (MODE == 2) remettre_selection(old_etalon);
    tracabilite = 0;
    const std::string chemin = demander_fichier(RAPPORT_AJUSTAGE, MODE == 2);
    if (traiter_rapport(RAPPORT_AJUSTAGE, chemin, calib_flag_pv)) tracabilite = 1;
    if (MODE == 0 && !chemin.empty()) {
        calib_etalon[21].actif = calib_old_500ua_offset;
        calib_etalon[22].actif = calib_old_500ua_pente;
        calib_test_sauve_etalon();
    }
    if (repare == 1) {
        char t[1024];
        Fmt(t, "%s<%s.\n%s\n%s", T(msg_calib_pb1), T(msg_calib_pb2), T(msg_calib_pb4));
        GenericMessagePopup(T(msg_attention_titre), t, T(msg_calib_ok), "", "", 1, 1, 1);
    }
    if (MODE == 0) {
        releve_fin(ISSUE_TERMINEE);
        desactive_menu(0);
        HidePanel(panneau_calib());
        return 0;
    }
    // The hands-off bench goes on without the box: the panel says the phase.
    if (calib_auto_mains_libres()) {
    } else if (chemin.empty())
        GenericMessagePopup(T(msg_verif_titre), T(msg_calib1_msg1), T(msg_calib_ok), "", "", 1, 1, 1);
    else
        GenericMessagePopup(T(msg_calib_titre), T(msg_calib1_msg1), T(msg_calib_oui), "", "", 1, 1, 1);
    SOUS_MODE = 4;
    if (repare == 1) {
        std::copy(jugement_0, jugement_0 + NB_JUGEMENTS, jugement);
        jugement[0] = 0;
        jugement[1] = 1;
        jugement[3] = 1;
    }
    HidePanel(panneau_calib());
    if (compter_points_liste() == 0) {
        GenericMessagePopup(T(msg_verif_titre), T(msg_nb_verif_msg), T(msg_calib_ok), "", "", 1, 1, 1);
        releve_fin(ISSUE_AUCUN_POINT);
        torv2_close();
        desactive_menu(0);
        return -1;
    }
    action_suite = 0;
    calib_nb_decimal = -1;
    return avant_P_CALIB();
}

// ================================================================ verification

int calib_fin_verification() {
    appuis_enregistrer = 1;
    if (action_suite == 1) return calib_suite_fin_verification();
    calibrateur_attente();
    ++nb_verif_effectue;
    calib_temps_point_passe();
    avancement(nb_verif_effectue, nb_verification);
    if (calib_indice == LIGNE_TEST_LIGNE) {
        desactive_droit_test_line(1);
        droit_test_line_invisible(1);
    } else {
        desactive_droit(1);
    }
    effacer_point();
    griser(P_CALIB_REPRISE, 1);
    // Cancel stays: nothing has been written to the meter, and the question says what is lost.
    griser(P_CALIB_ABANDON, 0);
    eteindre_douilles();
    griser(P_CALIB_SUITE, 0);
    SetActiveCtrl(panneau_calib(), P_CALIB_SUITE);
    message_calib(T(msg_verification_fin));
    action_suite = 1;
    // Between the phases of a combined run nobody need touch the leads.
    if (premiere_verification() && calib_auto_mains_libres()) return calib_suite_fin_verification();
    return 0;
}

int calib_suite_fin_verification() {
    // The first verification of the combined procedure keeps the link for the adjustment.
    if (!premiere_verification()) torv2_close();
    griser(P_CALIB_SUITE, 1);
    griser(P_CALIB_ABANDON, 1);
    if (!premiere_verification() || !calib_auto_mains_libres()) calib_montage_nouveau();
    releve_verification_terminee();
    if (nb_verif == 0) {
        releve_fin(ISSUE_AUCUNE_VERIFICATION);
        MessagePopup("", T(seconde_verification() ? msg_aucune_verif2 : msg_aucune_verif));
        torv2_close();
        fin_procedure();
        action_suite = 0;
        return 0;
    }
    if (seconde_verification()) {
        const std::string chemin = demander_fichier(RAPPORT_MESURES, false);
        if (!chemin.empty()) {
            fichier_rapport_verif(chemin.c_str());
            if (flag_rapport_verif && calib_auto_mains_libres()) imprimer_directement(chemin);
            else if (flag_rapport_verif) imprimer(chemin.c_str());
        } else if (flag_rapport_verif) {
            imprimer_sans_fichier(fichier_rapport_verif, false);
        } else if (tracabilite == 0) {
            // Neither the adjustment report nor this one exists: the first goes to paper.
            MessagePopup("", T(msg_impr_obl_msg));
            imprimer_sans_fichier(fichier_rapport_calib, true);
        }
    } else {
        tracabilite = 0;
        const std::string chemin = demander_fichier(RAPPORT_MESURES, false);
        if (traiter_rapport(RAPPORT_MESURES, chemin, flag_rapport_verif)) tracabilite = 1;
    }
    afficher_constat();
    return 0;
}

// The statement panel in its two layouts, from the committed verdict.
void afficher_constat() {
    const int p = tab_fenetre[P_CONSTAT];
    std::copy(jugement, jugement + NB_JUGEMENTS, jugement_provisoire);
    SetCtrlAttribute(p, P_CONSTAT_AUTRE, ATTR_LABEL_TEXT, T(msg_constat_autre));
    SetCtrlVal(p, P_CONSTAT_AUTRE_TEXTE, message_autre);
    const bool satisfait = jugement[0] == 1;
    const int consequences[] = {P_CONSTAT_RECALIBRE, P_CONSTAT_REPARE, P_CONSTAT_DECLASSE, P_CONSTAT_REFORME};
    int haut_autre = 0, haut_boutons = 0;
    if (satisfait) {
        // As tall as the other layout: the plot beside the verdict shows as many rows.
        SetPanelAttribute(p, ATTR_HEIGHT, 298);
        SetCtrlVal(p, P_CONSTAT_ENTETE, T(msg_constat_satisfait));
        SetCtrlVal(p, P_CONSTAT_AUTRE, jugement[6]);
        haut_autre = 65;
        haut_boutons = 128;
        for (int c : consequences) SetCtrlAttribute(p, c, ATTR_VISIBLE, 0);
    } else {
        SetPanelAttribute(p, ATTR_HEIGHT, 298);
        SetCtrlVal(p, P_CONSTAT_ENTETE, T(msg_constat_satisfait_pas));
        SetCtrlVal(p, P_CONSTAT_RECALIBRE, jugement[2]);
        SetCtrlVal(p, P_CONSTAT_REPARE, jugement[3]);
        SetCtrlVal(p, P_CONSTAT_DECLASSE, jugement[4]);
        SetCtrlVal(p, P_CONSTAT_REFORME, jugement[5]);
        SetCtrlVal(p, P_CONSTAT_AUTRE, jugement[6]);
        for (int c : consequences) SetCtrlAttribute(p, c, ATTR_VISIBLE, 1);
        haut_autre = 194;
        haut_boutons = 264;
        if (MODE == 1 && jugement[3] == 1) {
            // What the panel shows is what the statement says: the remark
            // joins the verdict being confirmed.
            char t[TAILLE_MESSAGE_AUTRE];
            Fmt(t, "%s<%s.%s", T(msg_calib_pb1), T(msg_calib_pb2));
            CopyString(message_autre, t);
            jugement_provisoire[6] = 1;
            SetCtrlVal(p, P_CONSTAT_AUTRE, 1);
            SetCtrlVal(p, P_CONSTAT_AUTRE_TEXTE, message_autre);
        }
    }
    SetCtrlAttribute(p, P_CONSTAT_AUTRE, ATTR_TOP, haut_autre);
    SetCtrlAttribute(p, P_CONSTAT_AUTRE_TEXTE, ATTR_TOP, haut_autre + 25);
    SetCtrlAttribute(p, P_CONSTAT_OK, ATTR_TOP, haut_boutons);
    SetCtrlAttribute(p, P_CONSTAT_ABANDON, ATTR_TOP, haut_boutons);
    SetActiveCtrl(p, P_CONSTAT_OK);
    rt_set_escape_button(p, P_CONSTAT_ABANDON);
    int hp = 0, hc = 0, left = 0;
    GetPanelAttribute(tab_fenetre[P_PRINCIPAL], ATTR_HEIGHT, &hp);
    GetPanelAttribute(p, ATTR_HEIGHT, &hc);
    GetPanelAttribute(p, ATTR_LEFT, &left);
    SetPanelPos(p, std::max(0, (hp - hc) / 2), left);
    constat_graphe_remplir();
    constat_precedent_afficher(haut_boutons);
    DisplayPanel(p);
}

// ================================================================ after the statement

int calib_apres_constat() {
    releve_constat();
    if (!premiere_verification()) {
        releve_fin(ISSUE_TERMINEE);
        fin_procedure();
        action_suite = 0;
        return 0;
    }
    int n = 0;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) n += tab_verif_calib[i] != 0;
    auto terminer = [&](message_groupe titre, message_groupe texte, message_groupe bouton) {
        releve_fin(texte == msg_nb_verif1_msg2       ? ISSUE_AJUSTAGE_INUTILE
                   : texte == msg_verif1_msg3        ? ISSUE_REPARATION
                   : texte == msg_no_tracability_msg ? ISSUE_SANS_TRACABILITE
                                                     : ISSUE_AJUSTAGE_DECLINE);
        torv2_close();
        if (texte) GenericMessagePopup(titre ? T(titre) : "", T(texte), T(bouton), "", "", 1, 1, 1);
        fin_procedure();
        action_suite = 0;
        return 0;
    };
    if (n == 0) return terminer(msg_verif_titre, msg_nb_verif1_msg2, msg_calib_ok);
    if (jugement[3] == 1) return terminer(msg_verif_titre, msg_verif1_msg3, msg_calib_oui);
    if (tracabilite != 1) return terminer(nullptr, msg_no_tracability_msg, msg_calib_ok);
    char entete[512];
    Fmt(entete, "%s<%i %s", n, T(msg_verif1_msg1));
    // Which points, so that the technician knows what the adjustment will ask for.
    std::string question = std::string(entete) + "\n";
    for (int i = 0, k = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        if (!tab_verif_calib[i]) continue;
        std::string libelle = calib_etalon[i].libelle;
        libelle.erase(0, libelle.find_first_not_of(' '));
        libelle.erase(libelle.find_last_not_of(' ') + 1);
        question += (k % 4 == 0 ? "\n" : ", ") + libelle;
        ++k;
    }
    if (GenericMessagePopup(T(msg_verif_titre), question.c_str(), T(msg_calib_oui), T(msg_calib_non), "", 1, 1, 2) != 1)
        return terminer(nullptr, nullptr, nullptr);

    SOUS_MODE = 0;
    repare = 0;
    calib_pb_libere();
    repare_provisoire = 0;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        old_etalon[i] = calib_etalon[i].actif;
        calib_etalon[i].actif = tab_verif_calib[i];
        // Rows adjusted by an earlier run must not count as adjusted in this one.
        calib_etalon[i].ajuste = 0;
    }
    HidePanel(panneau_calib());
    SetCtrlAttribute(panneau_calib(), P_CALIB_MESURE_APRES, ATTR_TEXT_BGCOLOR, couleur_apres);
    nb_calibration = 0;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) nb_calibration += calib_etalon[i].actif != 0;
    if (calib_etalon[LIGNE_MVAC].actif == 1 && torv2_version == 1) --nb_calibration;
    nb_calib_effectue = 0;
    calib_indice = 0;
    suite_action = 0;
    calib_nb_decimal = -1;
    action_suite = 0;
    const int r = calib_lire_mots_sauves();
    if (r != 0) return r;
    if (calib_sauvegarde_eeprom() != 0) {
        releve_fin(ISSUE_MOTS_NON_SAUVES);
        return -1;
    }
    return avant_P_CALIB() != 0 ? 1 : 0;
}
