// Ids of the resource file qx_torv2.uir: panels (resource ids), their
// controls and the items of the main window's menu bar. The same numbers and
// names are written in resources/panel_<id>.ui (ctrlId, itemId, objectName).
#pragma once

// ---------------------------------------------------------------- panels
constexpr int P_AIDE = 1;
constexpr int P_AIDE_TEXTE = 2;
constexpr int P_ATTENTE = 3;
constexpr int P_CALIB = 4;
constexpr int P_CONSTAT = 5;
constexpr int P_INFOS = 6;
// resource id 7 is not used
constexpr int P_INPUT = 8;
constexpr int P_INPUT_2 = 9;
constexpr int P_MODIF = 10;
constexpr int P_PRESENTATION = 11;
constexpr int P_PRINCIPAL = 12;
constexpr int P_CALIBRATEUR = 13;  // the calibrator the bench drives (Options menu)
constexpr int P_REGISTRE = 14;    // Options > Records: where the records database is
constexpr int P_HISTORIQUE = 15;  // File > History: a meter's runs and the drift of its points, a standard's runs

// ---------------------------------------------------------------- P_AIDE (general help)
constexpr int P_AIDE_MESSAGE = 2;   // text box
constexpr int P_AIDE_QUITTER = 3;   // button
constexpr int P_AIDE_CURSEUR = 4;   // binary switch: help cursor on/off

// ---------------------------------------------------------------- P_AIDE_TEXTE (one help entry)
constexpr int P_AIDE_TEXTE_MESSAGE = 2;  // text box
constexpr int P_AIDE_TEXTE_QUITTER = 3;  // button

// ---------------------------------------------------------------- P_ATTENTE (wait panel)
constexpr int P_ATTENTE_POURCENT = 2;   // progress bar
constexpr int P_ATTENTE_MESSAGE = 3;    // text message
constexpr int P_ATTENTE_PATIENTEZ = 4;  // text message "Wait ..."

// ---------------------------------------------------------------- P_CALIB (procedure panel)
constexpr int P_CALIB_COMMUT = 2;            // rotary-switch picture
constexpr int P_CALIB_DOUILLE_1 = 3;         // LED: V/Ohm terminal
constexpr int P_CALIB_DOUILLE_2 = 4;         // LED: COM terminal
constexpr int P_CALIB_DOUILLE_3 = 5;         // LED: uA/mA terminal
constexpr int P_CALIB_DOUILLE_4 = 6;         // LED: 10 A terminal
constexpr int P_CALIB_MESURE_AVANT = 7;      // string indicator: live reading
constexpr int P_CALIB_ACTION = 8;            // button "Adjustment" / "Save"
constexpr int P_CALIB_MESURE_APRES = 9;      // string indicator: reading after / saved
constexpr int P_CALIB_INCERTITUDE = 49;      // under it: U and TUR of the saved reading
constexpr int P_CALIB_ZONE = 50;             // and the decision rule's zone
constexpr int P_CALIB_VALEUR_INJECTEE = 10;  // numeric indicator: value to apply
constexpr int P_CALIB_JAUGE = 11;            // gauge between the limits
constexpr int P_CALIB_AVANCEMENT = 12;       // progress bar, percent done
constexpr int P_CALIB_SUITE = 13;            // button "Next"
constexpr int P_CALIB_REPRISE = 14;          // button "Again"
constexpr int P_CALIB_ABANDON = 15;          // button "Cancel"
constexpr int P_CALIB_NOISE_IDEAL = 16;      // line test: LEDs of the three columns
constexpr int P_CALIB_NOISE_APRES = 17;
constexpr int P_CALIB_PEAK_IDEAL = 18;
constexpr int P_CALIB_PEAK_APRES = 19;
constexpr int P_CALIB_PEAK_AVANT = 20;
constexpr int P_CALIB_NOISE_AVANT = 21;
constexpr int P_CALIB_JAUGE_MIN = 22;        // gauge captions, moved with the gauge
constexpr int P_CALIB_JAUGE_MAX = 23;
constexpr int P_CALIB_POSITION_1 = 25;       // captions of rotary-switch positions 10, 9, 8, 7
constexpr int P_CALIB_POSITION_2 = 26;
constexpr int P_CALIB_POSITION_3 = 27;
constexpr int P_CALIB_POSITION_4 = 28;
constexpr int P_CALIB_COMMUT_ALERTE = 36;    // red frame round the switch while it is wrong
constexpr int P_CALIB_AUX = 37;              // backdrop of the measurement part
constexpr int P_CALIB_TITRE = 39;            // "( TORV II serial number: ...)"
constexpr int P_CALIB_POINT = 40;            // label of the current point
constexpr int P_CALIB_NP_AVANT = 41;         // line test: frames of the three columns
constexpr int P_CALIB_NP_APRES = 42;
constexpr int P_CALIB_NP_IDEAL = 43;
constexpr int P_CALIB_TL_ECART = 44;         // shown while current and expected differ
constexpr int P_CALIB_TL_TITRE_AVANT = 45;   // line test: column titles
constexpr int P_CALIB_TL_TITRE_APRES = 46;
constexpr int P_CALIB_TL_TITRE_IDEAL = 47;
constexpr int P_CALIB_MESSAGE = 48;          // instruction to the operator
constexpr int P_CALIB_DEROULEMENT = 60;      // phase, point n of N, time left
constexpr int P_CALIB_CALIBRATEUR = 61;      // what the driven calibrator puts out (hidden without one)
constexpr int P_CALIB_AUTO = 62;             // button: Pause / Resume the readings saved by the program
constexpr int P_CALIB_AUTO_ETAT = 63;        // beside it: steady readings n of N, paused, the point is yours

// ---------------------------------------------------------------- P_CONSTAT (judgement)
constexpr int P_CONSTAT_REPARE = 2;       // check box, flag 3
constexpr int P_CONSTAT_RECALIBRE = 3;    // check box, flag 2
constexpr int P_CONSTAT_AUTRE = 4;        // check box, flag 6
constexpr int P_CONSTAT_REFORME = 5;      // check box, flag 5
constexpr int P_CONSTAT_DECLASSE = 6;     // check box, flag 4
constexpr int P_CONSTAT_AUTRE_TEXTE = 7;  // string field, at most 59 characters
constexpr int P_CONSTAT_OK = 8;
constexpr int P_CONSTAT_ABANDON = 9;
constexpr int P_CONSTAT_ENTETE = 10;      // heading: satisfies / does not satisfy
constexpr int P_CONSTAT_GRAPHE = 11;      // band plot of the measured points
constexpr int P_CONSTAT_PRECEDENT = 40;   // the meter's previous verdict and its date, from the records

// ---------------------------------------------------------------- P_INFOS (procedure information)
constexpr int P_INFOS_STE_CALIB = 2;
constexpr int P_INFOS_VILLE = 3;
constexpr int P_INFOS_SERVICE = 4;
constexpr int P_INFOS_OPERATEUR = 5;
constexpr int P_INFOS_NUM_DOSSIER = 6;
constexpr int P_INFOS_STE_CLIENT = 7;
constexpr int P_INFOS_NUM_MULTIMETRE = 8;
constexpr int P_INFOS_PERIODICITE = 9;
constexpr int P_INFOS_TEMPERATURE = 10;
constexpr int P_INFOS_HUMIDITE = 11;
constexpr int P_INFOS_SEUIL = 12;           // integer, percent
constexpr int P_INFOS_CALIBRATEUR1 = 13;    // reference instruments: type, number,
constexpr int P_INFOS_CALIB1_NUM = 14;      // date of last adjustment, interval
constexpr int P_INFOS_CALIB1_VALID = 15;
constexpr int P_INFOS_CALIB1_INTERVAL = 16;
constexpr int P_INFOS_CALIBRATEUR2 = 17;
constexpr int P_INFOS_CALIB2_NUM = 18;
constexpr int P_INFOS_CALIB2_VALID = 19;
constexpr int P_INFOS_CALIB2_INTERVAL = 20;
constexpr int P_INFOS_CALIBRATEUR3 = 21;
constexpr int P_INFOS_CALIB3_NUM = 22;
constexpr int P_INFOS_CALIB3_VALID = 23;
constexpr int P_INFOS_CALIB3_INTERVAL = 24;
constexpr int P_INFOS_COMMENTAIRE = 25;
constexpr int P_INFOS_OK = 26;
constexpr int P_INFOS_ABANDON = 27;
constexpr int P_INFOS_MODELE = 28;          // heading of the instrument type column
constexpr int P_INFOS_INSTRUMENTS = 29;     // heading of the instrument grid
constexpr int P_INFOS_SEUIL_AVIS = 30;      // says a typed threshold lies outside its limits
constexpr int P_INFOS_REGISTRE1 = 40;       // rings: a reference standard of the register fills the row
constexpr int P_INFOS_REGISTRE2 = 41;
constexpr int P_INFOS_REGISTRE3 = 42;
constexpr int P_INFOS_REGISTRE = 43;        // heading of the register column
constexpr int P_INFOS_LISTE_AVIS = 44;      // the default list offered when no list is open
// The information text fields hold at most this many characters (what the
// settings file keeps of a line).
constexpr int P_INFOS_LONGUEUR_MAX = 125;

// ---------------------------------------------------------------- P_INPUT (adjustment points)
// Value field (even id) and toggle (odd id, just right of it) of each
// point-table row shown; the number is the row.
constexpr int P_INPUT_ETALON_1 = 2;
constexpr int P_INPUT_ACTIF_1 = 3;
constexpr int P_INPUT_ETALON_2 = 4;
constexpr int P_INPUT_ACTIF_2 = 5;
constexpr int P_INPUT_ETALON_9 = 6;
constexpr int P_INPUT_ACTIF_9 = 7;
constexpr int P_INPUT_ETALON_4 = 8;
constexpr int P_INPUT_ACTIF_4 = 9;
constexpr int P_INPUT_ETALON_5 = 10;
constexpr int P_INPUT_ACTIF_5 = 11;
constexpr int P_INPUT_ETALON_6 = 12;
constexpr int P_INPUT_ACTIF_6 = 13;
constexpr int P_INPUT_ETALON_7 = 14;
constexpr int P_INPUT_ACTIF_7 = 15;
constexpr int P_INPUT_ETALON_11 = 16;
constexpr int P_INPUT_ACTIF_11 = 17;
constexpr int P_INPUT_ETALON_12 = 18;
constexpr int P_INPUT_ACTIF_12 = 19;
constexpr int P_INPUT_ETALON_13 = 20;
constexpr int P_INPUT_ACTIF_13 = 21;
constexpr int P_INPUT_ETALON_14 = 22;
constexpr int P_INPUT_ACTIF_14 = 23;
constexpr int P_INPUT_ETALON_15 = 24;
constexpr int P_INPUT_ACTIF_15 = 25;
constexpr int P_INPUT_ETALON_16 = 26;
constexpr int P_INPUT_ACTIF_16 = 27;
constexpr int P_INPUT_ETALON_18 = 28;
constexpr int P_INPUT_ACTIF_18 = 29;
constexpr int P_INPUT_ETALON_20 = 30;
constexpr int P_INPUT_ACTIF_20 = 31;
constexpr int P_INPUT_ETALON_22 = 32;
constexpr int P_INPUT_ACTIF_22 = 33;
constexpr int P_INPUT_ETALON_23 = 34;
constexpr int P_INPUT_ACTIF_23 = 35;
constexpr int P_INPUT_ETALON_24 = 36;
constexpr int P_INPUT_ACTIF_24 = 37;
constexpr int P_INPUT_ETALON_25 = 38;
constexpr int P_INPUT_ACTIF_25 = 39;
constexpr int P_INPUT_ETALON_26 = 40;
constexpr int P_INPUT_ACTIF_26 = 41;
constexpr int P_INPUT_ENREGISTRER = 42;
constexpr int P_INPUT_DEFAUT = 43;
constexpr int P_INPUT_CHARGER = 44;
constexpr int P_INPUT_OK = 45;
constexpr int P_INPUT_ABANDON = 46;

// ---------------------------------------------------------------- P_INPUT_2 (measurement points)
constexpr int P_INPUT_2_FONCTION = 2;      // ring
constexpr int P_INPUT_2_GAMME = 3;         // ring
constexpr int P_INPUT_2_VALEUR = 4;        // numeric
constexpr int P_INPUT_2_FREQUENCE = 5;     // integer numeric
constexpr int P_INPUT_2_LISTE = 6;         // list box, fixed-pitch lines
constexpr int P_INPUT_2_COLLER = 7;
constexpr int P_INPUT_2_COPIER = 8;
constexpr int P_INPUT_2_COUPER = 9;
constexpr int P_INPUT_2_ENREGISTRER = 10;
constexpr int P_INPUT_2_DEFAUT = 11;
constexpr int P_INPUT_2_CHARGER = 12;
constexpr int P_INPUT_2_OK = 13;
constexpr int P_INPUT_2_ABANDON = 14;
constexpr int P_INPUT_2_TITRE_FONCTION = 15;   // column headings of the list
constexpr int P_INPUT_2_TITRE_GAMME = 16;
constexpr int P_INPUT_2_TITRE_VALEUR = 17;
constexpr int P_INPUT_2_TITRE_FREQUENCE = 18;

// ---------------------------------------------------------------- P_MODIF (new point value)
constexpr int P_MODIF_OK = 2;
constexpr int P_MODIF_VALEUR = 3;  // numeric

// ---------------------------------------------------------------- P_PRESENTATION (splash, About)
constexpr int P_PRESENTATION_TITRE = 2;       // program name
constexpr int P_PRESENTATION_DATE = 3;        // date of the program file (hidden on the splash)
constexpr int P_PRESENTATION_CHARGEMENT = 4;  // busy bar (hidden in the About box)
constexpr int P_PRESENTATION_LIEN = 5;        // maker's web address, reacts to a left click
constexpr int P_PRESENTATION_APPAREIL = 6;    // "TORV II"
constexpr int P_PRESENTATION_FERMER = 7;      // close button

// ---------------------------------------------------------------- P_CALIBRATEUR (driven calibrator)
constexpr int P_CALIBRATEUR_LIAISON = 2;   // ring: none, serial, network, GPIB serial, GPIB network
constexpr int P_CALIBRATEUR_PORT = 3;      // string: serial port, or host:port
constexpr int P_CALIBRATEUR_VITESSE = 4;   // ring: baud rate
constexpr int P_CALIBRATEUR_ADRESSE = 5;   // integer: GPIB address 0 to 30
constexpr int P_CALIBRATEUR_PROFIL = 6;    // ring: dialect
constexpr int P_CALIBRATEUR_URI = 7;       // string indicator: the address as one line
constexpr int P_CALIBRATEUR_TESTER = 8;    // button: *IDN?
constexpr int P_CALIBRATEUR_REPONSE = 9;   // text message: the answer, or why not
constexpr int P_CALIBRATEUR_OK = 10;
constexpr int P_CALIBRATEUR_ABANDON = 11;
constexpr int P_CALIBRATEUR_AUTO = 12;     // check box: steady readings saved, the procedure goes on by itself
constexpr int P_CALIBRATEUR_LECTURES = 13; // integer: readings that must agree, 2 to 20
constexpr int P_CALIBRATEUR_CHIFFRES = 14; // real: within how many digits of the resolution, 0 to 100
constexpr int P_CALIBRATEUR_DELAI = 15;    // integer: seconds before the point is left to the technician

// ---------------------------------------------------------------- P_PRINCIPAL (main window)
constexpr int P_PRINCIPAL_QUITTER = 2;  // hidden; the window's close box commits it (cf_quitte)
constexpr int P_PRINCIPAL_TEXTE_1 = 3;  // title texts
constexpr int P_PRINCIPAL_TEXTE_2 = 4;

// ---------------------------------------------------------------- P_REGISTRE (records database settings)
constexpr int P_REGISTRE_GENRE = 2;          // ring: 0 an SQLite file, 1 a PostgreSQL server
constexpr int P_REGISTRE_FICHIER = 3;        // the SQLite file
constexpr int P_REGISTRE_PARCOURIR = 4;
constexpr int P_REGISTRE_UTILISATEUR = 5;    // the server: user, host, port, database
constexpr int P_REGISTRE_SERVEUR = 6;
constexpr int P_REGISTRE_PORT = 7;           // integer 1-65535
constexpr int P_REGISTRE_BASE = 8;
constexpr int P_REGISTRE_POSTE = 9;          // the bench name written into the records
constexpr int P_REGISTRE_MOT_DE_PASSE = 10;  // where the password goes (never here)
constexpr int P_REGISTRE_ESSAYER = 11;
constexpr int P_REGISTRE_RESULTAT = 12;      // what the test found
constexpr int P_REGISTRE_OK = 13;
constexpr int P_REGISTRE_ABANDON = 14;

// ---------------------------------------------------------------- P_HISTORIQUE (a meter's history)
constexpr int P_HISTORIQUE_SERIE = 2;      // the serial number
constexpr int P_HISTORIQUE_AFFICHER = 3;
constexpr int P_HISTORIQUE_MESSAGE = 4;    // what was found, or why nothing was
constexpr int P_HISTORIQUE_ENTETE = 5;     // column headings of the runs
constexpr int P_HISTORIQUE_PASSAGES = 6;   // list box: the runs, oldest first
constexpr int P_HISTORIQUE_POINTS = 7;     // list box: the points, with the last error found
constexpr int P_HISTORIQUE_GRAPHE = 8;     // drift plot of the chosen point
constexpr int P_HISTORIQUE_FERMER = 9;
constexpr int P_HISTORIQUE_ETALONS = 10;   // ring: the register's standards
constexpr int P_HISTORIQUE_ETALON = 11;    // a standard's number
constexpr int P_HISTORIQUE_DEPUIS = 12;    // the window's first day, YYYY-MM-DD ("" : the register's)
constexpr int P_HISTORIQUE_ERREUR = 13;    // the error its calibration found ("" : the runs alone)
constexpr int P_HISTORIQUE_CONCERNES = 14; // the runs of the standard, the points its error changes

// ---------------------------------------------------------------- menu bar of P_PRINCIPAL
constexpr int MENU_FICHIER = 2;
constexpr int MENU_FICHIER_PTS_MESURE = 3;
constexpr int MENU_FICHIER_PTS_AJUSTAGE = 4;
constexpr int MENU_FICHIER_IMPRIMER = 6;
constexpr int MENU_FICHIER_HISTORIQUE = 46;
constexpr int MENU_FICHIER_QUITTER = 8;
constexpr int MENU_EXECUTER = 9;
constexpr int MENU_EXECUTER_INITIALISATION = 10;  // removed at start-up
constexpr int MENU_EXECUTER_VERIFICATION = 11;
constexpr int MENU_EXECUTER_AJUSTAGE = 12;
constexpr int MENU_EXECUTER_VERIFAJUST = 13;
constexpr int MENU_DOCUMENTS = 14;
constexpr int MENU_DOCUMENTS_MESURES = 15;
constexpr int MENU_DOCUMENTS_PV = 16;
constexpr int MENU_DOCUMENTS_CONSTAT = 17;
constexpr int MENU_OPTIONS = 18;
constexpr int MENU_OPTIONS_RS232 = 19;           // item that opens submenu 20
constexpr int MENU_OPTIONS_RS232_SOUS_MENU = 20;
constexpr int MENU_OPTIONS_RS232_COM1 = 21;
constexpr int MENU_OPTIONS_RS232_COM2 = 22;
constexpr int MENU_OPTIONS_LANGUE = 23;          // item that opens submenu 24
constexpr int MENU_OPTIONS_LANGUE_SOUS_MENU = 24;
constexpr int MENU_OPTIONS_LANGUE_FRANCAIS = 25;
constexpr int MENU_OPTIONS_LANGUE_ANGLAIS = 26;
constexpr int MENU_OPTIONS_CONFIGURATION = 28;
constexpr int MENU_OPTIONS_CALIBRATEUR = 40;  // 40 to 44: the driven calibrator
constexpr int MENU_OPTIONS_REGISTRE = 45;
constexpr int MENU_AIDE = 29;
constexpr int MENU_AIDE_AIDE = 30;
constexpr int MENU_AIDE_A_PROPOS = 31;
