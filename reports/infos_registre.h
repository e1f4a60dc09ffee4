// The information panel and the register of reference standards: each
// instrument row can be filled from the register, and a run is refused at
// OK while one of its instruments is past its due date in the register,
// unless the technician keeps it with a reason (then written into the audit
// log and into the run's record). An instrument the register does not know,
// or a bench without a records database, is not checked.
#pragma once

// Fills the rings of the rows with the standards in use; rings and heading
// are hidden when there is no register to choose from.
void infos_registre_remplir();
// A standard chosen in a row's ring fills that row's model, number,
// calibration date and interval.
int cf_infos_registre(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// A row's model or number typed: its ring follows, and says when the
// register does not know the instrument.
void infos_registre_champ_modifie(int control);
// At OK, once the fields are acceptable: the instruments on the panel against
// the register. True when the run may start (each standard past its due date
// kept, with its reason, and logged); false keeps the panel.
bool infos_etalons_acceptes();
// Right after the run's record is started: the standards kept past their due
// date go into it.
void infos_derogations_au_releve();
void infos_registre_register_callbacks();
