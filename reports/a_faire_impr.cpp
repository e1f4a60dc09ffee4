// Placeholders while printing and the report files are being written; removed with them.
#include "reports/impr.h"

int provenance_cf_menu_imprimer = 0;
void impr_reglages() {}
void imprimer(const char*) {}
void impr_saut_page(const char*) {}
void cf_menu_imprimer(int, int, void*, int) {}
int fichier_rapport_calib(const char*) { return -1; }
int fichier_rapport_verif(const char*) { return -1; }
int fichier_constat_verif(const char*) { return -1; }
std::string texte_rapport_calib() { return {}; }
std::string texte_rapport_verif() { return {}; }
std::string texte_constat_verif() { return {}; }
void impr_register_callbacks() {}
