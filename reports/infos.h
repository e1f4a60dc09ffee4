// The procedure information panel P_INFOS: who, for whom, where, the meter,
// the conditions, the threshold and the reference instruments, confirmed
// before every procedure.
#pragma once

// Fields -> panel (all 24 information values).
void infos_remplir_panel();

// Adjustment points the run will show: the active rows 0 to 26, less row 8
// (RMS zero) when it will be skipped, on a meter of torv2_version 1 or with
// row 9 inactive.
int infos_nb_calibration();

int cf_button_infos_ok(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int cf_button_infos_abandon(int panel, int control, int event, void* callbackData,
                            int eventData1, int eventData2);
int cf_panel_infos(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
// The 26 field callbacks: a right click shows the field's help.
#define QX_INFOS_CHAMPS(X)                                                                      \
    X(cf_infos_ste_calib) X(cf_infos_ste_client) X(cf_infos_ville) X(cf_infos_service)          \
    X(cf_infos_num_dossier) X(cf_infos_num_multimetre) X(cf_infos_operateur)                    \
    X(cf_infos_periodicite) X(cf_infos_temperature) X(cf_infos_humidite) X(cf_infos_modele)     \
    X(cf_infos_seuil) X(cf_infos_instruments) X(cf_infos_calibrateur1) X(cf_infos_calibrateur2) \
    X(cf_infos_calibrateur3) X(cf_infos_calib1_num) X(cf_infos_calib2_num)                      \
    X(cf_infos_calib3_num) X(cf_infos_calib1_valid) X(cf_infos_calib2_valid)                    \
    X(cf_infos_calib3_valid) X(cf_infos_calib1_interval) X(cf_infos_calib2_interval)            \
    X(cf_infos_calib3_interval) X(cf_infos_commentaires)
#define QX_INFOS_DECLARER(fn) \
    int fn(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
QX_INFOS_CHAMPS(QX_INFOS_DECLARER)
#undef QX_INFOS_DECLARER

// Registers every callback of the panel by name.
void infos_register_callbacks();
