// Texts of the records database's panels (see messages_historique.h), Windows-1252.
#include "messages_historique.h"

const char* const item_menu_fichier_historique[NB_LANGUES] = {
    "__Historique d'un multim\xE8tre ou d'un \xE9talon...",
    "__History of a meter or a standard...",
    "", ""};
const char* const item_menu_options_registre[NB_LANGUES] = {
    "Base des __relev\xE9s...",
    "__Records database...",
    "", ""};
const char* const msg_aide_historique[NB_LANGUES] = {
    "Historique d'un multim\xE8tre : ses passages inscrits dans la base des relev\xE9s, et pour "
    "chaque point l'\xE9" "cart trouv\xE9 au fil des passages, rapport\xE9 \xE0 sa tol\xE9rance.\n\n"
    "Historique d'un \xE9talon de r\xE9" "f\xE9rence revenu hors tol\xE9rance de son propre \xE9talonnage : "
    "les passages qui l'ont utilis\xE9 depuis son \xE9talonnage pr\xE9" "c\xE9" "dent (le dernier du registre, ou "
    "depuis le jour indiqu\xE9) jusqu'\xE0 son \xE9talonnage suivant. Avec l'erreur trouv\xE9" "e (300ppm, "
    "30uV : sa valeur nominale moins ce qu'il donnait), chaque point est jug\xE9 \xE0 nouveau, l'erreur "
    "ajout\xE9" "e \xE0 sa lecture et \xE0 son U, selon la r\xE8gle de son passage : les points dont la zone "
    "change, les certificats et les clients \xE0 pr\xE9venir. La demande est inscrite au journal.",
    "History of a meter: its runs in the records database, and for each point the error found "
    "run after run, against its tolerance.\n\n"
    "History of a reference standard that came back out of tolerance from its own calibration: the "
    "runs that used it since its previous calibration (the register's latest, or from the day given) "
    "up to its next one. With the error found (300ppm, 30uV: its nominal value minus what it gave), "
    "every point is judged again, the error added to its reading and to its U, under its run's rule: "
    "the points whose zone changes, the certificates and the customers to tell. The query is written "
    "into the audit log.",
    "", ""};
const char* const msg_aide_registre[NB_LANGUES] = {
    "Base des relev\xE9s : o\xF9 ce poste inscrit ses passages (un fichier SQLite sur ce poste, ou "
    "le serveur PostgreSQL du laboratoire) et sous quel nom de poste.",
    "Records database: where this bench writes its runs (an SQLite file on this bench, or the "
    "laboratory's PostgreSQL server) and under which bench name.",
    "", ""};
const char* const msg_registre_panel_titre[NB_LANGUES] = {
    "Base des relev\xE9s",
    "Records database",
    "", ""};
const char* const msg_registre_genre[NB_LANGUES] = {
    "Emplacement",
    "Location",
    "", ""};
const char* const msg_registre_genre_sqlite[NB_LANGUES] = {
    "Fichier SQLite (ce poste)",
    "SQLite file (this bench)",
    "", ""};
const char* const msg_registre_genre_postgresql[NB_LANGUES] = {
    "Serveur PostgreSQL (laboratoire)",
    "PostgreSQL server (laboratory)",
    "", ""};
const char* const msg_registre_fichier[NB_LANGUES] = {
    "Fichier de la base",
    "Database file",
    "", ""};
const char* const msg_registre_parcourir[NB_LANGUES] = {
    "__Parcourir...",
    "__Browse...",
    "", ""};
const char* const msg_registre_utilisateur[NB_LANGUES] = {
    "Utilisateur",
    "User",
    "", ""};
const char* const msg_registre_serveur[NB_LANGUES] = {
    "Serveur",
    "Host",
    "", ""};
const char* const msg_registre_port[NB_LANGUES] = {
    "Port",
    "Port",
    "", ""};
const char* const msg_registre_base[NB_LANGUES] = {
    "Base",
    "Database",
    "", ""};
const char* const msg_registre_poste[NB_LANGUES] = {
    "Nom du poste (vide : le nom de l'ordinateur)",
    "Bench name (empty: the computer's name)",
    "", ""};
const char* const msg_registre_mot_de_passe[NB_LANGUES] = {
    "Le mot de passe n'est jamais enregistr\xE9 par ce programme : PostgreSQL le trouve dans "
    "~/.pgpass (%APPDATA%\\postgresql\\pgpass.conf sous Windows ; une ligne "
    "serveur:port:base:utilisateur:mot de passe, fichier lisible par vous seul), dans le "
    "fichier nomm\xE9 par PGPASSFILE, ou dans PGPASSWORD.",
    "This program never keeps the password: PostgreSQL finds it in ~/.pgpass "
    "(%APPDATA%\\postgresql\\pgpass.conf on Windows; one line host:port:database:user:password, "
    "a file only you can read), in the file named by PGPASSFILE, or in PGPASSWORD.",
    "", ""};
const char* const msg_registre_essayer[NB_LANGUES] = {
    "__Essayer",
    "__Test",
    "", ""};
const char* const msg_registre_essai_ok[NB_LANGUES] = {
    "%s\nSch\xE9ma version %d, %lld passage(s), %lld \xE9talon(s) de r\xE9" "f\xE9rence en service.",
    "%s\nSchema version %d, %lld run(s), %lld reference standard(s) in use.",
    "", ""};
const char* const msg_registre_essai_ancien[NB_LANGUES] = {
    "%s\nSch\xE9ma version %d, %lld passage(s) : le programme le mettra \xE0 jour (version %d) \xE0 sa "
    "prochaine \xE9" "criture.",
    "%s\nSchema version %d, %lld run(s): the program will bring it up to date (version %d) when "
    "it next writes.",
    "", ""};
const char* const msg_registre_essai_recent[NB_LANGUES] = {
    "%s\nSch\xE9ma version %d, plus r\xE9" "cent que celui de ce programme (%d) : ce poste ne pourra pas "
    "y \xE9" "crire. Mettez le programme \xE0 jour.",
    "%s\nSchema version %d, newer than this program's (%d): this bench cannot write there. "
    "Update the program.",
    "", ""};
const char* const msg_registre_essai_vide[NB_LANGUES] = {
    "%s\nBase vide : le programme y cr\xE9" "era ses tables (version %d) au premier passage.",
    "%s\nAn empty database: the program will make its tables (version %d) at the first run.",
    "", ""};
// A server's schema is its owner's to make and to bring up to date.
const char* const msg_registre_essai_serveur_vide[NB_LANGUES] = {
    "%s\nPas encore de sch\xE9ma : le propri\xE9taire de la base le cr\xE9" "e (qxtorv2-records migrate, version %d) ; "
    "d'ici l\xE0 les passages attendent.",
    "%s\nNo schema yet: the database's owner makes it (qxtorv2-records migrate, version %d); until then the "
    "runs wait.",
    "", ""};
const char* const msg_registre_essai_serveur_ancien[NB_LANGUES] = {
    "%s\nSch\xE9ma version %d, %lld passage(s) : le propri\xE9taire de la base le met \xE0 jour "
    "(qxtorv2-records migrate, version %d) ; d'ici l\xE0 les passages attendent.",
    "%s\nSchema version %d, %lld run(s): the database's owner brings it up to date (qxtorv2-records migrate, "
    "version %d); until then the runs wait.",
    "", ""};
const char* const msg_registre_essai_absent[NB_LANGUES] = {
    "%s\nLe fichier n'existe pas encore : il sera cr\xE9\xE9 au premier passage.",
    "%s\nThe file does not exist yet: the first run will make it.",
    "", ""};
const char* const msg_registre_essai_echec[NB_LANGUES] = {
    "La base ne peut pas \xEAtre ouverte :\n%s",
    "The database cannot be opened:\n%s",
    "", ""};
const char* const msg_registre_champ_vide[NB_LANGUES] = {
    "Indiquez \xAB %s \xBB.",
    "\"%s\" is needed.",
    "", ""};
const char* const msg_registre_invalide[NB_LANGUES] = {
    "Cet emplacement ne convient pas :\n%s",
    "This location cannot be used:\n%s",
    "", ""};
const char* const msg_registre_ecriture_echec[NB_LANGUES] = {
    "Les r\xE9glages de la base n'ont pas pu \xEAtre enregistr\xE9s :\n%s",
    "The records settings could not be saved:\n%s",
    "", ""};
const char* const msg_registre_choisir_fichier[NB_LANGUES] = {
    "Fichier de la base des relev\xE9s",
    "Records database file",
    "", ""};
const char* const msg_historique_titre[NB_LANGUES] = {
    "Historique d'un multim\xE8tre ou d'un \xE9talon",
    "History of a meter or a standard",
    "", ""};
const char* const msg_historique_afficher[NB_LANGUES] = {
    "__Afficher",
    "__Show",
    "", ""};
const char* const msg_historique_fermer[NB_LANGUES] = {
    "__Fermer",
    "__Close",
    "", ""};
const char* const msg_historique_passages[NB_LANGUES] = {
    "Passages de ce multim\xE8tre",
    "Runs of this meter",
    "", ""};
const char* const msg_historique_points[NB_LANGUES] = {
    "Points : dernier \xE9" "cart trouv\xE9 / tol\xE9rance (%)",
    "Points: last error found / tolerance (%)",
    "", ""};
const char* const msg_historique_col_date[NB_LANGUES] = {
    "Date",
    "Date",
    "", ""};
const char* const msg_historique_col_procedure[NB_LANGUES] = {
    "Proc\xE9" "dure",
    "Procedure",
    "", ""};
const char* const msg_historique_col_verdict[NB_LANGUES] = {
    "Verdict",
    "Verdict",
    "", ""};
const char* const msg_historique_col_operateur[NB_LANGUES] = {
    "Op\xE9rateur",
    "Operator",
    "", ""};
const char* const msg_historique_col_poste[NB_LANGUES] = {
    "Poste",
    "Bench",
    "", ""};
const char* const msg_historique_aucun[NB_LANGUES] = {
    "Aucun passage du multim\xE8tre \xAB %s \xBB dans la base des relev\xE9s.",
    "No run of the meter \"%s\" in the records database.",
    "", ""};
const char* const msg_historique_serie_vide[NB_LANGUES] = {
    "Indiquez le num\xE9ro de s\xE9rie du multim\xE8tre.",
    "Type the meter's serial number.",
    "", ""};
const char* const msg_historique_injoignable[NB_LANGUES] = {
    "La base des relev\xE9s ne r\xE9pond pas :\n%s",
    "The records database does not answer:\n%s",
    "", ""};
const char* const msg_historique_resume[NB_LANGUES] = {
    "%d passage(s), du %s au %s",
    "%d run(s), from %s to %s",
    "", ""};
const char* const msg_historique_graphe_titre[NB_LANGUES] = {
    "%s : \xE9" "cart trouv\xE9 (%% de la tol\xE9rance)",
    "%s: error found (%% of the tolerance)",
    "", ""};
const char* const msg_historique_sans_point[NB_LANGUES] = {
    "Pas de point mesur\xE9 pour ce multim\xE8tre",
    "No point measured on this meter",
    "", ""};
const char* const msg_historique_tolerance[NB_LANGUES] = {
    "tol\xE9rance",
    "tolerance",
    "", ""};
const char* const msg_historique_seuil[NB_LANGUES] = {
    "seuil d'ajustage",
    "adjustment threshold",
    "", ""};
const char* const msg_historique_surcharge[NB_LANGUES] = {
    "surcharge",
    "overload",
    "", ""};
const char* const msg_historique_jamais[NB_LANGUES] = {
    "pas mesur\xE9",
    "not measured",
    "", ""};
const char* const msg_historique_etalons[NB_LANGUES] = {
    "\xC9talon du registre",
    "Standard from the register",
    "", ""};
const char* const msg_historique_etalons_choisir[NB_LANGUES] = {
    "(choisir)",
    "(choose)",
    "", ""};
const char* const msg_historique_etalon[NB_LANGUES] = {
    "N\xB0 de l'\xE9talon",
    "Standard No.",
    "", ""};
const char* const msg_historique_depuis[NB_LANGUES] = {
    "Depuis (AAAA-MM-JJ)",
    "Since (YYYY-MM-DD)",
    "", ""};
const char* const msg_historique_erreur[NB_LANGUES] = {
    "Erreur trouv\xE9" "e (300ppm)",
    "Error found (300ppm)",
    "", ""};
const char* const msg_historique_concernes[NB_LANGUES] = {
    "__Passages concern\xE9s",
    "__Runs concerned",
    "", ""};
const char* const msg_historique_etalon_passages[NB_LANGUES] = {
    "Passages avec cet \xE9talon",
    "Runs with this standard",
    "", ""};
const char* const msg_historique_etalon_points[NB_LANGUES] = {
    "Points dont la zone change (lecture + erreur, U + |erreur|)",
    "Points whose zone changes (reading + error, U + |error|)",
    "", ""};
const char* const msg_historique_col_multimetre[NB_LANGUES] = {
    "Multim\xE8tre",
    "Meter",
    "", ""};
const char* const msg_historique_col_client[NB_LANGUES] = {
    "Client",
    "Customer",
    "", ""};
const char* const msg_historique_col_certificat[NB_LANGUES] = {
    "Certificat",
    "Certificate",
    "", ""};
const char* const msg_historique_col_changes[NB_LANGUES] = {
    "Chang\xE9s",
    "Changed",
    "", ""};
const char* const msg_historique_col_constat[NB_LANGUES] = {
    "Constat",
    "Statement",
    "", ""};
const char* const msg_historique_etalon_vide[NB_LANGUES] = {
    "Indiquez le num\xE9ro de l'\xE9talon.",
    "Type the standard's number.",
    "", ""};
const char* const msg_historique_date_invalide[NB_LANGUES] = {
    "\xAB %s \xBB n'est pas une date AAAA-MM-JJ.",
    "\"%s\" is not a date YYYY-MM-DD.",
    "", ""};
const char* const msg_historique_erreur_invalide[NB_LANGUES] = {
    "\xAB %s \xBB n'est pas une erreur : un nombre suivi de ppm, %% ou de son unit\xE9 (300ppm, -0.03%%, 30uV).",
    "\"%s\" is not an error: a number with ppm, %% or its unit (300ppm, -0.03%%, 30uV).",
    "", ""};
const char* const msg_historique_etalon_inconnu[NB_LANGUES] = {
    "Le registre n'a aucun \xE9talonnage de l'\xE9talon \xAB %s \xBB : indiquez le jour o\xF9 commence la p\xE9riode (Depuis).",
    "The register has no calibration of the standard \"%s\": give the day the period starts (Since).",
    "", ""};
const char* const msg_historique_jusqua_maintenant[NB_LANGUES] = {
    "\xE0 aujourd'hui",
    "to now",
    "", ""};
const char* const msg_historique_jusqua[NB_LANGUES] = {
    "au %s (son \xE9talonnage suivant)",
    "to %s (its next calibration)",
    "", ""};
const char* const msg_historique_etalon_aucun[NB_LANGUES] = {
    "Aucun passage avec l'\xE9talon \xAB %s \xBB du %s %s.",
    "No run with the standard \"%s\" from %s %s.",
    "", ""};
const char* const msg_historique_etalon_resume[NB_LANGUES] = {
    "%d passage(s) avec l'\xE9talon \xAB %s \xBB du %s %s.",
    "%d run(s) with the standard \"%s\" from %s %s.",
    "", ""};
const char* const msg_historique_etalon_changes[NB_LANGUES] = {
    " %d point(s) changent dans %d passage(s). Clients \xE0 pr\xE9venir : %s.",
    " %d point(s) change in %d run(s). Customers to tell: %s.",
    "", ""};
const char* const msg_historique_etalon_sans_erreur[NB_LANGUES] = {
    " Sans erreur indiqu\xE9" "e : les passages seuls.",
    " No error given: the runs alone.",
    "", ""};
const char* const msg_historique_constat_conforme[NB_LANGUES] = {
    "Conforme",
    "Conforms",
    "", ""};
const char* const msg_historique_constat_non_conforme[NB_LANGUES] = {
    "Non conforme",
    "Does not conform",
    "", ""};
const char* const msg_historique_constat_indetermine[NB_LANGUES] = {
    "Ind\xE9termin\xE9",
    "Undetermined",
    "", ""};
const char* const msg_historique_sans_client[NB_LANGUES] = {
    "(sans client)",
    "(no customer)",
    "", ""};
const char* const msg_procedure_verification[NB_LANGUES] = {
    "V\xE9rification",
    "Verification",
    "", ""};
const char* const msg_procedure_ajustage[NB_LANGUES] = {
    "Ajustage",
    "Adjustment",
    "", ""};
const char* const msg_procedure_verifajust[NB_LANGUES] = {
    "V\xE9rification & ajustage",
    "Verification & adjustment",
    "", ""};
const char* const msg_verdict_satisfait[NB_LANGUES] = {
    "Satisfait",
    "Satisfies",
    "", ""};
const char* const msg_verdict_satisfait_pas[NB_LANGUES] = {
    "Ne satisfait pas",
    "Does not satisfy",
    "", ""};
const char* const msg_verdict_ajuste[NB_LANGUES] = {
    "Ajust\xE9",
    "Adjusted",
    "", ""};
const char* const msg_verdict_a_reparer[NB_LANGUES] = {
    "\xC0 r\xE9parer",
    "Repair needed",
    "", ""};
const char* const msg_verdict_abandonne[NB_LANGUES] = {
    "Abandonn\xE9",
    "Cancelled",
    "", ""};
const char* const msg_verdict_point_seuil[NB_LANGUES] = {
    "dans le seuil",
    "within the threshold",
    "", ""};
const char* const msg_verdict_point_tolerance[NB_LANGUES] = {
    "dans la tol\xE9rance, hors seuil",
    "in tolerance, beyond the threshold",
    "", ""};
const char* const msg_verdict_point_hors[NB_LANGUES] = {
    "hors tol\xE9rance",
    "out of tolerance",
    "", ""};
const char* const msg_constat_precedent[NB_LANGUES] = {
    "Passage pr\xE9" "c\xE9" "dent, le %s (%s) :\n%s",
    "Previous run, %s (%s):\n%s",
    "", ""};
const char* const msg_infos_registre[NB_LANGUES] = {
    "Registre des \xE9talons",
    "Register of standards",
    "", ""};
const char* const msg_infos_registre_item[NB_LANGUES] = {
    "n\xB0 %s  %s  (jusqu'au %s)",
    "No. %s  %s  (due %s)",
    "", ""};
const char* const msg_infos_registre_item_echu[NB_LANGUES] = {
    "n\xB0 %s  %s  (\xC9" "CHU le %s)",
    "No. %s  %s  (EXPIRED %s)",
    "", ""};
const char* const msg_infos_intervalle_mois[NB_LANGUES] = {
    "%d mois",
    "%d months",
    "", ""};
const char* const msg_infos_intervalle_jours[NB_LANGUES] = {
    "%d jours",
    "%d days",
    "", ""};
const char* const msg_etalon_echu_titre[NB_LANGUES] = {
    "\xC9talon hors validit\xE9",
    "Reference standard out of date",
    "", ""};
const char* const msg_etalon_echu[NB_LANGUES] = {
    "L'instrument %d, %s n\xB0 %s, devait \xEAtre r\xE9\xE9talonn\xE9 le %s (registre des \xE9talons, certificat "
    "%s).\nCe passage ne peut pas l'utiliser : corrigez l'instrument, ou gardez-le sous votre "
    "responsabilit\xE9.",
    "Instrument %d, %s No. %s, was due for calibration on %s (register of standards, "
    "certificate %s).\nThis run cannot use it: correct the instrument, or keep it on your own "
    "responsibility.",
    "", ""};
const char* const msg_etalon_corriger[NB_LANGUES] = {
    "__Corriger",
    "__Correct it",
    "", ""};
const char* const msg_etalon_garder[NB_LANGUES] = {
    "__Le garder...",
    "__Keep it...",
    "", ""};
const char* const msg_etalon_raison[NB_LANGUES] = {
    "Pourquoi gardez-vous %s n\xB0 %s, \xE9" "chu le %s ?\nLa raison est inscrite, avec votre nom, au "
    "journal d'audit et dans le relev\xE9 du passage.",
    "Why do you keep %s No. %s, due on %s?\nThe reason goes, with your name, into the audit log "
    "and into the run's record.",
    "", ""};
const char* const msg_etalon_raison_vide[NB_LANGUES] = {
    "Sans raison, un \xE9talon hors validit\xE9 ne peut pas \xEAtre gard\xE9.",
    "Without a reason, a standard out of date cannot be kept.",
    "", ""};
const char* const msg_etalon_journal_echec[NB_LANGUES] = {
    "La d\xE9rogation n'a pas pu \xEAtre inscrite au journal d'audit :\n%s\nL'\xE9talon n'est pas gard\xE9.",
    "The override could not be written into the audit log:\n%s\nThe standard is not kept.",
    "", ""};
const char* const msg_etalon_registre_injoignable[NB_LANGUES] = {
    "Le registre des \xE9talons (%s) ne r\xE9pond pas :\n%s\nLes \xE9talons de ce passage ne sont pas "
    "contr\xF4l\xE9s.",
    "The register of standards (%s) does not answer:\n%s\nThe standards of this run are not "
    "checked.",
    "", ""};

const MsgEntry msg_historique_catalogue[] = {
    {"item_menu_fichier_historique", item_menu_fichier_historique},
    {"item_menu_options_registre", item_menu_options_registre},
    {"msg_aide_historique", msg_aide_historique},
    {"msg_aide_registre", msg_aide_registre},
    {"msg_registre_panel_titre", msg_registre_panel_titre},
    {"msg_registre_genre", msg_registre_genre},
    {"msg_registre_genre_sqlite", msg_registre_genre_sqlite},
    {"msg_registre_genre_postgresql", msg_registre_genre_postgresql},
    {"msg_registre_fichier", msg_registre_fichier},
    {"msg_registre_parcourir", msg_registre_parcourir},
    {"msg_registre_utilisateur", msg_registre_utilisateur},
    {"msg_registre_serveur", msg_registre_serveur},
    {"msg_registre_port", msg_registre_port},
    {"msg_registre_base", msg_registre_base},
    {"msg_registre_poste", msg_registre_poste},
    {"msg_registre_mot_de_passe", msg_registre_mot_de_passe},
    {"msg_registre_essayer", msg_registre_essayer},
    {"msg_registre_essai_ok", msg_registre_essai_ok},
    {"msg_registre_essai_ancien", msg_registre_essai_ancien},
    {"msg_registre_essai_recent", msg_registre_essai_recent},
    {"msg_registre_essai_vide", msg_registre_essai_vide},
    {"msg_registre_essai_serveur_vide", msg_registre_essai_serveur_vide},
    {"msg_registre_essai_serveur_ancien", msg_registre_essai_serveur_ancien},
    {"msg_registre_essai_absent", msg_registre_essai_absent},
    {"msg_registre_essai_echec", msg_registre_essai_echec},
    {"msg_registre_champ_vide", msg_registre_champ_vide},
    {"msg_registre_invalide", msg_registre_invalide},
    {"msg_registre_ecriture_echec", msg_registre_ecriture_echec},
    {"msg_registre_choisir_fichier", msg_registre_choisir_fichier},
    {"msg_historique_titre", msg_historique_titre},
    {"msg_historique_afficher", msg_historique_afficher},
    {"msg_historique_fermer", msg_historique_fermer},
    {"msg_historique_passages", msg_historique_passages},
    {"msg_historique_points", msg_historique_points},
    {"msg_historique_col_date", msg_historique_col_date},
    {"msg_historique_col_procedure", msg_historique_col_procedure},
    {"msg_historique_col_verdict", msg_historique_col_verdict},
    {"msg_historique_col_operateur", msg_historique_col_operateur},
    {"msg_historique_col_poste", msg_historique_col_poste},
    {"msg_historique_aucun", msg_historique_aucun},
    {"msg_historique_serie_vide", msg_historique_serie_vide},
    {"msg_historique_injoignable", msg_historique_injoignable},
    {"msg_historique_resume", msg_historique_resume},
    {"msg_historique_graphe_titre", msg_historique_graphe_titre},
    {"msg_historique_sans_point", msg_historique_sans_point},
    {"msg_historique_tolerance", msg_historique_tolerance},
    {"msg_historique_seuil", msg_historique_seuil},
    {"msg_historique_surcharge", msg_historique_surcharge},
    {"msg_historique_jamais", msg_historique_jamais},
    {"msg_historique_etalons", msg_historique_etalons},
    {"msg_historique_etalons_choisir", msg_historique_etalons_choisir},
    {"msg_historique_etalon", msg_historique_etalon},
    {"msg_historique_depuis", msg_historique_depuis},
    {"msg_historique_erreur", msg_historique_erreur},
    {"msg_historique_concernes", msg_historique_concernes},
    {"msg_historique_etalon_passages", msg_historique_etalon_passages},
    {"msg_historique_etalon_points", msg_historique_etalon_points},
    {"msg_historique_col_multimetre", msg_historique_col_multimetre},
    {"msg_historique_col_client", msg_historique_col_client},
    {"msg_historique_col_certificat", msg_historique_col_certificat},
    {"msg_historique_col_changes", msg_historique_col_changes},
    {"msg_historique_col_constat", msg_historique_col_constat},
    {"msg_historique_etalon_vide", msg_historique_etalon_vide},
    {"msg_historique_date_invalide", msg_historique_date_invalide},
    {"msg_historique_erreur_invalide", msg_historique_erreur_invalide},
    {"msg_historique_etalon_inconnu", msg_historique_etalon_inconnu},
    {"msg_historique_jusqua_maintenant", msg_historique_jusqua_maintenant},
    {"msg_historique_jusqua", msg_historique_jusqua},
    {"msg_historique_etalon_aucun", msg_historique_etalon_aucun},
    {"msg_historique_etalon_resume", msg_historique_etalon_resume},
    {"msg_historique_etalon_changes", msg_historique_etalon_changes},
    {"msg_historique_etalon_sans_erreur", msg_historique_etalon_sans_erreur},
    {"msg_historique_constat_conforme", msg_historique_constat_conforme},
    {"msg_historique_constat_non_conforme", msg_historique_constat_non_conforme},
    {"msg_historique_constat_indetermine", msg_historique_constat_indetermine},
    {"msg_historique_sans_client", msg_historique_sans_client},
    {"msg_procedure_verification", msg_procedure_verification},
    {"msg_procedure_ajustage", msg_procedure_ajustage},
    {"msg_procedure_verifajust", msg_procedure_verifajust},
    {"msg_verdict_satisfait", msg_verdict_satisfait},
    {"msg_verdict_satisfait_pas", msg_verdict_satisfait_pas},
    {"msg_verdict_ajuste", msg_verdict_ajuste},
    {"msg_verdict_a_reparer", msg_verdict_a_reparer},
    {"msg_verdict_abandonne", msg_verdict_abandonne},
    {"msg_verdict_point_seuil", msg_verdict_point_seuil},
    {"msg_verdict_point_tolerance", msg_verdict_point_tolerance},
    {"msg_verdict_point_hors", msg_verdict_point_hors},
    {"msg_constat_precedent", msg_constat_precedent},
    {"msg_infos_registre", msg_infos_registre},
    {"msg_infos_registre_item", msg_infos_registre_item},
    {"msg_infos_registre_item_echu", msg_infos_registre_item_echu},
    {"msg_infos_intervalle_mois", msg_infos_intervalle_mois},
    {"msg_infos_intervalle_jours", msg_infos_intervalle_jours},
    {"msg_etalon_echu_titre", msg_etalon_echu_titre},
    {"msg_etalon_echu", msg_etalon_echu},
    {"msg_etalon_corriger", msg_etalon_corriger},
    {"msg_etalon_garder", msg_etalon_garder},
    {"msg_etalon_raison", msg_etalon_raison},
    {"msg_etalon_raison_vide", msg_etalon_raison_vide},
    {"msg_etalon_journal_echec", msg_etalon_journal_echec},
    {"msg_etalon_registre_injoignable", msg_etalon_registre_injoignable},
};
const int msg_historique_catalogue_count = static_cast<int>(sizeof msg_historique_catalogue / sizeof msg_historique_catalogue[0]);
