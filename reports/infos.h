// The procedure information panel P_INFOS: who, for whom, where, the meter,
// the conditions, the threshold and the reference instruments, confirmed
// before every procedure.
#pragma once

// Fields -> panel (all 24 information values).
void infos_remplir_panel();

int cf_button_infos_ok(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int cf_button_infos_abandon(int panel, int control, int event, void* callbackData,
                            int eventData1, int eventData2);
int cf_panel_infos(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
// The 26 field callbacks (right-click help only) are registered by name.
void infos_register_callbacks();
