// The records database from the program's side.
#include "calib/registre.h"

#include "calib/releve.h"
#include "inifile/inifile.h"
#include "records/records.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_registre.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

namespace {

std::string g_force;
bool g_actif = false;
std::unique_ptr<records::Database> g_base;
std::string g_base_uri;

// A location that is refused is kept all the same: the runs then wait for
// it to be corrected (and say so), never going silently into a local file.
// A password written in it is not repeated where the location is shown.
std::string prendre_emplacement(const ini::Entry& e, registre_reglages& r) {
    r.emplacement = e.value;
    if (e.value.empty()) return {};  // the default database
    const records::LocationParse l = records::parse_location(e.value);
    if (l.location) return {};
    const size_t schema = r.emplacement.find("://");
    const size_t arobase = schema == std::string::npos ? std::string::npos : r.emplacement.find('@', schema + 3);
    const size_t deux_points = arobase == std::string::npos ? std::string::npos : r.emplacement.find(':', schema + 3);
    if (deux_points < arobase) r.emplacement.replace(deux_points + 1, arobase - deux_points - 1, "***");
    return "location: " + records::parse_location(r.emplacement).error;
}

// The keys of records.ini. A key added here is read at the next start; the
// writer is registre_ecrire_reglages.
const ini::Key<registre_reglages> kClesRegistre[] = {
    // key       check, and where the value goes              what is done when it is refused
    {"location", prendre_emplacement, "the runs' records wait in records-pending.txt until it is corrected"},
    {"bench", ini::text(&registre_reglages::poste), "the computer's name is used"},
};

std::string reglage_emplacement() {
    const std::string chemin = rt_fichier_programme("records.ini");
    std::string t;
    if (rt_lire_fichier(chemin, &t)) return registre_lire_reglages(t).emplacement;
    // One that is there but cannot be read may name a server: the runs wait
    // for it (this is no location, and says so) rather than go elsewhere.
    return rt_file_exists(chemin) ? "(" + chemin + " cannot be read)" : std::string();
}
std::string reglage_poste() {
    std::string t;
    if (!rt_lire_fichier(rt_fichier_programme("records.ini"), &t)) return {};
    return registre_lire_reglages(t).poste;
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
        const bool disparu = b->last_failure() == records::Failure::vanished;
        // A connection lost since the last run: once more on a new one
        // (not in a file made anew where the database vanished).
        g_base.reset();
        if (disparu) return r;
    }
    return r;
}

std::string cp1252(const std::string& utf8) { return rt_to_cp1252(QString::fromStdString(utf8)); }
std::string utf8(const std::string& cp1252) { return rt_from_cp1252(cp1252).toUtf8().toStdString(); }

// The database for a question of a panel: a connection that no longer
// answers (a server restarted since) is made again once.
records::Database* base_pour_question(std::string* erreur) {
    if (!g_actif) {
        *erreur = "no records database";
        return nullptr;
    }
    records::Database* b = base(erreur);
    if (!b) return nullptr;  // once is enough for a server that does not answer
    if (b->schema_version() > 0) return b;
    g_base.reset();
    b = base(erreur);
    if (b && b->schema_version() <= 0) {
        *erreur = "the records database " + registre_emplacement() + " does not answer";
        g_base.reset();
        return nullptr;
    }
    return b;
}

registre_etalon etalon_programme(const records::Standard& s) {
    registre_etalon e;
    e.id = s.id;
    e.modele = cp1252(s.model);
    e.numero = cp1252(s.serial);
    e.certificat = cp1252(s.certificate);
    e.etalonne = s.calibrated;
    e.echeance = s.due;
    return e;
}

registre_passage passage_programme(const records::RunSummary& r) {
    registre_passage p;
    p.id = r.id;
    p.debut = r.started;
    p.procedure = cp1252(r.procedure);
    p.verdict = cp1252(r.verdict);
    p.operateur = cp1252(r.operator_name);
    p.poste = cp1252(r.bench);
    return p;
}

void suite_releve(const std::string& chemin, const std::string& texte) { registre_enregistrer(chemin, texte); }

}  // namespace

// Beside the settings: the program's directory, or the user's data folder
// where the program's directory cannot be written (an installed program).
std::string registre_fichier_reglages() { return MakePathname(rt_dossier_ecriture(), "records.ini"); }
std::string registre_fichier_attente() { return MakePathname(rt_dossier_ecriture(), "records-pending.txt"); }

void registre_forcer_emplacement(const std::string& uri) {
    g_force = uri;
    g_actif = !uri.empty();
}

std::string registre_emplacement() {
    if (!g_force.empty()) return g_force;
    const std::string r = reglage_emplacement();
    if (!r.empty()) return r;
    return "sqlite:" + MakePathname(rt_dossier_ecriture(), "records.sqlite");
}

std::string registre_poste() { return reglage_poste(); }

registre_reglages registre_lire_reglages(std::string_view texte, std::vector<ini::Problem>* problemes) {
    registre_reglages r;
    std::vector<ini::Problem> p = ini::read(texte, kClesRegistre, r);
    if (problemes) *problemes = std::move(p);
    return r;
}

int registre_ecrire_reglages(const std::string& uri, const std::string& poste, std::string* erreur) {
    // One line each: a line end would make another setting of them.
    for (const std::string* t : {&uri, &poste})
        if (std::any_of(t->begin(), t->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            *erreur = "a location or a bench name is one line of text";
            return -1;
        }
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
    // In force now: the next run goes there, under that bench name.
    g_force.clear();
    g_base.reset();
    releve_definir_poste(poste);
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
    g_actif = true;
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

bool registre_actif() { return g_actif; }

int registre_version_schema() { return records::kSchemaVersion; }

int registre_decomposer(const std::string& uri, registre_lieu* lieu, std::string* erreur) {
    const records::LocationParse l = records::parse_location(uri);
    if (!l.location) {
        *erreur = l.error;
        return -1;
    }
    *lieu = registre_lieu{};
    lieu->serveur = l.location->kind == records::Location::Kind::postgresql;
    lieu->fichier = cp1252(l.location->path);
    lieu->utilisateur = cp1252(l.location->user);
    lieu->hote = cp1252(l.location->host);
    lieu->base = cp1252(l.location->database);
    lieu->port = l.location->port;
    // The server's TLS settings go back with the parts, never lost on the way.
    const std::string d = records::describe(*l.location);
    if (const auto q = d.find('?'); lieu->serveur && q != std::string::npos) lieu->parametres = d.substr(q + 1);
    return 0;
}

std::string registre_composer(const registre_lieu& lieu) {
    if (!lieu.serveur) return "sqlite:" + utf8(lieu.fichier);
    // What would end a part of the location is written %XX.
    auto encoder = [](const std::string& t) {
        std::string r;
        for (unsigned char c : utf8(t)) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                r += static_cast<char>(c);
            } else {
                char e[4];
                std::snprintf(e, sizeof e, "%%%02X", c);
                r += e;
            }
        }
        return r;
    };
    const std::string hote = utf8(lieu.hote);
    return "postgresql://" + (lieu.utilisateur.empty() ? std::string() : encoder(lieu.utilisateur) + "@") +
           (hote.find(':') != std::string::npos ? "[" + hote + "]" : hote) + ":" + std::to_string(lieu.port) + "/" +
           encoder(lieu.base) + (lieu.parametres.empty() ? std::string() : "?" + lieu.parametres);
}

int registre_sonder(const std::string& uri, registre_sonde* s, std::string* erreur) {
    const records::LocationParse l = records::parse_location(uri);
    if (!l.location) {
        *erreur = l.error;
        return -1;
    }
    records::Probe p;
    if (!records::Database::probe(*l.location, &p, erreur)) return -1;
    s->existe = p.exists;
    s->version = p.schema_version;
    s->passages = p.runs;
    s->etalons = p.standards;
    return 0;
}

int registre_historique(const std::string& serie, std::vector<registre_passage>* passages,
                        std::vector<registre_point>* points, std::string* erreur) {
    records::Database* b = base_pour_question(erreur);
    if (!b) return -1;
    const std::string s = utf8(serie);
    passages->clear();
    std::vector<records::RunSummary> runs;
    if (!b->list({s, std::nullopt}, &runs, erreur)) return -1;
    for (const records::RunSummary& r : runs) passages->push_back(passage_programme(r));
    points->clear();
    std::vector<records::PointHistory> historique;
    if (!b->history(s, &historique, erreur)) return -1;
    for (const records::PointHistory& h : historique) {
        registre_point p;
        p.fonction = cp1252(h.function);
        p.gamme = cp1252(h.range);
        p.unite = cp1252(h.unit);
        p.valeur = h.value;
        p.frequence = h.frequency ? *h.frequency : -1;
        for (const records::PointHistory::Entry& e : h.runs) {
            registre_mesure m;
            m.passage = e.run_id;
            m.debut = e.started;
            m.avec_ecart = e.error_percent_of_tolerance.has_value();
            m.ecart = m.avec_ecart ? *e.error_percent_of_tolerance : 0.0;
            m.verdict = cp1252(e.verdict);
            p.mesures.push_back(m);
        }
        points->push_back(p);
    }
    return 0;
}

int registre_verdict_precedent(const std::string& serie, registre_passage* p) {
    std::string erreur;
    records::Database* b = base_pour_question(&erreur);
    if (!b) return -1;
    // A run cancelled or cut short gave no verdict: the one before it did.
    static const char* const verdicts[] = {"satisfies", "does not satisfy", "adjusted", "repair needed"};
    std::vector<records::RunSummary> runs;
    if (!b->list({utf8(serie), std::nullopt}, &runs, &erreur)) return -1;
    for (auto r = runs.rbegin(); r != runs.rend(); ++r)
        for (const char* v : verdicts)
            if (r->verdict == v) {
                *p = passage_programme(*r);
                return 1;
            }
    return 0;
}

int registre_etalons(std::vector<registre_etalon>* etalons, std::string* erreur) {
    records::Database* b = base_pour_question(erreur);
    if (!b) return -1;
    etalons->clear();
    std::vector<records::Standard> liste;
    if (!b->standards(false, &liste, erreur)) return -1;
    for (const records::Standard& s : liste) etalons->push_back(etalon_programme(s));
    return 0;
}

int registre_controler_etalons(const std::vector<std::pair<std::string, std::string>>& modele_numero,
                               const std::string& jour, std::vector<registre_controle>* controles,
                               std::string* erreur) {
    records::Database* b = base_pour_question(erreur);
    if (!b) return -1;
    std::vector<std::pair<std::string, std::string>> demandes;
    for (const auto& [modele, numero] : modele_numero) demandes.emplace_back(utf8(modele), utf8(numero));
    controles->clear();
    std::vector<records::StandardCheck> reponses;
    if (!b->check_standards(demandes, QDate::fromString(QString::fromStdString(jour), "yyyy-MM-dd"), &reponses,
                            erreur))
        return -1;
    for (const records::StandardCheck& c : reponses) {
        registre_controle r;
        r.connu = c.entry.has_value();
        r.echu = c.expired;
        if (c.entry) r.entree = etalon_programme(*c.entry);
        controles->push_back(r);
    }
    return 0;
}

int registre_derogation(const registre_etalon& e, const std::string& qui, const std::string& raison,
                        std::string* erreur) {
    records::Database* b = base_pour_question(erreur);
    if (!b) return -1;
    return b->log_override(utf8(e.modele), utf8(e.numero), e.echeance, utf8(qui), utf8(raison), erreur) ? 0 : -1;
}
