// Functions and ranges of the measurement points, and the point-table row
// of each: constant data, the same in every language.
#include "calib/liste.h"

namespace {

// Windows-1252: 0xB5 is the micro sign, 0xB0 the degree sign.
const char* const g_tension_dc[] = {"500 mV", "5 V", "50 V", "500 V", "750/1000 V"};
const char* const g_tension_ac[] = {"5 V", "50 V", "500 V", "750/1000 V"};
const char* const g_courant[] = {"500 \xB5" "A", "5 mA", "50 mA", "500 mA", "10 A"};
const char* const g_ohm[] = {"500 Ohm", "5 kOhm", "50 kOhm", "500 kOhm", "5 MOhm", "50 MOhm"};
const char* const g_capa[] = {"50 nF", "500 nF", "5 \xB5" "F", "50 \xB5" "F", "500 \xB5" "F",
                              "5000 \xB5" "F", "50 mF"};
const char* const g_diode[] = {"  "};
const char* const g_auto[] = {"Vac AutoRange"};
const char* const g_temp[] = {"\xB0" "C pt1000", "\xB0" "C pt100", "\xB0" "F pt1000", "\xB0" "F pt100"};

struct gammes {
    const char* const* libelles;
    int nombre;
};
template <int N> constexpr gammes de(const char* const (&t)[N]) { return {t, N}; }

const gammes g_gammes[NB_FONCTIONS_LISTE] = {
    de(g_tension_dc), de(g_tension_dc), de(g_tension_dc), de(g_tension_ac), de(g_tension_dc),
    de(g_courant),    de(g_courant),    de(g_courant),    de(g_courant),    de(g_courant),
    de(g_ohm),        de(g_capa),       de(g_diode),      de(g_tension_ac), de(g_auto),
    de(g_auto),       de(g_temp),       de(g_auto),
};

}  // namespace

const char* const libelle_fonction_liste[NB_FONCTIONS_LISTE] = {
    "VDC", "VDC pk+", "VDC pk-", "VAC", "VAC+DC", "IDC", "IDC pk+", "IDC pk-", "IAC",
    "IAC+DC", "Ohm", "Capacity", "Diode", "Frequency (VAC)", "Duty cycle+", "Duty cycle-",
    "Temperature", "Test Line",
};

// Entries past a function's last range are 0 and never used.
const int32_t t_correspond_c_v[NB_FONCTIONS_LISTE][NB_GAMMES_LISTE] = {
    {1, 4, 5, 6, 7, 0, 0},          // VDC
    {27, 28, 29, 30, 31, 0, 0},     // VDC pk+
    {32, 33, 34, 35, 36, 0, 0},     // VDC pk-
    {37, 38, 39, 40, 0, 0, 0},      // VAC
    {9, 41, 42, 43, 44, 0, 0},      // VAC+DC
    {22, 23, 24, 25, 26, 0, 0},     // IDC
    {45, 46, 47, 48, 49, 0, 0},     // IDC pk+
    {50, 51, 52, 53, 54, 0, 0},     // IDC pk-
    {55, 56, 57, 58, 59, 0, 0},     // IAC
    {60, 61, 62, 63, 64, 0, 0},     // IAC+DC
    {11, 12, 13, 14, 15, 16, 0},    // Ohm
    {66, 18, 67, 68, 69, 70, 71},   // Capacity
    {20, 0, 0, 0, 0, 0, 0},         // Diode
    {72, 73, 74, 75, 0, 0, 0},      // Frequency (VAC)
    {91, 92, 93, 94, 0, 0, 0},      // Duty cycle+
    {110, 111, 112, 113, 0, 0, 0},  // Duty cycle-
    {129, 130, 131, 132, 0, 0, 0},  // Temperature
    {133, 0, 0, 0, 0, 0, 0},        // Test Line
};

int nb_gammes_liste(int fonction) {
    if (fonction < 0 || fonction >= NB_FONCTIONS_LISTE) return 0;
    return g_gammes[fonction].nombre;
}

const char* libelle_gamme_liste(int fonction, int gamme) {
    if (gamme < 0 || gamme >= nb_gammes_liste(fonction)) return "";
    return g_gammes[fonction].libelles[gamme];
}
