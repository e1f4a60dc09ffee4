// EEPROM backup text: a text read gives at least one word, addresses 0 to
// 63, four upper-case hexadecimal digits each, and what the writer makes of
// them reads back the same; a text refused gives no word and names a line
// that exists.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_verif.h"
#include "torv2/torv2_sauvegarde.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texte(reinterpret_cast<const char*>(data), size);
    const torv2_sauvegarde lu = torv2_sauvegarde_lit(texte);
    const int lignes = static_cast<int>(std::count(texte.begin(), texte.end(), '\n')) + 1;
    if (!lu.erreur.empty()) {
        QX_FUZZ_VERIF(lu.mots.empty());
        QX_FUZZ_VERIF(lu.ligne >= 0 && lu.ligne <= lignes);
        return 0;
    }
    QX_FUZZ_VERIF(lu.ligne == 0 && !lu.mots.empty() && lu.mots.size() <= 64);
    for (const auto& [adresse, mot] : lu.mots) {
        QX_FUZZ_VERIF(adresse >= 0 && adresse <= 63);
        QX_FUZZ_VERIF(mot.size() == 4 && mot.find_first_not_of("0123456789ABCDEF") == std::string::npos);
    }
    // Written again, with the text's first line as a comment (whatever it
    // holds), it reads back to the same words.
    std::string ecrit;
    std::string erreur;
    QX_FUZZ_VERIF(torv2_sauvegarde_ecrit(lu.mots, {texte.substr(0, texte.find('\n'))}, &ecrit, &erreur) == 0);
    const torv2_sauvegarde relu = torv2_sauvegarde_lit(ecrit);
    QX_FUZZ_VERIF(relu.erreur.empty() && relu.mots == lu.mots);
    return 0;
}
