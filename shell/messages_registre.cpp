// Texts of the records database (see messages_registre.h), Windows-1252.
#include "messages_registre.h"

const char* const msg_registre_injoignable[NB_LANGUES] = {
    "Ce passage n'a pas pu \xEAtre inscrit dans la base des relev\xE9s (%s) :\n%s\nRien n'est perdu : son relev\xE9 "
    "est gard\xE9 dans\n%s\net sera inscrit au prochain d\xE9marrage du programme.",
    "This run could not be written into the records database (%s):\n%s\nNothing is lost: its record is kept in\n%s\n"
    "and will be written at the next start of the program.",
    "", ""};
const char* const msg_registre_en_attente[NB_LANGUES] = {
    "%d relev\xE9(s) de passages pr\xE9" "c\xE9" "dents attendent d'\xEAtre inscrits dans la base des relev\xE9s "
    "(%s), qui ne r\xE9pond pas :\n%s\nIls seront inscrits au prochain d\xE9marrage.",
    "%d record(s) of earlier runs wait to be written into the records database (%s), which cannot be reached:\n%s\n"
    "They will be written at the next start.",
    "", ""};
const char* const msg_registre_refuse[NB_LANGUES] = {
    "La base des relev\xE9s refuse le relev\xE9\n%s :\n%s\nLe fichier est gard\xE9 tel quel.",
    "The records database refuses the record\n%s:\n%s\nThe file is kept as it is.", "", ""};
const char* const msg_registre_titre[NB_LANGUES] = {"Base des relev\xE9s", "Records database", "", ""};
const char* const msg_registre_liste_echec[NB_LANGUES] = {
    "La liste des relev\xE9s en attente de la base ne peut pas \xEAtre \xE9" "crite (%s) :\n%s\nLe relev\xE9 de ce "
    "passage est gard\xE9 dans\n%s\nmais ne sera pas inscrit de lui-m\xEAme : importez-le avec qxtorv2-records import.",
    "The list of the records waiting for the database cannot be written (%s):\n%s\nThis run's record is kept in\n%s\n"
    "but will not be written into the database by itself: import it with qxtorv2-records import.",
    "", ""};
const char* const msg_registre_passage_ouvert[NB_LANGUES] = {
    "Un passage est rest\xE9 ouvert : le programme s'est arr\xEAt\xE9 sans le terminer (plantage, coupure de "
    "courant, programme tu\xE9).\n%s du multim\xE8tre %s, commenc\xE9 le %s, tel qu'il \xE9tait le %s :\nson "
    "relev\xE9 est \xE9" "crit dans\n%s\navec l'issue \"interrupted\" et remis \xE0 la base des relev\xE9s.",
    "A run was left open: the program stopped without ending it (a crash, a power cut, the program killed).\n%s of "
    "the meter %s, started %s, as it stood at %s:\nits record is written to\n%s\nwith the outcome \"interrupted\" "
    "and handed to the records database.",
    "", ""};
const char* const msg_registre_attente_problemes[NB_LANGUES] = {
    "%d relev\xE9(s) de la liste d'attente (%s) ne peuvent pas \xEAtre remis \xE0 leur base ; ils restent dans la "
    "liste :\n%s",
    "%d record(s) of the waiting list (%s) cannot be handed to their database; they stay in the list:\n%s", "", ""};

const MsgEntry msg_registre_catalogue[] = {
    {"msg_registre_injoignable", msg_registre_injoignable},
    {"msg_registre_en_attente", msg_registre_en_attente},
    {"msg_registre_refuse", msg_registre_refuse},
    {"msg_registre_titre", msg_registre_titre},
    {"msg_registre_liste_echec", msg_registre_liste_echec},
    {"msg_registre_passage_ouvert", msg_registre_passage_ouvert},
    {"msg_registre_attente_problemes", msg_registre_attente_problemes},
};
const int msg_registre_catalogue_count = static_cast<int>(sizeof msg_registre_catalogue / sizeof *msg_registre_catalogue);
