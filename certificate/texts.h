// The certificate's texts in French and English (UTF-8). %1, %2 are filled
// in by the layout. Internal to the library.
#pragma once

#include "certificate/certificate.h"

namespace cert::detail {

enum class Text {
    title,
    number,
    page_of,
    laboratory,
    customer,
    item,
    manufacturer,
    model,
    serial,
    identification,
    calibration_date,
    issue_date,
    conditions,
    temperature,
    humidity,
    temperature_as_given,
    humidity_as_given,
    method,
    authorised_by,
    signature,
    remarks,
    standards,
    standard_description,
    standard_certificate,
    standard_due,
    traceability,
    results_before,
    results_after,
    results_single,
    continued,
    col_point,
    col_nominal,
    col_unit,
    col_reading,
    col_lower,
    col_upper,
    col_u,
    col_tur,
    col_result,
    zone_pass,
    zone_conditional_pass,
    zone_conditional_fail,
    zone_fail,
    not_measured,
    low_tur_note,
    no_u_note,
    tur_note,
    adjusted,
    decision,
    rule_simple,
    rule_guarded,
    rule_method6,
    rule_rss,
    zones_note,
    conforms,
    does_not_conform,
    undetermined,
    no_results,
    uncertainty,
    relate_only,
    reproduce,
    // Built from a run record.
    method_verification,
    method_combined,
    procedure_verification,
    procedure_combined,
    file_number,
    standard_override,
    uncertainty_term,
    count_  // keep last
};

const char* text(Text t, Language language);
const char* zone_text(unc::Zone z, Language language);
const char* rule_text(unc::Rule r, Language language);

}  // namespace cert::detail
