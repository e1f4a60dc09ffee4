// Writing a file whole or not at all. Every file the program and its tools
// write goes through here: the bytes go into a temporary file beside the
// target, every write and the close are checked, the data is flushed to the
// disk, then the temporary file replaces the target in one rename. A full
// disk, a killed process or a power cut leaves the previous file as it was.
//
// Paths are in the file system's encoding (UTF-8 on Linux and Windows).
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum {
    RT_ECRITURE_BINAIRE = 0,  // bytes as given
    RT_ECRITURE_TEXTE = 1,    // "\n" becomes "\r\n" on Windows, as a text stream writes it
};

// 0, or -1 when the file could not be written (the target is untouched and
// no temporary file is left behind).
int rt_ecrire_fichier(const std::string& path, const std::string& bytes, int mode = RT_ECRITURE_TEXTE);

// The same for a file that must not replace another one (a run's record,
// the copy of a meter's words): 0 when written, RT_FICHIER_EXISTE when a file
// of that name is already there (left as it was, nothing written), -1 when
// the file could not be written.
constexpr int RT_FICHIER_EXISTE = 1;
int rt_ecrire_fichier_nouveau(const std::string& path, const std::string& bytes, int mode = RT_ECRITURE_TEXTE);

// The same for a file written piece by piece (an export as long as a
// database, that memory need not hold): `produire` is handed a writer of one
// piece (false when the piece could not be written) and returns false to give
// up. The target appears, or is replaced, only once every piece is on the
// disk. remplacer false: a file already there is left as it was and
// RT_FICHIER_EXISTE returned. 0, or -1 when it could not be written.
using rt_ecrire_morceau = std::function<bool(std::string_view)>;
int rt_ecrire_fichier_flux(const std::string& path, const std::function<bool(const rt_ecrire_morceau&)>& produire,
                           bool remplacer);

// The whole content of a file; false when it cannot be read.
bool rt_lire_fichier(const std::string& path, std::string* bytes);

// Tests: the next writes fail once `octets` bytes of a file have been
// written (-1 turns the fault off).
void rt_set_ecriture_defaillante(long long octets);
