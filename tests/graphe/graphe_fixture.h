// Shared set-up of the statement plot tests: the program's real panels in a
// program directory of their own, English, a threshold of 50 %, and a
// current list built point by point with its readings and limits as a
// verification leaves them. Everything is put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "calib/calib.h"
#include "calib/constat.h"
#include "calib/liste.h"
#include "common/programme.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_bandes.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"

class Graphe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/qx_torv2.uir"), dir_.path() + "/qx_torv2.uir"));
        rt_set_project_dir(dir_.path().toStdString());
        ASSERT_EQ(charger_panneaux_programme(), 0);
        ASSERT_EQ(liste_courante, nullptr);
        seuil_ = calib_seuil;
        langue_ = calib_langue;
        mode_ = MODE;
        std::copy(jugement, jugement + NB_JUGEMENTS, jugement_sauve_);
        calib_seuil = 50;
        calib_langue = 1;
        MODE = 1;
        std::copy(jugement_0, jugement_0 + NB_JUGEMENTS, jugement);
        dernier_ = nullptr;
    }

    void TearDown() override {
        verif_liste_liberer(&liste_courante);
        pt_mesure_courante = nullptr;
        calib_seuil = seuil_;
        calib_langue = langue_;
        MODE = mode_;
        std::copy(jugement_sauve_, jugement_sauve_ + NB_JUGEMENTS, jugement);
        liberer_panneaux_programme();
        rt_set_project_dir("");
    }

    int panneau() const { return tab_fenetre[P_CONSTAT]; }

    // Appends a point to the current list, with what a verification stores.
    pt_mesure* ajouter(int fonction, int gamme, float valeur, float mesure, float limite_min, float limite_max,
                       int frequence = 400, int mesuree = 1) {
        auto* p = new pt_mesure{};
        p->fonction = fonction;
        p->gamme = gamme;
        p->valeur = valeur;
        p->frequence = frequence;
        p->mesure = mesure;
        p->mesuree = mesuree;
        p->limite_min = limite_min;
        p->limite_max = limite_max;
        creer_chaine(p);
        (dernier_ ? dernier_->suivant : liste_courante) = p;
        dernier_ = p;
        return p;
    }

    void vider() {
        verif_liste_liberer(&liste_courante);
        dernier_ = nullptr;
    }

    std::vector<RtBande> bandes(double* seuil = nullptr) const {
        std::vector<RtBande> b;
        double s = -1;
        EXPECT_EQ(rt_bandes_lire(panneau(), P_CONSTAT_GRAPHE, &s, &b), 0);
        if (seuil) *seuil = s;
        return b;
    }

    static std::vector<std::string> libelles(const std::vector<RtBande>& b) {
        std::vector<std::string> l;
        for (const RtBande& x : b) l.push_back(x.libelle);
        return l;
    }

private:
    QTemporaryDir dir_;
    pt_mesure* dernier_ = nullptr;
    int seuil_ = 0, langue_ = 0, mode_ = 0;
    int jugement_sauve_[NB_JUGEMENTS] = {};
};
