// The run record (JSON).
#include "calib/releve.h"

#include "calib/calib.h"
#include "calib/constat.h"
#include "calib/liste.h"
#include "reports/rapport_texte.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <QFileInfo>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

char releve_fichier[260] = "";

namespace {

struct mot_ecrit {
    int adresse;
    std::string mot;
    int ligne;  // row of the point, -1 outside a point (date, restoring)
};

struct mots_remis {
    int ligne;
    std::vector<int> adresses;
};

struct etat_releve {
    bool en_cours = false;
    std::string debut;
    std::string radical;  // the stem of the run's files
    bool radical_fixe = false;  // once a file of the run has it
    int mode = 0;
    std::vector<std::string> mots_avant;
    std::vector<mot_ecrit> ecrits;
    std::string ajustage;                  // JSON array, once the phase ended
    std::vector<std::string> verifications;  // JSON objects
    std::string constat;                   // JSON object
    std::vector<mots_remis> remis;         // words put back at impossible points
} g;

// ---------------------------------------------------------------- JSON text
std::string chaine(const char* cp1252) {
    const QByteArray u = rt_from_cp1252(cp1252 ? cp1252 : "").toUtf8();
    std::string s = "\"";
    for (const char c : u) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') s += std::string("\\") + c;
        else if (c == '\n') s += "\\n";
        else if (c == '\r') s += "\\r";
        else if (c == '\t') s += "\\t";
        else if (c == '\f') s += "\\f";
        else if (b < 0x20) {
            char e[8];
            std::snprintf(e, sizeof e, "\\u%04x", b);
            s += e;
        } else {
            s += c;
        }
    }
    return s + "\"";
}
std::string chaine(const std::string& s) { return chaine(s.c_str()); }

// Shortest text that reads back as the same number; no value is null.
std::string nombre(double v) {
    if (!std::isfinite(v)) return "null";
    char t[64];
    const auto r = std::to_chars(t, t + sizeof t, v);
    return std::string(t, r.ptr);
}
std::string nombre(float v) {
    if (!std::isfinite(v)) return "null";
    char t[64];
    const auto r = std::to_chars(t, t + sizeof t, v);
    return std::string(t, r.ptr);
}
std::string booleen(bool b) { return b ? "true" : "false"; }

std::string champ(const char* nom, const std::string& valeur) { return chaine(nom) + ": " + valeur; }

std::string objet(const std::vector<std::string>& champs, const std::string& marge) {
    if (champs.empty()) return "{}";
    std::string s = "{\n";
    for (size_t i = 0; i < champs.size(); ++i) s += marge + "  " + champs[i] + (i + 1 < champs.size() ? ",\n" : "\n");
    return s + marge + "}";
}
std::string tableau(const std::vector<std::string>& elements, const std::string& marge) {
    if (elements.empty()) return "[]";
    std::string s = "[\n";
    for (size_t i = 0; i < elements.size(); ++i)
        s += marge + "  " + elements[i] + (i + 1 < elements.size() ? ",\n" : "\n");
    return s + marge + "]";
}

std::string maintenant() {
    const RtDateTime t = rt_now_local();
    char s[32];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return s;
}

const char* nom_procedure(int mode) {
    return mode == 0 ? "adjustment" : mode == 1 ? "verification" : "verification and adjustment";
}

std::string informations() {
    auto instrument = [](const char* type, const char* numero, const char* valide, const char* intervalle) {
        return objet({champ("type", chaine(type)), champ("number", chaine(numero)),
                      champ("adjusted_on", chaine(valide)), champ("interval", chaine(intervalle))},
                     "      ");
    };
    return objet(
        {champ("calibration_center", chaine(calib_ste_calib)), champ("town", chaine(calib_ville)),
         champ("department", chaine(calib_service)), champ("operator", chaine(calib_operateur)),
         champ("customer", chaine(calib_ste_client)), champ("file_number", chaine(calib_num_dossier)),
         champ("serial_number", chaine(calib_num_multimetre)),
         champ("adjustment_interval", chaine(calib_periodicite)),
         champ("temperature", chaine(calib_temperature)), champ("humidity", chaine(calib_humidite)),
         champ("threshold_percent", std::to_string(calib_seuil)),
         champ("instruments",
               tableau({instrument(calib_calibrateur1, calib_calib1_num, calib_calib1_valid, calib_calib1_interval),
                        instrument(calib_calibrateur2, calib_calib2_num, calib_calib2_valid, calib_calib2_interval),
                        instrument(calib_calibrateur3, calib_calib3_num, calib_calib3_valid, calib_calib3_interval)},
                       "    ")),
         champ("comments", chaine(calib_commentaire))},
        "  ");
}

std::string appareil() {
    return objet({champ("model_code", std::to_string(torv2_point)), champ("bench_top", booleen(torv2_benchtop != 0)),
                  champ("status_version", std::to_string(torv2_version)),
                  champ("serial_number", chaine(calib_num_multimetre)),
                  champ("last_adjustment", chaine(torv2_date))},
                 "  ");
}

// SERIAL_YYYY-MM-DD_HHMMSS: the serial number as a file name (letters,
// digits, '-' and '_' kept, anything else '_') and the moment.
std::string radical_du_moment() {
    std::string numero;
    for (const char* p = calib_num_multimetre; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        numero += (c < 0x80 && std::isalnum(c)) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
    }
    if (numero.empty()) numero = "meter";
    const RtDateTime t = rt_now_local();
    char h[32];
    std::snprintf(h, sizeof h, "_%04d-%02d-%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return numero + h;
}

// A row in the problem list was found impossible, whether by its window or
// by a coefficient its word could not carry.
std::string resultat_ligne(int ligne) {
    const point_etalon& p = calib_etalon[ligne];
    if (p.ajuste != 1) return "not adjusted";
    for (const calib_pb_noeud* n = calib_pb; n; n = n->next)
        if (n->row == ligne) return "impossible";
    if (ligne != LIGNE_RMS && (p.mesure_avant < p.fenetre_min || p.mesure_avant > p.fenetre_max)) return "impossible";
    return "adjusted";
}

// The saved words put back when the row proved impossible, by address.
std::string adresses_remises(int ligne) {
    std::vector<std::string> a;
    for (const mots_remis& r : g.remis)
        if (r.ligne == ligne)
            for (int adresse : r.adresses) a.push_back(std::to_string(adresse));
    if (a.empty()) return "[]";
    std::string s = "[";
    for (size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + a[i];
    return s + "]";
}

}  // namespace

void releve_debut() {
    g = etat_releve{};
    g.en_cours = true;
    g.debut = maintenant();
    g.radical = radical_du_moment();
    g.mode = MODE;
}

std::string releve_radical() {
    if (g.radical.empty()) g.radical = radical_du_moment();
    return g.radical;
}

int releve_ecrire_fichier(const char* extension, const std::string& octets, int mode, std::string* chemin) {
    // The kinds of file a run leaves, so that its stem is free for all of them.
    static const char* const kExtensions[] = {".eeprom", ".json"};
    const std::string dossier = rapport_dossier_releves();
    const std::string base = releve_radical();
    // Another run's file of the same stem (two runs in one second, or a
    // folder shared by benches) is never replaced: the next free number is
    // taken, for this file and the run's later ones.
    for (int n = 1; n < 1000; ++n) {
        const std::string radical = n == 1 ? base : base + "-" + std::to_string(n);
        bool pris = false;
        if (!g.radical_fixe)
            for (const char* e : kExtensions)
                pris = pris || QFileInfo::exists(rt_chemin_vers_qt(MakePathname(dossier, radical + e)));
        if (pris) continue;
        const std::string c = MakePathname(dossier, radical + extension);
        const int r = rt_ecrire_fichier_nouveau(c, octets, mode);
        if (r == RT_FICHIER_EXISTE) continue;
        if (chemin) *chemin = c;
        if (r != 0) return -1;
        g.radical = radical;
        g.radical_fixe = true;
        return 0;
    }
    if (chemin) *chemin = MakePathname(dossier, base + extension);
    return -1;
}

void releve_mots_remis(int ligne, const std::vector<int>& adresses) {
    if (g.en_cours && !adresses.empty()) g.remis.push_back({ligne, adresses});
}

int calib_ecrire_mot(int adresse, const char* mot) {
    const int r = torv2_write_eeprom(adresse, mot);
    if (r == 0 && g.en_cours) {
        const bool point = calib_phase_ajustage() && calib_indice >= 0 && calib_indice < NB_POINTS_AJUSTAGE;
        g.ecrits.push_back({adresse, mot ? mot : "", point ? calib_indice : -1});
    }
    return r;
}

void releve_ajustage_termine() {
    if (!g.en_cours) return;
    // The words read before the phase (the last phase's, in a combined run).
    g.mots_avant.clear();
    for (int i = 0; i < NB_MOTS_SAUVES; ++i) g.mots_avant.push_back(calib_data_eeprom[i]);
    std::vector<std::string> lignes;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        if (i == LIGNE_RMS && calib_etalon[i].ajuste != 1) continue;
        const point_etalon& p = calib_etalon[i];
        const bool rms = i == LIGNE_RMS;
        std::vector<std::string> mots;
        for (const mot_ecrit& m : g.ecrits)
            if (m.ligne == i)
                mots.push_back(objet({champ("address", std::to_string(m.adresse)), champ("word", chaine(m.mot))},
                                     "        "));
        lignes.push_back(objet(
            {champ("row", std::to_string(i)), champ("label", chaine(p.libelle)), champ("active", booleen(p.actif != 0)),
             champ("standard", nombre(p.etalon)),
             champ("window", "[" + nombre(p.fenetre_min) + ", " + nombre(p.fenetre_max) + "]"),
             // The RMS zero reads nothing before and has no limits of its own.
             champ("reading_before", p.ajuste == 1 && !rms ? nombre(p.mesure_avant) : "null"),
             champ("reading_after", p.ajuste == 1 && !rms ? nombre(p.mesure_apres) : "null"),
             champ("reading_after_text", chaine(p.ajuste == 1 && !rms ? p.texte_apres : "")),
             champ("limits", rms ? "null" : "[" + nombre(p.limite_min) + ", " + nombre(p.limite_max) + "]"),
             champ("result", chaine(resultat_ligne(i))), champ("words_written", tableau(mots, "      ")),
             champ("words_put_back", adresses_remises(i))},
            "    "));
    }
    g.ajustage = tableau(lignes, "  ");
}

void releve_verification_terminee() {
    if (!g.en_cours) return;
    const char* phase = MODE == 1 ? "verification" : SOUS_MODE == 3 ? "first verification" : "second verification";
    std::vector<std::string> points;
    for (const pt_mesure* p = liste_courante; p; p = p->suivant) {
        const int f = p->fonction, gm = p->gamme;
        const bool mesure = p->mesuree == 1;
        std::string verdict = "not measured";
        std::string bande = "null";
        if (mesure && f == F_TEST_LIGNE) {
            verdict = p->mesure == 1.0f ? "passed" : "failed";
        } else if (mesure) {
            const double demi = (static_cast<double>(p->limite_max) - p->limite_min) / 2.0;
            const double v = p->valeur;
            const double b = (f == F_CYCLE_P || f == F_CYCLE_M) ? 50.0 : demi * (calib_seuil / 100.0);
            const double bmin = (f == F_CYCLE_P || f == F_CYCLE_M) ? 0.0 : v - b;
            const double bmax = (f == F_CYCLE_P || f == F_CYCLE_M) ? 100.0 : v + b;
            bande = "[" + nombre(bmin) + ", " + nombre(bmax) + "]";
            const double m = p->mesure;
            verdict = m >= bmin && m <= bmax                               ? "in band"
                      : m >= p->limite_min && m <= p->limite_max ? "in tolerance"
                                                                           : "out of tolerance";
        }
        points.push_back(objet(
            {champ("function", chaine(f >= 0 && f < NB_FONCTIONS_LISTE ? libelle_fonction_liste[f] : "")),
             champ("range", chaine(libelle_gamme_liste(f, gm))), champ("value", nombre(p->valeur)),
             champ("frequency", std::to_string(p->frequence)), champ("measured", booleen(mesure)),
             champ("reading", mesure ? nombre(p->mesure) : "null"),
             champ("limits", mesure ? "[" + nombre(p->limite_min) + ", " + nombre(p->limite_max) + "]" : "null"),
             champ("band", bande), champ("verdict", chaine(verdict))},
            "        "));
    }
    g.verifications.push_back(objet({champ("phase", chaine(phase)), champ("points", tableau(points, "      "))}, "    "));
}

void releve_constat() {
    if (!g.en_cours) return;
    g.constat = objet({champ("satisfies", booleen(jugement[0] == 1)), champ("does_not_satisfy", booleen(jugement[1] == 1)),
                       champ("to_be_adjusted", booleen(jugement[2] == 1)), champ("to_be_repaired", booleen(jugement[3] == 1)),
                       champ("to_be_downgraded", booleen(jugement[4] == 1)), champ("to_be_scrapped", booleen(jugement[5] == 1)),
                       champ("other", booleen(jugement[6] == 1)), champ("other_text", chaine(message_autre))},
                      "  ");
}

std::string releve_json() {
    std::vector<std::string> avant;
    for (size_t i = 0; i < g.mots_avant.size(); ++i) {
        char a[24];
        std::snprintf(a, sizeof a, "%02zu", i);
        avant.push_back(champ(a, chaine(g.mots_avant[i])));
    }
    std::vector<std::string> ecrits;
    for (const mot_ecrit& m : g.ecrits)
        ecrits.push_back(objet({champ("address", std::to_string(m.adresse)), champ("word", chaine(m.mot)),
                                champ("row", m.ligne >= 0 ? std::to_string(m.ligne) : "null")},
                               "    "));
    static const char* const langues[] = {"fr", "en", "de", "es"};
    std::vector<std::string> c = {
        champ("program", chaine("QX-TORV2 C")),
        champ("procedure", chaine(nom_procedure(g.mode))),
        champ("started", chaine(g.debut)),
        champ("language", chaine(langues[calib_langue % NB_LANGUES])),
        champ("meter", appareil()),
        champ("information", informations()),
        champ("eeprom_before", objet(avant, "  ")),
        champ("words_written", tableau(ecrits, "  ")),
        champ("adjustment", g.ajustage.empty() ? "null" : g.ajustage),
        champ("verifications", tableau(g.verifications, "  ")),
        champ("statement", g.constat.empty() ? "null" : g.constat),
    };
    return objet(c, "") + "\n";
}

void releve_fin(const char* issue) {
    if (!g.en_cours) return;
    g.en_cours = false;
    std::string texte = releve_json();
    // The outcome first-class, right after the program's name.
    const std::string fin = "  " + chaine("ended") + ": " + chaine(maintenant()) + ",\n  " + chaine("outcome") + ": " +
                            chaine(issue ? issue : "") + ",\n";
    texte.insert(2, fin);
    std::string chemin;
    if (releve_ecrire_fichier(".json", texte, RT_ECRITURE_BINAIRE, &chemin) == 0) {
        CopyString(releve_fichier, chemin.c_str());
        return;
    }
    // As for a report: the technician knows the record is missing.
    attente_off();
    char message[1024];
    std::snprintf(message, sizeof message, T(msg_releve_echec), chemin.c_str());
    MessagePopup(T(titre_mess_err), message);
}
