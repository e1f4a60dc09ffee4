// Texts of the records database as the program shows them (see messages.h).
#pragma once

#include "messages.h"

// %s: the location, %s: the reason, %s: the run record's file.
extern const char* const msg_registre_injoignable[NB_LANGUES];
// %d: how many records, %s: the location, %s: the reason.
extern const char* const msg_registre_en_attente[NB_LANGUES];
// %s: the record's file, %s: the reason.
extern const char* const msg_registre_refuse[NB_LANGUES];
extern const char* const msg_registre_titre[NB_LANGUES];
// %s: the waiting list's file, %s: the reason, %s: the run record's file.
extern const char* const msg_registre_liste_echec[NB_LANGUES];
// %s: the procedure, %s: the meter's serial number, %s: when it started,
// %s: the moment its record stood at, %s: the record's file.
extern const char* const msg_registre_passage_ouvert[NB_LANGUES];
// %d: how many, %s: the waiting list's file, %s: each record or line and why.
extern const char* const msg_registre_attente_problemes[NB_LANGUES];

// The texts above, to walk them (tests).
extern const MsgEntry msg_registre_catalogue[];
extern const int msg_registre_catalogue_count;
