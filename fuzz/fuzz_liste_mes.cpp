// Fuzz target of the measurement point list reader. Whatever the bytes, the
// records read name a function and range the tables hold; they are the
// whole 16-byte records of the file, in order, the records of unknown
// points left out, whether the file came from Linux or from Windows (a 0x0D
// before every 0x0A byte); and written back they read back the same, bit
// for bit.
#include "calib/liste.h"
#include "fuzz_verif.h"

#include <cstddef>
#include <cstdint>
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

int32_t mot(const std::string& o, size_t i) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(o[i + static_cast<size_t>(k)]);
    return static_cast<int32_t>(v);
}

// Bytes with no 0x0D, cut in records by hand.
std::vector<enregistrement_mes> records_bruts(const std::string& o) {
    std::vector<enregistrement_mes> r;
    for (size_t i = 0; i + TAILLE_ENREGISTREMENT_MES <= o.size(); i += TAILLE_ENREGISTREMENT_MES) {
        enregistrement_mes e;
        e.fonction = mot(o, i);
        e.gamme = mot(o, i + 4);
        const int32_t v = mot(o, i + 8);
        std::memcpy(&e.valeur, &v, sizeof v);
        e.frequence = mot(o, i + 12);
        if (e.fonction < 0 || e.fonction >= NB_FONCTIONS_LISTE) continue;
        if (e.gamme < 0 || e.gamme >= nb_gammes_liste(e.fonction)) continue;
        r.push_back(e);
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string octets(reinterpret_cast<const char*>(data), size);
    const std::vector<enregistrement_mes> lus = verif_liste_decoder(octets);

    QX_FUZZ_VERIF(lus.size() <= size / TAILLE_ENREGISTREMENT_MES);
    for (const enregistrement_mes& r : lus)
        QX_FUZZ_VERIF(r.gamme >= 0 && r.gamme < nb_gammes_liste(r.fonction));

    // The same bytes without their 0x0D, as a Linux file, and as the
    // Windows build writes them.
    std::string linux_, windows;
    for (char c : octets) {
        if (c == '\r') continue;
        linux_ += c;
        if (c == '\n') windows += '\r';
        windows += c;
    }
    const std::vector<enregistrement_mes> attendus = records_bruts(linux_);
    QX_FUZZ_VERIF(memes(verif_liste_decoder(linux_), attendus));
    QX_FUZZ_VERIF(memes(verif_liste_decoder(windows), attendus));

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
    QX_FUZZ_VERIF(ecrits.size() >= lus.size() * TAILLE_ENREGISTREMENT_MES);
    QX_FUZZ_VERIF(memes(verif_liste_decoder(ecrits), lus));
    return 0;
}
