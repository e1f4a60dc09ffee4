// The statement panel: the operator confirms or changes the verdict, then
// the statement is named, written and printed.
#include "calib/constat.h"
#include "calib/releve.h"

#include "calib/automatique.h"
#include "calib/calib_interne.h"
#include "reports/impr.h"
#include "reports/rapport_texte.h"
#include "reports/saisie.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"

#include <algorithm>
#include <string>

int jugement[NB_JUGEMENTS] = {1, 0, 0, 0, 0, 0, 0};
int jugement_provisoire[NB_JUGEMENTS] = {1, 0, 0, 0, 0, 0, 0};
const int jugement_0[NB_JUGEMENTS] = {1, 0, 0, 0, 0, 0, 0};
int tab_verif_calib[NB_POINTS_AJUSTAGE];
int tab_verif_calib_provisoire[NB_POINTS_AJUSTAGE];
char message_autre[TAILLE_MESSAGE_AUTRE];
int tracabilite = 0;

namespace {

int panneau() { return tab_fenetre[P_CONSTAT]; }

// The four consequences exclude one another.
struct consequence {
    int controle;
    int drapeau;
};
constexpr consequence t_consequences[] = {
    {P_CONSTAT_RECALIBRE, 2}, {P_CONSTAT_REPARE, 3}, {P_CONSTAT_DECLASSE, 4}, {P_CONSTAT_REFORME, 5}};

int choisir_consequence(int control, int event, int aide) {
    if (aide_clic_droit(event, aide)) return -1;
    if (event != EVENT_COMMIT) return 0;
    int coche = 0;
    GetCtrlVal(panneau(), control, &coche);
    for (const consequence& c : t_consequences) {
        if (c.controle == control) {
            // The flag follows the box the operator sees.
            jugement_provisoire[c.drapeau] = coche ? 1 : 0;
        } else if (coche) {
            jugement_provisoire[c.drapeau] = 0;
            SetCtrlVal(panneau(), c.controle, 0);
        }
    }
    SetActiveCtrl(panneau(), P_CONSTAT_OK);
    return 0;
}

// The remark goes into the statement and the run record: refused, with a
// word, when it holds what they cannot keep.
bool autre_texte_valide() {
    return saisie_texte_valide(panneau(), P_CONSTAT_AUTRE_TEXTE, saisie_libelle(TS(msg_constat_autre)));
}

// The PDF, without a printer, takes the name of the statement's file when
// there is one, else the run's.
void imprimer_constat_sans_fichier(const std::string& fichier = "") {
    const std::string tmp = MakePathname(rt_dossier_ecriture(), FICHIER_IMPRESSION);
    if (fichier_constat_verif(tmp.c_str()) == 0) {
        impr_nom_pdf(fichier.empty() ? releve_radical() + "_verification-statement.pdf"
                                     : impr_nom_pdf_du_fichier(fichier.c_str()));
        impr_reglages();
        impr_saut_page(tmp.c_str());
    }
    rt_delete_file(tmp);
}

}  // namespace

int apres_CONSTAT() {
    message_calib(T(msg_verification_constat));
    Delay(1.0);
    std::string chemin;
    // Offered: the run's stem and the statement's kind, in the run's folder (one that exists).
    const bool seconde = MODE == 2 && SOUS_MODE == 4;
    const std::string propose = rapport_nom_propose(seconde ? "verification-statement-2" : "verification-statement", ".dcv");
    const std::string dossier = rapport_dossier_releves();
    for (;;) {
        chemin.clear();
        rt_file_suggestion(propose);
        // The title is the stored text, "Adjustment Statement" as it has always read.
        const int r = FileSelectPopup(dossier.c_str(), "*.dcv", "*.dcv", T(msg_popup_nom_fichier_constat),
                                      VAL_SAVE_BUTTON, 0, 0, 1, 0, &chemin);
        if (r == VAL_EXISTING_FILE_SELECTED || r == VAL_NEW_FILE_SELECTED) break;
        chemin.clear();
        if (flag_constat_verif == 1) break;
        const char* question = TQ(tracabilite != 1 ? msg_attention_msg : msg_attention_msg3);
        if (GenericMessagePopup(T(msg_attention_titre), question, T(msg_calib_oui), T(msg_calib_non), "", 1, 1, 2) != 1)
            break;
    }
    message_calib("");
    if (!chemin.empty()) {
        fichier_constat_verif(chemin.c_str());
        if (flag_constat_verif == 1) imprimer_constat_sans_fichier(chemin);
        // The hands-off bench asks no hardcopy question: the print option decides.
        else if (!calib_auto_mains_libres()) imprimer(chemin.c_str());
    } else if (flag_constat_verif == 1) {
        imprimer_constat_sans_fichier();
    }
    return calib_apres_constat();
}

int cf_check_constat_recalibre(int, int control, int event, void*, int, int) {
    return choisir_consequence(control, event, 113);
}
int cf_check_constat_repare(int, int control, int event, void*, int, int) {
    return choisir_consequence(control, event, 114);
}
int cf_check_constat_declasse(int, int control, int event, void*, int, int) {
    return choisir_consequence(control, event, 115);
}
int cf_check_constat_reforme(int, int control, int event, void*, int, int) {
    return choisir_consequence(control, event, 116);
}

int cf_check_constat_autre(int, int control, int event, void*, int, int) {
    if (aide_clic_droit(event, 117)) return -1;
    if (event != EVENT_COMMIT) return 0;
    int coche = 0;
    GetCtrlVal(panneau(), control, &coche);
    jugement_provisoire[6] = coche ? 1 : 0;
    SetActiveCtrl(panneau(), P_CONSTAT_AUTRE_TEXTE);
    return 0;
}

int cf_constat_autre_texte(int, int control, int event, void*, int, int) {
    if (aide_clic_droit(event, 118)) return -1;
    if (event != EVENT_COMMIT) return 0;
    if (!autre_texte_valide()) return 0;
    GetCtrlVal(panneau(), control, message_autre);
    SetCtrlVal(panneau(), P_CONSTAT_AUTRE, 1);
    jugement_provisoire[6] = 1;
    SetActiveCtrl(panneau(), P_CONSTAT_OK);
    return 0;
}

int cf_button_constat_ok(int, int, int event, void*, int, int) {
    if (aide_clic_droit(event, 119)) return -1;
    if (event != EVENT_COMMIT) return 0;
    if (!autre_texte_valide()) return 0;
    std::copy(jugement_provisoire, jugement_provisoire + NB_JUGEMENTS, jugement);
    HidePanel(panneau());
    ProcessSystemEvents();
    return apres_CONSTAT();
}

int cf_button_constat_abandon(int, int, int event, void*, int, int) {
    if (aide_clic_droit(event, 120)) return -1;
    if (event != EVENT_COMMIT) return 0;
    HidePanel(panneau());
    ProcessSystemEvents();
    return apres_CONSTAT();
}

int cf_panel_constat(int, int, int event, void*, int, int) {
    aide_clic_droit(event, 112);
    return 0;
}

void constat_register_callbacks() {
    RegisterCtrlCallback("cf_check_constat_recalibre", cf_check_constat_recalibre);
    RegisterCtrlCallback("cf_check_constat_repare", cf_check_constat_repare);
    RegisterCtrlCallback("cf_check_constat_declasse", cf_check_constat_declasse);
    RegisterCtrlCallback("cf_check_constat_reforme", cf_check_constat_reforme);
    RegisterCtrlCallback("cf_check_constat_autre", cf_check_constat_autre);
    RegisterCtrlCallback("cf_constat_autre_texte", cf_constat_autre_texte);
    RegisterCtrlCallback("cf_button_constat_ok", cf_button_constat_ok);
    RegisterCtrlCallback("cf_button_constat_abandon", cf_button_constat_abandon);
    RegisterCtrlCallback("cf_panel_constat", cf_panel_constat);
    RegisterCtrlCallback("cf_constat_graphe", cf_constat_graphe);
}
