// EEPROM words: a word taken is four upper-case hexadecimal digits that the
// write command's encoding turns back into the very bytes read; the encoding
// of a data word takes hexadecimal digits only and always decodes back.
#include <cctype>
#include <cstdint>
#include <cstring>

#include "fuzz_verif.h"
#include "torv2/torv2.h"
#include "torv2/torv2_trames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* o = reinterpret_cast<const char*>(data);
    const torv2_trame_mot t = torv2_analyse_mot(o, size);
    QX_FUZZ_VERIF(t.err == 0 || t.err == TORV2_ERR_TRAME);
    if (t.err) {
        QX_FUZZ_VERIF(t.mot[0] == '\0');
    } else {
        QX_FUZZ_VERIF(size == 5 && o[4] == '\r' && std::strlen(t.mot) == 4);
        for (int i = 0; i < 4; ++i) QX_FUZZ_VERIF(std::strchr("0123456789ABCDEF", t.mot[i]) != nullptr);
        char nibbles[4];
        QX_FUZZ_VERIF(torv2_code_mot(t.mot, nibbles));
        QX_FUZZ_VERIF(std::memcmp(nibbles, o, 4) == 0);
    }
    // The same bytes as a data word given to the write: taken only when all
    // four are hexadecimal digits, and then read back as they were meant.
    if (size >= 4) {
        char mot[5] = {o[0], o[1], o[2], o[3], '\0'};
        char nibbles[4] = {'x', 'x', 'x', 'x'};
        bool hexa = true;
        for (int i = 0; i < 4; ++i) hexa = hexa && std::isxdigit(static_cast<unsigned char>(mot[i]));
        QX_FUZZ_VERIF(torv2_code_mot(mot, nibbles) == hexa);
        if (hexa) {
            const char lu[5] = {nibbles[0], nibbles[1], nibbles[2], nibbles[3], '\r'};
            const torv2_trame_mot retour = torv2_analyse_mot(lu, 5);
            QX_FUZZ_VERIF(retour.err == 0);
            for (int i = 0; i < 4; ++i)
                QX_FUZZ_VERIF(retour.mot[i] == std::toupper(static_cast<unsigned char>(mot[i])));
        } else {
            QX_FUZZ_VERIF(std::memcmp(nibbles, "xxxx", 4) == 0);
        }
    }
    // The storing caller.
    std::strcpy(torv2_code_eeprom, "avant");
    QX_FUZZ_VERIF(torv2_prend_mot(o, size) == t.err);
    QX_FUZZ_VERIF(std::strcmp(torv2_code_eeprom, t.err ? "avant" : t.mot) == 0);
    return 0;
}
