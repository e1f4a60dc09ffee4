// A calibrator of the instruments library behind the procedures' seam.
#include "calib/calibrateur_pilote.h"

#include "calib/automatique.h"
#include "calib/calibrateur.h"
#include "instruments/calibrator.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_util.h"

#include <memory>

namespace {

std::unique_ptr<instruments::Calibrator> g_instrument;
instruments::CalibratorSettings g_reglages;
std::string g_erreur, g_sortie;

int identifier(std::string* identite) {
    instruments::Identity id;
    if (!g_instrument->identify(&id, &g_erreur)) return -1;
    if (identite) *identite = id.maker + "," + id.model + "," + id.serial + "," + id.version;
    return 0;
}

int modele_numero(std::string* modele, std::string* numero) {
    instruments::Identity id;
    if (!g_instrument->identify(&id, &g_erreur)) return -1;
    if (modele) *modele = id.maker + " " + id.model;
    if (numero) *numero = id.serial;
    return 0;
}

int appliquer(const consigne_calibrateur& c) {
    return g_instrument->apply(point_instrument(c), &g_erreur) ? 0 : -1;
}

int attente() { return g_instrument->standby(&g_erreur) ? 0 : -1; }
const char* erreur() { return g_erreur.c_str(); }

const char* sortie() {
    g_sortie = g_instrument->describe_output();
    return g_sortie.c_str();
}

void fermer() { g_instrument->disconnect(); }

const calibrateur g_pilote = {"calibrator on a link", identifier, appliquer, attente, nullptr, erreur, sortie,
                              modele_numero, 30.0, fermer};
// The one attached: g_pilote with the confirmation voltage of its dialect.
calibrateur g_attache = g_pilote;

}  // namespace

int calibrateur_installer(const instruments::CalibratorSettings& reglages, std::string* erreur) {
    if (calib_calibrateur_courant() == &g_attache) {
        calib_calibrateur_installer(nullptr);
        g_instrument.reset();
    }
    g_reglages = reglages;
    calib_auto_regler(reglages.steady);
    if (reglages.address.kind == instruments::TransportKind::None) return 0;
    std::string e;
    std::unique_ptr<instruments::Calibrator> c = instruments::make_calibrator(reglages.address, reglages.settle_timeout, &e);
    if (!c) {
        if (erreur) *erreur = e;
        g_reglages = instruments::CalibratorSettings{};
        return -1;
    }
    g_instrument = std::move(c);
    g_erreur.clear();
    g_attache = g_pilote;
    g_attache.confirmer_au_dessus = g_instrument->profile().confirm_above_volts;
    calib_calibrateur_installer(&g_attache);
    return 0;
}

int calibrateur_installer_uri(const std::string& uri, std::string* erreur) {
    const instruments::UriResult r = instruments::parse_calibrator_uri(uri);
    if (!r.address) {
        if (erreur) *erreur = r.error;
        return -1;
    }
    instruments::CalibratorSettings s;
    s.address = *r.address;
    return calibrateur_installer(s, erreur);
}

const instruments::CalibratorSettings& calibrateur_reglages() { return g_reglages; }

std::string calibrateur_chemin_reglages() { return rt_fichier_programme("qx_torv2.calibrator"); }
std::string calibrateur_chemin_enregistrement() { return MakePathname(rt_dossier_ecriture(), "qx_torv2.calibrator"); }

int calibrateur_lire_reglages(std::string* erreur) {
    std::string texte;
    if (!rt_lire_fichier(calibrateur_chemin_reglages(), &texte)) return 1;
    const instruments::SettingsResult r = instruments::parse_calibrator_settings(texte);
    if (!r.settings) {
        if (erreur) *erreur = r.error;
        return -2;
    }
    return calibrateur_installer(*r.settings, erreur);
}

int calibrateur_ecrire_reglages(const instruments::CalibratorSettings& reglages) {
    return rt_ecrire_fichier(calibrateur_chemin_enregistrement(), instruments::format_calibrator_settings(reglages));
}

int calibrateur_tester(const instruments::CalibratorSettings& reglages, std::string* reponse) {
    std::string e;
    // The attached calibrator lets its link go first: a serial port is opened once.
    if (g_instrument) g_instrument->disconnect();
    std::unique_ptr<instruments::Calibrator> c = instruments::make_calibrator(reglages.address, reglages.settle_timeout, &e);
    if (!c) {
        if (reponse) *reponse = e;
        return -1;
    }
    instruments::Identity id;
    if (!c->identify(&id, &e)) {
        if (reponse) *reponse = e;
        return -1;
    }
    if (reponse) *reponse = id.maker + "," + id.model + "," + id.serial + "," + id.version;
    return 0;
}
