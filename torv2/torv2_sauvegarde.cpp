// EEPROM backup text: reading and writing.
#include "torv2_sauvegarde.h"

#include <cstdio>

namespace {
// Turns a set of EEPROM words into backup text and back, without touching a file or the meter.
// Reading cuts the text into lines, trims them, checks address and word, and gives up at the first
// bad line with its number and a reason. Writing applies the same limits to address and word
// before it adds a line. The heading lines are built separately, to be passed in as comments.
bool chiffre(char c) { return c >= '0' && c <= '9'; }

bool hexa(char c) {
    return chiffre(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char majuscule(char c) { return (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c; }

// The carriage return counts as a blank, so trimming also removes the end of a CR LF line.
bool blanc(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string deux_chiffres(int n) {
    char texte[8];
    std::snprintf(texte, sizeof texte, "%02d", n);
    return texte;
}

// A character as it can be shown in a message.
std::string montre(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string("\"") + c + "\"";
    char texte[16];
    std::snprintf(texte, sizeof texte, "byte 0x%02X", u);
    return texte;
}

// Starts from a fresh result, so words read before the error are dropped.
torv2_sauvegarde echec(int ligne, const std::string& erreur) {
    torv2_sauvegarde s;
    s.ligne = ligne;
    s.erreur = erreur;
    return s;
}
}  // namespace

torv2_sauvegarde torv2_sauvegarde_lit(const std::string& texte) {
    torv2_sauvegarde lu;
    std::map<int, int> ligne_de;  // address -> line where it was given
    int numero = 0;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        // A last line without "\n" runs to the end of the text; debut then passes the size and
        // ends the loop.
        if (fin == std::string::npos) fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        debut = fin + 1;
        ++numero;

        size_t a = 0;
        while (a < ligne.size() && blanc(ligne[a])) ++a;
        size_t b = ligne.size();
        while (b > a && blanc(ligne[b - 1])) --b;
        ligne = ligne.substr(a, b - a);
        if (ligne.empty() || ligne[0] == '#') continue;

        // Seven characters are two digits, a space and the word, as in "07 0A1F". A tab in the
        // middle is refused.
        if (ligne.size() != 7 || !chiffre(ligne[0]) || !chiffre(ligne[1]) || ligne[2] != ' ')
            return echec(numero, "not a word line: \"NN WWWW\" expected");
        const int adresse = (ligne[0] - '0') * 10 + (ligne[1] - '0');
        if (adresse > 63) return echec(numero, "address " + deux_chiffres(adresse) + " is not 00 to 63");
        std::string mot = ligne.substr(3);
        for (char& c : mot) {
            if (!hexa(c)) return echec(numero, montre(c) + " is not a hexadecimal digit");
            c = majuscule(c);
        }
        // A repeated address is refused even when it brings the same word.
        const auto deja = ligne_de.find(adresse);
        if (deja != ligne_de.end())
            return echec(numero, "address " + deux_chiffres(adresse) + " given twice (first on line " +
                                     std::to_string(deja->second) + ")");
        ligne_de[adresse] = numero;
        lu.mots[adresse] = mot;
    }
    // Comments alone do not make a backup; no single line is at fault, hence 0.
    if (lu.mots.empty()) return echec(0, "no word");
    return lu;
}

int torv2_sauvegarde_ecrit(const torv2_mots& mots, const std::vector<std::string>& commentaires,
                           std::string* texte, std::string* erreur) {
    std::string t;
    // Taken by value, since line breaks are replaced in place.
    for (std::string c : commentaires) {
        for (char& x : c)
            if (x == '\n' || x == '\r') x = ' ';
        t += "# " + c + "\n";
    }
    for (const auto& [adresse, mot] : mots) {
        if (adresse < 0 || adresse > 63) {
            *erreur = "address " + std::to_string(adresse) + " is not 0 to 63";
            return -1;
        }
        // The size is tested first, so the four indexes exist.
        if (mot.size() != 4 || !hexa(mot[0]) || !hexa(mot[1]) || !hexa(mot[2]) || !hexa(mot[3])) {
            *erreur = "word " + deux_chiffres(adresse) + " is not four hexadecimal digits";
            return -1;
        }
        // The word goes out in the case it came in; only reading makes it upper case.
        t += deux_chiffres(adresse) + " " + mot + "\n";
    }
    *texte = t;
    return 0;
}

// Gives plain lines without "# ", which torv2_sauvegarde_ecrit adds.
std::vector<std::string> torv2_sauvegarde_entete(const std::string& programme, int modele,
                                                 int benchtop, const std::string& numero_serie,
                                                 const std::string& date) {
    std::vector<std::string> lignes = {
        "TORV II EEPROM backup",
        "program: " + programme,
        "model code: " + std::to_string(modele),
        std::string("bench-top: ") + (benchtop ? "yes" : "no"),
    };
    if (!numero_serie.empty()) lignes.push_back("serial number: " + numero_serie);
    lignes.push_back("date: " + date);
    return lignes;
}
