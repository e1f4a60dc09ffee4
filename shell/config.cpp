// Settings file qx_torv2.ini: options and the last procedure information.
#include "shell/shell.h"

#include "calib/calibrateur_pilote.h"
#include "calib/etalon.h"
#include "calib/registre.h"
#include "inifile/inifile.h"
#include "instruments/settings.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_util.h"
#include "uncertainty/uncertainty.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>


namespace {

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

// Written where the program may write; read from there, or else the copy
// installed beside the program.
std::string chemin_config() { return MakePathname(rt_dossier_ecriture(), "qx_torv2.ini"); }
std::string chemin_config_lu() { return rt_fichier_programme("qx_torv2.ini"); }

void coller_lignes(const LigneTexte* lignes, size_t n, bool versAncienne) {
    for (size_t i = 0; i < n; ++i) {
        if (versAncienne) CopyString(lignes[i].ancienne, TAILLE_TEXTE, std::string(lignes[i].valeur).substr(0, MAX_CAR_TEXTE).c_str());
        else CopyString(lignes[i].valeur, TAILLE_TEXTE, std::string(lignes[i].ancienne).substr(0, MAX_CAR_TEXTE).c_str());
    }
}

void copie_bornee(char* dst, size_t size, const char* src, size_t maxChars) {
    CopyString(dst, size, std::string(src).substr(0, maxChars).c_str());
}

int g_langue_demandee = -1;

// A text of the catalogue, or the English one where that language has none.
const char* ou_anglais(const char* texte, const char* anglais) { return *texte ? texte : anglais; }

// The defaults, written at once; a failure is said in the language asked
// for, when one was (the file keeps the default language).
void ecrire_defauts() {
    calib_charge_valeur_defaut();
    if (rt_ecrire_fichier(chemin_config(), calib_config_encoder(), RT_ECRITURE_TEXTE) == 0) return;
    const short langue = calib_langue;
    if (g_langue_demandee >= 0) calib_langue = static_cast<short>(g_langue_demandee);
    calib_affiche_erreur(1);
    calib_langue = langue;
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
    CopyString(calib_repertoire_pv, rt_dossier_ecriture().c_str());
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

config_lue calib_config_decoder(const std::string& t) {
    config_lue c;
    size_t i = 0;
    auto blanc = [](char x) { return x == ' ' || x == '\t' || x == '\n' || x == '\r' || x == '\v' || x == '\f'; };
    // Six integers as "%d" reads them: any white space before each, a sign, digits.
    for (; c.nb_entiers < 6; ++c.nb_entiers) {
        while (i < t.size() && blanc(t[i])) ++i;
        size_t j = i;
        const bool negatif = j < t.size() && t[j] == '-';
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const size_t chiffres = j;
        long long v = 0;
        for (; j < t.size() && t[j] >= '0' && t[j] <= '9'; ++j)
            if (v <= 1000000000LL) v = v * 10 + (t[j] - '0');  // beyond that it is out of range anyway
        if (j == chiffres) break;
        c.entiers[c.nb_entiers] = negatif ? -v : v;
        i = j;
    }
    if (c.nb_entiers < 6) return c;
    // The rest of the line of the sixth integer.
    const size_t fin = t.find('\n', i);
    i = fin == std::string::npos ? t.size() : fin + 1;
    while (i < t.size() && c.lignes.size() < 27) {
        size_t f = t.find('\n', i);
        if (f == std::string::npos) f = t.size();
        std::string ligne = t.substr(i, f - i);
        // A carriage return is a line end (Windows files), never part of a
        // value: the writer refuses values holding one, so one kept here
        // would cost the whole field at the next Quit.
        std::erase(ligne, '\r');
        const size_t n = c.lignes.size();
        const size_t garder = n < 3 ? MAX_CAR_CHEMIN : MAX_CAR_TEXTE;  // lines 4-6 are paths
        if (ligne.size() > garder) ligne.resize(garder);
        c.lignes.push_back(ligne);
        i = f + 1;
    }
    return c;
}

bool calib_seuil_decoder(const std::string& ligne, int* seuil) {
    size_t i = 0;
    while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t')) ++i;
    const bool negatif = i < ligne.size() && ligne[i] == '-';
    if (i < ligne.size() && (ligne[i] == '+' || ligne[i] == '-')) ++i;
    const size_t debut = i;
    long long v = 0;
    for (; i < ligne.size() && ligne[i] >= '0' && ligne[i] <= '9'; ++i)
        if (v <= 1000000LL) v = v * 10 + (ligne[i] - '0');
    if (i == debut) return false;
    if (negatif) v = -v;
    // A percentage of the tolerance: anything else is a damaged line.
    *seuil = v >= 0 && v <= 100 ? static_cast<int>(v) : 70;
    return true;
}

bool calib_config_appliquer(const config_lue& c) {
    // Each setting read so far takes its value; one outside what it can
    // hold takes its default.
    short* entiers[] = {&calib_flag_config, &calib_langue,       &calib_port,
                        &calib_flag_pv,     &flag_rapport_verif, &flag_constat_verif};
    const short defauts[] = {0, 0, 1, 1, 1, 1};
    for (int k = 0; k < c.nb_entiers; ++k)
        *entiers[k] = c.entiers[k] >= 0 && c.entiers[k] <= 255 ? static_cast<short>(c.entiers[k]) : defauts[k];
    if (c.nb_entiers < 6) return false;
    auto ligne = [&](size_t n) { return n < c.lignes.size() ? c.lignes[n] : std::string(); };
    CopyString(calib_fichier_etalon, ligne(0).c_str());
    CopyString(calib_repertoire_etalon, ligne(1).c_str());
    CopyString(calib_repertoire_pv, ligne(2).c_str());
    size_t n = 3;
    for (const auto& l : lignes_7_15) CopyString(l.valeur, TAILLE_TEXTE, ligne(n++).c_str());
    int seuil = calib_seuil;
    if (calib_seuil_decoder(ligne(n++), &seuil)) calib_seuil = seuil;
    for (const auto& l : lignes_17_30) CopyString(l.valeur, TAILLE_TEXTE, ligne(n++).c_str());
    return true;
}

void calib_langue_demandee(int langue) { g_langue_demandee = langue >= 0 && langue < NB_LANGUES ? langue : -1; }

void calib_lecture_config() {
    const std::string chemin = chemin_config_lu();
    calib_fichier_etalon[0] = '\0';
    calib_langue = 0;

    std::string texte;
    if (!rt_lire_fichier(chemin, &texte)) {
        // A first start. Installed, it is a new user's: nothing to say. Beside
        // a copied program, and for a file that is there but cannot be read,
        // the message, in the language asked for, else French (the file's is
        // not known).
        const bool installe = rt_dossier_ecriture() != GetProjectDir();
        if (rt_file_exists(chemin) || !installe) {
            const int l = g_langue_demandee >= 0 ? g_langue_demandee : 0;
            MessagePopup(ou_anglais(msg_attention_titre[l], msg_attention_titre[1]),
                         ou_anglais(calib_mess_err[4 * 0 + l], calib_mess_err[4 * 0 + 1]));
        }
        ecrire_defauts();
    } else if (!calib_config_appliquer(calib_config_decoder(texte))) {
        // In the language asked for, else in the one read so far.
        if (g_langue_demandee >= 0) calib_langue = static_cast<short>(g_langue_demandee);
        calib_affiche_erreur(0);
        ecrire_defauts();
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
    // The language asked for replaces the file's as the Language menu would:
    // the snapshot keeps the file's.
    if (g_langue_demandee >= 0) {
        const int aide = calib_flag_aide;
        calib_flag_aide = 0;
        cf_menu_langue(GetPanelMenuBar(tab_fenetre[12]), g_langue_demandee + 25, nullptr, tab_fenetre[12]);
        calib_flag_aide = aide;
    }
}

std::string calib_config_encoder() {
    // A value with a line break would shift every line after it: it is
    // left out (the dialogs refuse such names before they get here).
    auto ligne = [](const char* v) { return std::string(chemin_stockable(v) ? v : "") + "\n"; };
    std::string t;
    t += std::to_string(calib_flag_config) + " " + std::to_string(calib_langue) + " " + std::to_string(calib_port) +
         " " + std::to_string(calib_flag_pv) + "\n";
    t += std::to_string(flag_rapport_verif) + "\n" + std::to_string(flag_constat_verif) + "\n";
    t += ligne(calib_fichier_etalon) + ligne(calib_repertoire_etalon) + ligne(calib_repertoire_pv);
    for (const auto& l : lignes_7_15) t += ligne(l.valeur);
    t += std::to_string(calib_seuil) + "\n";
    for (const auto& l : lignes_17_30) t += ligne(l.valeur);
    return t;
}

int calib_ecriture_config() {
    if (rt_ecrire_fichier(chemin_config(), calib_config_encoder(), RT_ECRITURE_TEXTE) != 0) {
        calib_affiche_erreur(1);
        return -1;
    }
    return 0;
}

namespace {

// The program's small settings files, as start-up looks at them.
struct FichierReglages {
    std::string (*chemin)();
    std::vector<ini::Problem> (*problemes)(std::string_view texte);
    const char* illisible;  // what is done when it is there but cannot be read
    bool calibrateur;       // read only when the run takes its calibrator from it
};
const FichierReglages kFichiersReglages[] = {
    {[] { return rt_fichier_programme("records.ini"); },
     [](std::string_view t) {
         std::vector<ini::Problem> p;
         registre_lire_reglages(t, &p);
         return p;
     },
     "the runs' records wait in records-pending.txt until it can be read", false},
    {rt_com_ports_path, [](std::string_view t) { return rt_com_parse_ports(t).problems; },
     "the ports' usual devices are used", false},
    {calibrateur_chemin_reglages, [](std::string_view t) { return instruments::parse_calibrator_settings(t).problems; },
     "no calibrator is driven", true},
    {[] { return rt_fichier_programme("laboratory.ini"); },
     [](std::string_view t) {
         std::vector<ini::Problem> p;
         for (const unc::FileError& e : unc::parse_laboratory_settings(t).errors) p.push_back({e.line, e.message});
         return p;
     },
     "simple acceptance applies", false},
};

}  // namespace

int calib_annoncer_problemes_reglages(bool calibrateur_du_fichier) {
    std::string liste;
    int n = 0;
    for (const FichierReglages& f : kFichiersReglages) {
        if (f.calibrateur && !calibrateur_du_fichier) continue;
        const std::string chemin = f.chemin();
        if (!rt_file_exists(chemin)) continue;
        std::string texte;
        std::vector<ini::Problem> problemes;
        if (!rt_lire_fichier(chemin, &texte)) problemes.push_back({0, std::string("the file cannot be read; ") + f.illisible});
        else problemes = f.problemes(texte);
        for (const ini::Problem& p : problemes) {
            const std::string ligne = chemin + (p.line > 0 ? ", line " + std::to_string(p.line) : "") + ": " + p.message;
            std::fprintf(stderr, "qxtorv2c: %s\n", ligne.c_str());
            // The files are UTF-8, the window's texts Windows-1252.
            liste += (liste.empty() ? "" : "\n") + rt_to_cp1252(QString::fromUtf8(ligne.c_str()));
            ++n;
        }
    }
    if (n == 0) return 0;
    std::string texte(liste.size() + 1024, '\0');
    std::snprintf(texte.data(), texte.size(), ou_anglais(T(msg_reglages_problemes), msg_reglages_problemes[1]),
                  liste.c_str());
    texte.resize(std::strlen(texte.c_str()));
    MessagePopup(ou_anglais(T(msg_attention_titre), msg_attention_titre[1]), texte.c_str());
    return n;
}
