// Number texts of the reports and point lists: truncated, never rounded, so
// a value shown is never better than the one measured.
#include "reports/impr.h"

#include <charconv>
#include <cstring>

namespace {

void copier(const std::string& texte, char* destination, std::size_t taille) {
    if (!destination || taille == 0) return;
    const std::size_t n = texte.size() < taille - 1 ? texte.size() : taille - 1;
    std::memcpy(destination, texte.data(), n);
    destination[n] = '\0';
}

// The text before the decimal point, and the decimals after it (none when
// the text has no point).
void couper(const std::string& source, std::string* entier, std::string* decimales) {
    const std::size_t point = source.find('.');
    *entier = source.substr(0, point);
    *decimales = point == std::string::npos ? std::string() : source.substr(point + 1);
}

std::string avec_decimales(const std::string& entier, const std::string& decimales, std::size_t n) {
    if (n == 0) return entier;
    std::string d = decimales.substr(0, n);
    d.append(n - d.size(), '0');
    return entier + "." + d;
}

}  // namespace

std::string texte_f(double valeur) {
    char t[400];
    const auto r = std::to_chars(t, t + sizeof t, valeur, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) return {};
    return std::string(t, r.ptr);
}

std::string cinq_digits(const std::string& source) {
    std::string entier, decimales;
    couper(source, &entier, &decimales);
    const std::size_t chiffres = entier.size() - (!entier.empty() && entier[0] == '-' ? 1 : 0);
    // One digit before the point keeps four after it; five or more keep none.
    const std::size_t garder = chiffres >= 5 ? 0 : 5 - (chiffres == 0 ? 1 : chiffres);
    return avec_decimales(entier, decimales, garder);
}

std::string deux_chiffres_apres_virgule(const std::string& source) {
    std::string entier, decimales;
    couper(source, &entier, &decimales);
    return avec_decimales(entier, decimales, 2);
}

void cinq_digits(const char* source, char* destination, std::size_t taille) {
    copier(cinq_digits(std::string(source ? source : "")), destination, taille);
}

void deux_chiffres_apres_virgule(const char* source, char* destination, std::size_t taille) {
    copier(deux_chiffres_apres_virgule(std::string(source ? source : "")), destination, taille);
}
