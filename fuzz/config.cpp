// Settings file qx_torv2.ini: what the reader keeps of any bytes fits the
// fields (27 lines at most, each within its kept length, no line end in
// it), the six leading integers are those the C library's "%d" finds, the
// threshold is a percentage, and the settings taken from a file are written
// back as the reader reads them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_verif.h"
#include "shell/shell.h"

namespace {

// Lines 4 to 30 as the globals hold them, in file order.
const char* valeur_ligne(size_t n) {
    static const char* const lignes[27] = {
        calib_fichier_etalon,  calib_repertoire_etalon, calib_repertoire_pv,   calib_ste_calib,
        calib_ste_client,      calib_num_dossier,       calib_num_multimetre,  calib_ville,
        calib_service,         calib_operateur,         calib_temperature,     calib_humidite,
        nullptr,  // line 16, the threshold
        calib_periodicite,     calib_calibrateur1,      calib_calibrateur2,    calib_calibrateur3,
        calib_calib1_num,      calib_calib2_num,        calib_calib3_num,      calib_calib1_valid,
        calib_calib2_valid,    calib_calib3_valid,      calib_calib1_interval, calib_calib2_interval,
        calib_calib3_interval, calib_commentaire,
    };
    return lignes[n];
}
constexpr size_t LIGNE_SEUIL = 12;

// A known state before each input, so that what an input leaves unset is
// known too.
void etat_connu() {
    config_lue base;
    base.nb_entiers = 6;
    const long long entiers[6] = {1, 1, 2, 0, 1, 0};
    std::memcpy(base.entiers, entiers, sizeof entiers);
    for (int i = 0; i < 27; ++i) base.lignes.push_back(i == LIGNE_SEUIL ? "55" : "avant" + std::to_string(i));
    QX_FUZZ_VERIF(calib_config_appliquer(base));
}

void verifier_forme(const config_lue& c) {
    QX_FUZZ_VERIF(c.nb_entiers >= 0 && c.nb_entiers <= 6);
    QX_FUZZ_VERIF(c.lignes.size() <= 27);
    if (c.nb_entiers < 6) QX_FUZZ_VERIF(c.lignes.empty());
    for (size_t n = 0; n < c.lignes.size(); ++n) {
        const size_t garde = n < 3 ? MAX_CAR_CHEMIN : MAX_CAR_TEXTE;
        QX_FUZZ_VERIF(c.lignes[n].size() <= garde);
        QX_FUZZ_VERIF(c.lignes[n].find_first_of("\r\n") == std::string::npos);
    }
}

// The leading integers by the C library, up to the first NUL as it reads.
void verifier_entiers(const std::string& texte, const config_lue& c) {
    long long v[6] = {};
    int n = std::sscanf(texte.c_str(), "%lld %lld %lld %lld %lld %lld", &v[0], &v[1], &v[2], &v[3],
                        &v[4], &v[5]);
    if (n < 0) n = 0;
    QX_FUZZ_VERIF(c.nb_entiers == n);
    // The reader stops adding digits once the value is far out of range.
    for (int k = 0; k < n; ++k)
        if (v[k] >= -1000000000LL && v[k] <= 1000000000LL) QX_FUZZ_VERIF(c.entiers[k] == v[k]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texte(reinterpret_cast<const char*>(data), size);

    // The threshold line alone: a percentage when it holds a number,
    // nothing changed when it does not.
    int seuil = -1;
    if (calib_seuil_decoder(texte, &seuil)) QX_FUZZ_VERIF(seuil >= 0 && seuil <= 100);
    else QX_FUZZ_VERIF(seuil == -1);

    const config_lue c = calib_config_decoder(texte);
    verifier_forme(c);
    verifier_entiers(texte, c);
    if (c.nb_entiers == 6 && c.lignes.size() > LIGNE_SEUIL) {
        int s = -1;
        if (calib_seuil_decoder(c.lignes[LIGNE_SEUIL], &s)) QX_FUZZ_VERIF(s >= 0 && s <= 100);
    }

    etat_connu();
    if (!calib_config_appliquer(c)) {
        QX_FUZZ_VERIF(c.nb_entiers < 6);
        return 0;
    }

    // Written and read again: the same settings.
    const std::string ecrit = calib_config_encoder();
    const config_lue relu = calib_config_decoder(ecrit);
    QX_FUZZ_VERIF(relu.nb_entiers == 6);
    const short entiers[6] = {calib_flag_config, calib_langue,       calib_port,
                              calib_flag_pv,     flag_rapport_verif, flag_constat_verif};
    for (int k = 0; k < 6; ++k) QX_FUZZ_VERIF(relu.entiers[k] == entiers[k]);
    QX_FUZZ_VERIF(relu.lignes.size() == 27);
    for (size_t n = 0; n < 27 && n < relu.lignes.size(); ++n) {
        if (n == LIGNE_SEUIL) {
            int s = -1;
            QX_FUZZ_VERIF(calib_seuil_decoder(relu.lignes[n], &s) && s == calib_seuil);
        } else {
            QX_FUZZ_VERIF(relu.lignes[n] == valeur_ligne(n));
        }
    }

    // Taken from the file written, the settings write the same file again.
    etat_connu();
    QX_FUZZ_VERIF(calib_config_appliquer(relu));
    QX_FUZZ_VERIF(calib_config_encoder() == ecrit);
    return 0;
}
