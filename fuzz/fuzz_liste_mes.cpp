// Fuzz target of the measurement point list reader. Whatever the bytes, the
// records read name a function and range the tables hold, and written back
// they read back the same, bit for bit.
#include "calib/liste.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool memes(const std::vector<enregistrement_mes>& a, const std::vector<enregistrement_mes>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The value compared as bits: a value that is not a number must come back too.
        if (a[i].fonction != b[i].fonction || a[i].gamme != b[i].gamme ||
            std::memcmp(&a[i].valeur, &b[i].valeur, sizeof a[i].valeur) != 0 ||
            a[i].frequence != b[i].frequence)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string octets(reinterpret_cast<const char*>(data), size);
    const std::vector<enregistrement_mes> lus = verif_liste_decoder(octets);

    if (lus.size() > size / TAILLE_ENREGISTREMENT_MES) std::abort();
    for (const enregistrement_mes& r : lus)
        if (r.gamme < 0 || r.gamme >= nb_gammes_liste(r.fonction)) std::abort();

    std::vector<pt_mesure> points(lus.size());
    for (size_t i = 0; i < lus.size(); ++i) {
        pt_mesure& p = points[i];
        p = pt_mesure{};
        p.fonction = lus[i].fonction;
        p.gamme = lus[i].gamme;
        p.valeur = lus[i].valeur;
        p.frequence = lus[i].frequence;
        p.suivant = i + 1 < points.size() ? &points[i + 1] : nullptr;
    }
    const std::string ecrits = verif_liste_encoder(points.empty() ? nullptr : &points[0]);
    if (ecrits.size() < lus.size() * TAILLE_ENREGISTREMENT_MES) std::abort();
    if (!memes(verif_liste_decoder(ecrits), lus)) std::abort();
    return 0;
}
