// Shared by the files of the procedure driver only.
#pragma once

#include "calib/calib.h"
#include "calib/liste.h"
#include "runtime/rt_ui.h"

// The procedure panel.
int panneau_calib();
void griser(int control, int dim);
void montrer(int control, int visible);
void message_calib(const char* texte);
// Stops whichever measurement loop is installed.
void arreter_boucle();
// Installs a measurement loop at the given rate (milliseconds).
void installer_boucle(CtrlCallbackPtr boucle, int rate);
// P_CALIB_AVANCEMENT from a count and a total (100 when the total is 0).
void avancement(int fait, int total);
// The model's tolerance column and model index (0 to 5).
int colonne_modele();

// One reading of the meter in a loop: 0, or the driver's code after the
// procedure was ended. The text's "- " is turned into " -".
int lire_boucle();
// The first reading of a phase (decimals shown); 0 or the driver's code
// after the procedure was ended. An overload leaves the decimals to the loop.
int premiere_lecture();
// Takes the decimals from the reading just made, when still unknown.
void prendre_decimales();
// True when the text is a reading (two characters or more).
bool lecture_presente();
// Where the procedure stands, on its panel: the phase, point n of N, the
// time left at the pace so far.
void calib_deroulement();
// The live reading blank and black, as a point is shown.
void effacer_lecture();
// Nothing of the point before on view: both readings blank, the gauge and
// the value to apply empty until this point's limits are set.
void effacer_point();
// The number of a reading text; false when it holds none.
bool valeur_lecture(const char* texte, float* v);

// The gauge between an adjustment row's limits, at its standard.
void jauge_limites(const point_etalon& pt);

// Adjustment and verification branches of the two loops.
void boucle_avant_ajustage();
void boucle_apres_ajustage();
void boucle_avant_verification();
void boucle_apres_verification();
void boucle_test_ligne(bool apres);

// Limits and threshold band of the current list point (verification), in
// one place: the verification's arithmetic (double, the width as a float).
void limites_point_liste(pt_mesure* p);
bool ligne_cycle(int ligne);  // duty-cycle rows 91-128
// Whether a meter of tolerance column j has the function of a row.
bool verif_disponible(int ligne, int j);
// connexion, input_msg, calib_p and calib_D of a list point on a row, column j.
void verif_regler_point(int ligne, const pt_mesure& pm, int j);

// Registers the callbacks of the procedure panel and the Run menu.
void calib_register_callbacks();

// Shows the statement panel at the end of a verification phase.
void afficher_constat();
