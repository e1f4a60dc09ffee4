// Error texts and help texts: entry k, language l at 4*k + l.
// German and Spanish are empty in both tables.
#include "messages.h"

// A row is four literals in the order French, English, German, Spanish: entry 7 in English is
// element 4*7 + 1 = 29. The compiler joins neighbouring literals, so a two-line message such as
// entry 0 is one element as long as no comma stands between its halves. A comma dropped between
// two languages would join them the same way, with no error, and move every later text one place
// down. Rows missing at the end would become null pointers, while rows beyond the array size fail
// to compile. Accents are octal escapes, which end after three digits, so "d\351faut" reads
// correctly although f is a hexadecimal digit.
const char* const calib_mess_err[NB_MESS_ERR * NB_LANGUES] = {
    // 0
    "Impossible de charger le fichier d'initialisation.\n"
    "Restitution des valeurs par d\351faut.",
    "Initialization file not found.\n"
    "Set default values.",
    "", "",
    // 1
    "Impossible de sauvegarder le fichier d'initialisation.",
    "Unable to save Initialization file.",
    "", "",
    // 2
    "Impossible de charger le fichier des points d'ajustage.\n"
    "Restitution des valeurs par d\351faut.",
    "Unable to load Adjustment Point file.\n"
    "Set default values.",
    "", "",
    // 3
    "Impossible de sauvegarder le fichier des points d'ajustage.",
    "Unable to save Adjustment Point file.",
    "", "",
    // 4
    "Impossible de charger le fichier de points de mesure s\351lectionn\351.\n",
    "Unable to load selected file of measurement Points.\n",
    "", "",
    // 5
    "Impossible de sauvegarder le fichier des points de mesure.",
    "Unable to save measurement Point file.",
    "", "",
    // 6
    "Instrument non identifi\351.",
    "Instrument not identified.",
    "", "",
    // 7
    "Instrument non identifi\351: abandon de l'ajustage.",
    "Instrument not identified: adjustment cancelled.",
    "", "",
    // 8
    "La saisie du num\351ro de s\351rie de l'appareil est obligatoire.",
    "The instrument serial number has to be entered.",
    "", "",
    // 9
    "Erreur d'impression.",
    "Printing error.",
    "", "",
    // 10
    "Erreur durant la sauvegarde du fichier.",
    "Saving failed.",
    "", "",
};

// Callers pick an entry by its bare number: options.cpp passes 7 to 9 for the report flags and 12
// to 16 for port, language and settings, so a new text goes at the end, since one inserted earlier
// would shift the help of every later item. Entry 57 in English is element 4*57 + 1 = 229.
// Controls used by both procedures have neighbouring entries, adjustment first and verification
// second, as in 51/52, 73/74 and 79/80. Some texts quote figures, such as 5000 Hz in 108 and 59
// characters in 118; if one changes, both languages must follow.
const char* const calib_msg_aide[NB_MSG_AIDE * NB_LANGUES] = {
    // 0: adjustment points
    "D\351finissez les points d'ajustage \340 r\351aliser pendant la proc\351dure d'ajustage.",
    "Specify the Adjustment points to realize during adjustment procedure.",
    "", "",
    // 1: File / Measurement points
    "Cr\351ez, modifiez, ouvrez ou enregistrez la liste des points de mesure utilis\351e "
    "par les proc\351dures de v\351rification.",
    "Create, modify, open or save the list of measurement points used by the verification "
    "procedures.",
    "", "",
    // 2: File / Print
    "Choisissez un relev\351 d'ajustage, un relev\351 de mesures ou un constat de "
    "v\351rification, visualisez-le puis imprimez-le.",
    "Choose an adjustment report, a measurement report or a verification statement, view "
    "it, then print it.",
    "", "",
    // 3: Run / Initialization
    "Initialisation du multim\350tre reli\351 au port s\351rie.",
    "Initialization of the multimeter connected to the serial port.",
    "", "",
    // 4: Run / Verification
    "Lance la proc\351dure de v\351rification du multim\350tre sur les points de la liste "
    "de points de mesure courante.",
    "Run multimeter verification procedure on the points of the current measurement points list.",
    "", "",
    // 5: Run / Adjustment, Run / Verification & Adjustment
    "Lance la proc\351dure d'ajustage du multim\350tre sur les points d'ajustage "
    "s\351lectionn\351s.",
    "Run multimeter adjustment procedure on the selected adjustment points.",
    "", "",
    // 6: verification and adjustment
    "Lance la proc\351dure de v\351rification et d'ajustage du multim\350tre. Une "
    "premi\350re v\351rification d\351termine les points d'ajustage n\351cessaires, ces "
    "points sont ajust\351s, puis une seconde v\351rification est faite sur les m\352mes "
    "points de mesure.",
    "Run multimeter verification and adjustment procedure. A first verification finds the "
    "adjustment points needed, these points are adjusted, then a second verification is "
    "made on the same measurement points.",
    "", "",
    // 7: Documents / Measurement Report
    "Si coch\351, le relev\351 de mesures est imprim\351 \340 la fin de chaque v\351rification.",
    "If checkmarked, the measurement report is printed at the end of each verification.",
    "", "",
    // 8: Documents / Adjustment Report
    "Si coch\351, le relev\351 d'ajustage est imprim\351 \340 la fin de chaque ajustage.",
    "If checkmarked, the adjustment report is printed at the end of each adjustment.",
    "", "",
    // 9: Documents / Verification statement
    "Si coch\351, le constat de v\351rification est imprim\351 \340 la fin de chaque "
    "v\351rification.",
    "If checkmarked, the verification statement is printed at the end of each verification.",
    "", "",
    // 10: File / Adjustment points
    "Choisissez les points d'ajustage \340 r\351aliser et les valeurs des \351talons \340 "
    "appliquer ; ouvrez ou enregistrez un fichier de points d'ajustage.",
    "Choose the adjustment points to realize and the standard values to apply; open or "
    "save an adjustment points file.",
    "", "",
    // 11: Options / RS232
    "Choisissez le port s\351rie (COM1 ou COM2) sur lequel le multim\350tre est branch\351.",
    "Choose the serial port (COM1 or COM2) where the multimeter is connected.",
    "", "",
    // 12: Options / RS232 / COM1
    "Le multim\350tre est branch\351 sur le port s\351rie COM1.",
    "The multimeter is connected to serial port COM1.",
    "", "",
    // 13: Options / RS232 / COM2
    "Le multim\350tre est branch\351 sur le port s\351rie COM2.",
    "The multimeter is connected to serial port COM2.",
    "", "",
    // 14: Options / Language / French
    "Affiche tous les textes du logiciel en fran\347ais.",
    "Display all the texts of the software in French.",
    "", "",
    // 15: Options / Language / English
    "Affiche tous les textes du logiciel en anglais.",
    "Display all the texts of the software in English.",
    "", "",
    // 16: Options / Save settings on exit
    "Si coch\351, la configuration est enregistr\351e en quittant.",
    "If checkmarked, the settings will be saved on Exit.",
    "", "",
    // 17: ? / About
    "Informations sur la version du logiciel.",
    "Informations about software version.",
    "", "",
    // 18: ? / Help
    "Utilisation de l'aide :\n"
    "Pour afficher l'aide d'un contr\364le, cliquez avec le bouton droit.\n"
    "Pour afficher l'aide d'un menu ou d'un graphique, activez le curseur d'aide (curseur "
    "\"?\") et cliquez avec le bouton gauche.",
    "Using Help:\n"
    "To display Help control,click on the right button.\n"
    "To display Help Menu or Graph, activate Help Cursor (cursor \"?\") and click on the "
    "left button.",
    "", "",
    // 19: File / Quit
    "Lib\350re le multim\350tre et quitte le logiciel.",
    "Close the multimeter and quit the application.",
    "", "",
    // 20: information panel
    "Informations de la proc\351dure : compl\351tez les champs, puis cliquez sur OK pour "
    "lancer la proc\351dure ou sur Abandon pour y renoncer.",
    "Procedure information: fill in the fields, then click on OK to start the procedure or "
    "on Cancel to give it up.",
    "", "",
    // 21: calibration center
    "Nom du centre de m\351trologie qui r\351alise la proc\351dure. Il est imprim\351 dans "
    "les relev\351s et le constat.",
    "Name of the calibration center that carries out the procedure. It is printed in the "
    "reports and in the statement.",
    "", "",
    // 22: customer
    "Nom du client \340 qui appartient le multim\350tre.",
    "Name of the customer who owns the multimeter.",
    "", "",
    // 23: town
    "Ville du centre de m\351trologie.",
    "Town of the calibration center.",
    "", "",
    // 24: department
    "Service du centre de m\351trologie.",
    "Department of the calibration center.",
    "", "",
    // 25: file number
    "Num\351ro du dossier de l'intervention.",
    "File number of the job.",
    "", "",
    // 26: serial number
    "Num\351ro de s\351rie du multim\350tre ajust\351 ou v\351rifi\351.",
    "Serial number of the multimeter under adjustment or verification.",
    "", "",
    // 27: operator
    "Nom de l'op\351rateur qui r\351alise la proc\351dure.",
    "Name of the operator who carries out the procedure.",
    "", "",
    // 28: adjustment interval
    "Intervalle d'ajustage du multim\350tre.",
    "Adjustment interval of the multimeter.",
    "", "",
    // 29: temperature
    "Temp\351rature ambiante pendant les mesures.",
    "Room temperature during the measurements.",
    "", "",
    // 30: humidity
    "Humidit\351 relative pendant les mesures.",
    "Relative humidity during the measurements.",
    "", "",
    // 31: instrument type heading
    "Mod\350le des instruments de r\351f\351rence utilis\351s.",
    "Type of the standard instruments used.",
    "", "",
    // 32: adjustment threshold
    "Seuil d'ajustage, en pourcentage de la tol\351rance : une mesure hors de cette part "
    "de la tol\351rance indique que le multim\350tre doit \352tre ajust\351.",
    "Adjustment threshold, in percent of the tolerance: a measurement outside this part of "
    "the tolerance shows that the multimeter must be adjusted.",
    "", "",
    // 33: instruments of measure
    "Instruments de r\351f\351rence utilis\351s pour la proc\351dure : mod\350le, "
    "num\351ro, date d'ajustage et intervalle.",
    "Standard instruments used for the procedure: type, number, adjustment date and interval.",
    "", "",
    // 34: instrument 1
    "Mod\350le de l'instrument de r\351f\351rence 1.",
    "Type of standard instrument 1.",
    "", "",
    // 35: instrument 2
    "Mod\350le de l'instrument de r\351f\351rence 2.",
    "Type of standard instrument 2.",
    "", "",
    // 36: instrument 3
    "Mod\350le de l'instrument de r\351f\351rence 3.",
    "Type of standard instrument 3.",
    "", "",
    // 37: instrument 1 number
    "Num\351ro de l'instrument de r\351f\351rence 1.",
    "Number of standard instrument 1.",
    "", "",
    // 38: instrument 2 number
    "Num\351ro de l'instrument de r\351f\351rence 2.",
    "Number of standard instrument 2.",
    "", "",
    // 39: instrument 3 number
    "Num\351ro de l'instrument de r\351f\351rence 3.",
    "Number of standard instrument 3.",
    "", "",
    // 40: instrument 1 adjusted on
    "Date du dernier ajustage de l'instrument de r\351f\351rence 1.",
    "Date of the last adjustment of standard instrument 1.",
    "", "",
    // 41: instrument 2 adjusted on
    "Date du dernier ajustage de l'instrument de r\351f\351rence 2.",
    "Date of the last adjustment of standard instrument 2.",
    "", "",
    // 42: instrument 3 adjusted on
    "Date du dernier ajustage de l'instrument de r\351f\351rence 3.",
    "Date of the last adjustment of standard instrument 3.",
    "", "",
    // 43: instrument 1 interval
    "Intervalle d'ajustage de l'instrument de r\351f\351rence 1.",
    "Adjustment interval of standard instrument 1.",
    "", "",
    // 44: instrument 2 interval
    "Intervalle d'ajustage de l'instrument de r\351f\351rence 2.",
    "Adjustment interval of standard instrument 2.",
    "", "",
    // 45: instrument 3 interval
    "Intervalle d'ajustage de l'instrument de r\351f\351rence 3.",
    "Adjustment interval of standard instrument 3.",
    "", "",
    // 46: comments
    "Commentaires imprim\351s dans les relev\351s et dans le constat de v\351rification.",
    "Comments printed in the reports and in the verification statement.",
    "", "",
    // 47: OK, adjustment
    "Valide les informations et lance l'ajustage. Les r\351glages actuels du multim\350tre "
    "sont d'abord lus et sauvegard\351s.",
    "Confirm the information and start the adjustment. The present multimeter settings are "
    "read and saved first.",
    "", "",
    // 48: OK, verification
    "Valide les informations et lance la v\351rification sur la liste de points de mesure courante.",
    "Confirm the information and start the verification on the current measurement points list.",
    "", "",
    // 49: OK, verification and adjustment
    "Valide les informations et lance la proc\351dure de v\351rification et d'ajustage.",
    "Confirm the information and start the verification and adjustment procedure.",
    "", "",
    // 50: Cancel, information panel
    "Abandon : la proc\351dure n'est pas lanc\351e et les modifications des champs sont perdues.",
    "Cancel: the procedure is not started and the changes made to the fields are lost.",
    "", "",
    // 51: procedure panel, adjustment
    "Panneau d'ajustage : suivez les instructions de la ligne de message, puis utilisez "
    "les boutons Ajustage, Suite, Reprise ou Abandon.",
    "Adjustment panel: follow the instructions of the message line, then use the "
    "Adjustment, Next, Again or Cancel buttons.",
    "", "",
    // 52: procedure panel, verification
    "Panneau de v\351rification : suivez les instructions de la ligne de message, puis "
    "utilisez les boutons Enregistrer, Suite, Reprise ou Abandon.",
    "Verification panel: follow the instructions of the message line, then use the Save, "
    "Next, Again or Cancel buttons.",
    "", "",
    // 53: title, adjustment
    "Mod\350le et num\351ro de s\351rie du multim\350tre en cours d'ajustage.",
    "Type and serial number of the multimeter under adjustment.",
    "", "",
    // 54: title, verification
    "Mod\350le et num\351ro de s\351rie du multim\350tre en cours de v\351rification.",
    "Type and serial number of the multimeter under verification.",
    "", "",
    // 55: value to apply
    "Valeur de l'\351talon \340 appliquer au multim\350tre.",
    "Value of the standard to apply to the multimeter.",
    "", "",
    // 56: measurement before, adjustment
    "Mesure du multim\350tre sans correction : en vert quand le point peut \352tre "
    "ajust\351, en rouge quand il ne peut pas l'\352tre.",
    "Measurement of the multimeter without correction: green when the point can be "
    "adjusted, red when it cannot.",
    "", "",
    // 57: measurement before, verification
    "Mesure actuelle du multim\350tre : en vert dans le seuil d'ajustage, en jaune dans la "
    "tol\351rance, en rouge hors tol\351rance.",
    "Present measurement of the multimeter: green within the adjustment threshold, yellow "
    "within the tolerance, red outside the tolerance.",
    "", "",
    // 58: measurement after, adjustment
    "Mesure du multim\350tre apr\350s ajustage : en vert dans la tol\351rance, en rouge "
    "hors tol\351rance.",
    "Measurement of the multimeter after adjustment: green within the tolerance, red outside.",
    "", "",
    // 59: measurement after, verification
    "Mesure enregistr\351e pour ce point de mesure.",
    "Measurement saved for this measurement point.",
    "", "",
    // 60: gauge, adjustment
    "Position de la mesure apr\350s ajustage entre les limites de tol\351rance du point.",
    "Position of the measurement after adjustment between the tolerance limits of the point.",
    "", "",
    // 61: gauge, verification
    "Position de la mesure entre les limites de tol\351rance du point de mesure.",
    "Position of the measurement between the tolerance limits of the measurement point.",
    "", "",
    // 62: line test, current column
    "Test de ligne : indications actuelles du multim\350tre.",
    "Line test: present indications of the multimeter.",
    "", "",
    // 63: line test, saved column
    "Test de ligne : indications enregistr\351es pour cette \351tape.",
    "Line test: indications saved for this stage.",
    "", "",
    // 64: line test, expected column
    "Test de ligne : indications attendues pour cette \351tape.",
    "Line test: indications expected for this stage.",
    "", "",
    // 65: noise, current
    "Indication de bruit actuellement affich\351e par le multim\350tre.",
    "Noise indication shown now by the multimeter.",
    "", "",
    // 66: noise, saved
    "Indication de bruit enregistr\351e.",
    "Noise indication saved.",
    "", "",
    // 67: noise, expected
    "Indication de bruit attendue.",
    "Noise indication expected.",
    "", "",
    // 68: peak, current
    "Indication de cr\352te actuellement affich\351e par le multim\350tre.",
    "Peak indication shown now by the multimeter.",
    "", "",
    // 69: peak, saved
    "Indication de cr\352te enregistr\351e.",
    "Peak indication saved.",
    "", "",
    // 70: peak, expected
    "Indication de cr\352te attendue.",
    "Peak indication expected.",
    "", "",
    // 71: action, adjustment
    "Ajustage : calcule le nouveau coefficient de la gamme \340 partir de la mesure sans "
    "correction et l'\351crit dans le multim\350tre.",
    "Adjustment: computes the new coefficient of the range from the measurement without "
    "correction and writes it into the multimeter.",
    "", "",
    // 72: action, verification
    "Enregistrer : m\351morise la mesure actuelle pour ce point de mesure.",
    "Save: stores the present measurement for this measurement point.",
    "", "",
    // 73: Next, adjustment
    "Suite : passe au point d'ajustage suivant. Un point quitt\351 sans ajustage est "
    "abandonn\351 avec les points qui en d\351pendent.",
    "Next: go to the next adjustment point. A point left without adjustment is dropped "
    "with the points that depend on it.",
    "", "",
    // 74: Next, verification
    "Suite : passe au point de mesure suivant.",
    "Next: go to the next measurement point.",
    "", "",
    // 75: Again, adjustment
    "Reprise : reprend l'ajustage du point, ou modifie la valeur de l'\351talon \340 appliquer.",
    "Again: adjust the point again, or change the standard value to apply.",
    "", "",
    // 76: Again, verification
    "Reprise : reprend la mesure du point, ou modifie la valeur du point de mesure.",
    "Again: measure the point again, or change the value of the measurement point.",
    "", "",
    // 77: Cancel, adjustment
    "Abandon de l'ajustage : les r\351glages pr\351c\351dents du multim\350tre sont restitu\351s.",
    "Cancel the adjustment: the previous multimeter settings are restored.",
    "", "",
    // 78: Cancel, verification
    "Abandon de la v\351rification : les mesures effectu\351es sont perdues.",
    "Cancel the verification: the measurements done are lost.",
    "", "",
    // 79: progress, adjustment
    "Avancement de l'ajustage, en pourcentage des points d'ajustage.",
    "Progress of the adjustment, in percent of the adjustment points.",
    "", "",
    // 80: progress, verification
    "Avancement de la v\351rification, en pourcentage des points de mesure.",
    "Progress of the verification, in percent of the measurement points.",
    "", "",
    // 81: rotary switch
    "Position du commutateur rotatif n\351cessaire pour ce point.",
    "Position of the rotary switch needed for this point.",
    "", "",
    // 82: input terminals
    "Entr\351es du multim\350tre \340 utiliser pour ce point.",
    "Inputs of the multimeter to use for this point.",
    "", "",
    // 83: adjustment points panel
    "Points d'ajustage : choisissez les points \340 ajuster et les valeurs des \351talons "
    "\340 appliquer.",
    "Adjustment points: choose the points to adjust and the standard values to apply.",
    "", "",
    // 84: adjustment point on/off
    "Active ou d\351sactive le point d'ajustage (avec le point de z\351ro qui l'accompagne).",
    "Switch the adjustment point on or off (with the zero point that goes with it).",
    "", "",
    // 85: standard value
    "Valeur de l'\351talon \340 appliquer pour ce point d'ajustage.",
    "Standard value to apply at this adjustment point.",
    "", "",
    // 86: Default Values
    "Reprend les points d'ajustage et les valeurs par d\351faut.",
    "Set the default adjustment points and values.",
    "", "",
    // 87: Open
    "Ouvre un fichier de points d'ajustage (*.cfg).",
    "Open an adjustment points file (*.cfg).",
    "", "",
    // 88: Save
    "Enregistre les points d'ajustage dans un fichier (*.cfg).",
    "Save the adjustment points in a file (*.cfg).",
    "", "",
    // 89: OK
    "Conserve ces points d'ajustage pour les prochains ajustages.",
    "Keep these adjustment points for the next adjustments.",
    "", "",
    // 90: Cancel
    "Annule les modifications faites depuis l'ouverture du panneau.",
    "Cancel the changes made since the panel was opened.",
    "", "",
    // 91: measurement points panel
    "Points de mesure : composez la liste des points \340 v\351rifier.",
    "Measurement points: build the list of the points to verify.",
    "", "",
    // 92: function
    "Fonction du point de mesure.",
    "Function of the measurement point.",
    "", "",
    // 93: range
    "Gamme du point de mesure.",
    "Range of the measurement point.",
    "", "",
    // 94: value
    "Valeur \340 appliquer pour le point de mesure, dans l'unit\351 de la gamme.",
    "Value to apply at the measurement point, in the unit of the range.",
    "", "",
    // 95: frequency
    "Fr\351quence du signal \340 appliquer, en Hz (signaux alternatifs et rapports "
    "cycliques seulement).",
    "Frequency of the signal to apply, in Hz (alternating signals and duty cycles only).",
    "", "",
    // 96: list
    "Liste des points \340 v\351rifier. Coller ins\350re apr\350s le point "
    "s\351lectionn\351, Copier et Couper agissent sur lui.",
    "List of the points to verify. Paste inserts after the selected point, Copy and Cut act on it.",
    "", "",
    // 97: Paste
    "Coller : ins\350re le point d\351crit ci-dessus apr\350s le point s\351lectionn\351 "
    "de la liste.",
    "Paste: insert the point described above after the selected point of the list.",
    "", "",
    // 98: Copy
    "Copier : recopie le point s\351lectionn\351 de la liste dans les champs ci-dessus.",
    "Copy: copy the selected point of the list into the fields above.",
    "", "",
    // 99: Cut
    "Couper : retire le point s\351lectionn\351 de la liste et le place dans les champs ci-dessus.",
    "Cut: take the selected point out of the list and put it into the fields above.",
    "", "",
    // 100: OK
    "Conserve cette liste de points de mesure pour les prochaines v\351rifications.",
    "Keep this list of measurement points for the next verifications.",
    "", "",
    // 101: Cancel
    "Annule les modifications faites \340 la liste.",
    "Cancel the changes made to the list.",
    "", "",
    // 102: Default Values
    "Remplace la liste par les points de mesure par d\351faut.",
    "Replace the list with the default measurement points.",
    "", "",
    // 103: Open
    "Ouvre un fichier de points de mesure (*.mes).",
    "Open a measurement points file (*.mes).",
    "", "",
    // 104: Save
    "Enregistre la liste dans un fichier de points de mesure (*.mes).",
    "Save the list in a measurement points file (*.mes).",
    "", "",
    // 105: list column headings
    "Colonnes de la liste : fonction, gamme, valeur et fr\351quence de chaque point.",
    "Columns of the list: function, range, value and frequency of each point.",
    "", "",
    // 106: list order
    "Les points sont v\351rifi\351s dans l'ordre de la liste, du premier au dernier.",
    "The points are verified in the order of the list, from the first to the last.",
    "", "",
    // 107: limits
    "Une valeur ou une fr\351quence hors des limites de la gamme ne peut pas \352tre "
    "coll\351e : corrigez-la d'abord.",
    "A value or a frequency outside the limits of the range cannot be pasted: correct it first.",
    "", "",
    // 108: line test point
    "Le point Test Line est v\351rifi\351 \340 5000 Hz ; sa valeur n'est pas utilis\351e.",
    "The Test Line point is verified at 5000 Hz; its value is not used.",
    "", "",
    // 109: value panel
    "Modification de la valeur du point : saisissez la nouvelle valeur et cliquez sur OK.",
    "Change of the value of the point: enter the new value and click on OK.",
    "", "",
    // 110: new value
    "Nouvelle valeur du point, dans les limites de la gamme.",
    "New value of the point, within the limits of the range.",
    "", "",
    // 111: OK
    "Valide la nouvelle valeur ; le point est mesur\351 \340 nouveau avec elle.",
    "Confirm the new value; the point is measured again with it.",
    "", "",
    // 112: judgement panel
    "Constat de v\351rification : confirmez le jugement, choisissez une cons\351quence ou "
    "ajoutez une remarque, puis cliquez sur OK.",
    "Verification statement: confirm the judgement, choose a consequence or add a remark, "
    "then click on OK.",
    "", "",
    // 113: must be adjusted
    "L'appareil doit \352tre ajust\351 avant nouvelle v\351rification.",
    "The device must be adjusted before being verified again.",
    "", "",
    // 114: must be repaired
    "L'appareil doit \352tre r\351par\351 avant nouvelle v\351rification.",
    "The device must be repaired before being verified again.",
    "", "",
    // 115: must be downgraded
    "L'appareil doit \352tre d\351class\351.",
    "The device must be downgraded.",
    "", "",
    // 116: must be scrapped
    "L'appareil doit \352tre r\351form\351.",
    "The device must be scrapped.",
    "", "",
    // 117: other
    "Ajoute une autre remarque au constat de v\351rification.",
    "Add another remark to the verification statement.",
    "", "",
    // 118: other remark text
    "Texte de l'autre remarque (59 caract\350res au plus).",
    "Text of the other remark (59 characters at most).",
    "", "",
    // 119: OK
    "Valide le jugement et r\351dige le constat de v\351rification.",
    "Confirm the judgement and write the verification statement.",
    "", "",
    // 120: Cancel
    "Conserve le jugement pr\351c\351dent ; le constat de v\351rification est tout de "
    "m\352me r\351dig\351.",
    "Keep the previous judgement; the verification statement is written all the same.",
    "", "",
};
