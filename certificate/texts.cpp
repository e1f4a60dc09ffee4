#include "certificate/texts.h"

#include <array>

namespace cert::detail {

namespace {

struct Pair {
    Text key;
    const char* fr;
    const char* en;
};

// In the order of Text: a row out of place stops the build (see below).
constexpr Pair texts[] = {
    {Text::title, "Certificat d'étalonnage", "Calibration certificate"},
    {Text::number, "Certificat n° %1", "Certificate No. %1"},
    {Text::page_of, "Page %1 sur %2", "Page %1 of %2"},
    {Text::laboratory, "Laboratoire", "Laboratory"},
    {Text::customer, "Client", "Customer"},
    {Text::item, "Instrument étalonné", "Item calibrated"},
    {Text::manufacturer, "Fabricant", "Manufacturer"},
    {Text::model, "Modèle", "Model"},
    {Text::serial, "N° de série", "Serial number"},
    {Text::identification, "Identification", "Identification"},
    {Text::calibration_date, "Date d'étalonnage", "Date of calibration"},
    {Text::issue_date, "Date d'émission", "Date of issue"},
    {Text::conditions, "Conditions ambiantes", "Ambient conditions"},
    {Text::temperature, "Température %1 °C", "Temperature %1 °C"},
    {Text::humidity, "humidité relative %1 %", "relative humidity %1 %"},
    {Text::temperature_as_given, "Température %1", "Temperature %1"},
    {Text::humidity_as_given, "humidité relative %1", "relative humidity %1"},
    {Text::method, "Méthode", "Method"},
    {Text::authorised_by, "Autorisé par", "Authorised by"},
    {Text::signature, "Signature", "Signature"},
    {Text::remarks, "Remarques", "Remarks"},
    {Text::standards, "Étalons de référence (traçabilité)", "Reference standards (traceability)"},
    {Text::standard_description, "Désignation", "Description"},
    {Text::standard_certificate, "N° de certificat", "Certificate No."},
    {Text::standard_due, "Échéance", "Due date"},
    {Text::traceability,
     "Les étalons de référence sont raccordés aux étalons nationaux, et par eux au Système international "
     "d'unités (SI), par les certificats indiqués.",
     "The reference standards are traceable to national standards, and through them to the International "
     "System of Units (SI), by the certificates listed."},
    {Text::results_before, "Résultats avant ajustage (état à réception)", "Results before adjustment (as found)"},
    {Text::results_after, "Résultats après ajustage (état à restitution)", "Results after adjustment (as left)"},
    {Text::results_single, "Résultats (sans ajustage)", "Results (no adjustment)"},
    {Text::continued, "(suite)", "(continued)"},
    {Text::col_point, "Point", "Point"},
    {Text::col_nominal, "Nominal", "Nominal"},
    {Text::col_unit, "Unité", "Unit"},
    {Text::col_reading, "Lecture", "Reading"},
    {Text::col_lower, "Limite basse", "Lower limit"},
    {Text::col_upper, "Limite haute", "Upper limit"},
    // No-break spaces: the heading stays on one line.
    {Text::col_u, "U\u00A0(k\u00A0=\u00A02)", "U\u00A0(k\u00A0=\u00A02)"},
    {Text::col_tur, "TUR", "TUR"},
    {Text::col_result, "Résultat", "Result"},
    {Text::zone_pass, "Conforme", "Pass"},
    {Text::zone_conditional_pass, "Conforme sous réserve", "Conditional pass"},
    {Text::zone_conditional_fail, "Non conforme sous réserve", "Conditional fail"},
    {Text::zone_fail, "Non conforme", "Fail"},
    {Text::not_measured, "Non mesuré", "Not measured"},
    {Text::low_tur_note, "* TUR inférieur à %1:1 : l'incertitude de mesure est grande devant la tolérance.",
     "* TUR below %1:1: the measurement uncertainty is large against the tolerance."},
    {Text::no_u_note, "— : pas d'incertitude établie (exactitude de l'étalon inconnue pour ce point).",
     "—: no uncertainty stated (the accuracy of the standard is not known for this point)."},
    {Text::tur_note, "TUR : demi-largeur de la tolérance divisée par U.",
     "TUR: half the width of the tolerance divided by U."},
    {Text::adjusted, "L'instrument a été ajusté entre les deux séries de mesures.",
     "The item was adjusted between the two series of measurements."},
    {Text::decision, "Règle de décision et déclaration de conformité", "Decision rule and statement of conformity"},
    {Text::rule_simple,
     "Acceptation simple : un résultat est conforme lorsque la lecture est comprise entre ses limites de "
     "tolérance ; l'incertitude de mesure n'en est pas déduite (risque partagé).",
     "Simple acceptance: a result passes when the reading lies within its tolerance limits; the measurement "
     "uncertainty is not deducted from them (shared risk)."},
    {Text::rule_guarded,
     "Acceptation avec zone de garde w = U : un résultat est conforme lorsque son écart à la valeur nominale "
     "ne dépasse pas la tolérance diminuée de U.",
     "Guarded acceptance, guard band w = U: a result passes when its deviation from the nominal value does "
     "not exceed the tolerance less U."},
    {Text::rule_method6,
     "Zone de garde fonction du TUR (guide de la norme ANSI/NCSL Z540.3, méthode 6) : limite d'acceptation "
     "A = T − M·U, avec M = 1,04 − exp(0,38·ln TUR − 0,54), sans zone de garde à partir d'un TUR de 4,6 ; "
     "le risque global d'acceptation à tort visé est au plus de 2 %.",
     "TUR-dependent guard band (ANSI/NCSL Z540.3 handbook, method 6): acceptance limit A = T − M·U, with "
     "M = 1.04 − exp(0.38·ln TUR − 0.54), no guard band from a TUR of 4.6; the global false-accept risk aimed "
     "at is at most 2 %."},
    {Text::rule_rss,
     "Zone de garde quadratique : limite d'acceptation A = T·√(1 − 1/TUR²), T étant la demi-largeur de la "
     "tolérance.",
     "Root-sum-square guard band: acceptance limit A = T·√(1 − 1/TUR²), T being half the width of the "
     "tolerance."},
    {Text::zones_note,
     "Conforme sous réserve : lecture dans la tolérance mais dans la zone de garde. Non conforme sous "
     "réserve : lecture hors tolérance de moins que la zone de garde.",
     "Conditional pass: the reading lies within the tolerance but inside the guard band. Conditional fail: "
     "the reading lies outside the tolerance by less than the guard band."},
    {Text::conforms,
     "Déclaration : l'instrument est conforme aux tolérances indiquées en tous les points mesurés, selon la "
     "règle de décision ci-dessus.",
     "Statement: the item conforms to the stated tolerances at every point measured, under the decision rule "
     "above."},
    {Text::does_not_conform,
     "Déclaration : l'instrument n'est pas conforme aux tolérances indiquées (points « Non conforme » ou "
     "« Non conforme sous réserve »), selon la règle de décision ci-dessus.",
     "Statement: the item does not conform to the stated tolerances (points marked Fail or Conditional "
     "fail), under the decision rule above."},
    {Text::undetermined,
     "Déclaration : la conformité ne peut être déclarée pour les points « Conforme sous réserve », dont la "
     "lecture est dans la zone de garde ou l'incertitude trop grande pour conclure (†) ; les autres points sont "
     "conformes.",
     "Statement: conformity cannot be stated for the points marked Conditional pass, whose readings lie "
     "inside the guard band or whose uncertainty is too large for a pass (†); the other points pass."},
    {Text::no_results, "Déclaration : aucun point n'a été mesuré ; aucune conformité n'est déclarée.",
     "Statement: no point was measured; no conformity is stated."},
    {Text::uncertainty,
     "L'incertitude élargie U est l'incertitude-type composée multipliée par le facteur d'élargissement "
     "k = 2, ce qui correspond, pour une loi normale, à une probabilité de couverture d'environ 95 %. Elle "
     "est évaluée selon le GUM (JCGM 100:2008) et comprend l'exactitude de l'étalon, la résolution de "
     "l'instrument et la répétabilité des lectures.",
     "The expanded uncertainty U is the combined standard uncertainty multiplied by the coverage factor "
     "k = 2, which for a normal distribution corresponds to a coverage probability of about 95 %. It was "
     "evaluated in accordance with the GUM (JCGM 100:2008) and includes the accuracy of the standard, the "
     "resolution of the item and the repeatability of the readings."},
    {Text::relate_only, "Les résultats ne se rapportent qu'à l'objet étalonné.",
     "The results relate only to the item calibrated."},
    {Text::reproduce,
     "Ce certificat ne peut être reproduit que dans son intégralité, sauf accord écrit du laboratoire.",
     "This certificate shall not be reproduced except in full without the written approval of the laboratory."},
    {Text::method_verification,
     "Vérification par comparaison directe aux étalons de référence, procédure « %1 » du banc QX-TORV2 C.",
     "Verification by direct comparison with the reference standards, procedure \"%1\" of the QX-TORV2 C bench."},
    {Text::method_combined,
     "Vérification par comparaison directe aux étalons de référence, ajustage des gammes hors tolérance et "
     "nouvelle vérification, procédure « %1 » du banc QX-TORV2 C.",
     "Verification by direct comparison with the reference standards, adjustment of the ranges found out of "
     "tolerance and verification again, procedure \"%1\" of the QX-TORV2 C bench."},
    {Text::procedure_verification, "Vérification", "Verification"},
    {Text::procedure_combined, "Vérification et ajustage", "Verification & Adjustment"},
    {Text::file_number, "Dossier n° %1", "File No. %1"},
    {Text::standard_override,
     "L'étalon %1 (n° %2) a été utilisé après son échéance du %3, sur décision de %4 : %5",
     "The standard %1 (No. %2) was used past its due date of %3, on the decision of %4: %5"},
    {Text::uncertainty_term, "Elle comprend aussi la contribution propre au laboratoire « %1 ».",
     "It also includes the laboratory's own contribution \"%1\"."},
    {Text::location, "Lieu d'étalonnage", "Location of calibration"},
    {Text::draft, "PROJET – ce n'est pas un certificat", "DRAFT – not a certificate"},
    {Text::draft_number, "Projet n° %1", "Draft No. %1"},
    {Text::draft_missing, "Ce projet ne peut pas être émis comme certificat : il y manque %1.",
     "This draft cannot be issued as a certificate: it lacks %1."},
    {Text::draft_unsigned, "Non signé : un projet n'est jamais signé.", "Not signed: a draft is never signed."},
    {Text::draft_footer, "Ce projet n'est pas un certificat et ne peut en tenir lieu.",
     "This draft is not a certificate and shall not be used as one."},
    {Text::missing_customer, "le client", "the customer"},
    {Text::missing_location, "le lieu d'étalonnage", "the location of calibration"},
    {Text::missing_temperature, "la température ambiante", "the ambient temperature"},
    {Text::missing_humidity, "l'humidité relative", "the relative humidity"},
    {Text::missing_standards, "les étalons de référence", "the reference standards"},
    {Text::missing_standard_certificate, "le n° de certificat de l'étalon de référence %1 (%2)",
     "the certificate number of reference standard %1 (%2)"},
    {Text::missing_standard_due, "l'échéance de l'étalon de référence %1 (%2)",
     "the due date of reference standard %1 (%2)"},
    {Text::largest_false_accept,
     "Parmi les points déclarés conformes, la plus grande probabilité d'acceptation à tort (valeur vraie hors de "
     "ses limites de tolérance, compte tenu de la lecture et de U) est de %1 % (%2).",
     "Among the points stated as passing, the largest probability of a false acceptance (the true value outside "
     "its tolerance limits, given the reading and U) is %1 % (%2)."},
    {Text::phase_before, "avant ajustage", "before adjustment"},
    {Text::phase_after, "après ajustage", "after adjustment"},
    {Text::withheld_note,
     "† Aucune conformité ne peut être déclarée : U atteint ou dépasse la demi-largeur de la tolérance (TUR "
     "de 1:1 ou moins)%1 ; le point est au mieux conforme sous réserve, ce qui ne permet aucune déclaration de "
     "conformité.",
     "† No pass can be stated: U reaches or exceeds half the width of the tolerance (TUR 1:1 or below)%1; the "
     "point is at best a conditional pass, from which no statement of conformity can be made."},
    {Text::withheld_minimum, ", ou le TUR est inférieur au minimum du laboratoire, %1:1",
     ", or the TUR is below the laboratory's minimum of %1:1"},
    {Text::rounded_nearest, "U est arrondie au plus proche à deux chiffres significatifs.",
     "U is rounded to the nearest two significant digits."},
    {Text::rounded_up,
     "U est arrondie par excès à deux chiffres significatifs : elle ne minore jamais l'incertitude évaluée.",
     "U is rounded up to two significant digits: it never understates the uncertainty evaluated."},
    {Text::col_u_alone, "U", "U"},
    {Text::col_k, "k", "k"},
    {Text::col_nu_eff, "ν_eff", "ν_eff"},
    {Text::uncertainty_student,
     "L'incertitude élargie U est l'incertitude-type composée multipliée par le facteur d'élargissement k, "
     "pour une probabilité de couverture de 95,45 % : k = 2 lorsque les degrés de liberté effectifs "
     "ν_eff sont infinis ; lorsque la répétabilité de quelques lectures les rend finis "
     "(formule de Welch-Satterthwaite), k est le facteur de Student pour ν_eff arrondi à "
     "l'entier inférieur, indiqué pour chaque point. Elle est évaluée selon le GUM (JCGM 100:2008) et comprend "
     "l'exactitude de l'étalon, la résolution de l'instrument et la répétabilité des lectures.",
     "The expanded uncertainty U is the combined standard uncertainty multiplied by the coverage factor k, for "
     "a coverage probability of 95.45 %: k = 2 where the effective degrees of freedom ν_eff "
     "are infinite; where the repeatability of a few readings makes them finite (Welch-Satterthwaite formula), "
     "k is Student's t for ν_eff truncated to the integer below, given for each point. It was "
     "evaluated in accordance with the GUM (JCGM 100:2008) and includes the accuracy of the standard, the "
     "resolution of the item and the repeatability of the readings."},
    {Text::budgets, "Budgets d'incertitude", "Uncertainty budgets"},
    {Text::budgets_intro,
     "Budget de chaque point mesuré, à la manière du guide EURAMET cg-15 : chaque contribution avec sa loi, sa "
     "valeur (demi-étendue, écart-type ou exactitude), son diviseur, son incertitude-type u(x_i) et ses degrés "
     "de liberté ν_i ; les coefficients de sensibilité valent 1, chaque contribution étant exprimée dans "
     "l'unité de la lecture. Puis u_c = √Σu²(x_i), ν_eff "
     "(Welch-Satterthwaite), k et U = k·u_c arrondie.",
     "The budget of every point measured, the EURAMET cg-15 way: each contribution with its distribution, its "
     "figure (half-width, standard deviation or accuracy), its divisor, its standard uncertainty u(x_i) and "
     "its degrees of freedom ν_i; the sensitivity coefficients are 1, every contribution being in the "
     "unit of the reading. Then u_c = √Σu²(x_i), ν_eff "
     "(Welch-Satterthwaite), k and U = k·u_c rounded."},
    {Text::budget_summary, "u_c = %1 · ν_eff = %2 · k = %3 · U = %4 %5",
     "u_c = %1 · ν_eff = %2 · k = %3 · U = %4 %5"},
    {Text::col_contribution, "Contribution", "Contribution"},
    {Text::col_distribution, "Loi", "Distribution"},
    {Text::col_figure, "Valeur", "Figure"},
    {Text::col_divisor, "Diviseur", "Divisor"},
    {Text::col_standard, "u(x_i)", "u(x_i)"},
    {Text::col_dof, "ν_i", "ν_i"},
    {Text::source_reference, "Étalon de référence", "Reference standard"},
    {Text::source_resolution, "Résolution de l'instrument", "Resolution of the item"},
    {Text::source_repeatability, "Répétabilité des lectures", "Repeatability of the readings"},
    {Text::source_laboratory, "Contribution du laboratoire", "Laboratory's contribution"},
    {Text::distribution_normal, "normale", "normal"},
    {Text::distribution_rectangular, "rectangulaire", "rectangular"},
};

constexpr bool in_order() {
    if (std::size(texts) != static_cast<size_t>(Text::count_)) return false;
    for (size_t i = 0; i < std::size(texts); ++i)
        if (static_cast<size_t>(texts[i].key) != i) return false;
    return true;
}
static_assert(in_order(), "one text per key, in the order of Text");

}  // namespace

const char* text(Text t, Language language) {
    const Pair& p = texts[static_cast<size_t>(t)];
    return language == Language::french ? p.fr : p.en;
}

const char* zone_text(unc::Zone z, Language language) {
    switch (z) {
    case unc::Zone::pass: return text(Text::zone_pass, language);
    case unc::Zone::conditional_pass: return text(Text::zone_conditional_pass, language);
    case unc::Zone::conditional_fail: return text(Text::zone_conditional_fail, language);
    case unc::Zone::fail: return text(Text::zone_fail, language);
    }
    return text(Text::zone_fail, language);
}

const char* rule_text(unc::Rule r, Language language) {
    switch (r) {
    case unc::Rule::simple: return text(Text::rule_simple, language);
    case unc::Rule::guarded: return text(Text::rule_guarded, language);
    case unc::Rule::method6: return text(Text::rule_method6, language);
    case unc::Rule::rss: return text(Text::rule_rss, language);
    }
    return text(Text::rule_simple, language);
}

}  // namespace cert::detail
