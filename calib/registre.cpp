// The records database from the program's side.
#include "calib/registre.h"

#include "calib/releve.h"
#include "records/records.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_registre.h"

#include <QFileInfo>

#include <algorithm>

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

namespace {

std::string g_force;
std::unique_ptr<records::Database> g_base;
std::string g_base_uri;

std::string reglage(const char* cle) {
    std::string t;
    if (!rt_lire_fichier(rt_fichier_programme("records.ini"), &t)) return {};
    std::istringstream in(t);
    std::string ligne;
    const std::string prefixe = std::string(cle) + "=";
    while (std::getline(in, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (ligne.rfind(prefixe, 0) == 0) return ligne.substr(prefixe.size());
    }
    return {};
}

std::vector<std::string> en_attente() {
    std::vector<std::string> r;
    std::string t;
    if (!rt_lire_fichier(registre_fichier_attente(), &t)) return r;
    std::istringstream in(t);
    std::string ligne;
    while (std::getline(in, ligne))
        if (!ligne.empty()) r.push_back(ligne);
    return r;
}

bool ecrire_attente(const std::vector<std::string>& chemins) {
    std::string t;
    for (const std::string& c : chemins) t += c + "\n";
    if (chemins.empty() && !QFileInfo::exists(rt_chemin_vers_qt(registre_fichier_attente()))) return true;
    return rt_ecrire_fichier(registre_fichier_attente(), t, RT_ECRITURE_BINAIRE) == 0;
}

// The database, opened once and kept while it answers.
records::Database* base(std::string* erreur) {
    const std::string uri = registre_emplacement();
    if (g_base && g_base_uri == uri) return g_base.get();
    g_base.reset();
    const records::LocationParse l = records::parse_location(uri);
    if (!l.location) {
        *erreur = l.error;
        return nullptr;
    }
    g_base = records::Database::open(*l.location, erreur);
    if (!g_base) return nullptr;
    g_base_uri = uri;
    g_base->set_bench(registre_poste());
    return g_base.get();
}

records::ImportResult importer(const std::string& texte, const std::string& source) {
    records::ImportResult r;
    for (int essai = 0; essai < 2; ++essai) {
        std::string erreur;
        records::Database* b = base(&erreur);
        if (!b) {
            r.status = records::ImportResult::Status::failed;
            r.message = erreur;
            return r;
        }
        r = b->import_record(texte, source);
        if (r.status != records::ImportResult::Status::failed) return r;
        // A connection lost since the last run: once more on a new one.
        g_base.reset();
    }
    return r;
}

std::string cp1252(const std::string& utf8) { return rt_to_cp1252(QString::fromStdString(utf8)); }

void suite_releve(const std::string& chemin, const std::string& texte) { registre_enregistrer(chemin, texte); }

}  // namespace

// Beside the settings: the program's directory, or the user's data folder
// where the program's directory cannot be written (an installed program).
std::string registre_fichier_reglages() { return MakePathname(rt_dossier_ecriture(), "records.ini"); }
std::string registre_fichier_attente() { return MakePathname(rt_dossier_ecriture(), "records-pending.txt"); }

void registre_forcer_emplacement(const std::string& uri) { g_force = uri; }

std::string registre_emplacement() {
    if (!g_force.empty()) return g_force;
    const std::string r = reglage("location");
    if (!r.empty()) return r;
    return "sqlite:" + MakePathname(rt_dossier_ecriture(), "records.sqlite");
}

std::string registre_poste() { return reglage("bench"); }

int registre_ecrire_reglages(const std::string& uri, const std::string& poste, std::string* erreur) {
    const records::LocationParse l = records::parse_location(uri);
    if (!l.location) {
        *erreur = l.error;
        return -1;
    }
    const std::string t = "# Records database of QX-TORV2 C (sqlite:PATH or postgresql://USER@HOST:PORT/DB;\n"
                          "# the PostgreSQL password goes in ~/.pgpass, PGPASSFILE or PGPASSWORD, never here).\n"
                          "location=" + uri + "\nbench=" + poste + "\n";
    if (rt_ecrire_fichier(registre_fichier_reglages(), t) != 0) {
        *erreur = "cannot write " + registre_fichier_reglages();
        return -1;
    }
    return 0;
}

int registre_enregistrer(const std::string& chemin, const std::string& texte) {
    const records::ImportResult r = importer(texte, QFileInfo(rt_chemin_vers_qt(chemin)).fileName().toStdString());
    if (r.status == records::ImportResult::Status::imported || r.status == records::ImportResult::Status::already_there)
        return 0;
    char message[2048];
    if (r.status == records::ImportResult::Status::refused) {
        std::snprintf(message, sizeof message, T(msg_registre_refuse), chemin.c_str(), cp1252(r.message).c_str());
        MessagePopup(T(msg_registre_titre), message);
        return -1;
    }
    std::vector<std::string> liste = en_attente();
    if (std::find(liste.begin(), liste.end(), chemin) == liste.end()) liste.push_back(chemin);
    ecrire_attente(liste);
    std::snprintf(message, sizeof message, T(msg_registre_injoignable), cp1252(registre_emplacement()).c_str(),
                  cp1252(r.message).c_str(), chemin.c_str());
    MessagePopup(T(msg_registre_titre), message);
    return 1;
}

int registre_importer_en_attente(int* restants, std::string* raison) {
    std::vector<std::string> garder;
    int faits = 0;
    for (const std::string& c : en_attente()) {
        std::string texte;
        // A record moved or deleted since is no longer waited for.
        if (!rt_lire_fichier(c, &texte)) continue;
        const records::ImportResult r = importer(texte, QFileInfo(rt_chemin_vers_qt(c)).fileName().toStdString());
        if (r.status == records::ImportResult::Status::failed) {
            garder.push_back(c);
            if (raison) *raison = r.message;
        } else if (r.status != records::ImportResult::Status::refused) {
            ++faits;
        }
    }
    ecrire_attente(garder);
    if (restants) *restants = static_cast<int>(garder.size());
    return faits;
}

int registre_demarrage() {
    releve_apres_ecriture(suite_releve);
    releve_definir_poste(registre_poste());
    if (en_attente().empty()) return 0;
    int restants = 0;
    std::string raison;
    const int faits = registre_importer_en_attente(&restants, &raison);
    if (restants > 0) {
        char message[2048];
        std::snprintf(message, sizeof message, T(msg_registre_en_attente), restants,
                      cp1252(registre_emplacement()).c_str(), cp1252(raison).c_str());
        MessagePopup(T(msg_registre_titre), message);
    }
    return faits;
}

void registre_fermer() { g_base.reset(); }
