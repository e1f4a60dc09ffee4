// Settings file qx_torv2.ini: options and the last procedure information.
#include "shell/shell.h"

#include "calib/etalon.h"
#include "runtime/rt_util.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>


namespace {

using FilePtr = std::unique_ptr<std::FILE, RtFileCloser>;

// Lines 7 to 30 of the file, in order (line 16 is the threshold).
struct LigneTexte {
    char* valeur;
    char* ancienne;
};
const LigneTexte lignes_7_15[] = {
    {calib_ste_calib, calib_old_ste_calib},         {calib_ste_client, calib_old_ste_client},
    {calib_num_dossier, calib_old_num_dossier},     {calib_num_multimetre, calib_old_num_multimetre},
    {calib_ville, calib_old_ville},                 {calib_service, calib_old_service},
    {calib_operateur, calib_old_operateur},         {calib_temperature, calib_old_temperature},
    {calib_humidite, calib_old_humidite},
};
const LigneTexte lignes_17_30[] = {
    {calib_periodicite, calib_old_periodicite},
    {calib_calibrateur1, calib_old_calibrateur1},   {calib_calibrateur2, calib_old_calibrateur2},
    {calib_calibrateur3, calib_old_calibrateur3},   {calib_calib1_num, calib_old_calib1_num},
    {calib_calib2_num, calib_old_calib2_num},       {calib_calib3_num, calib_old_calib3_num},
    {calib_calib1_valid, calib_old_calib1_valid},   {calib_calib2_valid, calib_old_calib2_valid},
    {calib_calib3_valid, calib_old_calib3_valid},   {calib_calib1_interval, calib_old_calib1_interval},
    {calib_calib2_interval, calib_old_calib2_interval},
    {calib_calib3_interval, calib_old_calib3_interval},
    {calib_commentaire, calib_old_commentaire},
};

std::string chemin_config() { return MakePathname(GetProjectDir(), "qx_torv2.ini"); }

// Reads a small non-negative integer, skipping any white space; false at
// the end of the file or on anything else.
bool lire_entier(std::FILE* f, short* out) {
    int c;
    do c = std::fgetc(f);
    while (c != EOF && std::isspace(static_cast<unsigned char>(c)));
    if (c == EOF || !std::isdigit(static_cast<unsigned char>(c))) return false;
    long v = 0;
    while (c != EOF && std::isdigit(static_cast<unsigned char>(c))) {
        if (v < 100000) v = v * 10 + (c - '0');
        c = std::fgetc(f);
    }
    if (c != EOF) std::ungetc(c, f);
    *out = static_cast<short>(v > 32767 ? 32767 : v);
    return true;
}

// One line of the file into a field of `size` bytes, at most maxChars kept;
// a missing line leaves the field empty.
void lire_ligne(std::FILE* f, char* field, size_t size, size_t maxChars) {
    if (rt_read_line(f, field, size, maxChars) < 0) field[0] = '\0';
}

void coller_lignes(const LigneTexte* lignes, size_t n, bool versAncienne) {
    for (size_t i = 0; i < n; ++i) {
        if (versAncienne) CopyString(lignes[i].ancienne, TAILLE_TEXTE, std::string(lignes[i].valeur).substr(0, MAX_CAR_TEXTE).c_str());
        else CopyString(lignes[i].valeur, TAILLE_TEXTE, std::string(lignes[i].ancienne).substr(0, MAX_CAR_TEXTE).c_str());
    }
}

void copie_bornee(char* dst, size_t size, const char* src, size_t maxChars) {
    CopyString(dst, size, std::string(src).substr(0, maxChars).c_str());
}

// Step 5 of the reading: menus, port and language follow the settings.
void appliquer_config() {
    const int mb = GetPanelMenuBar(tab_fenetre[12]);
    SetMenuBarAttribute(mb, 28, ATTR_CHECKED, calib_flag_config ? 1 : 0);
    SetMenuBarAttribute(mb, 16, ATTR_CHECKED, calib_flag_pv ? 1 : 0);
    SetMenuBarAttribute(mb, 15, ATTR_CHECKED, flag_rapport_verif ? 1 : 0);
    SetMenuBarAttribute(mb, 17, ATTR_CHECKED, flag_constat_verif ? 1 : 0);
    const int aide = calib_flag_aide;
    calib_flag_aide = 0;  // start-up is never in help mode
    calib_selection_port(calib_port);
    cf_menu_langue(mb, calib_langue + 25, nullptr, tab_fenetre[12]);
    calib_flag_aide = aide;
}

}  // namespace

void calib_charge_valeur_defaut() {
    calib_flag_config = 0;
    calib_langue = 0;
    calib_port = 1;
    calib_flag_pv = 1;
    flag_rapport_verif = 1;
    flag_constat_verif = 1;
    calib_fichier_etalon[0] = '\0';
    calib_repertoire_etalon[0] = '\0';
    CopyString(calib_repertoire_pv, GetProjectDir().c_str());
    for (const auto& l : lignes_7_15) l.valeur[0] = '\0';
    for (const auto& l : lignes_17_30) l.valeur[0] = '\0';
    calib_seuil = 70;
}

void calib_sauve_config_initiale() {
    calib_old_langue = calib_langue;
    calib_old_port = calib_port;
    calib_old_flag_pv = calib_flag_pv;
    old_flag_rapport_verif = flag_rapport_verif;
    old_flag_constat_verif = flag_constat_verif;
    copie_bornee(calib_old_fichier_etalon, sizeof calib_old_fichier_etalon, calib_fichier_etalon, MAX_CAR_COPIE_CHEMIN);
    copie_bornee(calib_old_repertoire_etalon, sizeof calib_old_repertoire_etalon, calib_repertoire_etalon, MAX_CAR_COPIE_CHEMIN);
    copie_bornee(calib_old_repertoire_pv, sizeof calib_old_repertoire_pv, calib_repertoire_pv, MAX_CAR_COPIE_CHEMIN);
    coller_lignes(lignes_7_15, std::size(lignes_7_15), true);
    coller_lignes(lignes_17_30, std::size(lignes_17_30), true);
    calib_old_seuil = calib_seuil;
}

void calib_restaure_config_initiale() {
    // The two directories are not put back: they are written as they are now.
    calib_langue = calib_old_langue;
    calib_port = calib_old_port;
    calib_flag_pv = calib_old_flag_pv;
    flag_rapport_verif = old_flag_rapport_verif;
    flag_constat_verif = old_flag_constat_verif;
    copie_bornee(calib_fichier_etalon, sizeof calib_fichier_etalon, calib_old_fichier_etalon, MAX_CAR_COPIE_CHEMIN);
    coller_lignes(lignes_7_15, std::size(lignes_7_15), false);
    coller_lignes(lignes_17_30, std::size(lignes_17_30), false);
    calib_seuil = calib_old_seuil;
}

void calib_lecture_config() {
    const std::string chemin = chemin_config();
    calib_fichier_etalon[0] = '\0';
    calib_langue = 0;

    FilePtr f(rt_fopen(chemin, "rb"));
    if (!f) {
        // Always in French: the language is not known yet.
        MessagePopup(msg_attention_titre[0], calib_mess_err[4 * 0 + 0]);
        calib_charge_valeur_defaut();
        calib_ecriture_config();
    } else {
        short* entiers[] = {&calib_flag_config, &calib_langue,       &calib_port,
                            &calib_flag_pv,     &flag_rapport_verif, &flag_constat_verif};
        int lus = 0;
        for (short* e : entiers) {
            if (!lire_entier(f.get(), e)) break;
            ++lus;
        }
        if (lus < 6) {
            calib_affiche_erreur(0);
            calib_charge_valeur_defaut();
            f.reset();
            calib_ecriture_config();
        } else {
            // The rest of the line of the six integers.
            char reste[TAILLE_CHEMIN];
            rt_read_line(f.get(), reste, sizeof reste, sizeof reste - 1);
            lire_ligne(f.get(), calib_fichier_etalon, TAILLE_CHEMIN, MAX_CAR_CHEMIN);
            lire_ligne(f.get(), calib_repertoire_etalon, TAILLE_CHEMIN, MAX_CAR_CHEMIN);
            lire_ligne(f.get(), calib_repertoire_pv, TAILLE_CHEMIN, MAX_CAR_CHEMIN);
            for (const auto& l : lignes_7_15) lire_ligne(f.get(), l.valeur, TAILLE_TEXTE, MAX_CAR_TEXTE);
            char seuil[TAILLE_TEXTE];
            lire_ligne(f.get(), seuil, sizeof seuil, MAX_CAR_TEXTE);
            {
                const char* p = seuil;
                while (*p == ' ' || *p == '\t') ++p;
                char* fin = nullptr;
                const long v = std::strtol(p, &fin, 10);
                if (fin != p) calib_seuil = static_cast<int>(v);
            }
            for (const auto& l : lignes_17_30) lire_ligne(f.get(), l.valeur, TAILLE_TEXTE, MAX_CAR_TEXTE);
            f.reset();
        }
    }
    // Values the menus cannot show would index past the tables: take the defaults.
    if (calib_langue < 0 || calib_langue >= NB_LANGUES) calib_langue = 0;
    if (calib_port < 1 || calib_port > 4) calib_port = 1;

    appliquer_config();

    if (calib_fichier_etalon[0] != '\0') {
        if (calib_etalon_charge(calib_fichier_etalon) != 0) {
            calib_affiche_erreur(2);
            calib_etalon_lecture_panel();
            calib_etalon_init();
            calib_fichier_etalon[0] = '\0';
        }
    }
    calib_sauve_config_initiale();
}

int calib_ecriture_config() {
    FilePtr f(rt_fopen(chemin_config(), "w"));
    if (!f) {
        calib_affiche_erreur(1);
        return -1;
    }
    std::FILE* o = f.get();
    std::fprintf(o, "%d %d %d %d\n", calib_flag_config, calib_langue, calib_port, calib_flag_pv);
    std::fprintf(o, "%d\n%d\n", flag_rapport_verif, flag_constat_verif);
    std::fprintf(o, "%s\n%s\n%s\n", calib_fichier_etalon, calib_repertoire_etalon, calib_repertoire_pv);
    for (const auto& l : lignes_7_15) std::fprintf(o, "%s\n", l.valeur);
    std::fprintf(o, "%d\n", calib_seuil);
    for (const auto& l : lignes_17_30) std::fprintf(o, "%s\n", l.valeur);
    if (std::fflush(o) != 0 || std::ferror(o)) {
        calib_affiche_erreur(1);
        return -1;
    }
    return 0;
}
