// Commands of the Options and Documents menus.
#include "shell/shell.h"

#include "resources/qx_torv2_ids.h"

namespace {
// Inverts a report flag and keeps its menu checkmark and toolbar toggle equal to it.
void basculer_document(short* flag, int menuBar, int item, int toolbarItem, int aide) {
    // In help mode the click only asks for an explanation, so the flag and the menu checkmark stay
    // as they are.
    if (calib_flag_aide) {
        // A toolbar toggle pressed in help mode must not stay pressed.
        Toolbar_SetItemVal(gToolbar, toolbarItem, *flag);
        calib_affiche_aide(aide);
        return;
    }
    *flag = *flag ? 0 : 1;
    // Both controls are set from the flag after its inversion, so they agree whichever of them was
    // clicked: a flag of 1 becomes 0 and both are cleared.
    SetMenuBarAttribute(menuBar, item, ATTR_CHECKED, *flag);
    Toolbar_SetItemVal(gToolbar, toolbarItem, *flag);
}
}  // namespace

// The menu item number carries the port: 21 is COM1 and 22 is COM2, with help entries 12 and 13.
void cf_menu_com(int menuBar, int menuItem, void*, int) {
    if (calib_flag_aide) {
        calib_affiche_aide(menuItem == 21 ? 12 : 13);
        return;
    }
    // 21 - 20 gives port 1 and 22 - 20 gives port 2. The checkmarks are left to
    // calib_selection_port, which sets them together with the port.
    calib_selection_port(menuItem - 20);
}

void cf_menu_langue(int menuBar, int menuItem, void*, int) {
    if (calib_flag_aide) {
        calib_affiche_aide(menuItem == 25 ? 14 : 15);
        return;
    }
    // Item 25 gives 0 (French) and 26 gives 1 (English), the same language numbers that index the
    // message tables; the menu items must therefore stay consecutive and in that order.
    calib_langue = static_cast<short>(menuItem - 25);
    // Both marks are cleared before the chosen one is set, so exactly one language stays checked,
    // even when the current one is chosen again.
    SetMenuBarAttribute(menuBar, 25, ATTR_CHECKED, 0);
    SetMenuBarAttribute(menuBar, 26, ATTR_CHECKED, 0);
    SetMenuBarAttribute(menuBar, menuItem, ATTR_CHECKED, 1);
    calib_change_langue(calib_langue);
}

void cf_menu_configuration(int menuBar, int menuItem, void*, int) {
    if (calib_flag_aide) {
        calib_affiche_aide(16);
        return;
    }
    // Any nonzero value counts as on and becomes 0; the checkmark is then drawn from the new
    // value.
    calib_flag_config = calib_flag_config ? 0 : 1;
    SetMenuBarAttribute(menuBar, menuItem, ATTR_CHECKED, calib_flag_config);
}

// The three numbers are the menu item, the toolbar item and the help entry of the same report;
// they must be changed together, or a click would update the controls of another report.
void cf_menu_mesures(int menuBar, int, void*, int) {
    basculer_document(&flag_rapport_verif, menuBar, 15, 10, 7);
}

void cf_menu_pv(int menuBar, int, void*, int) {
    basculer_document(&calib_flag_pv, menuBar, 16, 11, 8);
}

void cf_menu_constat(int menuBar, int, void*, int) {
    basculer_document(&flag_constat_verif, menuBar, 17, 12, 9);
}

void cf_menu_initialisation(int, int, void*, int) {}
