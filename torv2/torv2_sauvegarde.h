// EEPROM backup file, as text, without the file itself: the tool's
// eeprom-backup writes all 64 words, the adjustment the words it is about to
// change, and eeprom-restore puts either back.
//
// Text lines. A line beginning with "#" is a comment, a blank line is
// ignored, and a word line is "NN WWWW": the address in two decimal digits
// (00 to 63), one blank, the word in four hexadecimal digits. Any subset of
// the addresses may be given, each at most once, in any order. CR LF line
// ends are read as well as LF.
#pragma once

#include <map>
#include <string>
#include <vector>

// Words by address, four hexadecimal digits each (upper case when read).
using torv2_mots = std::map<int, std::string>;

struct torv2_sauvegarde {
    torv2_mots mots;
    int ligne = 0;       // line of the error (1 first), 0 when about the whole text
    std::string erreur;  // empty when the text was read
};

// Reads a backup's text. On error no word is returned.
torv2_sauvegarde torv2_sauvegarde_lit(const std::string& texte);

// The backup's text: each comment line after "# ", then the words in address
// order, one "NN WWWW" line each, lines ending with "\n". Returns 0, or -1
// with the reason in *erreur when an address is outside 0 to 63 or a word is
// not four hexadecimal digits (a file that could not be read back is never
// made). Line breaks inside a comment become blanks.
int torv2_sauvegarde_ecrit(const torv2_mots& mots, const std::vector<std::string>& commentaires,
                           std::string* texte, std::string* erreur);

// The comment lines of a backup: what it is, the program that made it, the
// meter's model code and bench-top marker, its serial number when known (not
// empty), and the date.
std::vector<std::string> torv2_sauvegarde_entete(const std::string& programme, int modele,
                                                 int benchtop, const std::string& numero_serie,
                                                 const std::string& date);
