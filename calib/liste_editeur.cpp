// The measurement point list editor (P_INPUT_2). Every point that enters the
// current list is held to the limits of Paste: typed by the operator, read
// from a file or taken from the built-in list (those two as a fill, which
// applies the same rules without going through the fields point by point).
#include "calib/liste.h"

#include "resources/qx_torv2_ids.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/aide.h"
#include "shell/erreur.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

int activation_liste_defaut = 0;
int val_def = 0;
int touche = 0;
int appuis_coller = 0;
int flag_valeur_oor = 0;
int flag_valeur_oor_f = 0;
int pb_mem = 0;

namespace {

// Help entries.
constexpr int AIDE_MENU_PTS_MESURE = 1;
constexpr int AIDE_PANEL = 91;
constexpr int AIDE_FONCTION = 92;
constexpr int AIDE_GAMME = 93;
constexpr int AIDE_VALEUR = 94;
constexpr int AIDE_FREQUENCE = 95;
constexpr int AIDE_LISTE = 96;
constexpr int AIDE_COLLER = 97;
constexpr int AIDE_COPIER = 98;
constexpr int AIDE_COUPER = 99;
constexpr int AIDE_OK = 100;
constexpr int AIDE_ABANDON = 101;
constexpr int AIDE_DEFAUT = 102;
constexpr int AIDE_CHARGER = 103;
constexpr int AIDE_ENREGISTRER = 104;

// Error table entries.
constexpr int ERR_CHARGE_LISTE = 4;
constexpr int ERR_SAUVE_LISTE = 5;

// The directory of a chosen file is taken from its first 128 characters;
// Cancel copies back at most 245 characters of the start-up directory.
constexpr size_t MAX_CAR_REPERTOIRE = MAX_CAR_CHEMIN;
constexpr size_t MAX_CAR_ANCIEN_REPERTOIRE = MAX_CAR_COPIE_CHEMIN;

const char* const MASQUE_MES = "*.mes";
const char* const EXTENSION_MES = ".mes";

// Disabled while Open and Default values fill the list.
const int t_boutons_input_2[] = {
    P_INPUT_2_COLLER, P_INPUT_2_COPIER,  P_INPUT_2_COUPER,      P_INPUT_2_OK,
    P_INPUT_2_ABANDON, P_INPUT_2_CHARGER, P_INPUT_2_ENREGISTRER, P_INPUT_2_DEFAUT,
};

// The editing record while the editor is open (pt_mesure_courante then
// points to it); owned here, never a point of a list.
pt_mesure* g_edition = nullptr;
int g_allocations_restantes = -1;

int panneau() { return tab_fenetre[P_INPUT_2]; }
bool remplissage() { return activation_liste_defaut == 1; }

void liberer_edition() {
    delete g_edition;
    g_edition = nullptr;
}

// A new editing record holding `modele`; false without memory.
bool nouvelle_edition(const pt_mesure& modele) {
    liberer_edition();
    g_edition = new (std::nothrow) pt_mesure(modele);
    if (g_edition) g_edition->suivant = nullptr;
    pt_mesure_courante = g_edition;
    return g_edition != nullptr;
}

void prendre_en_edition(const pt_mesure& point) {
    if (!g_edition) return;
    *g_edition = point;
    g_edition->suivant = nullptr;
}

pt_mesure* allouer_point() {
    if (g_allocations_restantes == 0) return nullptr;
    if (g_allocations_restantes > 0) --g_allocations_restantes;
    return new (std::nothrow) pt_mesure{};
}

void griser_boutons(int dim) {
    for (int b : t_boutons_input_2) SetCtrlAttribute(panneau(), b, ATTR_DIMMED, dim);
}

void coller_actif(bool actif) {
    SetCtrlAttribute(panneau(), P_INPUT_2_COLLER, ATTR_DIMMED, actif ? 0 : 1);
}

pt_mesure* point_a(int index) {
    if (index < 0) return nullptr;
    pt_mesure* p = liste_courante;
    for (int i = 0; p && i < index; ++i) p = p->suivant;
    return p;
}

pt_mesure* point_selectionne() { return point_a(index_pt_mesure_liste); }

// The selection as an index and as the point before it; -1 for none.
void noter_selection(int index) {
    if (index < 0 || !point_a(index)) index = -1;
    index_pt_mesure_liste = index;
    pt_mesure_liste = index > 0 ? point_a(index - 1) : nullptr;
}

void selectionner(int index) {
    noter_selection(index);
    if (index_pt_mesure_liste >= 0) SetCtrlIndex(panneau(), P_INPUT_2_LISTE, index_pt_mesure_liste);
}

int32_t vers_int32(double d) {
    if (std::isnan(d)) return 0;
    d = std::round(d);
    if (d > 2147483647.0) return 2147483647;
    if (d < -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(d);
}

// ---------------------------------------------------------------- validation

// A field marks a value out of its limits when the value is written: written
// again once the limits of the new range are set, it shows them.
void montrer_contre_limites(int champ, double valeur) { SetCtrlVal(panneau(), champ, valeur); }

void valider_valeur() {
    pt_mesure* e = g_edition;
    if (!e) return;
    const int p = panneau();
    double champ = e->valeur;  // without the panel, the record's own value
    GetCtrlVal(p, P_INPUT_2_VALEUR, &champ);
    const float v = valeur_cinq_digits(champ);
    if (appuis_coller == 1) {
        e->valeur = v;
        appuis_coller = 0;
    }
    float mn = VALEUR_MIN_LARGE, mx = VALEUR_MAX_LARGE;
    if (!remplissage()) limites_valeur_liste(e->fonction, e->gamme, &mn, &mx);
    SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_MIN_VALUE, static_cast<double>(mn));
    SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_MAX_VALUE, static_cast<double>(mx));
    if (!remplissage()) {
        if (val_def != 1) SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_CHECK_RANGE, VAL_NOTIFY);
        if (e->fonction != F_TEST_LIGNE) SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_DIMMED, 0);
    }
    montrer_contre_limites(P_INPUT_2_VALEUR, champ);
    // Written so that a value that is not a number is outside too.
    if (!(v >= mn && v <= mx)) {
        flag_valeur_oor = 1;
        SetActiveCtrl(p, P_INPUT_2_VALEUR);
        coller_actif(false);
    } else {
        flag_valeur_oor = 0;
        if (!remplissage()) coller_actif(true);
    }
}

void valider_frequence() {
    pt_mesure* e = g_edition;
    if (!e) return;
    const int p = panneau();
    double champ = frequence_regle(e->fonction, e->frequence);
    GetCtrlVal(p, P_INPUT_2_FREQUENCE, &champ);
    e->frequence = vers_int32(champ);
    int mn = 0, mx = 0;
    limites_frequence_liste(e->fonction, e->gamme, &mn, &mx);
    double actuel = 0.0;
    if (GetCtrlAttribute(p, P_INPUT_2_FREQUENCE, ATTR_MIN_VALUE, &actuel) != 0 || actuel != mn)
        SetCtrlAttribute(p, P_INPUT_2_FREQUENCE, ATTR_MIN_VALUE, static_cast<double>(mn));
    if (GetCtrlAttribute(p, P_INPUT_2_FREQUENCE, ATTR_MAX_VALUE, &actuel) != 0 || actuel != mx)
        SetCtrlAttribute(p, P_INPUT_2_FREQUENCE, ATTR_MAX_VALUE, static_cast<double>(mx));
    if (val_def != 1) SetCtrlAttribute(p, P_INPUT_2_FREQUENCE, ATTR_CHECK_RANGE, VAL_NOTIFY);
    montrer_contre_limites(P_INPUT_2_FREQUENCE, champ);
    if (e->frequence < mn || e->frequence > mx) {
        coller_actif(false);
        SetActiveCtrl(p, P_INPUT_2_FREQUENCE);
        flag_valeur_oor_f = 1;
    } else {
        flag_valeur_oor_f = 0;
        if (!remplissage()) coller_actif(true);
    }
}

// ---------------------------------------------------------------- field changes

void remplir_gammes(int fonction) {
    const int p = panneau();
    ClearListCtrl(p, P_INPUT_2_GAMME);
    for (int g = 0; g < nb_gammes_liste(fonction); ++g)
        InsertListItem(p, P_INPUT_2_GAMME, END_OF_LIST, libelle_gamme_liste(fonction, g), g);
}

void changement_fonction() {
    pt_mesure* e = g_edition;
    if (!e) return;
    const int p = panneau();
    int f = e->fonction;
    GetCtrlVal(p, P_INPUT_2_FONCTION, &f);
    e->fonction = f;
    if (f == F_TEST_LIGNE) {
        SetCtrlVal(p, P_INPUT_2_VALEUR, 0.0);
        SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_DIMMED, 1);
    } else {
        SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_DIMMED, 0);
    }
    remplir_gammes(f);
    SetCtrlIndex(p, P_INPUT_2_GAMME, 0);
    e->gamme = 0;
    maj_FREQUENCE_P_INPUT_2();
    valider_valeur();
}

void changement_gamme() {
    pt_mesure* e = g_edition;
    if (!e) return;
    int g = e->gamme;
    GetCtrlVal(panneau(), P_INPUT_2_GAMME, &g);
    e->gamme = g;
    if (!remplissage()) coller_actif(true);
    valider_frequence();
    valider_valeur();
}

// Value, function and range from the editing record. A value outside the
// field's present limits is written after the limits of its range are set.
void rafraichir() {
    pt_mesure* e = g_edition;
    if (!e) return;
    double mn = 0.0, mx = 0.0;
    const bool limites = GetCtrlAttribute(panneau(), P_INPUT_2_VALEUR, ATTR_MIN_VALUE, &mn) == 0 &&
                         GetCtrlAttribute(panneau(), P_INPUT_2_VALEUR, ATTR_MAX_VALUE, &mx) == 0;
    const double v = e->valeur;
    if (!limites || (v >= mn && v <= mx)) {
        maj_VALEUR_P_INPUT_2();
        maj_FONCTION_P_INPUT_2();
        maj_GAMME_P_INPUT_2();
    } else {
        maj_FONCTION_P_INPUT_2();
        maj_GAMME_P_INPUT_2();
        maj_VALEUR_P_INPUT_2();
    }
}

// ---------------------------------------------------------------- list operations

// Inserts the editing record after the selected point when it passes its
// limits (a line test point always does).
void coller() {
    pt_mesure* e = g_edition;
    if (!e) return;
    const int p = panneau();
    const bool remplir = remplissage();
    if (!remplir) SetInputMode(p, P_INPUT_2_COLLER, 0);
    appuis_coller = 1;
    valider_valeur();
    valider_frequence();
    bool insere = false;
    if ((flag_valeur_oor == 1 || flag_valeur_oor_f == 1) && e->fonction != F_TEST_LIGNE) {
        valider_valeur();
    } else if (pt_mesure* nouveau = allouer_point(); !nouveau) {
        MessagePopup(T(msg_attention_titre), T(not_enought_mem));
        pb_mem = 1;
    } else {
        creer_chaine(e);
        *nouveau = *e;
        pt_mesure* avant = point_selectionne();
        int position = 0;
        if (avant) {
            nouveau->suivant = avant->suivant;
            avant->suivant = nouveau;
            position = index_pt_mesure_liste + 1;
        } else {
            nouveau->suivant = liste_courante;
            liste_courante = nouveau;
        }
        InsertListItem(p, P_INPUT_2_LISTE, position, nouveau->chaine, 0);
        selectionner(position);
        insere = true;
    }
    if (!remplir) {
        SetInputMode(p, P_INPUT_2_COLLER, 1);
        // A refused point leaves the focus on the field to correct.
        if (insere) SetActiveCtrl(p, P_INPUT_2_COLLER);
    }
}

// What a record becomes when it is pasted during a fill: the fields show
// it (the frequency by the frequency rule), Paste reads them back (the
// value cut to five digits) and holds them to the wide value limits and to
// the frequency limits of the range; a line test point always goes in.
// False when Paste would refuse it.
bool point_de_remplissage(const enregistrement_mes& r, pt_mesure* point) {
    *point = pt_mesure{};
    point->fonction = r.fonction;
    point->gamme = r.gamme;
    point->valeur = valeur_cinq_digits(static_cast<double>(r.valeur));
    point->frequence = frequence_regle(r.fonction, r.frequence);
    if (r.fonction != F_TEST_LIGNE) {
        // Written so that a value that is not a number is outside too.
        if (!(point->valeur >= VALEUR_MIN_LARGE && point->valeur <= VALEUR_MAX_LARGE)) return false;
        int mn = 0, mx = 0;
        limites_frequence_liste(r.fonction, r.gamme, &mn, &mx);
        if (point->frequence < mn || point->frequence > mx) return false;
    }
    creer_chaine(point);
    return true;
}

// Fills the empty current list with the records as Paste takes them, one
// after the other, then shows them in the list box in one go: a list of any
// length costs its length, not its square.
void remplir(const enregistrement_mes* debut, const enregistrement_mes* fin) {
    pt_mesure** queue = &liste_courante;
    std::vector<std::string> lignes;
    lignes.reserve(static_cast<size_t>(fin - debut));
    for (const enregistrement_mes* r = debut; r != fin; ++r) {
        pt_mesure point;
        if (!point_de_remplissage(*r, &point)) continue;
        pt_mesure* nouveau = allouer_point();
        if (!nouveau) {
            MessagePopup(T(msg_attention_titre), T(not_enought_mem));
            pb_mem = 1;
            break;
        }
        *nouveau = point;
        *queue = nouveau;
        queue = &nouveau->suivant;
        lignes.emplace_back(nouveau->chaine);
    }
    const int p = panneau();
    if (!lignes.empty()) {
        rt_insert_list_items(p, P_INPUT_2_LISTE, END_OF_LIST, lignes, 0);
        // The value field as the last Paste of a fill leaves it.
        SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_MIN_VALUE, static_cast<double>(VALEUR_MIN_LARGE));
        SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_MAX_VALUE, static_cast<double>(VALEUR_MAX_LARGE));
    }
}

// The current list goes into the backup; the list box starts empty.
void vider_pour_remplissage() {
    verif_liste_liberer(&liste_ancienne);
    liste_ancienne = liste_courante;
    liste_courante = nullptr;
    ClearListCtrl(panneau(), P_INPUT_2_LISTE);
    noter_selection(-1);
    pb_mem = 0;
}

// After a fill: the first point selected and in the editing fields, or the
// editing record as it was when the list came out empty.
void montrer_premier_point(const pt_mesure& sinon) {
    if (liste_courante) {
        prendre_en_edition(*liste_courante);
        selectionner(0);
    } else {
        prendre_en_edition(sinon);
    }
    touche = 1;
    rafraichir();
}

void oublier_selection() {
    index_pt_mesure_liste = -1;
    pt_mesure_liste = nullptr;
}

// Directory of a chosen file, for the next Open and Save dialogs. Paths
// from the dialog may use either separator.
void repertoire_du_fichier(const char* chemin) {
    std::string rep(chemin, strnlen(chemin, MAX_CAR_REPERTOIRE));
    const size_t sep = rep.find_last_of("\\/");
    rep.resize(sep == std::string::npos ? 0 : sep);
    CopyString(calib_repertoire_etalon, rep.c_str());
}

bool finit_par(const std::string& texte, const char* fin) {
    const size_t n = std::strlen(fin);
    return texte.size() >= n && texte.compare(texte.size() - n, n, fin) == 0;
}

}  // namespace

// ================================================================ refresh operations

void maj_FONCTION_P_INPUT_2() {
    pt_mesure* e = g_edition;
    if (!e) return;
    const int p = panneau();
    ClearListCtrl(p, P_INPUT_2_FONCTION);
    for (int f = 0; f < NB_FONCTIONS_LISTE; ++f)
        InsertListItem(p, P_INPUT_2_FONCTION, END_OF_LIST, libelle_fonction_liste[f], f);
    SetCtrlVal(p, P_INPUT_2_FONCTION, e->fonction);
    maj_FREQUENCE_P_INPUT_2();
}

void maj_GAMME_P_INPUT_2() {
    pt_mesure* e = g_edition;
    if (!e) return;
    const int p = panneau();
    remplir_gammes(e->fonction);
    if (touche == 1) {
        SetCtrlVal(p, P_INPUT_2_GAMME, e->gamme);
        touche = 0;
    } else {
        SetCtrlIndex(p, P_INPUT_2_GAMME, 0);
    }
    changement_gamme();
}

void maj_VALEUR_P_INPUT_2() {
    pt_mesure* e = g_edition;
    if (!e) return;
    const int p = panneau();
    SetCtrlVal(p, P_INPUT_2_VALEUR, static_cast<double>(e->valeur));
    SetCtrlAttribute(p, P_INPUT_2_VALEUR, ATTR_DIMMED, e->fonction == F_TEST_LIGNE ? 1 : 0);
}

void maj_FREQUENCE_P_INPUT_2() {
    pt_mesure* e = g_edition;
    if (!e) return;
    const int p = panneau();
    SetCtrlVal(p, P_INPUT_2_FREQUENCE, static_cast<int>(frequence_regle(e->fonction, e->frequence)));
    SetCtrlAttribute(p, P_INPUT_2_FREQUENCE, ATTR_DIMMED, frequence_modifiable(e->fonction) ? 0 : 1);
    if (e->fonction == F_TEST_LIGNE) e->frequence = 5000;
}

void verif_liste_init() {
    if (!nouvelle_edition(pt_mesure_init)) return;
    const int p = panneau();
    ClearListCtrl(p, P_INPUT_2_LISTE);
    const pt_mesure* dernier = nullptr;
    int n = 0;
    std::vector<std::string> lignes;
    for (pt_mesure* q = liste_courante; q; q = q->suivant, ++n) {
        creer_chaine(q);
        lignes.emplace_back(q->chaine);
        dernier = q;
    }
    if (!lignes.empty()) rt_insert_list_items(p, P_INPUT_2_LISTE, END_OF_LIST, lignes, 0);
    if (dernier) {
        selectionner(n - 1);
        prendre_en_edition(*dernier);
    } else {
        oublier_selection();
    }
    rafraichir();
}

void verif_liste_set_allocation_defaillante(int reussies) { g_allocations_restantes = reussies; }

// ================================================================ file

int verif_liste_charge(const char* path) {
    std::string octets;
    if (!path || !*path || !rt_lire_fichier(path, &octets)) return -1;
    const std::vector<enregistrement_mes> enregistrements = verif_liste_decoder(octets);

    // Outside the editor the fill needs an editing record of its own.
    const bool hors_editeur = g_edition == nullptr;
    if (hors_editeur && !nouvelle_edition(pt_mesure_init)) return -1;
    const pt_mesure avant = *g_edition;
    const int activation_avant = activation_liste_defaut;
    activation_liste_defaut = 1;

    vider_pour_remplissage();
    remplir(enregistrements.data(), enregistrements.data() + enregistrements.size());
    montrer_premier_point(avant);

    activation_liste_defaut = activation_avant;
    if (hors_editeur) {
        liberer_edition();
        pt_mesure_courante = liste_courante;
    }
    return 0;
}

int verif_liste_defaut() {
    const bool hors_editeur = g_edition == nullptr;
    if (hors_editeur && !nouvelle_edition(pt_mesure_init)) return -1;
    const pt_mesure avant = *g_edition;
    const int activation_avant = activation_liste_defaut;
    activation_liste_defaut = 1;
    val_def = 1;
    vider_pour_remplissage();
    remplir(std::begin(valeur_defaut), std::end(valeur_defaut));
    montrer_premier_point(avant);
    val_def = 0;
    verif_fichier_liste[0] = '\0';
    activation_liste_defaut = activation_avant;
    if (hors_editeur) {
        liberer_edition();
        pt_mesure_courante = liste_courante;
    }
    return liste_courante ? 0 : -1;
}

// ================================================================ callbacks

void cf_menu_pts_mesure(int menuBar, int menuItem, void* callbackData, int panel) {
    if (calib_flag_aide == 1) {
        calib_affiche_aide(AIDE_MENU_PTS_MESURE);
        return;
    }
    appuis_coller = 0;
    desactive_menu(1);
    dupliquer_liste_courante();
    verif_liste_init();
    SetActiveCtrl(panneau(), P_INPUT_2_OK);
    val_def = 0;
    activation_liste_defaut = 0;
    touche = 0;
    DisplayPanel(panneau());
}

int cf_panel_pts_mesure(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2) {
    return aide_clic_droit(event, AIDE_PANEL) ? -1 : 0;
}

int cf_input_2_fonction(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2) {
    if (aide_clic_droit(event, AIDE_FONCTION)) return -1;
    if (event == EVENT_VAL_CHANGED) changement_fonction();
    return 0;
}

int cf_input_2_gamme(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (aide_clic_droit(event, AIDE_GAMME)) return -1;
    if (event == EVENT_VAL_CHANGED) changement_gamme();
    return 0;
}

int cf_input_2_valeur(int panel, int control, int event, void* callbackData, int eventData1,
                      int eventData2) {
    if (aide_clic_droit(event, AIDE_VALEUR)) return -1;
    if (event == EVENT_VAL_CHANGED) valider_valeur();
    return 0;
}

int cf_input_2_frequence(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2) {
    if (aide_clic_droit(event, AIDE_FREQUENCE)) return -1;
    if (event == EVENT_VAL_CHANGED) valider_frequence();
    return 0;
}

int cf_input_2_liste(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (aide_clic_droit(event, AIDE_LISTE)) return -1;
    if (event != EVENT_VAL_CHANGED || remplissage()) return 0;
    int index = -1;
    if (GetCtrlIndex(panneau(), P_INPUT_2_LISTE, &index) == 0) noter_selection(index);
    return 0;
}

int cf_button_input_2_coller(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_COLLER)) return -1;
    if (event == EVENT_COMMIT) coller();
    return 0;
}

int cf_button_input_2_copier(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_COPIER)) return -1;
    if (event != EVENT_COMMIT) return 0;
    const int p = panneau();
    SetInputMode(p, P_INPUT_2_COPIER, 0);
    const pt_mesure* choisi = point_selectionne();
    if (!choisi) {
        MessagePopup("", T(msg_point_mesure_inexistant));
    } else {
        prendre_en_edition(*choisi);
        touche = 1;
        maj_VALEUR_P_INPUT_2();
        maj_FONCTION_P_INPUT_2();
        maj_GAMME_P_INPUT_2();
        SetCtrlIndex(p, P_INPUT_2_LISTE, index_pt_mesure_liste);
    }
    SetInputMode(p, P_INPUT_2_COPIER, 1);
    SetActiveCtrl(p, P_INPUT_2_COPIER);
    return 0;
}

int cf_button_input_2_couper(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_COUPER)) return -1;
    if (event != EVENT_COMMIT) return 0;
    const int p = panneau();
    SetInputMode(p, P_INPUT_2_COUPER, 0);
    pt_mesure* choisi = point_selectionne();
    if (!choisi || !g_edition) {
        MessagePopup("", T(msg_point_mesure_inexistant));
    } else {
        const int index = index_pt_mesure_liste;
        pt_mesure* avant = point_a(index - 1);
        if (avant) avant->suivant = choisi->suivant;
        else liste_courante = choisi->suivant;
        choisi->suivant = nullptr;
        // The point taken out becomes the editing record.
        liberer_edition();
        g_edition = choisi;
        pt_mesure_courante = choisi;
        DeleteListItem(p, P_INPUT_2_LISTE, index, 1);
        const int reste = verif_liste_nombre(liste_courante);
        selectionner(reste == 0 ? -1 : (index < reste ? index : reste - 1));
        touche = 1;
        rafraichir();
    }
    SetInputMode(p, P_INPUT_2_COUPER, 1);
    SetActiveCtrl(p, P_INPUT_2_COUPER);
    return 0;
}

int cf_button_input_2_ok(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2) {
    if (aide_clic_droit(event, AIDE_OK)) return -1;
    if (event != EVENT_COMMIT) return 0;
    verif_liste_liberer(&liste_ancienne);
    liberer_edition();
    pt_mesure_courante = liste_courante;
    oublier_selection();
    HidePanel(panneau());
    desactive_menu(0);
    return 0;
}

int cf_button_input_2_abandon(int panel, int control, int event, void* callbackData,
                              int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_ABANDON)) return -1;
    if (event != EVENT_COMMIT) return 0;
    verif_liste_liberer(&liste_courante);
    liste_courante = liste_ancienne;
    liste_ancienne = nullptr;
    liberer_edition();
    pt_mesure_courante = liste_courante;
    oublier_selection();
    ClearListCtrl(panneau(), P_INPUT_2_LISTE);
    CopyString(calib_repertoire_etalon,
               std::string(calib_old_repertoire_etalon,
                           strnlen(calib_old_repertoire_etalon, MAX_CAR_ANCIEN_REPERTOIRE))
                   .c_str());
    HidePanel(panneau());
    desactive_menu(0);
    return 0;
}

int cf_button_input_2_defaut(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_DEFAUT)) return -1;
    if (event != EVENT_COMMIT || !g_edition) return 0;
    griser_boutons(1);
    ProcessSystemEvents();
    val_def = 1;
    activation_liste_defaut = 1;
    const pt_mesure avant = *g_edition;
    vider_pour_remplissage();
    // Without memory the remaining points are skipped.
    remplir(std::begin(valeur_defaut), std::end(valeur_defaut));
    montrer_premier_point(avant);
    val_def = 0;
    verif_fichier_liste[0] = '\0';
    activation_liste_defaut = 0;
    griser_boutons(0);
    ProcessSystemEvents();
    touche = 0;
    return 0;
}

int cf_button_input_2_charger(int panel, int control, int event, void* callbackData,
                              int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_CHARGER)) return -1;
    if (event != EVENT_COMMIT) return 0;
    activation_liste_defaut = 1;
    griser_boutons(1);
    ProcessSystemEvents();
    std::string chemin;
    const int choix = FileSelectPopup(calib_repertoire_etalon, MASQUE_MES, "",
                                      T(msg_charge_liste_titre), VAL_LOAD_BUTTON, 0, 0, 1, 0,
                                      &chemin);
    if (choix == VAL_EXISTING_FILE_SELECTED) {
        // A path cut to fit would name another file.
        const bool tient = chemin.size() < sizeof verif_fichier_liste;
        if (tient) CopyString(verif_fichier_liste, chemin.c_str());
        if (!tient || !finit_par(chemin, "mes") || verif_liste_charge(verif_fichier_liste) != 0)
            calib_affiche_erreur(ERR_CHARGE_LISTE);
        else
            repertoire_du_fichier(verif_fichier_liste);
    }
    griser_boutons(0);
    ProcessSystemEvents();
    activation_liste_defaut = 0;
    return 0;
}

int cf_button_input_2_enregistrer(int panel, int control, int event, void* callbackData,
                                  int eventData1, int eventData2) {
    if (aide_clic_droit(event, AIDE_ENREGISTRER)) return -1;
    if (event != EVENT_COMMIT) return 0;
    std::string chemin;
    const int choix = FileSelectPopup(calib_repertoire_etalon, MASQUE_MES, "",
                                      T(msg_sauve_liste_titre), VAL_SAVE_BUTTON, 0, 0, 1, 0,
                                      &chemin);
    if (choix != VAL_EXISTING_FILE_SELECTED && choix != VAL_NEW_FILE_SELECTED) return 0;
    // Open takes only names ending in "mes": a list saved under another
    // name could not be opened again.
    if (!finit_par(chemin, EXTENSION_MES)) chemin += EXTENSION_MES;
    if (chemin.size() >= sizeof verif_fichier_liste) {
        calib_affiche_erreur(ERR_SAUVE_LISTE);
        return 0;
    }
    CopyString(verif_fichier_liste, chemin.c_str());
    if (verif_liste_sauve(verif_fichier_liste) != 0)
        calib_affiche_erreur(ERR_SAUVE_LISTE);
    else
        repertoire_du_fichier(verif_fichier_liste);
    return 0;
}

void liste_register_callbacks() {
    RegisterMenuCallback("cf_menu_pts_mesure", cf_menu_pts_mesure);
    RegisterCtrlCallback("cf_panel_pts_mesure", cf_panel_pts_mesure);
    RegisterCtrlCallback("cf_input_2_fonction", cf_input_2_fonction);
    RegisterCtrlCallback("cf_input_2_gamme", cf_input_2_gamme);
    RegisterCtrlCallback("cf_input_2_valeur", cf_input_2_valeur);
    RegisterCtrlCallback("cf_input_2_frequence", cf_input_2_frequence);
    RegisterCtrlCallback("cf_input_2_liste", cf_input_2_liste);
    RegisterCtrlCallback("cf_button_input_2_coller", cf_button_input_2_coller);
    RegisterCtrlCallback("cf_button_input_2_copier", cf_button_input_2_copier);
    RegisterCtrlCallback("cf_button_input_2_couper", cf_button_input_2_couper);
    RegisterCtrlCallback("cf_button_input_2_ok", cf_button_input_2_ok);
    RegisterCtrlCallback("cf_button_input_2_abandon", cf_button_input_2_abandon);
    RegisterCtrlCallback("cf_button_input_2_defaut", cf_button_input_2_defaut);
    RegisterCtrlCallback("cf_button_input_2_charger", cf_button_input_2_charger);
    RegisterCtrlCallback("cf_button_input_2_enregistrer", cf_button_input_2_enregistrer);
}
