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
