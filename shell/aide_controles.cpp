// Right-click help for controls whose own callback is not part of the
// program yet: each such control shows its help entry on a right click and
// does nothing else. A module that registers the real callback (before this
// table is applied) takes precedence.
#include "shell/shell.h"

#include <cstddef>
#include <utility>

namespace {

struct AideControle {
    const char* callback;
    int entree;
};

// Help entries by callback (the adjustment entry where a pair exists).
constexpr AideControle aides[] = {
    {"cf_panel_infos", 20},
    {"cf_infos_ste_calib", 21}, {"cf_infos_ste_client", 22}, {"cf_infos_ville", 23},
    {"cf_infos_service", 24}, {"cf_infos_num_dossier", 25}, {"cf_infos_num_multimetre", 26},
    {"cf_infos_operateur", 27}, {"cf_infos_periodicite", 28}, {"cf_infos_temperature", 29},
    {"cf_infos_humidite", 30}, {"cf_infos_modele", 31}, {"cf_infos_seuil", 32},
    {"cf_infos_instruments", 33}, {"cf_infos_calibrateur1", 34}, {"cf_infos_calibrateur2", 35},
    {"cf_infos_calibrateur3", 36}, {"cf_infos_calib1_num", 37}, {"cf_infos_calib2_num", 38},
    {"cf_infos_calib3_num", 39}, {"cf_infos_calib1_valid", 40}, {"cf_infos_calib2_valid", 41},
    {"cf_infos_calib3_valid", 42}, {"cf_infos_calib1_interval", 43},
    {"cf_infos_calib2_interval", 44}, {"cf_infos_calib3_interval", 45},
    {"cf_infos_commentaires", 46},
    {"cf_button_infos_ok", 47}, {"cf_button_infos_abandon", 50},
    {"cf_panel_calib", 51}, {"cf_titre", 53}, {"cf_valeur_injectee", 55},
    {"cf_mesure_avant", 56}, {"cf_mesure_apres", 58}, {"cf_control_mesure_apres", 60},
    {"cf_np_avant", 62}, {"cf_np_apres", 63}, {"cf_np_ideal", 64},
    {"cf_noise_avant", 65}, {"cf_noise_apres", 66}, {"cf_noise_ideal", 67},
    {"cf_peak_avant", 68}, {"cf_peak_apres", 69}, {"cf_peak_ideal", 70},
    {"cf_button_calib_action", 71}, {"cf_button_calib_suite", 73},
    {"cf_button_calib_reprise", 75}, {"cf_button_calib_abandon", 77},
    {"cf_avancement", 79}, {"cf_commut", 81}, {"cf_douille", 82},
    {"cf_panel_pts_mesure", 91}, {"cf_input_2_fonction", 92}, {"cf_input_2_gamme", 93},
    {"cf_input_2_valeur", 94}, {"cf_input_2_frequence", 95}, {"cf_input_2_liste", 96},
    {"cf_button_input_2_coller", 97}, {"cf_button_input_2_copier", 98},
    {"cf_button_input_2_couper", 99}, {"cf_button_input_2_ok", 100},
    {"cf_button_input_2_abandon", 101}, {"cf_button_input_2_defaut", 102},
    {"cf_button_input_2_charger", 103}, {"cf_button_input_2_enregistrer", 104},
    {"cf_panel_modif", 109}, {"cf_modif_input", 110}, {"cf_button_modif_ok", 111},
    {"cf_panel_constat", 112}, {"cf_check_constat_recalibre", 113},
    {"cf_check_constat_repare", 114}, {"cf_check_constat_declasse", 115},
    {"cf_check_constat_reforme", 116}, {"cf_check_constat_autre", 117},
    {"cf_constat_autre_texte", 118}, {"cf_button_constat_ok", 119},
    {"cf_button_constat_abandon", 120},
};
constexpr std::size_t NB_AIDES = std::size(aides);

template <std::size_t K>
int aide_seule(int, int control, int event, void*, int, int) {
    if (event != EVENT_RIGHT_CLICK) return 0;
    calib_affiche_aide(aides[K].entree);
    // Panel callbacks let the right click go on; controls swallow it.
    return control == 0 ? 0 : -1;
}

template <std::size_t... K>
void enregistrer(std::index_sequence<K...>) {
    ((FindCtrlCallback(aides[K].callback) ? void() : RegisterCtrlCallback(aides[K].callback, aide_seule<K>)), ...);
}

// Menu commands not part of the program yet: help mode only.
struct AideMenu {
    const char* callback;
    int entree;
};
constexpr AideMenu aides_menu[] = {
    {"cf_menu_pts_mesure", 1}, {"cf_menu_imprimer", 2}, {"cf_menu_verification", 4},
    {"cf_menu_ajustage", 5},   {"cf_menu_verifajust", 5},
};
template <std::size_t K>
void aide_menu_seule(int, int, void*, int) {
    if (calib_flag_aide) calib_affiche_aide(aides_menu[K].entree);
}
template <std::size_t... K>
void enregistrer_menus(std::index_sequence<K...>) {
    ((FindMenuCallback(aides_menu[K].callback) ? void() : RegisterMenuCallback(aides_menu[K].callback, aide_menu_seule<K>)), ...);
}

}  // namespace

void aide_enregistrer_controles() {
    enregistrer(std::make_index_sequence<NB_AIDES>{});
    enregistrer_menus(std::make_index_sequence<std::size(aides_menu)>{});
}
