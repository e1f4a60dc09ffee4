// A whole procedure with a calibrator on a link: the bench of the procedure
// tests, with the simulated calibrator on a loopback socket instead of the
// in-process bench, its output carried to the simulated meter's inputs
// through the meter's control port, and the technician's hand on the
// meter's rotary switch. Every popup is recorded with what the calibrator
// put out and whether a reading loop ran at that moment.
#pragma once

#include "procedure/banc.h"

#include "calib/automatique.h"
#include "calib/calibrateur_pilote.h"
#include "instruments/profile.h"
#include "shell/messages_calibrateur.h"
#include "sim/calsim.h"

#include <algorithm>
#include <memory>

class Pilote : public Banc {
protected:
    void SetUp() override {
        Banc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(sim_control_listen(0, &controle), 0);
        cal = std::make_unique<CalibratorSim>();
        cal->set_settling(0.0);
        ASSERT_EQ(cal->listen_tcp(0, &port), 0);
        std::string e;
        ASSERT_EQ(cal->couple_meter("127.0.0.1", controle, &e), 0) << e;
        ASSERT_EQ(calibrateur_installer_uri(uri(), &e), 0) << e;
        ASSERT_TRUE(calibrateur_pilote());
        // The technician saves each point himself unless a test hands the bench over.
        ASSERT_TRUE(calib_auto_reglages().enabled) << "on by default with a calibrator on a link";
        calib_auto_regler(instruments::SteadySaving{false, 3, 1.0, 30.0});
        calib_commutateur_operateur(sim_set_switch);
        rt_set_popup_responder([this](const PopupRequest& r) {
            vus.push_back(Vu{r, cal->output().operating, rt_installed_idle_callback() != nullptr});
            return repondre(r);
        });
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
    }

    void TearDown() override {
        if (!IsSkipped()) {
            instruments::CalibratorSettings aucun;
            calibrateur_installer(aucun, nullptr);
            calib_commutateur_operateur(nullptr);
        }
        if (cal) cal->stop();
        sim_control_stop();
        Banc::TearDown();
    }

    std::string uri() const { return "tcp:127.0.0.1:" + std::to_string(port) + "?timeout=0.3"; }

    // The calibrator's output is off, and its last command was a standby
    // that it confirmed (no OPER after the last STBY).
    ::testing::AssertionResult en_attente() const {
        const std::vector<std::string> c = cal->commands();
        const auto stby = std::find(c.rbegin(), c.rend(), "STBY");
        const auto oper = std::find(c.rbegin(), c.rend(), "OPER");
        if (cal->output().operating) return ::testing::AssertionFailure() << "the output is on";
        if (stby == c.rend()) return ::testing::AssertionFailure() << "no STBY";
        if (oper != c.rend() && oper < stby) return ::testing::AssertionFailure() << "OPER after the last STBY";
        return ::testing::AssertionSuccess();
    }

    // The OUT and DUTY lines the calibrator received, in order.
    std::vector<std::string> sorties() const {
        std::vector<std::string> o;
        for (const std::string& l : cal->commands())
            if (l.rfind("OUT ", 0) == 0 || l.rfind("DUTY ", 0) == 0) o.push_back(l);
        return o;
    }

    struct Vu {
        PopupRequest demande;
        bool sortie_en_marche;  // the calibrator's output on while the popup was up
        bool boucle;            // a reading loop installed while it was up
    };
    std::vector<const Vu*> vus_titre(const char* const* groupe) const {
        std::vector<const Vu*> v;
        for (const Vu& x : vus)
            if (x.demande.title == T(groupe)) v.push_back(&x);
        return v;
    }
    std::vector<const Vu*> confirmations() const {
        std::vector<const Vu*> v;
        for (const Vu& x : vus)
            if (x.demande.text.find(T(msg_cal_sortie_en_marche)) != std::string::npos ||
                (x.demande.kind == PopupRequest::Generic && x.demande.buttons[0] == T(msg_cal_sortie_en_marche)))
                v.push_back(&x);
        return v;
    }
    std::vector<const Vu*> erreurs() const { return vus_titre(msg_cal_titre_erreur); }

    std::string etat_panneau() const { return texte(calib(), P_CALIB_CALIBRATEUR); }

    int controle = 0, port = 0;
    std::unique_ptr<CalibratorSim> cal;
    std::vector<Vu> vus;
};
