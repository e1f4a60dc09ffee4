// Texts of the measurement uncertainty and of the certificate (see
// messages_certificat.h), Windows-1252.
#include "messages_certificat.h"

const char* const msg_inc_u[NB_LANGUES] = {"U = %s (k = %s)", "U = %s (k = %s)", "", ""};
const char* const msg_inc_tur[NB_LANGUES] = {"TUR %s", "TUR %s", "", ""};
const char* const msg_inc_tur_faible[NB_LANGUES] = {"TUR %s < %s:1", "TUR %s < %s:1", "", ""};
const char* const msg_inc_sans_u[NB_LANGUES] = {"U : exactitude de l'\xE9talon inconnue pour ce point",
                                                "U: accuracy of the standard not known for this point", "", ""};

const char* const msg_inc_zone_conforme[NB_LANGUES] = {"Conforme", "Pass", "", ""};
const char* const msg_inc_zone_conforme_reserve[NB_LANGUES] = {"Conforme sous r\xE9serve", "Conditional pass", "",
                                                               ""};
const char* const msg_inc_zone_non_conforme_reserve[NB_LANGUES] = {"Non conforme sous r\xE9serve",
                                                                   "Conditional fail", "", ""};
const char* const msg_inc_zone_non_conforme[NB_LANGUES] = {"Non conforme", "Fail", "", ""};

const char* const msg_inc_regle_simple[NB_LANGUES] = {"acceptation simple", "simple acceptance", "", ""};
const char* const msg_inc_regle_garde[NB_LANGUES] = {"acceptation avec zone de garde w = U",
                                                     "guarded acceptance, w = U", "", ""};
const char* const msg_inc_regle_methode6[NB_LANGUES] = {"zone de garde selon le TUR (Z540.3, m\xE9thode 6)",
                                                        "TUR-dependent guard band (Z540.3, method 6)", "", ""};
const char* const msg_inc_regle_rss[NB_LANGUES] = {"zone de garde quadratique (RSS)",
                                                   "root-sum-square guard band", "", ""};

const char* const msg_inc_problemes_titre[NB_LANGUES] = {"Incertitude de mesure", "Measurement uncertainty", "",
                                                         ""};
const char* const msg_inc_problemes[NB_LANGUES] = {
    "Les r\xE9glages de l'incertitude de mesure posent probl\xE8me :\n%s\n\nR\xE8gle de d\xE9" "cision de cette "
    "proc\xE9" "dure : %s. Les points sans exactitude connue de l'\xE9talon n'auront pas d'incertitude.",
    "There is a problem with the measurement uncertainty settings:\n%s\n\nDecision rule of this run: %s. "
    "Points whose standard has no known accuracy will have no uncertainty.",
    "", ""};
const char* const msg_inc_graphe_tur[NB_LANGUES] = {"TUR %s inf\xE9rieur \xE0 %s:1", "TUR %s below %s:1", "", ""};
const char* const msg_inc_graphe_barre[NB_LANGUES] = {"U (k = 2)", "U (k = 2)", "", ""};
const char* const msg_inc_graphe_barre_k[NB_LANGUES] = {"U (k de chaque point)", "U (k of each point)", "", ""};
const char* const msg_inc_graphe_alerte[NB_LANGUES] = {"TUR < %s:1", "TUR < %s:1", "", ""};
const char* const msg_inc_graphe_regle[NB_LANGUES] = {"R\xE8gle : %s", "Rule: %s", "", ""};

const char* const msg_cert_titre[NB_LANGUES] = {"Certificat d'\xE9talonnage", "Calibration certificate", "", ""};
const char* const msg_cert_question[NB_LANGUES] = {
    "\xC9tablir le certificat d'\xE9talonnage de cette proc\xE9" "dure ?",
    "Make the calibration certificate of this run?", "", ""};
const char* const msg_cert_nom_fichier[NB_LANGUES] = {"Nom du fichier du certificat d'\xE9talonnage",
                                                      "File name for the calibration certificate", "", ""};
const char* const msg_cert_echec[NB_LANGUES] = {
    "Le certificat d'\xE9talonnage n'a pas pu \xEAtre \xE9tabli :\n%s\nLe relev\xE9 de la proc\xE9" "dure permet de "
    "l'\xE9tablir plus tard.",
    "The calibration certificate could not be made:\n%s\nThe run record allows it to be made later.", "", ""};
const char* const msg_cert_signature_echec[NB_LANGUES] = {
    "Le certificat d'\xE9talonnage est enregistr\xE9 sans signature \xE9lectronique :\n%s\n%s",
    "The calibration certificate is saved without a digital signature:\n%s\n%s", "", ""};
const char* const msg_cert_incomplet[NB_LANGUES] = {
    "Le certificat d'\xE9talonnage de cette proc\xE9" "dure ne peut pas \xEAtre \xE9mis : il y manque %s.\n"
    "Un certificat doit les indiquer ; les r\xE9glages du laboratoire n'autorisent pas de projet. Compl\xE9tez les "
    "informations de la proc\xE9" "dure (ou le registre des \xE9talons de laboratory.ini) pour les prochaines "
    "proc\xE9" "dures.",
    "The calibration certificate of this run cannot be issued: it lacks %s.\n"
    "A certificate must state them; the laboratory's settings allow no draft. Complete the procedure "
    "information (or the register of standards in laboratory.ini) for the next runs.",
    "", ""};
const char* const msg_cert_brouillon_question[NB_LANGUES] = {
    "Le certificat d'\xE9talonnage de cette proc\xE9" "dure ne peut pas \xEAtre \xE9mis : il y manque %s.\n"
    "En faire un projet, marqu\xE9 \xAB PROJET \x96 ce n'est pas un certificat \xBB sur chaque page et non "
    "sign\xE9 ?",
    "The calibration certificate of this run cannot be issued: it lacks %s.\n"
    "Make a draft of it, marked \"DRAFT \x96 not a certificate\" on every page and not signed?",
    "", ""};
const char* const msg_cert_suffixe_brouillon[NB_LANGUES] = {"-projet", "-draft", "", ""};

const char* const msg_dcc_question[NB_LANGUES] = {
    "\xC9tablir aussi le certificat d'\xE9talonnage num\xE9rique (DCC, XML) de cette proc\xE9" "dure, le certificat "
    "PDF \xE0 l'int\xE9rieur ?",
    "Also make the Digital Calibration Certificate (DCC, XML) of this run, with the PDF certificate inside?", "", ""};
const char* const msg_dcc_nom_fichier[NB_LANGUES] = {"Nom du fichier du certificat num\xE9rique (DCC)",
                                                     "File name for the Digital Calibration Certificate (DCC)", "",
                                                     ""};
const char* const msg_dcc_echec[NB_LANGUES] = {
    "Le certificat d'\xE9talonnage num\xE9rique (DCC) n'a pas pu \xEAtre \xE9tabli :\n%s\nLe relev\xE9 de la "
    "proc\xE9" "dure permet de l'\xE9tablir plus tard (qxtorv2-certificate RELEVE.json --dcc FICHIER.xml).",
    "The Digital Calibration Certificate (DCC) could not be made:\n%s\nThe run record allows it to be made later "
    "(qxtorv2-certificate RECORD.json --dcc FILE.xml).",
    "", ""};
