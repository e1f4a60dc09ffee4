// Texts of the measurement uncertainty and of the calibration certificate:
// the mark beside the saved reading, the zones and rules as the panels name
// them, the settings problems, and the certificate offered at the end of a
// procedure. Windows-1252, French and English; German and Spanish empty.
// (The certificate's own pages have their texts in certificate/texts.cpp.)
#pragma once

#include "shell/messages.h"

// Beside the saved reading: "U = %s (k = %s)" (U with its unit, k), "TUR %s",
// the mark of a TUR below the minimum ("TUR %s < %s:1"), and the line shown
// when no accuracy is known for the standard.
extern const char* const msg_inc_u[NB_LANGUES];
extern const char* const msg_inc_tur[NB_LANGUES];
extern const char* const msg_inc_tur_faible[NB_LANGUES];
extern const char* const msg_inc_sans_u[NB_LANGUES];
// The four zones.
extern const char* const msg_inc_zone_conforme[NB_LANGUES];
extern const char* const msg_inc_zone_conforme_reserve[NB_LANGUES];
extern const char* const msg_inc_zone_non_conforme_reserve[NB_LANGUES];
extern const char* const msg_inc_zone_non_conforme[NB_LANGUES];
// The four decision rules.
extern const char* const msg_inc_regle_simple[NB_LANGUES];
extern const char* const msg_inc_regle_garde[NB_LANGUES];
extern const char* const msg_inc_regle_methode6[NB_LANGUES];
extern const char* const msg_inc_regle_rss[NB_LANGUES];
// Problems of the settings or tables at the start of a procedure (%s: the
// problems, one a line; the rule applied).
extern const char* const msg_inc_problemes_titre[NB_LANGUES];
extern const char* const msg_inc_problemes[NB_LANGUES];
// The statement panel's plot: tooltip of a point with a low TUR (%s: TUR,
// minimum), and the legend: the bar, the mark (%s: minimum), the rule (%s).
extern const char* const msg_inc_graphe_tur[NB_LANGUES];
extern const char* const msg_inc_graphe_barre[NB_LANGUES];
extern const char* const msg_inc_graphe_barre_k[NB_LANGUES];  // the bars, some k being Student's
extern const char* const msg_inc_graphe_alerte[NB_LANGUES];
extern const char* const msg_inc_graphe_regle[NB_LANGUES];

// The certificate offered at the end of a procedure.
extern const char* const msg_cert_titre[NB_LANGUES];
extern const char* const msg_cert_question[NB_LANGUES];
extern const char* const msg_cert_nom_fichier[NB_LANGUES];
// %s: the reason.
extern const char* const msg_cert_echec[NB_LANGUES];
// %s: the certificate's path, the reason.
extern const char* const msg_cert_signature_echec[NB_LANGUES];
// A run whose certificate lacks required elements (%s: those it lacks):
// nothing issued when the laboratory allows no draft; else a draft offered.
// German and Spanish fall back to English (TS of shell/messages_saisie.h).
extern const char* const msg_cert_incomplet[NB_LANGUES];
extern const char* const msg_cert_brouillon_question[NB_LANGUES];
// The draft's file name after the record's (appended before ".pdf").
extern const char* const msg_cert_suffixe_brouillon[NB_LANGUES];

// The Digital Calibration Certificate offered after the PDF: the question,
// the file dialog's title, its failure (%s: the reason).
extern const char* const msg_dcc_question[NB_LANGUES];
extern const char* const msg_dcc_nom_fichier[NB_LANGUES];
extern const char* const msg_dcc_echec[NB_LANGUES];
