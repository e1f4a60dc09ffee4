// Message catalogue: every text the program shows, one group per message,
// in the order French, English, German, Spanish (index calib_langue).
// Texts are Windows-1252 bytes. No entry is ever null: an absent text is "".
#pragma once

// Current language: 0 French, 1 English, 2 German, 3 Spanish.
extern short calib_langue;

// Number of languages of a group.
constexpr int NB_LANGUES = 4;

extern const char* const barre_menu_fichier[NB_LANGUES];
extern const char* const barre_menu_executer[NB_LANGUES];
extern const char* const barre_menu_documents[NB_LANGUES];
extern const char* const barre_menu_options[NB_LANGUES];
extern const char* const barre_menu_aide[NB_LANGUES];
extern const char* const barre_menu_quitter[NB_LANGUES];
extern const char* const item_menu_fichier_pts_mesure[NB_LANGUES];
extern const char* const item_menu_fichier_pts_ajustage[NB_LANGUES];
extern const char* const item_menu_fichier_imprimer[NB_LANGUES];
extern const char* const item_menu_executer_calibration[NB_LANGUES];
extern const char* const item_menu_executer_verification[NB_LANGUES];
extern const char* const item_menu_executer_verifajust[NB_LANGUES];
extern const char* const item_menu_documents_r_mesures[NB_LANGUES];
extern const char* const item_menu_documents_pv[NB_LANGUES];
extern const char* const item_menu_documents_constat[NB_LANGUES];
extern const char* const item_menu_options_rs232[NB_LANGUES];
extern const char* const item_menu_options_langue[NB_LANGUES];
extern const char* const item_menu_options_configuration[NB_LANGUES];
extern const char* const item_menu_options_rs232_com1[NB_LANGUES];
extern const char* const item_menu_options_rs232_com2[NB_LANGUES];
extern const char* const item_menu_options_francais[NB_LANGUES];
extern const char* const item_menu_options_anglais[NB_LANGUES];
extern const char* const item_menu_aide_a_props_de[NB_LANGUES];
extern const char* const item_menu_aide_aide[NB_LANGUES];
extern const char* const msg_toolbar_fich_mesures[NB_LANGUES];
extern const char* const msg_toolbar_fich_etalon[NB_LANGUES];
extern const char* const msg_toolbar_verif[NB_LANGUES];
extern const char* const msg_toolbar_ajust[NB_LANGUES];
extern const char* const msg_toolbar_verifajust[NB_LANGUES];
extern const char* const msg_toolbar_imprimer[NB_LANGUES];
extern const char* const msg_toolbar_rv[NB_LANGUES];
extern const char* const msg_toolbar_ra[NB_LANGUES];
extern const char* const msg_toolbar_cv[NB_LANGUES];
extern const char* const msg_toolbar_aide[NB_LANGUES];
extern const char* const msg_toolbar_quitte[NB_LANGUES];
extern const char* const msg_princ_texte_1[NB_LANGUES];
extern const char* const msg_princ_texte_2[NB_LANGUES];
extern const char* const msg_calib_oui[NB_LANGUES];
extern const char* const msg_calib_ok[NB_LANGUES];
extern const char* const msg_calib_non[NB_LANGUES];
extern const char* const msg_calib_cancel[NB_LANGUES];
extern const char* const msg_calib_annuler[NB_LANGUES];
extern const char* const msg_title_c[NB_LANGUES];
extern const char* const msg_com_com1[NB_LANGUES];
extern const char* const msg_com_com2[NB_LANGUES];
extern const char* const msg_com_titre[NB_LANGUES];
extern const char* const msg_com_msg[NB_LANGUES];
extern const char* const msg_charge_etalon_titre[NB_LANGUES];
extern const char* const msg_charge_liste_titre[NB_LANGUES];
extern const char* const msg_sauve_etalon_titre[NB_LANGUES];
extern const char* const msg_sauve_etalon_msg[NB_LANGUES];
extern const char* const msg_sauve_liste_titre[NB_LANGUES];
extern const char* const msg_sauve_liste_msg[NB_LANGUES];
extern const char* const msg_rms_titre[NB_LANGUES];
extern const char* const msg_rms_texte1_v2[NB_LANGUES];
extern const char* const msg_rms_texte2_v2[NB_LANGUES];
extern const char* const msg_rms_texte3_v2[NB_LANGUES];
extern const char* const msg_rms_texte4_v2[NB_LANGUES];
extern const char* const msg_calib_abandon[NB_LANGUES];
extern const char* const msg_verif_abandon[NB_LANGUES];
extern const char* const msg_verif1_abandon[NB_LANGUES];
extern const char* const msg_verif_ajust_abandon[NB_LANGUES];
extern const char* const msg_verif2_abandon[NB_LANGUES];
extern const char* const msg_num_serie[NB_LANGUES];
extern const char* const msg_calib_val_injec[NB_LANGUES];
extern const char* const msg_calib_val_pt1000[NB_LANGUES];
extern const char* const msg_calib_val_pt100[NB_LANGUES];
extern const char* const msg_calib_val0_pt100[NB_LANGUES];
extern const char* const msg_calib_val_signal[NB_LANGUES];
extern const char* const msg_calib_signal[NB_LANGUES];
extern const char* const msg_calib_freq[NB_LANGUES];
extern const char* const msg_calib_avec_signal[NB_LANGUES];
extern const char* const msg_calib_a[NB_LANGUES];
extern const char* const msg_calib_suite[NB_LANGUES];
extern const char* const msg_calib_reprise[NB_LANGUES];
extern const char* const msg_calib_calibration[NB_LANGUES];
extern const char* const msg_verif_action[NB_LANGUES];
extern const char* const msg_calib_action[NB_LANGUES];
extern const char* const msg_calib_avant[NB_LANGUES];
extern const char* const msg_verif_avant[NB_LANGUES];
extern const char* const msg_calib_apres[NB_LANGUES];
extern const char* const msg_verif_apres[NB_LANGUES];
extern const char* const msg_calib_avancement[NB_LANGUES];
extern const char* const msg_calib_testline_titre_avant[NB_LANGUES];
extern const char* const msg_calib_testline_titre_apres[NB_LANGUES];
extern const char* const msg_calib_testline_titre_ideal[NB_LANGUES];
extern const char* const msg_calib_commut_not_ok[NB_LANGUES];
extern const char* const msg_calib_aide_ajustage[NB_LANGUES];
extern const char* const msg_calib_aide_verification[NB_LANGUES];
extern const char* const msg_calib_aide_verification_test_line[NB_LANGUES];
extern const char* const msg_calib_aide_suite[NB_LANGUES];
extern const char* const msg_calib_aide_reprise[NB_LANGUES];
extern const char* const msg_calib_aide_verif1[NB_LANGUES];
extern const char* const msg_calib_aide_verif[NB_LANGUES];
extern const char* const msg_calib_vi_court_circuit[NB_LANGUES];
extern const char* const msg_calib_vi_court_circuit1[NB_LANGUES];
extern const char* const msg_calib_vi_court_circuit2[NB_LANGUES];
extern const char* const msg_calib_vi_court_circuit_rms[NB_LANGUES];
extern const char* const msg_calib_vi_circuit_ouvert[NB_LANGUES];
extern const char* const msg_calib_vi_ajustage[NB_LANGUES];
extern const char* const msg_calib_vi_verification[NB_LANGUES];
extern const char* const msg_calib_vi_v[NB_LANGUES];
extern const char* const msg_calib_vi_mv[NB_LANGUES];
extern const char* const msg_calib_vi_pourc[NB_LANGUES];
extern const char* const msg_calib_vi_mvac[NB_LANGUES];
extern const char* const msg_calib_vi_mvacdc[NB_LANGUES];
extern const char* const msg_calib_vi_vac[NB_LANGUES];
extern const char* const msg_calib_vi_vacdc[NB_LANGUES];
extern const char* const msg_calib_vi_test_line[NB_LANGUES];
extern const char* const msg_calib_vi_400hz[NB_LANGUES];
extern const char* const msg_calib_vi_uadc[NB_LANGUES];
extern const char* const msg_calib_vi_uaac[NB_LANGUES];
extern const char* const msg_calib_vi_uaacdc[NB_LANGUES];
extern const char* const msg_calib_vi_madc[NB_LANGUES];
extern const char* const msg_calib_vi_maac[NB_LANGUES];
extern const char* const msg_calib_vi_maacdc[NB_LANGUES];
extern const char* const msg_calib_vi_adc[NB_LANGUES];
extern const char* const msg_calib_vi_aac[NB_LANGUES];
extern const char* const msg_calib_vi_aacdc[NB_LANGUES];
extern const char* const msg_calib_vi_ohm[NB_LANGUES];
extern const char* const msg_calib_vi_kohm[NB_LANGUES];
extern const char* const msg_calib_vi_mohm[NB_LANGUES];
extern const char* const msg_calib_vi_nf[NB_LANGUES];
extern const char* const msg_calib_vi_uf[NB_LANGUES];
extern const char* const msg_calib_vi_mf[NB_LANGUES];
extern const char* const msg_calib_vi_deg_C[NB_LANGUES];
extern const char* const msg_calib_vi_deg_F[NB_LANGUES];
extern const char* const msg_calib_vi_db[NB_LANGUES];
extern const char* const msg_calib_vi_5vac[NB_LANGUES];
extern const char* const msg_calib_vi_50vac[NB_LANGUES];
extern const char* const msg_calib_vi_500vac[NB_LANGUES];
extern const char* const msg_calib_vi_1000vac[NB_LANGUES];
extern const char* const msg_calib_vi_500mvacdc[NB_LANGUES];
extern const char* const msg_calib_vi_5vacdc[NB_LANGUES];
extern const char* const msg_calib_vi_50vacdc[NB_LANGUES];
extern const char* const msg_calib_vi_500vacdc[NB_LANGUES];
extern const char* const msg_calib_vi_1000vacdc[NB_LANGUES];
extern const char* const msg_calib_vi_500uaac[NB_LANGUES];
extern const char* const msg_calib_vi_5maac[NB_LANGUES];
extern const char* const msg_calib_vi_50maac[NB_LANGUES];
extern const char* const msg_calib_vi_500maac[NB_LANGUES];
extern const char* const msg_calib_vi_10aac[NB_LANGUES];
extern const char* const msg_calib_vi_500uaacdc[NB_LANGUES];
extern const char* const msg_calib_vi_5maacdc[NB_LANGUES];
extern const char* const msg_calib_vi_50maacdc[NB_LANGUES];
extern const char* const msg_calib_vi_500maacdc[NB_LANGUES];
extern const char* const msg_calib_vi_10aacdc[NB_LANGUES];
extern const char* const msg_calib_vi_en_l_air[NB_LANGUES];
extern const char* const msg_calib_vi_en_l_air_bis[NB_LANGUES];
extern const char* const msg_calib_ajustage_wait[NB_LANGUES];
extern const char* const msg_calib_ajustage_wait_2[NB_LANGUES];
extern const char* const msg_input_title[NB_LANGUES];
extern const char* const msg_input_ouvrir[NB_LANGUES];
extern const char* const msg_input_enregistrer[NB_LANGUES];
extern const char* const msg_input_defaut[NB_LANGUES];
extern const char* const msg_input_2_title[NB_LANGUES];
extern const char* const msg_input_2_titre_liste[NB_LANGUES];
extern const char* const msg_input_2_fonction[NB_LANGUES];
extern const char* const msg_input_2_gamme[NB_LANGUES];
extern const char* const msg_input_2_valeur[NB_LANGUES];
extern const char* const msg_input_2_frequence[NB_LANGUES];
extern const char* const msg_input_2_val[NB_LANGUES];
extern const char* const msg_input_2_freq[NB_LANGUES];
extern const char* const msg_input_2_coller[NB_LANGUES];
extern const char* const msg_input_2_copier[NB_LANGUES];
extern const char* const msg_input_2_couper[NB_LANGUES];
extern const char* const msg_attente_msg[NB_LANGUES];
extern const char* const msg_impr_attente[NB_LANGUES];
extern const char* const msg_impr_attente_plus[NB_LANGUES];
extern const char* const msg_infos_title[NB_LANGUES];
extern const char* const msg_infos_ste_calib[NB_LANGUES];
extern const char* const msg_infos_ste_client[NB_LANGUES];
extern const char* const msg_infos_mod_multimetre[NB_LANGUES];
extern const char* const msg_infos_num_multimetre[NB_LANGUES];
extern const char* const msg_infos_num_dossier[NB_LANGUES];
extern const char* const msg_infos_ville[NB_LANGUES];
extern const char* const msg_infos_service[NB_LANGUES];
extern const char* const msg_infos_operateur[NB_LANGUES];
extern const char* const msg_infos_temperature[NB_LANGUES];
extern const char* const msg_infos_humidite[NB_LANGUES];
extern const char* const msg_infos_periodicite[NB_LANGUES];
extern const char* const msg_infos_seuil[NB_LANGUES];
extern const char* const msg_infos_instruments[NB_LANGUES];
extern const char* const msg_infos_modele[NB_LANGUES];
extern const char* const msg_infos_calib1_num[NB_LANGUES];
extern const char* const msg_infos_calib1_valid[NB_LANGUES];
extern const char* const msg_infos_calib1_interval[NB_LANGUES];
extern const char* const msg_infos_commentaire[NB_LANGUES];
extern const char* const msg_aide_msg[NB_LANGUES];
extern const char* const msg_aide_quitter[NB_LANGUES];
extern const char* const msg_modif_etalon[NB_LANGUES];
extern const char* const msg_modif_etalon_verif[NB_LANGUES];
extern const char* const msg_nouvelle_valeur[NB_LANGUES];
extern const char* const msg_attente_lecture_mem[NB_LANGUES];
extern const char* const msg_attente_ecriture_mem[NB_LANGUES];
extern const char* const msg_attente_calib_rms[NB_LANGUES];
extern const char* const msg_quitte_msg_c[NB_LANGUES];
extern const char* const msg_ajustage_fin[NB_LANGUES];
extern const char* const msg_verification_fin[NB_LANGUES];
extern const char* const msg_ajustage_pv[NB_LANGUES];
extern const char* const msg_verification_rapport[NB_LANGUES];
extern const char* const msg_verification_constat[NB_LANGUES];
extern const char* const msg_attente_suite[NB_LANGUES];
extern const char* const msg_popup_nom_fichier[NB_LANGUES];
extern const char* const msg_popup_nom_fichier_verif[NB_LANGUES];
extern const char* const msg_popup_nom_fichier_calib[NB_LANGUES];
extern const char* const msg_popup_nom_fichier_constat[NB_LANGUES];
extern const char* const msg_err_fatal_titre[NB_LANGUES];
extern const char* const msg_err_non_fatal_titre[NB_LANGUES];
extern const char* const msg_connexion_volt1[NB_LANGUES];
extern const char* const msg_connexion_mampere1[NB_LANGUES];
extern const char* const msg_connexion_ampere1[NB_LANGUES];
extern const char* const msg_connexion_nulle1[NB_LANGUES];
extern const char* const msg_connexion_volt[NB_LANGUES];
extern const char* const msg_connexion_mampere[NB_LANGUES];
extern const char* const msg_connexion_ampere[NB_LANGUES];
extern const char* const msg_connexion_nulle[NB_LANGUES];
extern const char* const msg_1000V_msg[NB_LANGUES];
extern const char* const msg_10A_msg[NB_LANGUES];
extern const char* const msg_pv_titre[NB_LANGUES];
extern const char* const msg_pv_titre2[NB_LANGUES];
extern const char* const msg_pv_non_etalonne[NB_LANGUES];
extern const char* const msg_pv_imp_etalonne[NB_LANGUES];
extern const char* const msg_pv_date[NB_LANGUES];
extern const char* const msg_pv_heure[NB_LANGUES];
extern const char* const msg_point_mesure_inexistant[NB_LANGUES];
extern const char* const msg_verif_titre[NB_LANGUES];
extern const char* const msg_nb_verif_msg[NB_LANGUES];
extern const char* const msg_calib_titre[NB_LANGUES];
extern const char* const msg_calib_verif_msg[NB_LANGUES];
extern const char* const msg_verif1_titre[NB_LANGUES];
extern const char* const msg_verif1_msg1[NB_LANGUES];
extern const char* const msg_calib1_msg1[NB_LANGUES];
extern const char* const msg_verif1_msg2[NB_LANGUES];
extern const char* const msg_verif1_msg3[NB_LANGUES];
extern const char* const msg_nb_verif1_msg2[NB_LANGUES];
extern const char* const msg_impr_titre[NB_LANGUES];
extern const char* const msg_impression[NB_LANGUES];
extern const char* const msg_alt_tab[NB_LANGUES];
extern const char* const msg_impr_pdf_titre[NB_LANGUES];
extern const char* const msg_impr_pdf_fait[NB_LANGUES];
extern const char* const msg_constat_mesure_titre[NB_LANGUES];
extern const char* const msg_delivre_a[NB_LANGUES];
extern const char* const msg_instrument_verifie[NB_LANGUES];
extern const char* const msg_designation[NB_LANGUES];
extern const char* const msg_multi_numerique[NB_LANGUES];
extern const char* const msg_constat_comprend1[NB_LANGUES];
extern const char* const msg_constat_comprend2[NB_LANGUES];
extern const char* const msg_fin_page1[NB_LANGUES];
extern const char* const msg_fin_page2[NB_LANGUES];
extern const char* const msg_methodes[NB_LANGUES];
extern const char* const msg_meth[NB_LANGUES];
extern const char* const msg_conditions[NB_LANGUES];
extern const char* const msg_moyens[NB_LANGUES];
extern const char* const msg_incertitude[NB_LANGUES];
extern const char* const msg_incertitude1[NB_LANGUES];
extern const char* const msg_incertitude2[NB_LANGUES];
extern const char* const msg_incertitude3[NB_LANGUES];
extern const char* const msg_jugement[NB_LANGUES];
extern const char* const msg_satisfait[NB_LANGUES];
extern const char* const msg_satisfait_pas[NB_LANGUES];
extern const char* const msg_recalibre[NB_LANGUES];
extern const char* const msg_repare[NB_LANGUES];
extern const char* const msg_declasse[NB_LANGUES];
extern const char* const msg_reforme[NB_LANGUES];
extern const char* const msg_autre[NB_LANGUES];
extern const char* const msg_releve_mesure_titre[NB_LANGUES];
extern const char* const msg_releve_ajustage_titre[NB_LANGUES];
extern const char* const msg_constat_titre[NB_LANGUES];
extern const char* const msg_non_mesure[NB_LANGUES];
extern const char* const msg_verif_entete[NB_LANGUES];
extern const char* const msg_constat_entete[NB_LANGUES];
extern const char* const msg_ajust_entete[NB_LANGUES];
extern const char* const msg_verif_date[NB_LANGUES];
extern const char* const msg_delivre_client[NB_LANGUES];
extern const char* const msg_multi_num[NB_LANGUES];
extern const char* const msg_type[NB_LANGUES];
extern const char* const msg_constructeur[NB_LANGUES];
extern const char* const msg_constat_p1[NB_LANGUES];
extern const char* const msg_constat_p2[NB_LANGUES];
extern const char* const msg_nom_responsable[NB_LANGUES];
extern const char* const msg_signature[NB_LANGUES];
extern const char* const msg_reproduction[NB_LANGUES];
extern const char* const msg_fond1[NB_LANGUES];
extern const char* const msg_fond12[NB_LANGUES];
extern const char* const msg_fond2[NB_LANGUES];
extern const char* const msg_constat_page[NB_LANGUES];
extern const char* const msg_constat_page_fin[NB_LANGUES];
extern const char* const msg_fond22[NB_LANGUES];
extern const char* const msg_procedure[NB_LANGUES];
extern const char* const msg_parametres_verif1[NB_LANGUES];
extern const char* const msg_parametres_verif2[NB_LANGUES];
extern const char* const msg_instrument_ref[NB_LANGUES];
extern const char* const msg_attention_titre[NB_LANGUES];
extern const char* const msg_erreur_liaison[NB_LANGUES];
extern const char* const msg_attention_msg[NB_LANGUES];
extern const char* const msg_attention_msg3[NB_LANGUES];
extern const char* const msg_no_tracability_msg[NB_LANGUES];
extern const char* const msg_impr_obl_msg[NB_LANGUES];
extern const char* const msg_attention_msg2[NB_LANGUES];
extern const char* const msg_dispo1[NB_LANGUES];
extern const char* const msg_dispo2[NB_LANGUES];
extern const char* const msg_aucune_verif[NB_LANGUES];
extern const char* const msg_aucune_calib[NB_LANGUES];
extern const char* const msg_aucune_calib_2[NB_LANGUES];
extern const char* const msg_aucune_verif2[NB_LANGUES];
extern const char* const msg_testline_ok[NB_LANGUES];
extern const char* const msg_testline_pb[NB_LANGUES];
extern const char* const msg_constat_titre_panel[NB_LANGUES];
extern const char* const msg_constat_satisfait_pas[NB_LANGUES];
extern const char* const msg_constat_satisfait[NB_LANGUES];
extern const char* const msg_constat_recalibre[NB_LANGUES];
extern const char* const msg_constat_repare[NB_LANGUES];
extern const char* const msg_constat_declasse[NB_LANGUES];
extern const char* const msg_constat_reforme[NB_LANGUES];
extern const char* const msg_constat_autre[NB_LANGUES];
extern const char* const msg_calib_pb1[NB_LANGUES];
extern const char* const msg_calib_pb2[NB_LANGUES];
extern const char* const msg_calib_pb3[NB_LANGUES];
extern const char* const msg_calib_pb4[NB_LANGUES];
extern const char* const msg_appareil_repare[NB_LANGUES];
extern const char* const msg_validez_ajustage[NB_LANGUES];
extern const char* const not_enought_mem[NB_LANGUES];
extern const char* const msg_desactivation_pb[NB_LANGUES];
extern const char* const msg_desactivation[NB_LANGUES];
extern const char* const msg_desactivation_verif[NB_LANGUES];
extern const char* const msg_calib_val0_pt1000[NB_LANGUES];

// Single-language texts (report column headings in English).
extern const char* const msg_verif_entete_gb;
extern const char* const msg_constat_entete_gb;
extern const char* const msg_ajust_entete_gb;

// Error table: entry k, language l at 4*k + l.
constexpr int NB_MESS_ERR = 11;
extern const char* const calib_mess_err[NB_MESS_ERR * NB_LANGUES];
extern const char* const titre_mess_err[NB_LANGUES];
extern const char* const fuses_mess_err[NB_LANGUES];
extern const char* const fuse1_mess_err[NB_LANGUES];
extern const char* const fuse2_mess_err[NB_LANGUES];

// Help texts: entry k, language l at 4*k + l.
constexpr int NB_MSG_AIDE = 121;
extern const char* const calib_msg_aide[NB_MSG_AIDE * NB_LANGUES];

// The text of a group in the current language.
inline const char* T(const char* const group[NB_LANGUES]) {
    return group[(calib_langue >= 0 && calib_langue < NB_LANGUES) ? calib_langue : 0];
}

// The text of a question, naming its group as the origin of the next popup,
// so that a scripted operator recognises the question in every language.
const char* TQ(const char* const group[NB_LANGUES]);

// Every four-language group above, in stored order, to walk the catalogue.
struct MsgEntry {
    const char* name;
    const char* const* texts;
};
extern const MsgEntry msg_catalogue[];
extern const int msg_catalogue_count;

// ---------------------------------------------------------------- the program's own texts
// Texts of what this program does beyond the original message set (file
// names refused, backups of the meter's words, PDF output, the simulated
// bench). German and Spanish are empty, as for most of the catalogue.
extern const char* const msg_chemin_saut_ligne[NB_LANGUES];
extern const char* const msg_sauvegarde_eeprom_echec[NB_LANGUES];
// Accept buttons of the file dialogs that open a file or choose one.
extern const char* const msg_fichier_charger[NB_LANGUES];
extern const char* const msg_fichier_choisir[NB_LANGUES];
// Labels of the line-test indications on the adjustment panel.
extern const char* const msg_tl_bruit[NB_LANGUES];
extern const char* const msg_tl_crete[NB_LANGUES];
// A run record that could not be written (%s: its path).
extern const char* const msg_releve_echec[NB_LANGUES];
// After a failed exchange in an adjustment: where the copy of the meter's
// words is and the meter tool's command that restores it (%s: the copy,
// the tool, the port, the copy).
extern const char* const msg_restauration_eeprom[NB_LANGUES];
// A verification point whose set-up the meter refuses (%s: the point's
// label, the reason; %d: the driver's code), and the reasons.
extern const char* const msg_point_refuse[NB_LANGUES];
extern const char* const msg_refus_modele[NB_LANGUES];
// What is wrong in the small settings files at start-up (%s: one line a
// problem: the file, the line, why and what is done instead).
extern const char* const msg_reglages_problemes[NB_LANGUES];
extern const char* const msg_refus_combinaison[NB_LANGUES];
// Where the procedure stands, on its panel: the phase, "point n of N"
// (%d: n, N), the time left at the pace so far (%d: minutes).
extern const char* const msg_deroulement_ajustage[NB_LANGUES];
extern const char* const msg_deroulement_verification[NB_LANGUES];
extern const char* const msg_deroulement_verif1[NB_LANGUES];
extern const char* const msg_deroulement_verif2[NB_LANGUES];
extern const char* const msg_deroulement_point[NB_LANGUES];
extern const char* const msg_deroulement_reste[NB_LANGUES];
extern const char* const msg_deroulement_fin[NB_LANGUES];
