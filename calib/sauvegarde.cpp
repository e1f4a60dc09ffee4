// The words an adjustment may change, kept on disk before the first of them
// is written: a meter left half-adjusted by a crash or a power cut can be
// put back with "qxtorv2-meter PORT eeprom-restore FILE".
#include "calib/calib.h"

#include "calib/liaison.h"
#include "calib/releve.h"
#include "reports/rapport_texte.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"
#include "torv2/torv2_sauvegarde.h"

#include <cstdio>
#include <string>

char calib_fichier_sauvegarde[TAILLE_CHEMIN] = "";

std::string calib_nom_sauvegarde() { return MakePathname(rapport_dossier_releves(), releve_radical() + ".eeprom"); }

namespace {

// The copy as it is on the disk holds exactly the words read from the meter.
bool copie_relue(const std::string& chemin, const torv2_mots& mots) {
    std::string texte;
    if (!rt_lire_fichier(chemin, &texte)) return false;
    const torv2_sauvegarde relue = torv2_sauvegarde_lit(texte);
    return relue.erreur.empty() && relue.mots == mots;
}

}  // namespace

int calib_sauvegarde_eeprom() {
    torv2_mots mots;
    for (int i = 0; i < NB_MOTS_SAUVES; ++i) mots[i] = calib_data_eeprom[i];
    const RtDateTime t = rt_now_local();
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string texte, erreur, chemin = calib_nom_sauvegarde();
    // Written whole, never over another run's copy, then read back: without
    // a copy known to hold the 44 words nothing is written into the meter.
    if (torv2_sauvegarde_ecrit(mots,
                               torv2_sauvegarde_entete("QX-TORV2 C", torv2_point, torv2_benchtop,
                                                       calib_num_multimetre, date),
                               &texte, &erreur) != 0 ||
        releve_ecrire_fichier(".eeprom", texte, RT_ECRITURE_TEXTE, &chemin) != 0 || !copie_relue(chemin, mots)) {
        attente_off();
        char message[1024];
        std::snprintf(message, sizeof message, T(msg_sauvegarde_eeprom_echec), chemin.c_str());
        MessagePopup(T(titre_mess_err), message);
        calib_fichier_sauvegarde[0] = '\0';
        HidePanel(tab_fenetre[P_CALIB]);
        desactive_menu(0);
        torv2_close();
        return -1;
    }
    CopyString(calib_fichier_sauvegarde, chemin.c_str());
    return 0;
}

int calib_lire_mots_sauves() {
    // A copy of an earlier run must not be offered for this meter.
    calib_fichier_sauvegarde[0] = '\0';
    attente_on(T(msg_attente_lecture_mem));
    for (int i = 0; i < NB_MOTS_SAUVES; ++i) {
        if (torv2_read_eeprom(i, 1) != 0) {
            // Closing the link resets torv2_err: the code is kept first.
            const int code = torv2_err;
            calib_affiche_erreur_fatale("torv2_read_eeprom (i)", code);
            return code;
        }
        CopyString(calib_data_eeprom[i], torv2_code_eeprom);
        set_attente_pourc(100 * i / (NB_MOTS_SAUVES - 1));
    }
    attente_off();
    return 0;
}
