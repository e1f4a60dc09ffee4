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
