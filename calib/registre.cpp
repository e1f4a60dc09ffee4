// The records database from the program's side.
#include "calib/registre.h"

#include "calib/calibrateur.h"
#include "calib/certificat.h"
#include "calib/releve.h"
#include "inifile/inifile.h"
#include "records/journal.h"
#include "records/pending.h"
#include "records/records.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_registre.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

std::string g_force;
bool g_actif = false;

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

bool ecrire_entier(const std::string& chemin, const std::string& octets) {
    return rt_ecrire_fichier(chemin, octets, RT_ECRITURE_BINAIRE) == 0;
}

records::PendingList liste_attente() { return records::PendingList(registre_fichier_attente(), ecrire_entier); }

// The run's journal, while a run is under way.
std::unique_ptr<records::RunJournal> g_journal;
int g_repris = 0;  // runs left open found at the start
bool g_journal_signale = false;  // its failure told once a run

// A path that another working directory still finds.
std::string chemin_absolu(const std::string& chemin) {
    return rt_chemin_de_qt(QDir::toNativeSeparators(QFileInfo(rt_chemin_vers_qt(chemin)).absoluteFilePath()));
}

std::string champ(const std::string& texte, const char* cle) {
    const nlohmann::json r = nlohmann::json::parse(texte, nullptr, false);
    if (!r.is_object()) return {};
    const auto it = r.find(cle);
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The databases, each opened once and kept while it answers: the one in
// force, and those that runs waiting in the list are for.
std::map<std::string, std::unique_ptr<records::Database>> g_bases;

records::Database* base_de(const std::string& uri, std::string* erreur) {
    if (auto it = g_bases.find(uri); it != g_bases.end() && it->second) return it->second.get();
    g_bases.erase(uri);
    const records::LocationParse l = records::parse_location(uri);
    if (!l.location) {
        *erreur = l.error;
        return nullptr;
    }
    std::unique_ptr<records::Database> b = records::Database::open(*l.location, erreur);
    if (!b) return nullptr;
    b->set_bench(registre_poste());
    return (g_bases[uri] = std::move(b)).get();
}

// The database in force.
records::Database* base(std::string* erreur) { return base_de(registre_emplacement(), erreur); }

records::ImportResult importer(const std::string& uri, const std::string& texte, const std::string& source) {
    records::ImportResult r;
    for (int essai = 0; essai < 2; ++essai) {
        std::string erreur;
        records::Database* b = base_de(uri, &erreur);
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
        g_bases.erase(uri);
        if (disparu) return r;
    }
    return r;
}

bool engage(const records::ImportResult& r) {
    return r.status == records::ImportResult::Status::imported ||
           r.status == records::ImportResult::Status::already_there;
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
    g_bases.erase(registre_emplacement());
    b = base(erreur);
    if (b && b->schema_version() <= 0) {
        *erreur = "the records database " + registre_emplacement() + " does not answer";
        g_bases.erase(registre_emplacement());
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
    g_bases.clear();
    releve_definir_poste(poste);
    return 0;
}

int registre_enregistrer(const std::string& chemin, const std::string& texte) {
    // On the list before the first attempt: a stop during the connection
    // leaves the entry, never nothing.
    const std::string absolu = chemin_absolu(chemin);
    const std::string uri = registre_emplacement();
    records::PendingEntry entree;
    entree.record = absolu;
    entree.database = uri;
    entree.run_id = champ(texte, "run_id");
    std::string erreur_liste;
    records::PendingList liste = liste_attente();
    const bool inscrit = liste.add(entree, &erreur_liste);
    const records::ImportResult r = importer(uri, texte, QFileInfo(rt_chemin_vers_qt(chemin)).fileName().toStdString());
    char message[4096];
    if (engage(r)) {
        std::string e;
        // Committed: the entry goes. Left there, the next start finds the run already in.
        if (inscrit && !liste.remove(absolu, uri, &e)) std::fprintf(stderr, "qxtorv2c: %s\n", e.c_str());
        return 0;
    }
    std::string e;
    if (inscrit) liste.note_failure(absolu, uri, r.message, &e);
    if (r.status == records::ImportResult::Status::refused) {
        std::snprintf(message, sizeof message, T(msg_registre_refuse), absolu.c_str(), cp1252(r.message).c_str());
        MessagePopup(T(msg_registre_titre), message);
        return -1;
    }
    if (inscrit)
        std::snprintf(message, sizeof message, T(msg_registre_injoignable), cp1252(uri).c_str(),
                      cp1252(r.message).c_str(), absolu.c_str());
    else
        std::snprintf(message, sizeof message, T(msg_registre_liste_echec), registre_fichier_attente().c_str(),
                      cp1252(erreur_liste).c_str(), absolu.c_str());
    MessagePopup(T(msg_registre_titre), message);
    return 1;
}

int registre_importer_en_attente(int* restants, std::string* raison, std::vector<std::string>* problemes) {
    records::PendingList liste = liste_attente();
    std::vector<records::PendingLine> lignes;
    std::string erreur;
    int faits = 0, attente = 0;
    if (!liste.read(&lignes, &erreur)) {
        if (problemes) problemes->push_back(erreur);
        if (restants) *restants = 0;
        return 0;
    }
    // A database that did not answer is not asked again in this pass.
    std::map<std::string, std::string> injoignables;
    for (const records::PendingLine& l : lignes) {
        if (!l.entry) {
            if (problemes) problemes->push_back(l.text + ": " + l.problem);
            continue;
        }
        const records::PendingEntry& e = *l.entry;
        // An entry of an older list is for the database in force.
        const std::string uri = e.database.empty() ? registre_emplacement() : e.database;
        std::string texte;
        if (!rt_lire_fichier(e.record, &texte)) {
            const std::string pourquoi = "the record cannot be read";
            liste.note_failure(e.record, e.database, pourquoi, &erreur);
            if (problemes) problemes->push_back(e.record + ": " + pourquoi);
            continue;
        }
        records::ImportResult r;
        if (const auto it = injoignables.find(uri); it != injoignables.end()) {
            r.status = records::ImportResult::Status::failed;
            r.message = it->second;
        } else {
            r = importer(uri, texte, QFileInfo(rt_chemin_vers_qt(e.record)).fileName().toStdString());
        }
        if (engage(r)) {
            if (liste.remove(e.record, e.database, &erreur)) ++faits;
            else if (problemes) problemes->push_back(erreur);
            continue;
        }
        liste.note_failure(e.record, e.database, r.message, &erreur);
        if (r.status == records::ImportResult::Status::refused) {
            if (problemes) problemes->push_back(e.record + ": " + r.message);
            continue;
        }
        injoignables[uri] = r.message;
        ++attente;
        if (raison) *raison = r.message;
    }
    if (restants) *restants = attente;
    return faits;
}

int registre_importer_en_attente(int* restants, std::string* raison) {
    return registre_importer_en_attente(restants, raison, nullptr);
}

int registre_demarrage() {
    g_actif = true;
    releve_apres_ecriture(suite_releve);
    releve_definir_poste(registre_poste());
    // Runs a stopped program left open first: they join the waiting list.
    registre_reprendre_ouverts();
    int restants = 0;
    std::string raison;
    std::vector<std::string> problemes;
    const int faits = registre_importer_en_attente(&restants, &raison, &problemes);
    registre_dire_repris();
    char message[4096];
    if (restants > 0) {
        std::snprintf(message, sizeof message, T(msg_registre_en_attente), restants,
                      cp1252(registre_emplacement()).c_str(), cp1252(raison).c_str());
        std::fprintf(stderr, "qxtorv2c: %d record(s) wait for the records database: %s\n", restants, raison.c_str());
        MessagePopup(T(msg_registre_titre), message);
    }
    if (!problemes.empty()) {
        std::string lignes;
        for (const std::string& p : problemes) lignes += (lignes.empty() ? "" : "\n") + p;
        std::fprintf(stderr, "qxtorv2c: records of the waiting list that cannot be handed on:\n%s\n", lignes.c_str());
        std::snprintf(message, sizeof message, T(msg_registre_attente_problemes), static_cast<int>(problemes.size()),
                      registre_fichier_attente().c_str(), cp1252(lignes).c_str());
        MessagePopup(T(msg_registre_titre), message);
    }
    return faits;
}

void registre_fermer() { g_bases.clear(); }

// ---------------------------------------------------------------- the run under way

std::string registre_dossier_journaux() { return MakePathname(rt_dossier_ecriture(), "runs-open"); }

void registre_journal_ouvrir(const std::string& uid) {
    // A journal still held (a record that could not be written) stays on
    // the disk for the next start.
    g_journal = std::make_unique<records::RunJournal>(registre_dossier_journaux(), uid, ecrire_entier);
    g_journal_signale = false;
    if (!g_journal->ok()) std::fprintf(stderr, "qxtorv2c: the journal of the run cannot be held in %s\n",
                                       registre_dossier_journaux().c_str());
}

void registre_journal_ecrire(const std::string& dossier, const std::string& radical, const std::string& texte) {
    if (!g_journal) return;
    records::JournalHeader h;
    h.folder = chemin_absolu(dossier.empty() ? std::string(".") : dossier);
    h.stem = radical;
    h.database = g_actif ? registre_emplacement() : std::string();
    h.written = records::pending_now_utc();
    std::string erreur;
    if (!g_journal->write(h, texte, &erreur) && !g_journal_signale) {
        g_journal_signale = true;
        std::fprintf(stderr, "qxtorv2c: %s: a crash now would lose the run\n", erreur.c_str());
    }
}

void registre_journal_fermer() {
    if (!g_journal) return;
    std::string erreur;
    if (!g_journal->close(&erreur)) std::fprintf(stderr, "qxtorv2c: %s\n", erreur.c_str());
    g_journal.reset();
}

namespace {

// The record of a run left open, where its files are (never over another
// run's file; the one already there when it is this run's), else in the
// data folder. "" when it cannot be written anywhere.
std::string ecrire_repris(const records::JournalEntry& e, bool* deja) {
    *deja = false;
    const std::string id = e.header.run_id;
    for (const std::string& dossier : {e.header.folder, rt_dossier_ecriture()}) {
        for (int n = 1; n < 1000; ++n) {
            const std::string c =
                MakePathname(dossier, e.header.stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".json");
            std::string la;
            if (rt_lire_fichier(c, &la)) {
                if (champ(la, "run_id") == id) {
                    *deja = true;
                    return c;
                }
                continue;
            }
            const int r = rt_ecrire_fichier_nouveau(c, e.record, RT_ECRITURE_BINAIRE);
            if (r == 0) return c;
            if (r != RT_FICHIER_EXISTE) break;  // this folder does not take it
        }
    }
    return {};
}

std::string moment_local(const std::string& utc) {
    const QDateTime t = QDateTime::fromString(QString::fromStdString(utc), Qt::ISODate);
    return t.isValid() ? t.toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toStdString() : utc;
}

}  // namespace

namespace {
// What the start has to tell of the runs left open, once they are safe.
std::vector<std::string> g_avis_repris;
}  // namespace

int registre_reprendre_ouverts() {
    std::vector<std::string> problemes;
    std::vector<std::string>& avis = g_avis_repris;
    const int n = records::recover_left_open(
        registre_dossier_journaux(),
        [&avis](const records::JournalEntry& e) {
            bool deja = false;
            const std::string chemin = ecrire_repris(e, &deja);
            if (chemin.empty()) {
                std::fprintf(stderr, "qxtorv2c: the run %s left open cannot be written into %s nor %s\n",
                             e.header.run_id.c_str(), e.header.folder.c_str(), rt_dossier_ecriture().c_str());
                return false;
            }
            if (!e.header.database.empty()) {
                records::PendingEntry p;
                p.record = chemin_absolu(chemin);
                p.database = e.header.database;
                p.run_id = e.header.run_id;
                std::string erreur;
                // Without its entry the journal stays, for the next start.
                if (!liste_attente().add(p, &erreur)) {
                    std::fprintf(stderr, "qxtorv2c: %s\n", erreur.c_str());
                    return false;
                }
            }
            if (deja) return true;  // the program had ended it: only its hand-over was left
            const nlohmann::json r = nlohmann::json::parse(e.record, nullptr, false);
            auto texte = [&r](const char* a, const char* b = nullptr) {
                const nlohmann::json* v = &r;
                for (const char* k : {a, b}) {
                    if (!k) break;
                    if (!v->is_object() || !v->contains(k)) return std::string();
                    v = &(*v)[k];
                }
                return v->is_string() ? v->get<std::string>() : std::string();
            };
            std::fprintf(stderr, "qxtorv2c: a run left open (%s of %s, started %s) is written to %s as interrupted\n",
                         texte("procedure").c_str(), texte("meter", "serial_number").c_str(),
                         texte("started").c_str(), chemin.c_str());
            char message[4096];
            std::snprintf(message, sizeof message, T(msg_registre_passage_ouvert), cp1252(texte("procedure")).c_str(),
                          cp1252(texte("meter", "serial_number")).c_str(), cp1252(texte("started")).c_str(),
                          moment_local(e.header.written).c_str(), chemin.c_str());
            avis.push_back(message);
            return true;
        },
        &problemes);
    for (const std::string& p : problemes) std::fprintf(stderr, "qxtorv2c: a run left open: %s\n", p.c_str());
    // The killed program could not stand its calibrator by: first that.
    if (n > 0) calibrateur_attente_reprise();
    g_repris = n;
    return n;
}

void registre_dire_repris() {
    // Told once each is safe and handed on, so that the technician's answer
    // (or a stop while the box is up) can lose nothing.
    std::vector<std::string> avis;
    avis.swap(g_avis_repris);
    for (const std::string& a : avis) MessagePopup(T(msg_registre_titre), a.c_str());
}

int registre_passages_repris() { return g_repris; }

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

bool registre_erreur_etalon_valide(const std::string& erreur) {
    return records::parse_standard_error(utf8(erreur)).error.has_value();
}

int registre_passages_etalon(const std::string& numero, const std::string& depuis, const std::string& erreur,
                             const std::string& qui, registre_etalon_passages* r, std::string* raison) {
    *r = registre_etalon_passages{};
    records::Database* b = base_pour_question(raison);
    if (!b) return -1;
    records::AffectedQuery q;
    q.standard = utf8(numero);
    q.actor = utf8(qui);
    if (!depuis.empty()) q.since = QDate::fromString(QString::fromStdString(depuis), "yyyy-MM-dd");
    if (!erreur.empty()) q.error = records::parse_standard_error(utf8(erreur)).error;
    records::AffectedReport rep;
    if (!b->affected(q, &rep, raison)) {
        if (b->last_failure() == records::Failure::none) return 1;
        *raison = cp1252(*raison);
        return -1;
    }
    r->depuis = rep.from;
    r->jusqua = rep.until;
    r->avec_erreur = rep.error.has_value();
    for (const records::AffectedRun& x : rep.runs) {
        registre_concerne c;
        c.id = x.run.id;
        c.debut = x.run.started;
        c.serie = cp1252(x.run.serial);
        c.client = cp1252(x.customer);
        std::optional<std::string> texte;
        std::string e;
        if (b->record(x.run.id, &texte, &e) && texte) c.certificat = cp1252(certificat_numero(*texte));
        c.juges = x.judged;
        c.changes = x.changed;
        c.avant = x.conformity_before;
        c.apres = x.conformity_after;
        r->passages.push_back(c);
    }
    std::map<long long, std::string> debuts;
    for (const records::AffectedRun& x : rep.runs) debuts[x.run.id] = x.run.started;
    for (const records::AffectedPoint& p : rep.changed) {
        registre_change c;
        c.passage = p.run_id;
        c.debut = debuts[p.run_id];
        c.serie = cp1252(p.serial);
        c.client = cp1252(p.customer);
        c.phase = cp1252(p.phase);
        c.fonction = cp1252(p.function);
        c.gamme = cp1252(p.range);
        c.unite = cp1252(p.unit);
        c.valeur = p.value;
        c.frequence = p.frequency.value_or(-1);
        c.limite_min = p.lower;
        c.limite_max = p.upper;
        c.lecture = p.reading;
        c.lecture_apres = p.reading_after;
        c.u = p.expanded;
        c.u_apres = p.expanded_after;
        c.avant = p.before;
        c.apres = p.after;
        r->points.push_back(c);
    }
    for (const std::string& c : rep.customers) r->clients.push_back(cp1252(c));
    return 0;
}
