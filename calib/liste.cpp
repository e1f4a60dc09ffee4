// Measurement point lists: the chains of points, the display line of a
// point, the list file and the built-in list. The editor that fills them is
// in liste_editeur.cpp.
#include "calib/liste.h"

#include "reports/impr.h"
#include "runtime/rt_fichier.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

pt_mesure* liste_courante = nullptr;
pt_mesure* liste_ancienne = nullptr;
pt_mesure* pt_mesure_courante = nullptr;
int index_pt_mesure_liste = -1;
pt_mesure* pt_mesure_liste = nullptr;
char verif_fichier_liste[TAILLE_CHEMIN] = "";

namespace {

// Columns of the display line.
constexpr int COL_FONCTION = 0;
constexpr int COL_GAMME = 20;
constexpr int COL_VALEUR = 35;
constexpr int COL_FREQUENCE = 47;
constexpr int LONGUEUR_CHAINE = TAILLE_CHAINE - 1;

// Writes text into the line from column `col`, never past its last character.
void poser(char* chaine, int col, const std::string& texte) {
    if (col < 0 || col >= LONGUEUR_CHAINE) return;
    const size_t place = static_cast<size_t>(LONGUEUR_CHAINE - col);
    std::memcpy(chaine + col, texte.data(), texte.size() < place ? texte.size() : place);
}

// The line a point starts the program with: three texts at columns 0, 25
// and 50, 51 characters in all.
void chaine_demarrage(char* chaine) {
    std::memset(chaine, 0, TAILLE_CHAINE);
    std::memset(chaine, ' ', 51);
    std::memcpy(chaine + 0, "VDC", 3);
    std::memcpy(chaine + 25, "500mV", 5);
    chaine[50] = '0';
}

// The point the editor shows on an empty list, as the program starts.
pt_mesure point_demarrage() {
    pt_mesure p{};
    p.fonction = F_VDC;
    p.gamme = 0;
    p.valeur = 0.0f;
    p.frequence = 400;
    chaine_demarrage(p.chaine);
    p.mesure = 0.0f;
    p.mesuree = 0;
    p.suivant = nullptr;
    return p;
}

void ecrire_mot(std::string& octets, uint32_t mot) {
    for (int i = 0; i < 4; ++i) octets += static_cast<char>((mot >> (8 * i)) & 0xFF);
}

uint32_t lire_mot(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct limites_f {
    float min, max;
};

// Value limits by function and range. Entries past a function's last range
// are never used.
const limites_f t_limites_valeur[NB_FONCTIONS_LISTE][NB_GAMMES_LISTE] = {
    {{-499.99f, 499.99f}, {-4.99f, 4.99f}, {-49.99f, 49.99f}, {-499.99f, 499.99f},
     {-999.99f, 999.99f}},                                                           // VDC
    {{0, 499.99f}, {0, 4.99f}, {0, 49.99f}, {0, 499.99f}, {0, 999.99f}},             // VDC pk+
    {{-499.99f, 0}, {-4.99f, 0}, {-49.99f, 0}, {-499.99f, 0}, {-999.99f, 0}},        // VDC pk-
    {{0, 4.99f}, {0, 49.99f}, {0, 499.99f}, {0, 999.99f}},                           // VAC
    {{-499.99f, 499.99f}, {-4.99f, 4.99f}, {-49.99f, 49.99f}, {-499.99f, 499.99f},
     {-999.99f, 999.99f}},                                                           // VAC+DC
    {{-499.99f, 499.99f}, {-4.99f, 4.99f}, {-49.99f, 49.99f}, {-499.99f, 499.99f},
     {-9.99f, 9.99f}},                                                               // IDC
    {{0, 499.99f}, {0, 4.99f}, {0, 49.99f}, {0, 499.99f}, {0, 9.99f}},               // IDC pk+
    {{-499.99f, 0}, {-4.99f, 0}, {-49.99f, 0}, {-499.99f, 0}, {-9.99f, 0}},          // IDC pk-
    {{0, 499.99f}, {0, 4.99f}, {0, 49.99f}, {0, 499.99f}, {0, 9.99f}},               // IAC
    {{-499.99f, 499.99f}, {-4.99f, 4.99f}, {-49.99f, 49.99f}, {-499.99f, 499.99f},
     {-9.99f, 9.99f}},                                                               // IAC+DC
    {{0, 499.99f}, {0, 4.99f}, {0, 49.99f}, {0, 499.99f}, {0, 999.99f}, {0, 49.99f}},  // Ohm
    {{0, 49.99f}, {0, 499.9f}, {0, 4.99f}, {0, 49.99f}, {0, 499.9f}, {0, 4999.0f},
     {0, 49.99f}},                                                                   // Capacity
    {{0, 2.0f}},                                                                     // Diode
    {{0.62f, 500.0f}, {0.62f, 500.0f}, {0.62f, 500.0f}, {0.62f, 500.0f}},            // Frequency
    {{0, 100.0f}},                                                                   // Duty cycle+
    {{0, 100.0f}},                                                                   // Duty cycle-
    {{-200.0f, 800.0f}, {-200.0f, 800.0f}, {-328.0f, 1472.0f}, {-328.0f, 1472.0f}},  // Temperature
    {{0, 0}},                                                                        // Test Line
};

bool point_valide(int fonction, int gamme) {
    return gamme >= 0 && gamme < nb_gammes_liste(fonction);
}

// A double as a single; beyond the singles it is an infinity, as the
// hardware would give, without relying on an undefined conversion.
float vers_float(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

}  // namespace

pt_mesure pt_mesure_init = point_demarrage();

// ================================================================ built-in list

const enregistrement_mes valeur_defaut[NB_VALEURS_DEFAUT] = {
    {F_VDC, 0, 490.0f, 400},    {F_VDC, 0, 300.0f, 400},    {F_VDC, 0, 100.0f, 400},
    {F_VDC, 0, 0.0f, 400},      {F_VDC, 0, -100.0f, 400},   {F_VDC, 0, -300.0f, 400},
    {F_VDC, 0, -490.0f, 400},   {F_VDC, 1, 4.9f, 400},      {F_VDC, 2, 49.0f, 400},
    {F_VDC, 3, 490.0f, 400},    {F_VDC, 4, 990.0f, 400},    {F_VACDC, 0, 0.0f, 400},
    {F_VACDC, 0, 50.0f, 400},   {F_VACDC, 0, 300.0f, 400},  {F_VACDC, 0, 490.0f, 400},
    {F_VACDC, 1, 4.9f, 400},    {F_VACDC, 1, 4.9f, 30000},  {F_VAC, 1, 49.0f, 400},
    {F_VAC, 1, 49.0f, 30000},   {F_VAC, 2, 490.0f, 400},    {F_VAC, 2, 490.0f, 30000},
    {F_VAC, 3, 740.0f, 400},    {F_VDC_PKP, 1, 4.9f, 400},  {F_VDC_PKM, 1, -4.9f, 400},
    {F_IDC, 0, 0.0f, 400},      {F_IDC, 0, 490.0f, 400},    {F_IDC, 1, 0.0f, 400},
    {F_IDC, 1, 4.9f, 400},      {F_IDC, 2, 49.0f, 400},     {F_IDC, 3, 490.0f, 400},
    {F_IDC, 4, 9.9f, 400},      {F_IACDC, 0, 490.0f, 400},  {F_IACDC, 1, 4.9f, 400},
    {F_IACDC, 2, 49.0f, 400},   {F_IACDC, 3, 490.0f, 400},  {F_IACDC, 4, 9.9f, 400},
    {F_IAC, 0, 490.0f, 400},    {F_IAC, 1, 4.9f, 400},      {F_IAC, 2, 49.0f, 400},
    {F_IAC, 3, 490.0f, 400},    {F_IAC, 4, 9.9f, 400},      {F_OHM, 0, 0.0f, 400},
    {F_OHM, 0, 490.0f, 400},    {F_OHM, 1, 4.9f, 400},      {F_OHM, 2, 49.0f, 400},
    {F_OHM, 3, 490.0f, 400},    {F_OHM, 4, 4.9f, 400},      {F_OHM, 5, 49.0f, 400},
    {F_CAPA, 0, 0.0f, 400},     {F_CAPA, 1, 490.0f, 400},   {F_DIODE, 0, 1.6f, 400},
    {F_TEMP, 0, 800.0f, 400},   {F_TEMP, 1, 100.0f, 400},
    // The frequency rule turns this one into 400 when it is pasted.
    {F_FREQ, 0, 100.0f, 100000},
    {F_TEST_LIGNE, 0, 0.0f, 5000},
};

// ================================================================ start-up

void liste_init_demarrage() {
    verif_liste_liberer(&liste_courante);
    verif_liste_liberer(&liste_ancienne);
    pt_mesure_init = point_demarrage();
    pt_mesure_courante = nullptr;
    index_pt_mesure_liste = -1;
    pt_mesure_liste = nullptr;
}

// ================================================================ chains

void verif_liste_liberer(pt_mesure** liste) {
    if (!liste) return;
    pt_mesure* p = *liste;
    while (p) {
        pt_mesure* suivant = p->suivant;
        delete p;
        p = suivant;
    }
    *liste = nullptr;
}

int verif_liste_nombre(const pt_mesure* liste) {
    int n = 0;
    for (; liste; liste = liste->suivant) ++n;
    return n;
}

void dupliquer_liste_courante() {
    verif_liste_liberer(&liste_ancienne);
    pt_mesure** fin = &liste_ancienne;
    for (const pt_mesure* p = liste_courante; p; p = p->suivant) {
        pt_mesure* copie = new (std::nothrow) pt_mesure(*p);
        // Without memory the backup keeps the points copied so far.
        if (!copie) break;
        copie->suivant = nullptr;
        *fin = copie;
        fin = &copie->suivant;
    }
}

// ================================================================ display line

void creer_chaine(pt_mesure* point) {
    if (!point) return;
    std::memset(point->chaine, ' ', LONGUEUR_CHAINE);
    point->chaine[LONGUEUR_CHAINE] = '\0';
    const int f = point->fonction;
    if (f < 0 || f >= NB_FONCTIONS_LISTE) return;
    poser(point->chaine, COL_FONCTION, libelle_fonction_liste[f]);
    poser(point->chaine, COL_GAMME, libelle_gamme_liste(f, point->gamme));
    if (f != F_TEST_LIGNE)
        poser(point->chaine, COL_VALEUR, cinq_digits(texte_f(static_cast<double>(point->valeur))));
    if (frequence_modifiable(f) || f == F_TEST_LIGNE)
        poser(point->chaine, COL_FREQUENCE, std::to_string(point->frequence));
}

// ================================================================ limits

void limites_valeur_liste(int fonction, int gamme, float* minimum, float* maximum) {
    limites_f l{0.0f, 0.0f};
    if (point_valide(fonction, gamme)) l = t_limites_valeur[fonction][gamme];
    if (minimum) *minimum = l.min;
    if (maximum) *maximum = l.max;
}

void limites_frequence_liste(int fonction, int gamme, int* minimum, int* maximum) {
    int mn = 0, mx = 9999;
    switch (fonction) {
    case F_VAC:
        mn = 40;
        mx = gamme == 3 ? 1000 : 30000;
        break;
    case F_VACDC:
        mn = 40;
        mx = gamme == 0 ? 5000 : gamme == 4 ? 1000 : 30000;
        break;
    case F_IAC:
    case F_IACDC:
        mn = 40;
        mx = 5000;
        break;
    default: break;
    }
    if (minimum) *minimum = mn;
    if (maximum) *maximum = mx;
}

bool frequence_modifiable(int fonction) {
    switch (fonction) {
    case F_VAC:
    case F_VACDC:
    case F_IAC:
    case F_IACDC:
    case F_CYCLE_P:
    case F_CYCLE_M: return true;
    default: return false;
    }
}

int32_t frequence_regle(int fonction, int32_t frequence) {
    if (frequence_modifiable(fonction)) return frequence;
    return fonction == F_TEST_LIGNE ? 5000 : 400;
}

float valeur_cinq_digits(double valeur) {
    const std::string t = cinq_digits(texte_f(valeur));
    double d = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)
        return std::numeric_limits<float>::quiet_NaN();
    return vers_float(d);
}

// ================================================================ list file

std::string verif_liste_encoder(const pt_mesure* liste) {
    std::string octets;
    for (const pt_mesure* p = liste; p; p = p->suivant) {
        std::string enr;
        ecrire_mot(enr, static_cast<uint32_t>(p->fonction));
        ecrire_mot(enr, static_cast<uint32_t>(p->gamme));
        ecrire_mot(enr, std::bit_cast<uint32_t>(p->valeur));
        ecrire_mot(enr, static_cast<uint32_t>(p->frequence));
        // As a Windows text stream writes it, so that both builds share files.
        for (char c : enr) {
            if (c == '\n') octets += '\r';
            octets += c;
        }
    }
    return octets;
}

std::vector<enregistrement_mes> verif_liste_decoder(const std::string& octets) {
    std::string brut;
    brut.reserve(octets.size());
    for (size_t i = 0; i < octets.size(); ++i) {
        if (octets[i] == '\r' && i + 1 < octets.size() && octets[i + 1] == '\n') continue;
        brut += octets[i];
    }
    std::vector<enregistrement_mes> enregistrements;
    const auto* p = reinterpret_cast<const unsigned char*>(brut.data());
    for (size_t debut = 0; debut + TAILLE_ENREGISTREMENT_MES <= brut.size();
         debut += TAILLE_ENREGISTREMENT_MES) {
        const unsigned char* e = p + debut;
        enregistrement_mes r;
        r.fonction = static_cast<int32_t>(lire_mot(e));
        r.gamme = static_cast<int32_t>(lire_mot(e + 4));
        r.valeur = std::bit_cast<float>(lire_mot(e + 8));
        r.frequence = static_cast<int32_t>(lire_mot(e + 12));
        // A code outside the tables would index past them.
        if (!point_valide(r.fonction, r.gamme)) continue;
        enregistrements.push_back(r);
    }
    return enregistrements;
}

int verif_liste_sauve(const char* path) {
    if (!path || !*path) return -1;
    return rt_ecrire_fichier(path, verif_liste_encoder(liste_courante), RT_ECRITURE_BINAIRE) == 0
               ? 0
               : -1;
}
