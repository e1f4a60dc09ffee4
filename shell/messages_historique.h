// Texts of the records database's panels: File > History, Options > Records,
// the previous verdict on the statement panel and the register of standards
// on the information panel (Windows-1252; German and Spanish are empty:
// TS shows the English text there).
#pragma once

#include "messages.h"

// File > History.
extern const char* const item_menu_fichier_historique[NB_LANGUES];
// Options > Records.
extern const char* const item_menu_options_registre[NB_LANGUES];
// help mode: what File > History does.
extern const char* const msg_aide_historique[NB_LANGUES];
// help mode: what Options > Records does.
extern const char* const msg_aide_registre[NB_LANGUES];
// P_REGISTRE: title.
extern const char* const msg_registre_panel_titre[NB_LANGUES];
// label of the kind of location.
extern const char* const msg_registre_genre[NB_LANGUES];
// kind: one file.
extern const char* const msg_registre_genre_sqlite[NB_LANGUES];
// kind: a server.
extern const char* const msg_registre_genre_postgresql[NB_LANGUES];
// field labels.
extern const char* const msg_registre_fichier[NB_LANGUES];
extern const char* const msg_registre_parcourir[NB_LANGUES];
extern const char* const msg_registre_utilisateur[NB_LANGUES];
extern const char* const msg_registre_serveur[NB_LANGUES];
extern const char* const msg_registre_port[NB_LANGUES];
extern const char* const msg_registre_base[NB_LANGUES];
extern const char* const msg_registre_poste[NB_LANGUES];
// where the PostgreSQL password goes.
extern const char* const msg_registre_mot_de_passe[NB_LANGUES];
// Test button.
extern const char* const msg_registre_essayer[NB_LANGUES];
// Test: %s the location, %d schema version, %lld runs, %lld standards in use.
extern const char* const msg_registre_essai_ok[NB_LANGUES];
// Test, an older schema: %s location, %d its version, %lld runs, %d the program's version.
extern const char* const msg_registre_essai_ancien[NB_LANGUES];
// Test, a newer schema: %s location, %d its version, %d the program's.
extern const char* const msg_registre_essai_recent[NB_LANGUES];
// Test, no schema yet: %s location, %d the program's version.
extern const char* const msg_registre_essai_vide[NB_LANGUES];
extern const char* const msg_registre_essai_serveur_vide[NB_LANGUES];
extern const char* const msg_registre_essai_serveur_ancien[NB_LANGUES];
// Test, no SQLite file yet: %s location.
extern const char* const msg_registre_essai_absent[NB_LANGUES];
// Test, cannot be opened: %s the reason.
extern const char* const msg_registre_essai_echec[NB_LANGUES];
// OK or Test with a field empty: %s its label.
extern const char* const msg_registre_champ_vide[NB_LANGUES];
// OK, a location refused: %s the reason.
extern const char* const msg_registre_invalide[NB_LANGUES];
// OK, the settings not written: %s the reason.
extern const char* const msg_registre_ecriture_echec[NB_LANGUES];
// title of the file dialog.
extern const char* const msg_registre_choisir_fichier[NB_LANGUES];
// P_HISTORIQUE: title.
extern const char* const msg_historique_titre[NB_LANGUES];
extern const char* const msg_historique_afficher[NB_LANGUES];
extern const char* const msg_historique_fermer[NB_LANGUES];
// label of the runs.
extern const char* const msg_historique_passages[NB_LANGUES];
// label of the points.
extern const char* const msg_historique_points[NB_LANGUES];
// column headings of the runs.
extern const char* const msg_historique_col_date[NB_LANGUES];
extern const char* const msg_historique_col_procedure[NB_LANGUES];
extern const char* const msg_historique_col_verdict[NB_LANGUES];
extern const char* const msg_historique_col_operateur[NB_LANGUES];
extern const char* const msg_historique_col_poste[NB_LANGUES];
// %s the serial number.
extern const char* const msg_historique_aucun[NB_LANGUES];
extern const char* const msg_historique_serie_vide[NB_LANGUES];
// %s the reason.
extern const char* const msg_historique_injoignable[NB_LANGUES];
// %d runs, %s first date, %s last date.
extern const char* const msg_historique_resume[NB_LANGUES];
// plot title: %s the point.
extern const char* const msg_historique_graphe_titre[NB_LANGUES];
// plot, nothing to show.
extern const char* const msg_historique_sans_point[NB_LANGUES];
// plot legend.
extern const char* const msg_historique_tolerance[NB_LANGUES];
// plot legend.
extern const char* const msg_historique_seuil[NB_LANGUES];
// a reading that overloaded.
extern const char* const msg_historique_surcharge[NB_LANGUES];
// a point with no reading on the last run.
extern const char* const msg_historique_jamais[NB_LANGUES];
// P_HISTORIQUE for a reference standard: the runs it served, the points its error changes.
// label of the ring of the register's standards.
extern const char* const msg_historique_etalons[NB_LANGUES];
// the ring's first entry.
extern const char* const msg_historique_etalons_choisir[NB_LANGUES];
// label of the standard's number.
extern const char* const msg_historique_etalon[NB_LANGUES];
// label of the window's first day.
extern const char* const msg_historique_depuis[NB_LANGUES];
// label of the error its calibration found.
extern const char* const msg_historique_erreur[NB_LANGUES];
// button: the standard's runs.
extern const char* const msg_historique_concernes[NB_LANGUES];
// label of the runs, for a standard.
extern const char* const msg_historique_etalon_passages[NB_LANGUES];
// label of the points, for a standard.
extern const char* const msg_historique_etalon_points[NB_LANGUES];
// column headings of a standard's runs.
extern const char* const msg_historique_col_multimetre[NB_LANGUES];
extern const char* const msg_historique_col_client[NB_LANGUES];
extern const char* const msg_historique_col_certificat[NB_LANGUES];
extern const char* const msg_historique_col_changes[NB_LANGUES];
extern const char* const msg_historique_col_constat[NB_LANGUES];
extern const char* const msg_historique_etalon_vide[NB_LANGUES];
// %s what was typed.
extern const char* const msg_historique_date_invalide[NB_LANGUES];
// %s what was typed.
extern const char* const msg_historique_erreur_invalide[NB_LANGUES];
// %s the number.
extern const char* const msg_historique_etalon_inconnu[NB_LANGUES];
// the end of the window: now.
extern const char* const msg_historique_jusqua_maintenant[NB_LANGUES];
// the end of the window: %s its next calibration.
extern const char* const msg_historique_jusqua[NB_LANGUES];
// %s the number, %s the first day, %s the end.
extern const char* const msg_historique_etalon_aucun[NB_LANGUES];
// %d runs, %s the number, %s the first day, %s the end.
extern const char* const msg_historique_etalon_resume[NB_LANGUES];
// then, with an error: %d points, %d runs, %s the customers.
extern const char* const msg_historique_etalon_changes[NB_LANGUES];
// then, without an error.
extern const char* const msg_historique_etalon_sans_erreur[NB_LANGUES];
// what a run could state, before and after.
extern const char* const msg_historique_constat_conforme[NB_LANGUES];
extern const char* const msg_historique_constat_non_conforme[NB_LANGUES];
extern const char* const msg_historique_constat_indetermine[NB_LANGUES];
// a run without a customer.
extern const char* const msg_historique_sans_client[NB_LANGUES];
extern const char* const msg_procedure_verification[NB_LANGUES];
extern const char* const msg_procedure_ajustage[NB_LANGUES];
extern const char* const msg_procedure_verifajust[NB_LANGUES];
extern const char* const msg_verdict_satisfait[NB_LANGUES];
extern const char* const msg_verdict_satisfait_pas[NB_LANGUES];
extern const char* const msg_verdict_ajuste[NB_LANGUES];
extern const char* const msg_verdict_a_reparer[NB_LANGUES];
extern const char* const msg_verdict_abandonne[NB_LANGUES];
// verdicts of a point.
extern const char* const msg_verdict_point_seuil[NB_LANGUES];
extern const char* const msg_verdict_point_tolerance[NB_LANGUES];
extern const char* const msg_verdict_point_hors[NB_LANGUES];
// the meter's previous verdict, two lines: %s date, %s procedure, %s verdict.
extern const char* const msg_constat_precedent[NB_LANGUES];
// heading of the register column.
extern const char* const msg_infos_registre[NB_LANGUES];
// an entry (its number first: the ring shows the start): %s number, %s model, %s due date.
extern const char* const msg_infos_registre_item[NB_LANGUES];
// an entry past its due date: %s number, %s model, %s due date.
extern const char* const msg_infos_registre_item_echu[NB_LANGUES];
// interval filled from the register: %d months.
extern const char* const msg_infos_intervalle_mois[NB_LANGUES];
// %d days.
extern const char* const msg_infos_intervalle_jours[NB_LANGUES];
// refusal of a standard past its due date.
extern const char* const msg_etalon_echu_titre[NB_LANGUES];
// %d the instrument 1-3, %s model, %s number, %s due date, %s certificate.
extern const char* const msg_etalon_echu[NB_LANGUES];
// buttons.
extern const char* const msg_etalon_corriger[NB_LANGUES];
extern const char* const msg_etalon_garder[NB_LANGUES];
// the reason asked: %s model, %s number, %s due date.
extern const char* const msg_etalon_raison[NB_LANGUES];
extern const char* const msg_etalon_raison_vide[NB_LANGUES];
// %s the reason.
extern const char* const msg_etalon_journal_echec[NB_LANGUES];
// %s the location, %s the reason.
extern const char* const msg_etalon_registre_injoignable[NB_LANGUES];

// Every group above, to walk them.
extern const MsgEntry msg_historique_catalogue[];
extern const int msg_historique_catalogue_count;
