// Message catalogue: the groups in their stored order.
// Windows-1252 bytes written as octal escapes (\351 e acute, \265 micro, \260 degree).
// Spacing, trailing blanks and spelling of the texts are part of what panels,
// popups and reports show: leave them as they stand.
#include "messages.h"

// Holds the operator texts of a multimeter verification and adjustment program as constant arrays,
// one array per message, with the columns in the order French, English, German, Spanish. Nothing
// is computed: a message is chosen by its array and a language by the column number. Behind the
// arrays, msg_catalogue pairs each of them with its own name, in the same order, so that the texts
// can also be walked through or found by name, and msg_catalogue_count gives the length of that
// table. The one object that can change is calib_langue, which starts at 0, the number of the
// French column.
short calib_langue = 0;

// Menu bar and menu items.
const char* const barre_menu_fichier[NB_LANGUES] = {"__Fichier", "__File", "__Datei", "__Archivo"};
// An octal escape takes three digits at most, so \351cuter is the one byte \351 followed by the
// letters cuter. A hexadecimal escape has no such limit and would take in the c as one more digit.
const char* const barre_menu_executer[NB_LANGUES] = {"__Ex\351cuter", "__Run", "", ""};
// A const object at namespace scope is private to its file unless an extern declaration of it
// comes first. A new array can therefore be used from other files only once the header included
// above declares it extern.
const char* const barre_menu_documents[NB_LANGUES] = {"__Documents", "__Documents", "", ""};
// The two underscores are ordinary characters as far as the language is concerned, and they stand
// right before one letter of the menu text. They count in a length or a comparison: __Options has
// 9 characters, not 7, and does not compare equal to Options.
const char* const barre_menu_options[NB_LANGUES] = {"__Options", "__Options", "__Optionen", "__Opciones"};
// The one menu bar text without the two underscores, and the same in the four columns.
const char* const barre_menu_aide[NB_LANGUES] = {"?", "?", "?", "?"};
const char* const barre_menu_quitter[NB_LANGUES] = {"__Quitter", "__Quit", "__Beenden", "__Salir"};
const char* const item_menu_fichier_pts_mesure[NB_LANGUES] = {
    "Points de __mesure", "__Measurement points", "", ""};
// The texts fill the columns from 0 upwards. If one is left out, those behind it move one column
// forward and the last element becomes a null pointer, with no complaint from the compiler:
// without the French text here, column 0 would hold the English one.
const char* const item_menu_fichier_pts_ajustage[NB_LANGUES] = {
    "Points d'__ajustage", "__Adjustment points", "", ""};
const char* const item_menu_fichier_imprimer[NB_LANGUES] = {
    "__Imprimer...", "__Print...", "__Drucken...", "__Imprimir..."};
const char* const item_menu_executer_calibration[NB_LANGUES] = {"__Ajustage", "__Adjustment", "", ""};
const char* const item_menu_executer_verification[NB_LANGUES] = {
    "__V\351rification", "__Verification", "", ""};
// The marked letter lies inside the word because V and A are already used by the two items above.
// French marks the r and English the e.
const char* const item_menu_executer_verifajust[NB_LANGUES] = {
    "V\351__rification & Ajustage", "V__erification & Adjustment", "", ""};
// This item and the next both begin with Relev\351, so the mark sits on the word that tells them
// apart: m here and a in the next one. The statement item marks C in French and s in English.
const char* const item_menu_documents_r_mesures[NB_LANGUES] = {
    "Relev\351 de __mesures", "__Measurement Report", "", ""};
const char* const item_menu_documents_pv[NB_LANGUES] = {
    "Relev\351 d'__ajustage", "__Adjustment Report", "", ""};
const char* const item_menu_documents_constat[NB_LANGUES] = {
    "__Constat de v\351rification", "Verification __statement", "", ""};
const char* const item_menu_options_rs232[NB_LANGUES] = {"__RS232", "__RS232", "", ""};
// Filled in for the four languages, like the two language names further down, so the way to the
// language choice can be read whichever column is in use.
const char* const item_menu_options_langue[NB_LANGUES] = {"__Langue", "__Language", "__Sprache", "__Idioma"};
const char* const item_menu_options_configuration[NB_LANGUES] = {
    "__Enregistrer la configuration en quittant", "__Save settings on exit", "", ""};
// The port names are stored a second time in msg_com_com1 and msg_com_com2. The two sets are
// separate strings, so a change to one leaves the other as it was.
const char* const item_menu_options_rs232_com1[NB_LANGUES] = {"COM1", "COM1", "", ""};
const char* const item_menu_options_rs232_com2[NB_LANGUES] = {"COM2", "COM2", "", ""};
// The column is the language the menu is shown in, not the language being offered: the texts here
// all name French. The byte \347 is c cedilla and \366 is o umlaut.
const char* const item_menu_options_francais[NB_LANGUES] = {
    "__Francais", "__Fran\347ais", "__Franz\366sisch", "__Franc\351s"};
const char* const item_menu_options_anglais[NB_LANGUES] = {
    "__English", "__English", "__Englisch", "__Ingl\351s"};
// The byte \334 is U umlaut, so in German the marked letter is not a plain ASCII one.
const char* const item_menu_aide_a_props_de[NB_LANGUES] = {
    "A __propos de", "__About", "__\334ber", "__Acerca de"};
const char* const item_menu_aide_aide[NB_LANGUES] = {"__Aide", "__Help", "__Hilfe", "__Ayuda"};

// Toolbar tooltips.
const char* const msg_toolbar_fich_mesures[NB_LANGUES] = {"Points de mesures", "Measurement points", "", ""};
// Same wording as item_menu_fichier_pts_ajustage but without the underscores. They are two
// independent strings, so a new wording has to be entered in both places.
const char* const msg_toolbar_fich_etalon[NB_LANGUES] = {"Points d'ajustage", "Adjustment points", "", ""};
const char* const msg_toolbar_verif[NB_LANGUES] = {"V\351rification", "Verification", "", ""};
const char* const msg_toolbar_ajust[NB_LANGUES] = {"Ajustage", "Adjustment", "", ""};
const char* const msg_toolbar_verifajust[NB_LANGUES] = {
    "V\351rification & Ajustage", "Verification & Adjustment", "", ""};
const char* const msg_toolbar_imprimer[NB_LANGUES] = {"Impression", "Print", "Drucken", "Imprimir"};
// This text and the next two name the same three documents as the documents menu, in the same
// order. The identifiers do not match one to one: msg_toolbar_ra carries the wording of
// item_menu_documents_pv, the adjustment report.
const char* const msg_toolbar_rv[NB_LANGUES] = {"Relev\351 de mesures", "Measurement Report", "", ""};
const char* const msg_toolbar_ra[NB_LANGUES] = {"Relev\351 d'ajustage", "Adjustment Report", "", ""};
const char* const msg_toolbar_cv[NB_LANGUES] = {
    "Constat de v\351rification", "Verification statement", "", ""};
const char* const msg_toolbar_aide[NB_LANGUES] = {"Aide", "Help", "Hilfe", "Ayuda"};
const char* const msg_toolbar_quitte[NB_LANGUES] = {"Quitter", "Quit", "Beenden", "Salir"};

// Main window, common buttons, serial port.
const char* const msg_princ_texte_1[NB_LANGUES] = {"Logiciel", "Metrology", "", ""};
// Second half of a title that begins in msg_princ_texte_1. The word order differs, Logiciel then
// de M\351trologie against Metrology then Software, so the two halves have to be translated as a
// pair. The five leading blanks push the English word to the right.
const char* const msg_princ_texte_2[NB_LANGUES] = {"de M\351trologie", "     Software", "", ""};
const char* const msg_calib_oui[NB_LANGUES] = {"Oui", "Yes", "Ja", "Si"};
const char* const msg_calib_ok[NB_LANGUES] = {"OK", "OK", "OK", "OK"};
const char* const msg_calib_non[NB_LANGUES] = {"Non", "No", "Nein", "No"};
// Differs from msg_calib_annuler below in the French column only, Abandon against Annuler; the
// other three columns are equal. The choice between the two therefore shows in French alone, and a
// mix-up will not be noticed in an English test.
const char* const msg_calib_cancel[NB_LANGUES] = {"Abandon", "Cancel", "Abbrechen", "Cancelar"};
const char* const msg_calib_annuler[NB_LANGUES] = {"Annuler", "Cancel", "Abbrechen", "Cancelar"};
// The product name is also written out inside msg_quitte_msg_c, so a new name has to be entered in
// both.
const char* const msg_title_c[NB_LANGUES] = {"QX-TORV2 C", "QX-TORV2 C", "QX-TORV2 C", "QX-TORV2 C"};
const char* const msg_com_com1[NB_LANGUES] = {"COM1", "COM1", "COM1", "COM1"};
const char* const msg_com_com2[NB_LANGUES] = {"COM2", "COM2", "COM2", "COM2"};
const char* const msg_com_titre[NB_LANGUES] = {"Erreur de communication", "Communication error", "", ""};
// The pieces between two commas are joined into one string when compiled, and no blank is added at
// the joints. The blank that ends a piece is therefore needed: without it, la touche would become
// latouche. A comma put between two pieces would split the text and push what follows into the
// next language. The sentence also quotes the labels of msg_com_com1, msg_com_com2 and
// msg_calib_cancel, so it has to change when they do.
const char* const msg_com_msg[NB_LANGUES] = {
    "V\351rifiez que le multim\350tre est en mode commande \340 distance (appuyez sur la "
    "touche Pk+/- en allumant le multim\350tre : le symbole <RS 232> s'allume pendant 2 "
    "secondes), puis choisissez le port s\351rie COM1 ou COM2, ou Abandon",
    "Insure the multimeter is Remote controlled (press Pk+/- key while switching on the "
    "multimeter: the  <RS 232> lights during 2 seconds), then select the serial port COM1 "
    "or COM2 or Cancel",
    "", ""};
// In the identifiers, etalon goes with the adjustment points and liste with the measurement
// points. The saving texts below and the msg_input editors deal with the same two kinds of file.
const char* const msg_charge_etalon_titre[NB_LANGUES] = {
    "Charger un fichier de points d'ajustage", "Load an adjustment points file", "", ""};
const char* const msg_charge_liste_titre[NB_LANGUES] = {
    "Charger un fichier de points de mesure", "Load an measurement points file", "", ""};
const char* const msg_sauve_etalon_titre[NB_LANGUES] = {
    "Enregistrer les points d'ajustage", "Save adjustment points", "", ""};
const char* const msg_sauve_etalon_msg[NB_LANGUES] = {
    "Enregistrer les modifications ?", "Save changes?", "", ""};
const char* const msg_sauve_liste_titre[NB_LANGUES] = {
    "Enregistrer les points de mesure", "Save measurement points", "", ""};
const char* const msg_sauve_liste_msg[NB_LANGUES] = {
    "Enregistrer les modifications de la liste ?", "Save changes to the list?", "", ""};

// The meter's own AC zero adjustment.
const char* const msg_rms_titre[NB_LANGUES] = {
    "Ajustage du z\351ro en mode AC", "Adjust the zero in AC mode", "", ""};
// The four numbered texts follow the order of the work: explain and ask, start the meter with
// RANGE and HOLD pressed, wait for the bargraph, then restart it for the serial link. Shown in
// another order, the key presses would no longer fit the state of the meter. A line break on
// screen comes from \n only; the breaks between the quoted pieces do not show.
const char* const msg_rms_texte1_v2[NB_LANGUES] = {
    "Pour compenser les variations de l'environnement du multim\350tre (temp\351rature, "
    "tension de la pile).\n"
    "La proc\351dure dure environ 3 minutes. Voulez-vous ajuster ?",
    "To overcome variations in the multimeter environment(temperature, battery voltage).\n"
    "The procedure takes approximately 3 minutes. Do you want to adjust?",
    "", ""};
const char* const msg_rms_texte2_v2[NB_LANGUES] = {
    "Allumez le multim\350tre en appuyant sur \n"
    "les touches RANGE et HOLD.",
    "Switch on the multimeter while pressing \n"
    "the RANGE and the HOLD keys.",
    "", ""};
// The wait belongs before the click: the operator's OK is what tells that the bargraph has
// appeared. The label quoted is that of msg_calib_ok.
const char* const msg_rms_texte3_v2[NB_LANGUES] = {
    "Attendez l'affichage du bargraphe du multim\350tre\n"
    "avant de cliquer sur OK !",
    "Wait for the display of multimeter bargraph\n"
    "for clicking OK!",
    "", ""};
// The meter was started with RANGE and HOLD in the second text, so it has to be switched off and
// on again with the other key before it is in RS232 mode. It is the same start-up that msg_com_msg
// asks for.
const char* const msg_rms_texte4_v2[NB_LANGUES] = {
    "Pour mettre le multim\350tre en mode RS232, \351teignez-le puis rallumez-le en "
    "appuyant sur la touche PK+/-.",
    "To set the multimeter in RS232 mode, switch off the multimeter then on while pressing "
    "the PK+/- key.",
    "", ""};

// Cancel questions.
const char* const msg_calib_abandon[NB_LANGUES] = {
    "En cas d'abandon, les r\351glages pr\351c\351dents du multim\350tre seront restitu\351s.\n"
    " Confirmez-vous l'abandon ?",
    "If cancel, the previous multimeter settings will be restored.\n"
    " Confirm cancel ?",
    "", ""};
// The cancel questions each announce a different loss and cannot stand in for one another. Here
// the verified points are lost, with neither file nor printout; msg_calib_abandon above announces
// instead that the former settings of the meter are put back.
const char* const msg_verif_abandon[NB_LANGUES] = {
    "En cas d'abandon, tous les points de v\351rification effectu\351s seront perdus. "
    "Aucun fichier ni aucune impression ne seront r\351alis\351s.\n"
    " Confirmez-vous l'abandon ?",
    "If cancel, all the verification points done will be lost. No store file nor hard copy "
    "will be done.\n"
    " Confirm cancel ?",
    "", ""};
// For a verification that is the first step of the combined procedure: besides the points, the
// adjustment that would have followed is given up as well, which the plain verification question
// does not say.
const char* const msg_verif1_abandon[NB_LANGUES] = {
    "En cas d'abandon, tous les points de v\351rification effectu\351s seront perdus "
    "(aucun fichier ni aucune impression ne seront r\351alis\351s). La proc\351dure "
    "V\351rification & Ajustage sera interrompue.\n"
    " Confirmez-vous l'abandon ?",
    "If cancel, all the verification points done will be lost (No store file nor hard copy "
    "will be done). The Verification & Ajustment procedure will be aborted.\n"
    " Confirm cancel ?",
    "", ""};
// For the adjustment step of the combined procedure. The former settings come back, but the
// verification made before it keeps its worth: the text says that the run is reduced to a simple
// verification.
const char* const msg_verif_ajust_abandon[NB_LANGUES] = {
    "En cas d'abandon, les r\351glages pr\351c\351dents du multim\350tre seront "
    "restitu\351s. La proc\351dure V\351rification & Ajustage sera interrompue et se "
    "r\351sumera \340 une simple v\351rification. Confirmez-vous l'abandon ?",
    "If cancel, the previous multimeter settings will be restored. The Verification & "
    "Ajustment procedure will be aborted. It will be summerized as a simple verification "
    "procedure. Confirm cancel ?",
    "", ""};
// For the verification that follows an adjustment. It speaks of no restored settings; what is lost
// is the proof of the state after the adjustment. Both texts end with a blank after the question
// mark.
const char* const msg_verif2_abandon[NB_LANGUES] = {
    "En cas d'abandon, tous les points de v\351rification effectu\351s seront perdus "
    "(aucun fichier ne sera enregistr\351). La proc\351dure V\351rification & Ajustage "
    "sera interrompue sans aucun document pour la tra\347abilit\351 apr\350s ajustage.\n"
    " Confirmez-vous l'abandon ? ",
    "If cancel, all the verification points done will be lost (No store file will be "
    "done).The Verification & Ajustment procedure will be aborted without any document for "
    "the post adjustment tracability.\n"
    " Confirm cancel ? ",
    "", ""};

// Procedure panel.
const char* const msg_num_serie[NB_LANGUES] = {"num\351ro de s\351rie", "serial number", "", ""};
// This text and several below are parts of an instruction, not whole sentences: values and units
// have to be put between or after them. A translation must therefore keep an order of words that
// still reads well with the same values in the same places.
const char* const msg_calib_val_injec[NB_LANGUES] = {"Appliquez", "Apply", "", ""};
const char* const msg_calib_val_pt1000[NB_LANGUES] = {
    "Avec une pt 1000, ou X Ohm.\n"
    "Voir les annexes du manuel.",
    "With a pt 1000, or X Ohm.\n"
    "See manual annexes.",
    "", ""};
// The resistance of a platinum sensor changes with temperature, so the text can only say X Ohm and
// point to the manual. The text below, for 0 \260C, can give a figure.
const char* const msg_calib_val_pt100[NB_LANGUES] = {
    "Avec une pt 100, ou X Ohm.\n"
    "Voir les annexes du manuel.",
    "With a pt 100, or X Ohm.\n"
    "See manual annexes.",
    "", ""};
// A Pt100 sensor has 100 Ohm at 0 \260C, which is why a fixed resistance can be named here. The
// version for the pt 1000 sensor, near the end of the arrays, names 1000 Ohm for the same reason.
const char* const msg_calib_val0_pt100[NB_LANGUES] = {
    "Avec une pt 100 \340 0 \260C, ou 100 Ohm.\n"
    "Voir les annexes du manuel.",
    "With a pt 100 at 0 \260C, or 100 Ohm.\n"
    "See manual annexes.",
    "", ""};
// Breaks off before the figure; a duty cycle is a share of the period, so the matching unit text
// is msg_calib_vi_pourc.
const char* const msg_calib_val_signal[NB_LANGUES] = {
    "un signal dont le rapport cyclique est", "a signal which Duty Cycle is", "", ""};
const char* const msg_calib_signal[NB_LANGUES] = {
    "avec un signal compris entre", "with a signal between", "", ""};
const char* const msg_calib_freq[NB_LANGUES] = {"une fr\351quence de", "a frequency of", "", ""};
const char* const msg_calib_avec_signal[NB_LANGUES] = {
    "avec un signal Vac de", "with a Vac signal to", "", ""};
// The blanks on both sides are part of the text, so it can be set straight between two values: 5
// and 10 become 5 \340 10. Trimming it would run the three together.
const char* const msg_calib_a[NB_LANGUES] = {" \340 ", " to ", "", ""};
// The help, end of procedure and connection texts tell the operator to click on Suite or Next,
// without the underscores. If this label changes, those sentences have to follow, or they will
// name a button that is not there.
const char* const msg_calib_suite[NB_LANGUES] = {"__Suite", "__Next", "", ""};
// Quoted as Reprise or Again in msg_calib_aide_reprise and msg_calib_aide_verif, which have to
// keep the same word.
const char* const msg_calib_reprise[NB_LANGUES] = {"__Reprise", "__Again", "", ""};
// Same words as msg_calib_action two lines below, apart from the underscores. The help texts quote
// the form without them.
const char* const msg_calib_calibration[NB_LANGUES] = {"__Ajustage", "__Adjustment", "", ""};
// The action, avant and apres groups come in pairs, one wording for verification and one for
// adjustment: this one says Enregistrer where msg_calib_action says Ajustage. Verification only
// records a reading, while adjustment changes the meter, so the two must not be exchanged.
const char* const msg_verif_action[NB_LANGUES] = {"Enregistrer", "Save", "", ""};
const char* const msg_calib_action[NB_LANGUES] = {"Ajustage", "Adjustment", "", ""};
// The words SANS correction tell the operator that the reading does not yet include the
// adjustment. Its partner msg_calib_apres names the reading taken once the adjustment is done.
const char* const msg_calib_avant[NB_LANGUES] = {
    "Mesure SANS correction", "Measurement WITHOUT correction ", "", ""};
const char* const msg_verif_avant[NB_LANGUES] = {"Mesure ", "Measure ", "", ""};
const char* const msg_calib_apres[NB_LANGUES] = {
    "Mesure APRES ajustage", "Measurement AFTER adjustment", "", ""};
const char* const msg_verif_apres[NB_LANGUES] = {"Mesure enregistr\351e", "Measurement saved", "", ""};
// Starts directly with the percent sign, to follow a number. It must be handed to printf-like
// functions as an argument and never as the format: in % done, the percent sign, the blank and the
// d form a valid conversion that would try to read an int.
const char* const msg_calib_avancement[NB_LANGUES] = {"% r\351alis\351", "% done", "", ""};
// The three test line titles belong together: the present reading, the saved one and the expected
// one. The endings avant, apres and ideal stand for them in that order.
const char* const msg_calib_testline_titre_avant[NB_LANGUES] = {
    "Mesure courante", "Current measurement", "", ""};
const char* const msg_calib_testline_titre_apres[NB_LANGUES] = {
    "Mesure enregistr\351e", "Measurement Saved", "", ""};
const char* const msg_calib_testline_titre_ideal[NB_LANGUES] = {
    "Mesure attendue", "Measurement expected", "", ""};
// Says that the switch position is shown above, so the text only makes sense on a panel that
// displays the position higher up than this message.
const char* const msg_calib_commut_not_ok[NB_LANGUES] = {
    "Placez le commutateur rotatif sur la position indiqu\351e ci-dessus.",
    "Change the rotary switch position as indicated above.",
    "", ""};
// Two conditions in a set order: the reading must be stable before the click, because an
// adjustment made on a moving value would carry the error into the meter. The phrase sans
// correction repeats the title in msg_calib_avant.
const char* const msg_calib_aide_ajustage[NB_LANGUES] = {
    "Lorsque la mesure sans correction est stable, cliquez sur Ajustage.",
    "When measurement without correction is stable, click on Adjustment.",
    "", ""};
const char* const msg_calib_aide_verification[NB_LANGUES] = {
    "Lorsque la mesure est stable, cliquez sur Enregistrer.",
    "When measurement is stable, click on Save.",
    "", ""};
// Differs from the text above by one word, indication in place of mesure. Apart from that word, a
// change in wording belongs in both.
const char* const msg_calib_aide_verification_test_line[NB_LANGUES] = {
    "Lorsque l'indication est stable, cliquez sur Enregistrer.",
    "When the indication is stable, click on Save.",
    "", ""};
const char* const msg_calib_aide_suite[NB_LANGUES] = {
    "Lorsque la mesure est stable, cliquez sur Suite.",
    "When measurement is stable , click on Next.",
    "", ""};
// Other half of msg_calib_aide_suite: that one says how to go on with a good reading, this one how
// to repeat when the reading is out of specification.
const char* const msg_calib_aide_reprise[NB_LANGUES] = {
    "Si la mesure est hors sp\351cification, cliquez sur Reprise.",
    "If measurement outside specification, click on Again.",
    "", ""};
// Forms a pair with msg_calib_aide_verif below: the value is already saved, and the operator
// either goes on with Suite or measures the point again with Reprise.
const char* const msg_calib_aide_verif1[NB_LANGUES] = {
    "Mesure enregistr\351e : cliquez sur Suite pour passer au point de mesure suivant.",
    "Measurement saved: click on Next to go to the next measurement point.",
    "", ""};
const char* const msg_calib_aide_verif[NB_LANGUES] = {
    "Si la mesure est hors sp\351cification, cliquez sur Reprise pour mesurer \340 nouveau "
    "le point.",
    "If measurement outside specification, click on Again to measure the point again.",
    "", ""};

// Operator instructions and unit texts of the point table.
const char* const msg_calib_vi_court_circuit[NB_LANGUES] = {
    "Court-circuitez les entr\351es V/Ohm et COM. ", "Short-circuit V/Ohm and COM inputs.", "", ""};
// Stops after cliquez sur with a trailing blank and needs an ending. Followed by
// msg_calib_vi_ajustage it reads cliquez sur Ajustage. and followed by msg_calib_vi_verification
// it reads cliquez sur Enregistrer.
const char* const msg_calib_vi_court_circuit1[NB_LANGUES] = {
    "Court-circuitez les entr\351es V/Ohm et COM puis lorsque la mesure est stable, cliquez sur ",
    "Short-circuit V/Ohm and COM inputs, and when measurement is stable, click on ",
    "", ""};
// The 2 does not mean a continuation of the text before: it is the short circuit on the current
// inputs, \265A/mA and COM, where the two groups above speak of V/Ohm and COM. Unlike
// msg_calib_vi_court_circuit1, it is a complete sentence.
const char* const msg_calib_vi_court_circuit2[NB_LANGUES] = {
    "Court-circuitez les entr\351es \265A/mA et COM. ", "Short-circuit \265A/mA and COM inputs.", "", ""};
// Same inputs as msg_calib_vi_court_circuit1, but it does not ask to wait for a stable reading. It
// also stops before the name of the button.
const char* const msg_calib_vi_court_circuit_rms[NB_LANGUES] = {
    "Court-circuitez les entr\351es V/Ohm et COM, puis cliquez sur ",
    "Short-circuit V/Ohm and COM inputs, then click on ",
    "", ""};
// The opposite of msg_calib_vi_court_circuit2: the current inputs are left open, so that no
// current flows. The sentence is open at its end too, and needs one of the two endings below.
const char* const msg_calib_vi_circuit_ouvert[NB_LANGUES] = {
    "Laisser les entr\351es \265A/mA et COM en l'air, puis lorsque la mesure est stable "
    "cliquez sur ",
    "Make a open-circuit between \265A/mA and COM inputs, and when measurement is stable click on ",
    "", ""};
// Ending for the instructions that stop after cliquez sur or click on. It brings the full stop but
// no leading blank, since the first part already ends with one. The word has to stay that of
// msg_calib_action.
const char* const msg_calib_vi_ajustage[NB_LANGUES] = {"Ajustage.", "Adjustment.", "", ""};
// The same ending for a verification, with the word of msg_verif_action. Taking the wrong one of
// the two would send the operator to a button of the other procedure.
const char* const msg_calib_vi_verification[NB_LANGUES] = {"Enregistrer.", "Save.", "", ""};
// The leading blank sets the unit off from the number before it: 5 gives 5 V DC. A trailing blank
// is found on some units, as here, and not on others, as in the next one, so the distance to
// whatever is appended differs.
const char* const msg_calib_vi_v[NB_LANGUES] = {" V DC ", " V DC ", " V DC ", " V DC "};
const char* const msg_calib_vi_mv[NB_LANGUES] = {" mV DC", " mV DC", " mV DC", " mV DC"};
// A lone percent sign followed by a blank, so the text must not be used as a printf format. As an
// argument for %s it comes out unchanged.
const char* const msg_calib_vi_pourc[NB_LANGUES] = {" % ", " % ", " % ", " % "};
// One text that fits between two numbers: it gives the unit of the first, ends the line, and
// announces the second. With 400 and 50 around it, the first line reads 400 mV AC, and the second
// starts with Fr\351quence. There is no blank after that word, so one has to come with the number.
const char* const msg_calib_vi_mvac[NB_LANGUES] = {
    " mV AC,\nFr\351quence", " mV AC,\nFrequency", " mV AC,\n ?", " mV AC,\n ?"};
const char* const msg_calib_vi_mvacdc[NB_LANGUES] = {
    " mV AC+DC,\nFr\351quence", " mV AC+DC,\nFrequency", " mV AC+DC,\n ?", " mV AC+DC,\n ?"};
// The split over two lines is the same as for the millivolt units. The AC and AC+DC forms have
// separate arrays, so a change to the layout has to be made in both.
const char* const msg_calib_vi_vac[NB_LANGUES] = {
    " V AC,\nFr\351quence", " V AC,\nFrequency", " V AC,\n ?", " V AC,\n ?"};
const char* const msg_calib_vi_vacdc[NB_LANGUES] = {
    " V AC+DC,\nFr\351quence", " V AC+DC,\nFrequency", " V AC+DC,\n ?", " V AC+DC,\n ?"};
// Here the number is part of the text, as in the 400 Hz group below: this is a whole value and not
// a unit to be put behind a figure. A different test frequency would need a different text.
const char* const msg_calib_vi_test_line[NB_LANGUES] = {" 5 kHz ", " 5 kHz ", " 5 kHz ", " 5 kHz "};
const char* const msg_calib_vi_400hz[NB_LANGUES] = {" 400 Hz ", " 400 Hz ", " 400 Hz ", " 400 Hz "};
// DC units have no frequency part and stay on one line. In \265A the escape ends after its three
// digits and the A remains a letter; written in hexadecimal, the A would be read as a further
// digit.
const char* const msg_calib_vi_uadc[NB_LANGUES] = {" \265A DC", " \265A DC", " \265A DC", " \265A DC"};
// The number of lines depends on the language here: two in the French and English columns, where
// the word for frequency follows, and one in the German and Spanish columns, which hold the unit
// alone. The same goes for the other AC current units below.
const char* const msg_calib_vi_uaac[NB_LANGUES] = {
    " \265A AC,\nFr\351quence", " \265A AC,\nFr\351quency", " \265A AC", " \265A AC"};
const char* const msg_calib_vi_uaacdc[NB_LANGUES] = {
    " \265A AC+DC,\nFr\351quence", " \265A AC+DC,\nFr\351quency", " \265A AC+DC", " \265A AC+DC"};
const char* const msg_calib_vi_madc[NB_LANGUES] = {" mA DC", " mA DC", " mA DC", " mA DC"};
const char* const msg_calib_vi_maac[NB_LANGUES] = {
    " mA AC,\nFr\351quence", " mA AC,\nFr\351quency", " mA AC", " mA AC"};
const char* const msg_calib_vi_maacdc[NB_LANGUES] = {
    " mA AC+DC,\nFr\351quence", " mA AC+DC,\nFr\351quency", " mA AC+DC", " mA AC+DC"};
const char* const msg_calib_vi_adc[NB_LANGUES] = {" A DC", " A DC", " A DC", " A DC"};
const char* const msg_calib_vi_aac[NB_LANGUES] = {
    " A AC,\nFr\351quence", " A AC,\nFr\351quency", " A AC", " A AC"};
const char* const msg_calib_vi_aacdc[NB_LANGUES] = {
    " A AC+DC,\nFr\351quence", " A AC+DC,\nFr\351quency", " A AC+DC", " A AC+DC"};
// Windows-1252 has the micro sign but no Greek capital omega, so the unit has to be spelled out in
// this encoding.
const char* const msg_calib_vi_ohm[NB_LANGUES] = {" OHM ", " OHM ", " OHM ", " OHM "};
const char* const msg_calib_vi_kohm[NB_LANGUES] = {" kOHM ", " kOHM ", " kOHM ", " kOHM "};
// The capital M makes this megohm, although the identifier is in lower case. Case carries meaning
// in these units and must survive any conversion: m stands for milli in mA and mF.
const char* const msg_calib_vi_mohm[NB_LANGUES] = {" MOHM ", " MOHM ", " MOHM ", " MOHM "};
const char* const msg_calib_vi_nf[NB_LANGUES] = {" nF ", " nF ", " nF ", " nF "};
const char* const msg_calib_vi_uf[NB_LANGUES] = {" \265F ", " \265F ", " \265F ", " \265F "};
// Millifarad, a thousand times the \265F of the group above; the identifiers use u for micro and m
// for milli.
const char* const msg_calib_vi_mf[NB_LANGUES] = {" mF ", " mF ", " mF ", " mF "};
// Degree sign and letter belong together as the unit. The same byte \260 serves as the raised o of
// N\260 in the information texts.
const char* const msg_calib_vi_deg_C[NB_LANGUES] = {" \260C ", " \260C ", " \260C ", " \260C "};
const char* const msg_calib_vi_deg_F[NB_LANGUES] = {" \260F ", " \260F ", " \260F ", " \260F "};
const char* const msg_calib_vi_db[NB_LANGUES] = {" dB ", " dB ", " dB ", " dB "};
// Both limits of the usable signal in one text, fitting behind msg_calib_signal. For 5 V the lower
// limit 0.5 is a tenth of the range and the upper limit 4.9999 is one step of the last digit below
// it. The numbers are fixed in the text and are not taken from any table here. The last two
// columns hold two blanks.
const char* const msg_calib_vi_5vac[NB_LANGUES] = {" 0.5 et 4.9999 VAC", " 0.5 and 4.9999 VAC", "  ", "  "};
// Same rule one decade higher: 5 is a tenth of 50, and 49.999 is one last digit below it. The
// number of digits stays at five while the decimal point moves.
const char* const msg_calib_vi_50vac[NB_LANGUES] = {" 5 et 49.999 VAC ", " 5 and 49.999 VAC ", "  ", "  "};
const char* const msg_calib_vi_500vac[NB_LANGUES] = {" 50 et 499.99 VAC ", " 50 and 499.99 VAC ", "  ", "  "};
// Again a tenth of the range and one last digit below it: 100 and 999.99 for 1000 V.
const char* const msg_calib_vi_1000vac[NB_LANGUES] = {
    " 100 et 999.99 VAC ", " 100 and 999.99 VAC ", "  ", "  "};
// The AC+DC voltages start with a range of 500 mV, for which the AC list above has no counterpart.
// The two lists therefore do not run in step, and an index into one does not fit the other.
const char* const msg_calib_vi_500mvacdc[NB_LANGUES] = {
    " 50 et 499.99 mVAC+DC ", " 50 and 499.99 mVAC+DC ", "  ", "  "};
const char* const msg_calib_vi_5vacdc[NB_LANGUES] = {
    " 0.5 et 4.9999 VAC+DC", " 0.5 and 4.9999 VAC+DC", "  ", "  "};
const char* const msg_calib_vi_50vacdc[NB_LANGUES] = {
    " 5 et 49.999 VAC+DC ", " 5 and 49.999 VAC+DC ", "  ", "  "};
const char* const msg_calib_vi_500vacdc[NB_LANGUES] = {
    " 50 et 499.99 VAC+DC ", " 50 and 499.99 VAC+DC ", "  ", "  "};
const char* const msg_calib_vi_1000vacdc[NB_LANGUES] = {
    " 100 et 999.99 VAC+DC ", " 100 and 999.99 VAC+DC ", "  ", "  "};
// The figures are the same as for 500 V and 500 mA; the unit alone tells these ranges apart, so it
// must never be cut off when the text is shortened.
const char* const msg_calib_vi_500uaac[NB_LANGUES] = {
    " 50 et 499.99 \265AAC ", " 50 and 499.99 \265AAC ", "  ", "  "};
const char* const msg_calib_vi_5maac[NB_LANGUES] = {
    " 0.5 et 4.9999 mAAC ", " 0.5 and 4.9999 mAAC ", "  ", "  "};
const char* const msg_calib_vi_50maac[NB_LANGUES] = {" 5 et 49.999 mAAC ", " 5 and 49.999 mAAC ", "  ", "  "};
const char* const msg_calib_vi_500maac[NB_LANGUES] = {
    " 50 et 499.99 mAAC ", " 50 and 499.99 mAAC ", "  ", "  "};
const char* const msg_calib_vi_10aac[NB_LANGUES] = {
    " 100 et 999.99 AAC ", " 100 and 999.99 AAC ", "  ", "  "};
// The AC+DC limits repeat those of the AC group for the same current range. If the limits of a
// range change, both texts need the new figures.
const char* const msg_calib_vi_500uaacdc[NB_LANGUES] = {
    " 50 et 499.99 \265AAC+DC ", " 50 and 499.99 \265AAC+DC ", "  ", "  "};
const char* const msg_calib_vi_5maacdc[NB_LANGUES] = {
    " 0.5 et 4.9999 mAAC+DC ", " 0.5 and 4.9999 mAAC+DC ", "  ", "  "};
const char* const msg_calib_vi_50maacdc[NB_LANGUES] = {
    " 5 et 49.999 mAAC+DC ", " 5 and 49.999 mAAC+DC ", "  ", "  "};
const char* const msg_calib_vi_500maacdc[NB_LANGUES] = {
    " 50 et 499.99 mAAC+DC ", " 50 and 499.99 mAAC+DC ", "  ", "  "};
const char* const msg_calib_vi_10aacdc[NB_LANGUES] = {
    " 100 et 999.99 AAC+DC ", " 100 and 999.99 AAC+DC ", "  ", "  "};
const char* const msg_calib_vi_en_l_air[NB_LANGUES] = {
    "Laissez les entr\351es V/Ohm and COM en l'air.", "Disconnect V/Ohm and COM inputs.", "", ""};
// Same instruction as msg_calib_vi_en_l_air, but with the wait for a stable reading and an open
// end for the button name. The other one can stand alone.
const char* const msg_calib_vi_en_l_air_bis[NB_LANGUES] = {
    "Laissez les entr\351es V/Ohm et COM en l'air puis lorsque la mesure est stable, cliquez sur ",
    "Disconnect V/Ohm and COM inputs then when measurement is stable, click on ",
    "", ""};
// The three dots are followed by a blank in both waiting texts, so that something appended does
// not touch them.
const char* const msg_calib_ajustage_wait[NB_LANGUES] = {
    "Ajustage en cours ... ", "Adjustment in progress ... ", "", ""};
const char* const msg_calib_ajustage_wait_2[NB_LANGUES] = {"Patientez ... ", "Wait ... ", "", ""};

// Adjustment points editor and measurement point list editor.
const char* const msg_input_title[NB_LANGUES] = {"Points d'ajustage", "Adjustment points", "", ""};
// The editor buttons carry the two underscores as the menus do. The marked letters differ from one
// another within each language: O, E and V in French, O, S and D in English.
const char* const msg_input_ouvrir[NB_LANGUES] = {"__Ouvrir", "__Open", "", ""};
const char* const msg_input_enregistrer[NB_LANGUES] = {"__Enregistrer", "__Save", "", ""};
const char* const msg_input_defaut[NB_LANGUES] = {"__Valeurs par d\351faut", "__Default Values", "", ""};
// The identifiers with input_2 belong to the editor for the list of measurement points, those with
// plain input to the editor for the adjustment points.
const char* const msg_input_2_title[NB_LANGUES] = {"Points de mesure", "Measurement points", "", ""};
const char* const msg_input_2_titre_liste[NB_LANGUES] = {
    "Liste des mesures \340 v\351rifier", "Points list to verify", "", ""};
const char* const msg_input_2_fonction[NB_LANGUES] = {"Fonction", "Function", "", ""};
const char* const msg_input_2_gamme[NB_LANGUES] = {"Gamme", "Range", "", ""};
const char* const msg_input_2_valeur[NB_LANGUES] = {"Valeur du point", "Point's value", "", ""};
// States the unit for what is entered: 5 kHz has to be given as 5000. The shorter msg_input_2_freq
// names the same quantity without a unit.
const char* const msg_input_2_frequence[NB_LANGUES] = {"Fr\351quence (Hz)", "Frequency (Hz)", "", ""};
const char* const msg_input_2_val[NB_LANGUES] = {"valeur", "value", "", ""};
const char* const msg_input_2_freq[NB_LANGUES] = {"(fr\351quence)", "(frequency)", "", ""};
const char* const msg_input_2_coller[NB_LANGUES] = {"Coller", "Paste", "", ""};
const char* const msg_input_2_copier[NB_LANGUES] = {"Copier", "Copy", "", ""};
const char* const msg_input_2_couper[NB_LANGUES] = {"Couper", "Cut", "", ""};

// Wait panel and printing.
const char* const msg_attente_msg[NB_LANGUES] = {"Patientez ...", "Wait ...", "", ""};
const char* const msg_impr_attente[NB_LANGUES] = {
    "Transfert des donn\351es vers l'imprimante.", "Sending data to printer.", "", ""};
// First line identical to msg_impr_attente, with a second line that allows the meter to be
// exchanged. It suits only a moment when the program needs nothing more from the connected meter,
// for the operator may unplug it on reading this.
const char* const msg_impr_attente_plus[NB_LANGUES] = {
    "Transfert des donn\351es vers l'imprimante.\n"
    "Vous pouvez changer de multim\350tre.",
    "Sending data to printer.\n"
    "The multimeter can be changed.",
    "", ""};

// Procedure information.
const char* const msg_infos_title[NB_LANGUES] = {"Informations", "Informations", "", ""};
const char* const msg_infos_ste_calib[NB_LANGUES] = {"Centre de m\351trologie", "Calibration center", "", ""};
const char* const msg_infos_ste_client[NB_LANGUES] = {"Client", "Customer", "", ""};
const char* const msg_infos_mod_multimetre[NB_LANGUES] = {"Mod\350le", "Type", "", ""};
// The degree byte \260 is used here as the raised o of the abbreviation for number, and has
// nothing to do with temperature.
const char* const msg_infos_num_multimetre[NB_LANGUES] = {"N\260 de s\351rie", "Serial number", "", ""};
const char* const msg_infos_num_dossier[NB_LANGUES] = {"Dossier N\260", "File N\260", "", ""};
const char* const msg_infos_ville[NB_LANGUES] = {"Ville", "Town", "", ""};
const char* const msg_infos_service[NB_LANGUES] = {"Service", "Department", "", ""};
const char* const msg_infos_operateur[NB_LANGUES] = {"Op\351rateur", "Operator", "", ""};
const char* const msg_infos_temperature[NB_LANGUES] = {"Temp\351rature", "Temperature", "", ""};
const char* const msg_infos_humidite[NB_LANGUES] = {"Humidit\351", "Humidity", "", ""};
const char* const msg_infos_periodicite[NB_LANGUES] = {
    "Intervalle d'ajustage", "Adjustment interval", "", ""};
const char* const msg_infos_seuil[NB_LANGUES] = {"Seuil d'ajustage (%)", "Adjustment threshold (%)", "", ""};
const char* const msg_infos_instruments[NB_LANGUES] = {
    "Instruments de mesure", "Instruments of measure", "", ""};
// Same words as msg_infos_mod_multimetre, but placed with the measuring instruments: that one is
// the model of the meter under test, this one goes with the equipment used on it.
const char* const msg_infos_modele[NB_LANGUES] = {"Mod\350le", "Type", "", ""};
const char* const msg_infos_calib1_num[NB_LANGUES] = {"Num\351ro", "Number", "", ""};
// Although the identifier says valid, the text asks for the day of the last adjustment, not for an
// expiry date. The length of time follows separately in msg_infos_calib1_interval.
const char* const msg_infos_calib1_valid[NB_LANGUES] = {"Ajust\351 le", "Adjusted on", "", ""};
const char* const msg_infos_calib1_interval[NB_LANGUES] = {"Intervalle", "Interval", "", ""};
const char* const msg_infos_commentaire[NB_LANGUES] = {"Commentaires", "Comments", "", ""};

// Help panels, value panel, wait texts.
const char* const msg_aide_msg[NB_LANGUES] = {"Curseur d'aide", "Help cursor", "", ""};
const char* const msg_aide_quitter[NB_LANGUES] = {"Quitter", "Quit ", "", ""};
// The five leading blanks shift the title to the right, as in the next two texts. They have to be
// kept alike if the three are to start at the same place.
const char* const msg_modif_etalon[NB_LANGUES] = {
    "     Modifier le point d'ajustage", "     Modify the adjustment point", "", ""};
const char* const msg_modif_etalon_verif[NB_LANGUES] = {
    "     Modifier le point de mesure", "     Modify the measurement point", "", ""};
const char* const msg_nouvelle_valeur[NB_LANGUES] = {"     Nouvelle valeur", "     New value", "", ""};
const char* const msg_attente_lecture_mem[NB_LANGUES] = {
    "Lecture de la configuration.", "Reading configuration.", "", ""};
// The second line is a warning for the time during which the former adjustment data are written
// back: if the meter loses power then, the data may be left incomplete. The reading text above
// carries no such warning.
const char* const msg_attente_ecriture_mem[NB_LANGUES] = {
    "Restitution des donn\351es d'ajustage pr\351c\351dentes.\n"
    " *** N'ETEIGNEZ PAS LE MULTIMETRE ***",
    "Restoring previous adjustment data.\n"
    " *** DON'T SWITCH OFF THE MULTIMETER ***",
    "", ""};
const char* const msg_attente_calib_rms[NB_LANGUES] = {
    "Ajustage de l'offset RMS en cours.", "RMS offset adjustment in progress.", "", ""};
const char* const msg_quitte_msg_c[NB_LANGUES] = {
    "Vous \352tes sur le point de quitter QX-TORV2 C...", "You are about to quit QX-TORV2 C...", "", ""};

// End of procedures and file names.
const char* const msg_ajustage_fin[NB_LANGUES] = {
    "Fin de la proc\351dure d'ajustage. D\351connectez les entr\351es et cliquez sur Suite.",
    "End of adjustment procedure.Disconnect the inputs and click on Next.",
    "", ""};
// Asks for the inputs to be disconnected before the click, so the order in the sentence is the
// order of the actions. msg_ajustage_fin says the same for the adjustment, and both quote the
// label of msg_calib_suite.
const char* const msg_verification_fin[NB_LANGUES] = {
    "Fin de la proc\351dure de v\351rification. D\351connectez les entr\351es et cliquez sur Suite.",
    "End of verification procedure.Disconnect the inputs and click on Next.",
    "", ""};
// Speaks of the following window, so the window that asks for the file name has to come directly
// after this message. The same holds for msg_verification_rapport, while the text for the
// statement does not mention a window.
const char* const msg_ajustage_pv[NB_LANGUES] = {
    "Indiquez le nom du fichier du relev\351 d'ajustage dans la fen\352tre suivante.",
    "Specify the name of the Adjustment Report filename in the following window.",
    "", ""};
const char* const msg_verification_rapport[NB_LANGUES] = {
    "Indiquez le nom du fichier du relev\351 de mesures dans la fen\352tre suivante.",
    "Specify the name of the Measurement Report filename in the following window.",
    "", ""};
const char* const msg_verification_constat[NB_LANGUES] = {
    "Indiquez le nom du fichier du constat de v\351rification.",
    "Specify the name of the Verification Statement filename.",
    "", ""};
const char* const msg_attente_suite[NB_LANGUES] = {
    "Patientez ... Enregistrement de la mesure.", "Wait please ... Saving measurement .", "", ""};
const char* const msg_popup_nom_fichier[NB_LANGUES] = {
    "Nom du fichier \340 imprimer ", "File name for printing ", "", ""};
// The popup titles end with a blank in French and English. They are told apart by the document
// they name: measurement report, adjustment report or statement.
const char* const msg_popup_nom_fichier_verif[NB_LANGUES] = {
    "Nom du fichier de ce relev\351 de mesures ", "File name for this Measurement report ", "", ""};
const char* const msg_popup_nom_fichier_calib[NB_LANGUES] = {
    "Nom du fichier de ce relev\351 d'ajustage ", "File name for this Adjustment report ", "", ""};
const char* const msg_popup_nom_fichier_constat[NB_LANGUES] = {
    "Nom du fichier du constat de v\351rification ", "File name for the Adjustment Statement ", "", ""};
const char* const msg_err_fatal_titre[NB_LANGUES] = {"Erreur fatale", "Fatal error", "", ""};
const char* const msg_err_non_fatal_titre[NB_LANGUES] = {"Erreur", "Error", "", ""};

// Input connections and switch-off pauses.
const char* const msg_connexion_volt1[NB_LANGUES] = {
    "Appliquez votre \351talon sur l'entr\351e V/OHM puis cliquez sur Suite.",
    "Apply your standard to input V/OHM then click on Next.",
    "", ""};
// The groups ending in 1 suit a first connection, as they do not ask for a standard to be taken
// off before. The groups below without the 1 are for a change from one input to another.
const char* const msg_connexion_mampere1[NB_LANGUES] = {
    "Appliquez votre \351talon sur l'entr\351e \265A mA puis cliquez sur Suite.",
    "Apply your standard to input \265A mA then click on Next.",
    "", ""};
const char* const msg_connexion_ampere1[NB_LANGUES] = {
    "Branchez les cordons sur l'entr\351e 10A puis cliquez sur Suite.",
    "Connect the inputs to 10A then click on Next.",
    "", ""};
// Says tout \351talon, any standard, since at this point it is not known whether one is connected.
// msg_connexion_nulle speaks of the standard, taking for granted that there is one.
const char* const msg_connexion_nulle1[NB_LANGUES] = {
    "Retirez tout \351talon puis cliquez sur Suite.", "Take off any standard then click on Next.", "", ""};
// The standard is taken off first and the leads are moved afterwards. Turning the two halves round
// would have the operator change inputs while the source is still connected.
const char* const msg_connexion_volt[NB_LANGUES] = {
    "Retirez l'\351talon et branchez les cordons sur l'entr\351e V/OHM puis cliquez sur Suite.",
    "Take off the standard and connect the inputs to V/OHM then click on Next.",
    "", ""};
const char* const msg_connexion_mampere[NB_LANGUES] = {
    "Retirez l'\351talon et branchez les cordons sur l'entr\351e \265A mA puis cliquez sur Suite.",
    "Take off the standard and connect the inputs to \265A mA then click on Next.",
    "", ""};
const char* const msg_connexion_ampere[NB_LANGUES] = {
    "Retirez l'\351talon et branchez les cordons sur l'entr\351e 10A puis cliquez sur Suite.",
    "Take off the standard and connect the inputs to 10A then click on Next.",
    "", ""};
const char* const msg_connexion_nulle[NB_LANGUES] = {
    "Retirez l'\351talon puis cliquez sur Suite.", "Take off the standard then click on Next.", "", ""};
// To be shown while the high voltage is still applied, before any text that asks for leads to be
// touched. Placed after such a text it would come too late to protect the operator.
const char* const msg_1000V_msg[NB_LANGUES] = {
    "Coupez la sortie tension de l'\351talon puis cliquez sur Suite.",
    "Switch off the standard voltage output then click on Next.",
    "", ""};
// Counterpart of the text above for the high current: the output is switched off before the
// circuit is opened.
const char* const msg_10A_msg[NB_LANGUES] = {
    "Coupez la sortie courant de l'\351talon puis cliquez sur Suite.",
    "Switch off the standard current output then click on Next.",
    "", ""};

// Adjustment record.
const char* const msg_pv_titre[NB_LANGUES] = {"PROCES-VERBAL D'AJUSTAGE", "ADJUSTMENT RECORD", "", ""};
const char* const msg_pv_titre2[NB_LANGUES] = {"R\351sultats de l'ajustage", "Adjustment results", "", ""};
// Two different results: this one says that no adjustment was made, the next one that it could not
// be made. Swapping them would change what the record states about the meter.
const char* const msg_pv_non_etalonne[NB_LANGUES] = {"non ajust\351", "not adjusted", "", ""};
const char* const msg_pv_imp_etalonne[NB_LANGUES] = {"ajustage impossible", "adjustment impossible", "", ""};
const char* const msg_pv_date[NB_LANGUES] = {"Date", "Date", "", ""};
const char* const msg_pv_heure[NB_LANGUES] = {"Heure", "Time", "", ""};
// Ends with a blank in both languages, which leaves a gap before whatever names the point.
const char* const msg_point_mesure_inexistant[NB_LANGUES] = {
    "Point de mesure inexistant ", "Non-existing measurement point ", "", ""};

// Procedure boxes, printing questions.
const char* const msg_verif_titre[NB_LANGUES] = {"V\351rification", "Verification", "", ""};
// Spells out the menu path, so its words have to agree with barre_menu_fichier and
// item_menu_fichier_pts_mesure, here without the underscores.
const char* const msg_nb_verif_msg[NB_LANGUES] = {
    "Aucun point de v\351rification s\351lectionn\351 !\n"
    "Cr\351ez ou ouvrez un fichier de points de mesure par la rubrique Fichier / Points de "
    "mesure du menu.",
    "No verification point selected!\n"
    "Create or open a measurement points file by the rubrik File / Measurement Points of the Menu.",
    "", ""};
const char* const msg_calib_titre[NB_LANGUES] = {"Ajustage", "Adjusment", "", ""};
const char* const msg_calib_verif_msg[NB_LANGUES] = {
    "Proc\351dure d'ajustage en cours.", "Adjustment procedure running.", "", ""};
const char* const msg_verif1_titre[NB_LANGUES] = {
    "V\351rification & Ajustage", "Verification & Adjustment", "", ""};
// Starts with a blank and a small letter because a number goes in front: 3 gives 3 ajustage(s)
// n\351cessaire(s). The (s) spares a separate singular, so 1 can use the same text. It ends in a
// question and needs a box with a yes and a no.
const char* const msg_verif1_msg1[NB_LANGUES] = {
    " ajustage(s) n\351cessaire(s) : confirmez-vous le lancement de la proc\351dure d'ajustage ?",
    " adjustment(s) needed : do you confirm the adjustment procedure launching ?",
    "", ""};
// Announces a running verification, although the identifier begins like those of the adjustment;
// the running adjustment is msg_calib_verif_msg. Go by the text when choosing between them.
const char* const msg_calib1_msg1[NB_LANGUES] = {
    "Proc\351dure de v\351rification en cours.", "Verification procedure running.", "", ""};
// Fits after a yes to msg_verif1_msg1: only the points found to need it are adjusted, not the
// whole set.
const char* const msg_verif1_msg2[NB_LANGUES] = {
    "Les points d'ajustage n\351cessaires vont \352tre ajust\351s.",
    "The adjustment points needed will now be adjusted.",
    "", ""};
// The way out when adjusting would be of no use: the meter needs repair, and the adjustment is
// dropped without a question.
const char* const msg_verif1_msg3[NB_LANGUES] = {
    "L'appareil doit \352tre r\351par\351, l'ajustage est abandonn\351.",
    "The device has to be repared, the adjustment is aborted.",
    "", ""};
// The remaining outcome of the comparison, for a count of 0, where msg_verif1_msg1 would ask about
// nothing.
const char* const msg_nb_verif1_msg2[NB_LANGUES] = {
    "Aucun ajustage n\351cessaire.", "No adjustment needed.", "", ""};
const char* const msg_impr_titre[NB_LANGUES] = {"Impression", "Hardcopy", "", ""};
const char* const msg_impression[NB_LANGUES] = {
    "Confirmez-vous le lancement de l'impression? ", "Confirm hardcopy running ?", "", ""};
// The operator leaves the program to look at the file, and the text insists on coming back to this
// panel first, as the printing is started from there.
const char* const msg_alt_tab[NB_LANGUES] = {
    "Pour visualiser le fichier, appuyez sur Alt + tab.\n"
    " ATTENTION: il est indispensable de revenir au panneau actuel (par alt+tab) pour "
    "effectuer l'impression correctement. ",
    "To view the file, plug on Alt + tab.\n"
    " WARNING: to run hardcopy, you must come back to this panel (by plugging on alt+tab) "
    "to do it properly. ",
    "", ""};
// Printing to a PDF file where the machine has no printer.
const char* const msg_impr_pdf_titre[NB_LANGUES] = {
    "Pas d'imprimante : nom du fichier PDF ", "No printer: file name for the PDF ", "", ""};
// Ends on the word for file, with no blank and no full stop, so the file name has to follow and
// bring its own separator.
const char* const msg_impr_pdf_fait[NB_LANGUES] = {
    "Pas d'imprimante : le document a \351t\351 enregistr\351 en PDF dans le fichier",
    "No printer: the document was saved as a PDF in the file", "", ""};

// Reports and verification statement.
const char* const msg_constat_mesure_titre[NB_LANGUES] = {
    "RESULTATS DES MESURES", "MEASUREMENT RESULTS", "", ""};
const char* const msg_delivre_a[NB_LANGUES] = {"D\351livr\351 \340", "Delivered to", "", ""};
const char* const msg_instrument_verifie[NB_LANGUES] = {
    "Instrument v\351rifi\351", "Verified instrument", "", ""};
const char* const msg_designation[NB_LANGUES] = {"D\351signation", "Type", "", ""};
const char* const msg_multi_numerique[NB_LANGUES] = {
    "Multim\350tre Num\351rique", "Numeric Multimeter", "", ""};
// The page count goes between this text and msg_constat_comprend2: with 2 it reads Ce constat
// comprend 2 pages. Neither part has a blank at the joint.
const char* const msg_constat_comprend1[NB_LANGUES] = {
    "Ce constat comprend", "This statement contains", "", ""};
const char* const msg_constat_comprend2[NB_LANGUES] = {"pages", "pages", "", ""};
// The page number is written into the text, here and in the next one. A document with a third page
// would need another text, as these cannot be counted up.
const char* const msg_fin_page1[NB_LANGUES] = {"-page 1-", "-page 1-", "", ""};
const char* const msg_fin_page2[NB_LANGUES] = {"-page 2-", "-page 2-", "", ""};
const char* const msg_methodes[NB_LANGUES] = {
    "M\351thodes de mesure employ\351es", "Method of measurement employed", "", ""};
const char* const msg_meth[NB_LANGUES] = {"Comparaison DIRECTE", "DIRECT comparison", "", ""};
const char* const msg_conditions[NB_LANGUES] = {"Conditions de mesure", "Conditions of measurement", "", ""};
const char* const msg_moyens[NB_LANGUES] = {
    "Moyens de v\351rification utilis\351s", "Devices used for verification", "", ""};
const char* const msg_incertitude[NB_LANGUES] = {
    "Incertitude des moyens utilis\351s", "Uncertainty of the devices used", "", ""};
// The first of three lines that form one sentence and are to be read in order. Each language
// breaks the sentence at its own places, so the lines can only be translated together. The ratio
// of 10 means, for example, that a meter specified to 0.1 % is checked with a standard good to
// 0.01 %.
const char* const msg_incertitude1[NB_LANGUES] = {
    "L'incertitude des moyens utilis\351s est dans un rapport de 10 inf\351rieur aux",
    "The uncertainty of the devices used is in a 10 ratio less than specifications ",
    "", ""};
const char* const msg_incertitude2[NB_LANGUES] = {
    "sp\351cifications de l'appareil soumis \340 v\351rification, sauf pour les ",
    "of the device under checking, but not for the functions and ranges writen ",
    "", ""};
// Closes the sentence with an exception for functions and ranges listed in the comments below it.
// The three lines therefore have to stand above the comments in the document.
const char* const msg_incertitude3[NB_LANGUES] = {
    "fonctions et gammes pr\351cis\351es en commentaire ci-dessous (s'il y a lieu).",
    "below in comments (if it's necessary ).",
    "", ""};
const char* const msg_jugement[NB_LANGUES] = {"Jugement", "Judment", "", ""};
// The blanks are padding that puts the bar in column 30, in French and English alike: L'appareil
// satisfait has 20 characters and 9 blanks, The device satisfy has 18 and 11. Right of the bar,
// the sentence runs on into the right half of msg_satisfait_pas, so the two lines belong directly
// under each other.
const char* const msg_satisfait[NB_LANGUES] = {
    "L'appareil satisfait         |aux sp\351cifications du fournisseur dans",
    "The device satisfy           |to the constructor specifications in",
    "", ""};
// Padded to the same column 30: 27 characters and 2 blanks in French, 24 and 5 in English. The
// left halves are the two alternatives of the verdict, while the right half only completes the
// sentence begun in the line above. A change of wording on the left has to be made up in blanks.
const char* const msg_satisfait_pas[NB_LANGUES] = {
    "L'appareil ne satisfait pas  |les conditions pr\351cit\351es ci-dessus.",
    "The device don't satisfy     |the conditions told before.",
    "", ""};
// The consequences for a failed meter, from here to msg_reforme, are stored again with the same
// words in the msg_constat groups of the judgement panel. Both sets have to be changed together,
// or the panel and the document will give different verdicts.
const char* const msg_recalibre[NB_LANGUES] = {
    "L'appareil doit \352tre ajust\351 avant nouvelle v\351rification.",
    "The device must be adjusted before being verified again.",
    "", ""};
const char* const msg_repare[NB_LANGUES] = {
    "L'appareil doit \352tre r\351par\351 avant nouvelle v\351rification.",
    "The device must be repared before being verified again.",
    "", ""};
const char* const msg_declasse[NB_LANGUES] = {
    "L'appareil doit \352tre d\351class\351.", "The device must be declassed.", "", ""};
const char* const msg_reforme[NB_LANGUES] = {
    "L'appareil doit \352tre r\351form\351.", "The device must be reformed.", "", ""};
const char* const msg_autre[NB_LANGUES] = {"Autre", "Other", "", ""};
const char* const msg_releve_mesure_titre[NB_LANGUES] = {"RELEVE DE MESURES", "MEASUREMENT REPORT", "", ""};
const char* const msg_releve_ajustage_titre[NB_LANGUES] = {"RELEVE D'AJUSTAGE", "ADJUSTMENT REPORT", "", ""};
const char* const msg_constat_titre[NB_LANGUES] = {
    "CONSTAT DE VERIFICATION", "VERIFICATION STATEMENT", "", ""};
const char* const msg_non_mesure[NB_LANGUES] = {"non mesur\351", "not measured", "", ""};
// A whole heading line whose columns are set by blanks alone, so it lines up only in a font of
// fixed width. An escape counts as one character: mesur\351e takes 10 places in the source but 7
// in the output. In French the second column starts at place 14 and the fourth at 50.
const char* const msg_verif_entete[NB_LANGUES] = {
    " Gammes      Valeur de mesure    (Frequence AC)  Valeur mesur\351e   tolerance(%)",
    " Ranges      Measurement value  (AC Frequency)   Measure         tolerance(%)",
    "", ""};
// The first three columns of msg_verif_entete, character for character, without the measured value
// and the tolerance. If a column is moved in one of them, the other has to be moved too.
const char* const msg_constat_entete[NB_LANGUES] = {
    " Gammes      Valeur de mesure    (Frequence AC)",
    " Ranges      Measurement value  (AC Frequency)",
    "", ""};
// This heading has its own spacing and does not share columns with the verification one. In French
// the five titles start at places 2, 13, 31, 46 and 66.
const char* const msg_ajust_entete[NB_LANGUES] = {
    " Gammes     Valeur d'ajustage Ecart Max      Ecart mesur\351        tolerance(%)",
    " Ranges   Adjustment value   Max Deviation  Measured deviation tolerance(%)",
    "", ""};
const char* const msg_verif_date[NB_LANGUES] = {"Date de v\351rification", "Verified on", "", ""};
const char* const msg_delivre_client[NB_LANGUES] = {"D\351livr\351 \340", "Delivred to", "", ""};
const char* const msg_multi_num[NB_LANGUES] = {"Multim\350tre num\351rique", "Digital multimeter", "", ""};
const char* const msg_type[NB_LANGUES] = {"Type", "Type", "", ""};
const char* const msg_constructeur[NB_LANGUES] = {"Constructeur", "Manufacturer", "", ""};
const char* const msg_constat_p1[NB_LANGUES] = {"Ce constat comprend", "This statement contains", "", ""};
// The dots stand in the place of the page count, whereas msg_constat_comprend2 has only the word
// and leaves the number to be put before it.
const char* const msg_constat_p2[NB_LANGUES] = {"... pages", "... pages", "", ""};
const char* const msg_nom_responsable[NB_LANGUES] = {"Nom du Responsable", "Responsible Person", "", ""};
const char* const msg_signature[NB_LANGUES] = {"Signature", "Sign", "", ""};
const char* const msg_reproduction[NB_LANGUES] = {
    "Ne peut \352tre reproduit que par fac-simile photographique int\351gral.",
    "Cannot be reproducted in other way of integral photografic fac-simile.",
    "", ""};
const char* const msg_fond1[NB_LANGUES] = {
    "1. Ce document ne peut pas \352tre utilis\351 en lieu et place d'un certificat.",
    ". This document cannot be used as a certificate of calibration.",
    "", ""};
const char* const msg_fond12[NB_LANGUES] = {"d'\351talonnage.", "", "", ""};
// Breaks off after d\351finissant and is completed by msg_fond22, not by the page texts that lie
// between them here. The two lines must be printed one after the other.
const char* const msg_fond2[NB_LANGUES] = {
    "2. Ce document est r\351alis\351 conform\351ment \340 la norme NFX07-011 d\351finissant", "", "", ""};
const char* const msg_constat_page[NB_LANGUES] = {"page", "page", "", ""};
const char* const msg_constat_page_fin[NB_LANGUES] = {"derni\350re page", "last page", "", ""};
const char* const msg_fond22[NB_LANGUES] = {"les constats de v\351rification.", "", "", ""};
const char* const msg_procedure[NB_LANGUES] = {"Proc\351dure utilis\351e", "Procedure used", "", ""};
const char* const msg_parametres_verif1[NB_LANGUES] = {
    "Liste des v\351rifications effectu\351es", "List of the verifications made", "", ""};
const char* const msg_parametres_verif2[NB_LANGUES] = {
    "Param\350tres de v\351rification", "Verification parameters", "", ""};
const char* const msg_instrument_ref[NB_LANGUES] = {
    "Instrument de r\351f\351rence", "Standard instrument", "", ""};

// Warnings.
const char* const msg_attention_titre[NB_LANGUES] = {"Attention!", "Warning!", "", ""};
const char* const msg_erreur_liaison[NB_LANGUES] = {
    "Probl\350me de liaison s\351rie", "Problem on serial port", "", ""};
// The warnings about a missing file differ in what they threaten. This one mentions the loss of
// traceability and lets the operator choose a name; msg_attention_msg3 asks the same without
// speaking of traceability.
const char* const msg_attention_msg[NB_LANGUES] = {
    "Aucun fichier n'a \351t\351 s\351lectionn\351 : pas de tra\347abilit\351. \n"
    "Voulez-vous choisir un nom de fichier ?",
    "No file have been selected : no tracability. \n"
    "Do you want to select a file name ?",
    "", ""};
const char* const msg_attention_msg3[NB_LANGUES] = {
    "Aucun fichier n'a \351t\351 s\351lectionn\351. \n"
    "Voulez-vous choisir un nom de fichier ?",
    "No file have been selected. \n"
    "Do you want to select a file name ?",
    "", ""};
const char* const msg_no_tracability_msg[NB_LANGUES] = {
    "Pas de tra\347abilit\351. Proc\351dure abandonn\351e.", "No tracability. Procedure aborted.", "", ""};
// Leaves no choice: with no file, the printout is the one remaining record, so printing is
// announced as compulsory. It is a statement and not a question, unlike its neighbours.
const char* const msg_impr_obl_msg[NB_LANGUES] = {
    "Aucun fichier n'a \351t\351 s\351lectionn\351 : pas de tra\347abilit\351. \n"
    " Impression obligatoire pour conserver la tra\347abilit\351.",
    "No file have been selected : no tracability. \n"
    " Must Print to keep tracability.",
    "", ""};
// Adds the consequence for a combined procedure: without a file, no adjustment is allowed after
// the statement, since the results from before the adjustment would not be kept.
const char* const msg_attention_msg2[NB_LANGUES] = {
    "Aucun fichier n'a \351t\351 s\351lectionn\351 : pas de tra\347abilit\351. \n"
    " Voulez-vous choisir un nom de fichier ?\n"
    "Sinon, apr\350s la demande du constat de v\351rification, l'ajustage ne sera pas autoris\351.",
    "No file have been selected : no tracability. \n"
    " Do you want to select a file name ?\n"
    "Otherwise, after the ask of verification statement, adjustment not allowed.",
    "", ""};
const char* const msg_dispo1[NB_LANGUES] = {"La fonction", "The", "", ""};
// The name of the function goes between msg_dispo1 and this text. In French the word fonction
// stands before the name, in English function comes after it, so it changes from one half to the
// other and the halves have to be translated together. Neither has a blank at the joint.
const char* const msg_dispo2[NB_LANGUES] = {
    "n'est pas disponible sur ce multim\350tre.", "function is not available on this multimeter.", "", ""};
const char* const msg_aucune_verif[NB_LANGUES] = {
    "Aucune v\351rification n'a \351t\351 effectu\351e.", "No verification has been done.", "", ""};
const char* const msg_aucune_calib[NB_LANGUES] = {
    "Aucun ajustage n'a \351t\351 effectu\351.", "No adjustment has been done.", "", ""};
// First line as in msg_aucune_calib, then the consequence: without an adjustment there is no new
// state to verify, so the second verification is dropped.
const char* const msg_aucune_calib_2[NB_LANGUES] = {
    "Aucun ajustage n'a \351t\351 effectu\351.\n"
    "La seconde v\351rification est abandonn\351e.",
    "No adjustment has been done.\n"
    "The second verification process is aborted.",
    "", ""};
// Insists on the same points as before, because results from before and after the adjustment can
// be compared only point by point.
const char* const msg_aucune_verif2[NB_LANGUES] = {
    "Aucune nouvelle v\351rification n'a \351t\351 effectu\351e : pour conserver la "
    "tra\347abilit\351 du multim\350tre, une v\351rification doit \352tre faite sur les "
    "m\352mes points de v\351rification.",
    "No verification again has been done : for the tracability of the multimeter to be "
    "kept, a verification must be done on the same verification points .",
    "", ""};
const char* const msg_testline_ok[NB_LANGUES] = {"R\351ussi", "Successful", "", ""};
const char* const msg_testline_pb[NB_LANGUES] = {"Echou\351", "Failled", "", ""};

// Judgement panel.
const char* const msg_constat_titre_panel[NB_LANGUES] = {
    "Constat de v\351rification : R\351sultats", "Verification statement : Results", "", ""};
// Ends with a colon because the consequences come after it, from adjustment to other. The
// favourable verdict below ends with a full stop, as nothing has to follow.
const char* const msg_constat_satisfait_pas[NB_LANGUES] = {
    "L'appareil ne satisfait pas aux sp\351cifications du constructeur :",
    "The device don't satisfy to the constructor specifications :",
    "", ""};
const char* const msg_constat_satisfait[NB_LANGUES] = {
    "L'appareil satisfait aux sp\351cifications du constructeur.",
    "The device satisfy to the constructor specifications.",
    "", ""};
// The panel's own copy of msg_recalibre. The texts up to msg_constat_reforme also match their
// report versions, while msg_constat_autre has a colon that msg_autre lacks.
const char* const msg_constat_recalibre[NB_LANGUES] = {
    "L'appareil doit \352tre ajust\351 avant nouvelle v\351rification.",
    "The device must be adjusted before being verified again.",
    "", ""};
const char* const msg_constat_repare[NB_LANGUES] = {
    "L'appareil doit \352tre r\351par\351 avant nouvelle v\351rification.",
    "The device must be repared before being verified again.",
    "", ""};
const char* const msg_constat_declasse[NB_LANGUES] = {
    "L'appareil doit \352tre d\351class\351.", "The device must be declassed.", "", ""};
const char* const msg_constat_reforme[NB_LANGUES] = {
    "L'appareil doit \352tre r\351form\351.", "The device must be reformed.", "", ""};
const char* const msg_constat_autre[NB_LANGUES] = {"Autre :", "Other :", "", ""};

// Repair diagnosis and list editor.
const char* const msg_calib_pb1[NB_LANGUES] = {"Calibre(s) d\351fectueux", "Deficient range(s)", "", ""};
const char* const msg_calib_pb2[NB_LANGUES] = {
    "Le multim\350tre doit \352tre r\351par\351.", "The multimeter needs to be repaired.", "", ""};
const char* const msg_calib_pb3[NB_LANGUES] = {"DIAGNOSTIC", "DIAGNOSTIC", "", ""};
// Sends the reader to the adjustment report for the list of faulty ranges, so it is true only
// where that report contains the list.
const char* const msg_calib_pb4[NB_LANGUES] = {
    "Liste disponible dans le relev\351 d'ajustage.", "List available in the adjustment report.", "", ""};
const char* const msg_appareil_repare[NB_LANGUES] = {
    "L'appareil a \351t\351 r\351par\351.", "The device has been repaired.", "", ""};
// Asks about a single point, unlike msg_verif1_msg1, which asks once for the whole adjustment.
const char* const msg_validez_ajustage[NB_LANGUES] = {
    "Confirmez-vous l'ajustage de ce point ?", "Do you confirm the adjustment of this point ?", "", ""};
// Tells that the list takes no further points; it asks nothing. The identifier has no msg_ in
// front, and since the catalogue takes its names from the identifiers, the text is found there as
// not_enought_mem.
const char* const not_enought_mem[NB_LANGUES] = {
    "M\351moire pleine.\n"
    "La liste des points de mesure ne peut plus contenir d'\351l\351ments.",
    "Full memory.\n"
    "The list of measurement points can't contain anymore elements.",
    "", ""};
// Warns that points chosen earlier may be left without adjustment. It goes with msg_desactivation
// below, where the link between points is spelled out.
const char* const msg_desactivation_pb[NB_LANGUES] = {
    "Ajustage impossible :\n"
    "Certains points d'ajustage s\351lectionn\351s pr\351c\351demment pourraient ne pas "
    "\352tre ajust\351s.",
    "Adjustment impossible :\n"
    "Some adjustment points selected previously may not be adjusted.",
    "", ""};
// Points can depend on one another: passing over this one also leaves out those that build on it,
// which is why a confirmation is asked. The \n on a piece of its own makes an empty line before
// the question. The word in brackets is the label of msg_calib_suite.
const char* const msg_desactivation[NB_LANGUES] = {
    "Si vous confirmez le passage au point suivant (Suite), l'ajustage de ce point (et des "
    "points qui en d\351pendent) ne sera pas effectu\351.\n"
    "\n"
    "Confirmez-vous ?",
    "If you confirm to ajust the next point (Next), the adjustment of this point (and the "
    "other point that depends on it) will not be made.\n"
    "\n"
    "Do you confirm ?",
    "", ""};
// The verification counterpart speaks of no dependent points: going on skips this one reading and
// changes nothing in the meter.
const char* const msg_desactivation_verif[NB_LANGUES] = {
    "Confirmez-vous le passage au point de mesure suivant ?",
    "Do you confirm to run the next measurement point?",
    "", ""};

// No Spanish text for this one: empty, like the German.
const char* const msg_calib_val0_pt1000[NB_LANGUES] = {
    "Avec une pt 1000 \340 0 \260C, ou 1000 Ohm.\n"
    "Voir les annexes du manuel.",
    "With a pt 1000 at 0 \260C, or 1000 Ohm.\n"
    "See manual annexes.",
    "", ""};

// Error display.
const char* const titre_mess_err[NB_LANGUES] = {"Erreur!", "Error!", "", ""};
const char* const fuses_mess_err[NB_LANGUES] = {
    "Changez les fusibles et relancez l'ajustage.", "Change fuses and run again adjustment.", "", ""};
// Names one fuse and its rating, as the next text does for the 10 A fuse, while the text above
// speaks of the fuses in general. The rating is part of the instruction: a fuse of another value
// would not protect the input in the same way.
const char* const fuse1_mess_err[NB_LANGUES] = {
    "Changez le fusible 1 (0.63A) et relancez l'ajustage.",
    "Change fuse 1 (0.63A) and run again adjustment.",
    "", ""};
const char* const fuse2_mess_err[NB_LANGUES] = {
    "Changez le fusible 2 (10A) et relancez l'ajustage.",
    "Change fuse 2 (10A)  and run again adjustment.",
    "", ""};

// Single English texts: report column headings repeated under translated ones.
const char* const msg_verif_entete_gb = "(Ranges)    (Measurement value)  (AC Frequency)  (Measure)       (tolerance %)";
// The beginning of msg_verif_entete_gb, up to the third column, just as msg_constat_entete is the
// beginning of msg_verif_entete. Past the opening brackets, the words start at places 2 and 14,
// like those of the French heading.
const char* const msg_constat_entete_gb = "(Ranges)    (Measurement value)  (AC Frequency)";
// Spaced to fit under the French msg_ajust_entete: past the opening brackets, the titles start at
// places 2, 13, 31, 46 and 66 in both lines. The brackets touch because there is no room left
// between the columns, so a longer title would push the rest out of line.
const char* const msg_ajust_entete_gb = "(Ranges)   (Adjustment value)(Max deviation)(Measured deviation)(tolerance %)";

// Writes the identifier once and uses it twice: #group turns it into a string, and group passes
// the array itself. Name and texts therefore cannot drift apart, and renaming an array also
// renames its entry, which matters to code that searches by name. The texts are not copied.
#define MSG_ENTRY(group) {#group, group}

// One entry per language array, in the order in which the arrays are defined above. An array that
// is added must be entered here as well, as nothing checks that the table is complete. The three
// single English headings are left out because they are plain strings and not arrays with a column
// per language. The table does not record how many columns an array has, so a reader has to keep
// its index below NB_LANGUES.
const MsgEntry msg_catalogue[] = {
    MSG_ENTRY(barre_menu_fichier),
    MSG_ENTRY(barre_menu_executer),
    MSG_ENTRY(barre_menu_documents),
    MSG_ENTRY(barre_menu_options),
    MSG_ENTRY(barre_menu_aide),
    MSG_ENTRY(barre_menu_quitter),
    MSG_ENTRY(item_menu_fichier_pts_mesure),
    MSG_ENTRY(item_menu_fichier_pts_ajustage),
    MSG_ENTRY(item_menu_fichier_imprimer),
    MSG_ENTRY(item_menu_executer_calibration),
    MSG_ENTRY(item_menu_executer_verification),
    MSG_ENTRY(item_menu_executer_verifajust),
    MSG_ENTRY(item_menu_documents_r_mesures),
    MSG_ENTRY(item_menu_documents_pv),
    MSG_ENTRY(item_menu_documents_constat),
    MSG_ENTRY(item_menu_options_rs232),
    MSG_ENTRY(item_menu_options_langue),
    MSG_ENTRY(item_menu_options_configuration),
    MSG_ENTRY(item_menu_options_rs232_com1),
    MSG_ENTRY(item_menu_options_rs232_com2),
    MSG_ENTRY(item_menu_options_francais),
    MSG_ENTRY(item_menu_options_anglais),
    MSG_ENTRY(item_menu_aide_a_props_de),
    MSG_ENTRY(item_menu_aide_aide),
    MSG_ENTRY(msg_toolbar_fich_mesures),
    MSG_ENTRY(msg_toolbar_fich_etalon),
    MSG_ENTRY(msg_toolbar_verif),
    MSG_ENTRY(msg_toolbar_ajust),
    MSG_ENTRY(msg_toolbar_verifajust),
    MSG_ENTRY(msg_toolbar_imprimer),
    MSG_ENTRY(msg_toolbar_rv),
    MSG_ENTRY(msg_toolbar_ra),
    MSG_ENTRY(msg_toolbar_cv),
    MSG_ENTRY(msg_toolbar_aide),
    MSG_ENTRY(msg_toolbar_quitte),
    MSG_ENTRY(msg_princ_texte_1),
    MSG_ENTRY(msg_princ_texte_2),
    MSG_ENTRY(msg_calib_oui),
    MSG_ENTRY(msg_calib_ok),
    MSG_ENTRY(msg_calib_non),
    MSG_ENTRY(msg_calib_cancel),
    MSG_ENTRY(msg_calib_annuler),
    MSG_ENTRY(msg_title_c),
    MSG_ENTRY(msg_com_com1),
    MSG_ENTRY(msg_com_com2),
    MSG_ENTRY(msg_com_titre),
    MSG_ENTRY(msg_com_msg),
    MSG_ENTRY(msg_charge_etalon_titre),
    MSG_ENTRY(msg_charge_liste_titre),
    MSG_ENTRY(msg_sauve_etalon_titre),
    MSG_ENTRY(msg_sauve_etalon_msg),
    MSG_ENTRY(msg_sauve_liste_titre),
    MSG_ENTRY(msg_sauve_liste_msg),
    MSG_ENTRY(msg_rms_titre),
    MSG_ENTRY(msg_rms_texte1_v2),
    MSG_ENTRY(msg_rms_texte2_v2),
    MSG_ENTRY(msg_rms_texte3_v2),
    MSG_ENTRY(msg_rms_texte4_v2),
    MSG_ENTRY(msg_calib_abandon),
    MSG_ENTRY(msg_verif_abandon),
    MSG_ENTRY(msg_verif1_abandon),
    MSG_ENTRY(msg_verif_ajust_abandon),
    MSG_ENTRY(msg_verif2_abandon),
    MSG_ENTRY(msg_num_serie),
    MSG_ENTRY(msg_calib_val_injec),
    MSG_ENTRY(msg_calib_val_pt1000),
    MSG_ENTRY(msg_calib_val_pt100),
    MSG_ENTRY(msg_calib_val0_pt100),
    MSG_ENTRY(msg_calib_val_signal),
    MSG_ENTRY(msg_calib_signal),
    MSG_ENTRY(msg_calib_freq),
    MSG_ENTRY(msg_calib_avec_signal),
    MSG_ENTRY(msg_calib_a),
    MSG_ENTRY(msg_calib_suite),
    MSG_ENTRY(msg_calib_reprise),
    MSG_ENTRY(msg_calib_calibration),
    MSG_ENTRY(msg_verif_action),
    MSG_ENTRY(msg_calib_action),
    MSG_ENTRY(msg_calib_avant),
    MSG_ENTRY(msg_verif_avant),
    MSG_ENTRY(msg_calib_apres),
    MSG_ENTRY(msg_verif_apres),
    MSG_ENTRY(msg_calib_avancement),
    MSG_ENTRY(msg_calib_testline_titre_avant),
    MSG_ENTRY(msg_calib_testline_titre_apres),
    MSG_ENTRY(msg_calib_testline_titre_ideal),
    MSG_ENTRY(msg_calib_commut_not_ok),
    MSG_ENTRY(msg_calib_aide_ajustage),
    MSG_ENTRY(msg_calib_aide_verification),
    MSG_ENTRY(msg_calib_aide_verification_test_line),
    MSG_ENTRY(msg_calib_aide_suite),
    MSG_ENTRY(msg_calib_aide_reprise),
    MSG_ENTRY(msg_calib_aide_verif1),
    MSG_ENTRY(msg_calib_aide_verif),
    MSG_ENTRY(msg_calib_vi_court_circuit),
    MSG_ENTRY(msg_calib_vi_court_circuit1),
    MSG_ENTRY(msg_calib_vi_court_circuit2),
    MSG_ENTRY(msg_calib_vi_court_circuit_rms),
    MSG_ENTRY(msg_calib_vi_circuit_ouvert),
    MSG_ENTRY(msg_calib_vi_ajustage),
    MSG_ENTRY(msg_calib_vi_verification),
    MSG_ENTRY(msg_calib_vi_v),
    MSG_ENTRY(msg_calib_vi_mv),
    MSG_ENTRY(msg_calib_vi_pourc),
    MSG_ENTRY(msg_calib_vi_mvac),
    MSG_ENTRY(msg_calib_vi_mvacdc),
    MSG_ENTRY(msg_calib_vi_vac),
    MSG_ENTRY(msg_calib_vi_vacdc),
    MSG_ENTRY(msg_calib_vi_test_line),
    MSG_ENTRY(msg_calib_vi_400hz),
    MSG_ENTRY(msg_calib_vi_uadc),
    MSG_ENTRY(msg_calib_vi_uaac),
    MSG_ENTRY(msg_calib_vi_uaacdc),
    MSG_ENTRY(msg_calib_vi_madc),
    MSG_ENTRY(msg_calib_vi_maac),
    MSG_ENTRY(msg_calib_vi_maacdc),
    MSG_ENTRY(msg_calib_vi_adc),
    MSG_ENTRY(msg_calib_vi_aac),
    MSG_ENTRY(msg_calib_vi_aacdc),
    MSG_ENTRY(msg_calib_vi_ohm),
    MSG_ENTRY(msg_calib_vi_kohm),
    MSG_ENTRY(msg_calib_vi_mohm),
    MSG_ENTRY(msg_calib_vi_nf),
    MSG_ENTRY(msg_calib_vi_uf),
    MSG_ENTRY(msg_calib_vi_mf),
    MSG_ENTRY(msg_calib_vi_deg_C),
    MSG_ENTRY(msg_calib_vi_deg_F),
    MSG_ENTRY(msg_calib_vi_db),
    MSG_ENTRY(msg_calib_vi_5vac),
    MSG_ENTRY(msg_calib_vi_50vac),
    MSG_ENTRY(msg_calib_vi_500vac),
    MSG_ENTRY(msg_calib_vi_1000vac),
    MSG_ENTRY(msg_calib_vi_500mvacdc),
    MSG_ENTRY(msg_calib_vi_5vacdc),
    MSG_ENTRY(msg_calib_vi_50vacdc),
    MSG_ENTRY(msg_calib_vi_500vacdc),
    MSG_ENTRY(msg_calib_vi_1000vacdc),
    MSG_ENTRY(msg_calib_vi_500uaac),
    MSG_ENTRY(msg_calib_vi_5maac),
    MSG_ENTRY(msg_calib_vi_50maac),
    MSG_ENTRY(msg_calib_vi_500maac),
    MSG_ENTRY(msg_calib_vi_10aac),
    MSG_ENTRY(msg_calib_vi_500uaacdc),
    MSG_ENTRY(msg_calib_vi_5maacdc),
    MSG_ENTRY(msg_calib_vi_50maacdc),
    MSG_ENTRY(msg_calib_vi_500maacdc),
    MSG_ENTRY(msg_calib_vi_10aacdc),
    MSG_ENTRY(msg_calib_vi_en_l_air),
    MSG_ENTRY(msg_calib_vi_en_l_air_bis),
    MSG_ENTRY(msg_calib_ajustage_wait),
    MSG_ENTRY(msg_calib_ajustage_wait_2),
    MSG_ENTRY(msg_input_title),
    MSG_ENTRY(msg_input_ouvrir),
    MSG_ENTRY(msg_input_enregistrer),
    MSG_ENTRY(msg_input_defaut),
    MSG_ENTRY(msg_input_2_title),
    MSG_ENTRY(msg_input_2_titre_liste),
    MSG_ENTRY(msg_input_2_fonction),
    MSG_ENTRY(msg_input_2_gamme),
    MSG_ENTRY(msg_input_2_valeur),
    MSG_ENTRY(msg_input_2_frequence),
    MSG_ENTRY(msg_input_2_val),
    MSG_ENTRY(msg_input_2_freq),
    MSG_ENTRY(msg_input_2_coller),
    MSG_ENTRY(msg_input_2_copier),
    MSG_ENTRY(msg_input_2_couper),
    MSG_ENTRY(msg_attente_msg),
    MSG_ENTRY(msg_impr_attente),
    MSG_ENTRY(msg_impr_attente_plus),
    MSG_ENTRY(msg_infos_title),
    MSG_ENTRY(msg_infos_ste_calib),
    MSG_ENTRY(msg_infos_ste_client),
    MSG_ENTRY(msg_infos_mod_multimetre),
    MSG_ENTRY(msg_infos_num_multimetre),
    MSG_ENTRY(msg_infos_num_dossier),
    MSG_ENTRY(msg_infos_ville),
    MSG_ENTRY(msg_infos_service),
    MSG_ENTRY(msg_infos_operateur),
    MSG_ENTRY(msg_infos_temperature),
    MSG_ENTRY(msg_infos_humidite),
    MSG_ENTRY(msg_infos_periodicite),
    MSG_ENTRY(msg_infos_seuil),
    MSG_ENTRY(msg_infos_instruments),
    MSG_ENTRY(msg_infos_modele),
    MSG_ENTRY(msg_infos_calib1_num),
    MSG_ENTRY(msg_infos_calib1_valid),
    MSG_ENTRY(msg_infos_calib1_interval),
    MSG_ENTRY(msg_infos_commentaire),
    MSG_ENTRY(msg_aide_msg),
    MSG_ENTRY(msg_aide_quitter),
    MSG_ENTRY(msg_modif_etalon),
    MSG_ENTRY(msg_modif_etalon_verif),
    MSG_ENTRY(msg_nouvelle_valeur),
    MSG_ENTRY(msg_attente_lecture_mem),
    MSG_ENTRY(msg_attente_ecriture_mem),
    MSG_ENTRY(msg_attente_calib_rms),
    MSG_ENTRY(msg_quitte_msg_c),
    MSG_ENTRY(msg_ajustage_fin),
    MSG_ENTRY(msg_verification_fin),
    MSG_ENTRY(msg_ajustage_pv),
    MSG_ENTRY(msg_verification_rapport),
    MSG_ENTRY(msg_verification_constat),
    MSG_ENTRY(msg_attente_suite),
    MSG_ENTRY(msg_popup_nom_fichier),
    MSG_ENTRY(msg_popup_nom_fichier_verif),
    MSG_ENTRY(msg_popup_nom_fichier_calib),
    MSG_ENTRY(msg_popup_nom_fichier_constat),
    MSG_ENTRY(msg_err_fatal_titre),
    MSG_ENTRY(msg_err_non_fatal_titre),
    MSG_ENTRY(msg_connexion_volt1),
    MSG_ENTRY(msg_connexion_mampere1),
    MSG_ENTRY(msg_connexion_ampere1),
    MSG_ENTRY(msg_connexion_nulle1),
    MSG_ENTRY(msg_connexion_volt),
    MSG_ENTRY(msg_connexion_mampere),
    MSG_ENTRY(msg_connexion_ampere),
    MSG_ENTRY(msg_connexion_nulle),
    MSG_ENTRY(msg_1000V_msg),
    MSG_ENTRY(msg_10A_msg),
    MSG_ENTRY(msg_pv_titre),
    MSG_ENTRY(msg_pv_titre2),
    MSG_ENTRY(msg_pv_non_etalonne),
    MSG_ENTRY(msg_pv_imp_etalonne),
    MSG_ENTRY(msg_pv_date),
    MSG_ENTRY(msg_pv_heure),
    MSG_ENTRY(msg_point_mesure_inexistant),
    MSG_ENTRY(msg_verif_titre),
    MSG_ENTRY(msg_nb_verif_msg),
    MSG_ENTRY(msg_calib_titre),
    MSG_ENTRY(msg_calib_verif_msg),
    MSG_ENTRY(msg_verif1_titre),
    MSG_ENTRY(msg_verif1_msg1),
    MSG_ENTRY(msg_calib1_msg1),
    MSG_ENTRY(msg_verif1_msg2),
    MSG_ENTRY(msg_verif1_msg3),
    MSG_ENTRY(msg_nb_verif1_msg2),
    MSG_ENTRY(msg_impr_titre),
    MSG_ENTRY(msg_impression),
    MSG_ENTRY(msg_alt_tab),
    MSG_ENTRY(msg_impr_pdf_titre),
    MSG_ENTRY(msg_impr_pdf_fait),
    MSG_ENTRY(msg_constat_mesure_titre),
    MSG_ENTRY(msg_delivre_a),
    MSG_ENTRY(msg_instrument_verifie),
    MSG_ENTRY(msg_designation),
    MSG_ENTRY(msg_multi_numerique),
    MSG_ENTRY(msg_constat_comprend1),
    MSG_ENTRY(msg_constat_comprend2),
    MSG_ENTRY(msg_fin_page1),
    MSG_ENTRY(msg_fin_page2),
    MSG_ENTRY(msg_methodes),
    MSG_ENTRY(msg_meth),
    MSG_ENTRY(msg_conditions),
    MSG_ENTRY(msg_moyens),
    MSG_ENTRY(msg_incertitude),
    MSG_ENTRY(msg_incertitude1),
    MSG_ENTRY(msg_incertitude2),
    MSG_ENTRY(msg_incertitude3),
    MSG_ENTRY(msg_jugement),
    MSG_ENTRY(msg_satisfait),
    MSG_ENTRY(msg_satisfait_pas),
    MSG_ENTRY(msg_recalibre),
    MSG_ENTRY(msg_repare),
    MSG_ENTRY(msg_declasse),
    MSG_ENTRY(msg_reforme),
    MSG_ENTRY(msg_autre),
    MSG_ENTRY(msg_releve_mesure_titre),
    MSG_ENTRY(msg_releve_ajustage_titre),
    MSG_ENTRY(msg_constat_titre),
    MSG_ENTRY(msg_non_mesure),
    MSG_ENTRY(msg_verif_entete),
    MSG_ENTRY(msg_constat_entete),
    MSG_ENTRY(msg_ajust_entete),
    MSG_ENTRY(msg_verif_date),
    MSG_ENTRY(msg_delivre_client),
    MSG_ENTRY(msg_multi_num),
    MSG_ENTRY(msg_type),
    MSG_ENTRY(msg_constructeur),
    MSG_ENTRY(msg_constat_p1),
    MSG_ENTRY(msg_constat_p2),
    MSG_ENTRY(msg_nom_responsable),
    MSG_ENTRY(msg_signature),
    MSG_ENTRY(msg_reproduction),
    MSG_ENTRY(msg_fond1),
    MSG_ENTRY(msg_fond12),
    MSG_ENTRY(msg_fond2),
    MSG_ENTRY(msg_constat_page),
    MSG_ENTRY(msg_constat_page_fin),
    MSG_ENTRY(msg_fond22),
    MSG_ENTRY(msg_procedure),
    MSG_ENTRY(msg_parametres_verif1),
    MSG_ENTRY(msg_parametres_verif2),
    MSG_ENTRY(msg_instrument_ref),
    MSG_ENTRY(msg_attention_titre),
    MSG_ENTRY(msg_erreur_liaison),
    MSG_ENTRY(msg_attention_msg),
    MSG_ENTRY(msg_attention_msg3),
    MSG_ENTRY(msg_no_tracability_msg),
    MSG_ENTRY(msg_impr_obl_msg),
    MSG_ENTRY(msg_attention_msg2),
    MSG_ENTRY(msg_dispo1),
    MSG_ENTRY(msg_dispo2),
    MSG_ENTRY(msg_aucune_verif),
    MSG_ENTRY(msg_aucune_calib),
    MSG_ENTRY(msg_aucune_calib_2),
    MSG_ENTRY(msg_aucune_verif2),
    MSG_ENTRY(msg_testline_ok),
    MSG_ENTRY(msg_testline_pb),
    MSG_ENTRY(msg_constat_titre_panel),
    MSG_ENTRY(msg_constat_satisfait_pas),
    MSG_ENTRY(msg_constat_satisfait),
    MSG_ENTRY(msg_constat_recalibre),
    MSG_ENTRY(msg_constat_repare),
    MSG_ENTRY(msg_constat_declasse),
    MSG_ENTRY(msg_constat_reforme),
    MSG_ENTRY(msg_constat_autre),
    MSG_ENTRY(msg_calib_pb1),
    MSG_ENTRY(msg_calib_pb2),
    MSG_ENTRY(msg_calib_pb3),
    MSG_ENTRY(msg_calib_pb4),
    MSG_ENTRY(msg_appareil_repare),
    MSG_ENTRY(msg_validez_ajustage),
    MSG_ENTRY(not_enought_mem),
    MSG_ENTRY(msg_desactivation_pb),
    MSG_ENTRY(msg_desactivation),
    MSG_ENTRY(msg_desactivation_verif),
    MSG_ENTRY(msg_calib_val0_pt1000),
    MSG_ENTRY(titre_mess_err),
    MSG_ENTRY(fuses_mess_err),
    MSG_ENTRY(fuse1_mess_err),
    MSG_ENTRY(fuse2_mess_err),
};

#undef MSG_ENTRY

// Total size divided by the size of one entry, so the count follows the table without being kept
// by hand. It has to be worked out here, where the whole array is known: behind an extern
// declaration without a length, sizeof cannot be applied. The cast turns the unsigned result into
// the int used for the count.
const int msg_catalogue_count = static_cast<int>(sizeof msg_catalogue / sizeof msg_catalogue[0]);
