// The run record against what the program decided: the band and the verdict
// of a reading at the edge of its band, overloads, points passed over, units
// and frequencies, exact numbers, and both statements and the repair verdict
// of a combined run. Every record these tests leave is also checked against
// the published schema (the bench's tear-down).
#include "procedure/banc.h"
#include "calib/calib_interne.h"
#include "records/journal.h"

#include <QDir>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <optional>

namespace {


std::string texte_float(float v) {
    char t[32];
    const auto r = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed);
    return std::string(t, r.ptr);
}

float en_float(const QJsonValue& v) { return static_cast<float>(v.toDouble()); }

}  // namespace

class Releve : public Banc {
protected:
    // Next until the statement panel, then confirmed.
    void finir_verification() {
        for (int garde = 0; garde < 20 && rt_panel_visible(calib()); ++garde) bouton(P_CALIB_SUITE);
        ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
        confirmer_constat();
        ASSERT_FALSE(procedure_ouverte());
    }
    QJsonObject point(const QJsonObject& r, int phase, int index) {
        return r["verifications"].toArray()[phase].toObject()["points"].toArray()[index].toObject();
    }
};

// A reading exactly on the edge of its threshold band, and one single step
// beyond it: the record holds the band the program judged by, to the last
// bit, and the same finding as the verdict the statement shows.
TEST_F(Releve, BandAndVerdictAreThoseTheProgramDecided) {
    struct Cas {
        PointListe p;
        bool haut;     // the upper edge, else the lower one
        bool au_dela;  // one float step outside the band
    };
    const Cas cas[] = {
        {{F_VDC, 1, 4.9f, 400}, true, false},   {{F_VDC, 1, 4.9f, 400}, true, true},
        {{F_VDC, 0, 300.0f, 400}, false, false}, {{F_VDC, 0, 300.0f, 400}, false, true},
        {{F_OHM, 2, 49.0f, 400}, true, false},   {{F_IDC, 4, 9.9f, 400}, false, false},
        {{F_VAC, 1, 49.0f, 400}, true, true},    {{F_VDC, 2, -49.0f, 400}, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.p.fonction) + "/" + std::to_string(c.p.gamme) + " " +
                     std::to_string(c.p.valeur) + (c.haut ? " upper" : " lower") + (c.au_dela ? " beyond" : ""));
        releve_fichier[0] = '\0';
        nb_fichiers.clear();
        liste({c.p});
        demarrer(cf_menu_verification);
        ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
        // Past the message asking for other input terminals.
        for (int garde = 0; garde < 3 && flag_traitement == 0; ++garde) bouton(P_CALIB_SUITE);
        boucles(3);
        const float bmin = seuil_min_calib, bmax = seuil_max_calib;
        float lu = c.haut ? bmax : bmin;
        if (c.au_dela) lu = std::nextafter(lu, c.haut ? INFINITY : -INFINITY);
        // The reading the loop left, as the meter would have shown it.
        CopyString(torv2_smeasure, texte_float(lu).c_str());
        float relu = 0.0f;
        ASSERT_TRUE(valeur_lecture(torv2_smeasure, &relu));
        ASSERT_EQ(relu, lu) << torv2_smeasure;
        torv2_dmeasure = lu;
        bouton(P_CALIB_ACTION);
        const int verdict_programme = jugement_provisoire[2];
        finir_verification();
        EXPECT_EQ(verdict_programme, c.au_dela ? 1 : 0) << "the program's own finding";

        const QJsonObject r = json(releve_fichier);
        const QJsonObject pt = point(r, 0, 0);
        const QJsonArray bande = pt["band"].toArray();
        ASSERT_EQ(bande.size(), 2);
        EXPECT_EQ(en_float(bande[0]), bmin);
        EXPECT_EQ(en_float(bande[1]), bmax);
        EXPECT_EQ(en_float(pt["reading"]), lu);
        EXPECT_EQ(pt["in_band"].toBool(), !c.au_dela);
        EXPECT_EQ(pt["verdict"].toString().toStdString(), c.au_dela ? "in tolerance" : "in band");
        const QJsonObject constat = r["statements"].toArray()[0].toObject();
        EXPECT_EQ(constat["to_be_adjusted"].toBool(), c.au_dela);
        EXPECT_EQ(constat["satisfies"].toBool(), !c.au_dela);
    }
}

// A meter without the 500 uA range and the line test, a reading lost in an
// overload, AC and DC points: what was not measured is null and says why,
// the overload keeps its text and no stand-in number, units and frequencies
// are there only where they mean something, numbers read back exactly.
TEST_F(Releve, PointsCarryUnitsOverloadsAndWhatWasPassedOver) {
    sim_set_model(8);
    liste({{F_IDC, 0, 490.0f, 400}, {F_VAC, 1, 49.0f, 400}, {F_VDC, 1, 4.9f, 400}, {F_TEST_LIGNE, 0, 0.0f, 5000}});
    demarrer(cf_menu_verification);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    for (int garde = 0; garde < 40 && rt_panel_visible(calib()); ++garde) {
        if (suite_sans_enregistrer()) continue;
        boucles(3);
        if (pt_mesure_courante->fonction == F_VDC) {
            // The loop's state after an overload: no text, the stand-in in the value.
            CopyString(torv2_smeasure, " ");
            torv2_dmeasure = 20.0f * pt_mesure_courante->valeur;
        }
        bouton(P_CALIB_ACTION);
        bouton(P_CALIB_SUITE);
    }
    ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
    confirmer_constat();

    const std::string texte = lire(releve_fichier);
    EXPECT_NE(texte.find("\"value\": 4.9,"), std::string::npos) << "the single's own shortest text";
    const QJsonObject r = json(releve_fichier);
    EXPECT_EQ(r["format_version"].toInt(), RELEVE_FORMAT_VERSION);
    EXPECT_TRUE(r["eeprom_before"].isNull()) << "a verification reads no words";
    EXPECT_TRUE(r["adjustment"].isNull());
    EXPECT_EQ(r["meter"].toObject()["model"].toString().toStdString(), calib_nom_modele(torv2_benchtop, torv2_point));

    const QJsonObject ua = point(r, 0, 0);
    EXPECT_EQ(ua["status"].toString(), "skipped");
    EXPECT_FALSE(ua["skip_reason"].toString().isEmpty());
    EXPECT_EQ(ua["unit"].toString(), QString::fromUtf8("\xC2\xB5" "A"));
    for (const char* k : {"reading", "reading_text", "limits", "band", "in_band", "time"})
        EXPECT_TRUE(ua[k].isNull()) << k;

    const QJsonObject vac = point(r, 0, 1);
    EXPECT_EQ(vac["status"].toString(), "measured");
    EXPECT_EQ(vac["frequency"].toInt(), 400);
    EXPECT_EQ(vac["unit"].toString(), "V");
    EXPECT_FALSE(vac["overload"].toBool());
    EXPECT_FALSE(vac["reading_text"].toString().isEmpty());
    EXPECT_EQ(en_float(vac["reading"]), liste_courante->suivant->mesure);
    EXPECT_EQ(en_float(vac["value"]), 49.0f);

    const QJsonObject vdc = point(r, 0, 2);
    EXPECT_TRUE(vdc["frequency"].isNull()) << "DC has no frequency";
    EXPECT_TRUE(vdc["overload"].toBool());
    EXPECT_TRUE(vdc["reading"].isNull()) << "no stand-in number for an overload";
    EXPECT_EQ(vdc["reading_text"].toString(), " ");
    EXPECT_FALSE(vdc["in_band"].toBool());
    EXPECT_EQ(vdc["verdict"].toString(), "out of tolerance");
    EXPECT_EQ(en_float(vdc["value"]), 4.9f);

    const QJsonObject tl = point(r, 0, 3);
    EXPECT_EQ(tl["status"].toString(), "skipped") << "no line test on this model";
    EXPECT_TRUE(tl["value"].isNull());
    EXPECT_TRUE(tl["unit"].isNull());
    EXPECT_EQ(tl["frequency"].toInt(), 5000);
}

// A combined run whose adjustment finds two rows impossible: the record has
// both statements, the repair verdict with its rows in the order found, the
// reports the run wrote and the copy of the words, and every point's place.
TEST_F(Releve, CombinedRunKeepsBothStatementsAndTheRepairRowsInOrder) {
    liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 2, 49.0f, 400}});
    sim_set_range_error(SIM_R_5V, 0.85, 0.0);   // outside the adjustment window
    sim_set_range_error(SIM_R_50V, 0.85, 0.0);
    demarrer(cf_menu_verifajust);
    verifier_phase();
    confirmer_constat();
    ASSERT_TRUE(MODE == 2 && SOUS_MODE == 0) << "the adjustment phase starts";
    ajuster_phase();
    ASSERT_EQ(SOUS_MODE, 4) << "the second verification";
    verifier_phase();
    confirmer_constat();
    ASSERT_FALSE(procedure_ouverte());

    const QJsonObject r = json(releve_fichier);
    EXPECT_EQ(r["procedure"].toString(), "verification and adjustment");
    const QJsonArray constats = r["statements"].toArray();
    ASSERT_EQ(constats.size(), 2);
    EXPECT_EQ(constats[0].toObject()["phase"].toString(), "first verification");
    EXPECT_TRUE(constats[0].toObject()["to_be_adjusted"].toBool());
    EXPECT_EQ(constats[1].toObject()["phase"].toString(), "second verification");
    EXPECT_TRUE(constats[1].toObject()["to_be_repaired"].toBool());

    const QJsonObject reparation = r["adjustment"].toObject()["repair"].toObject();
    EXPECT_TRUE(reparation["needed"].toBool());
    std::vector<int> rangs, attendus;
    for (const QJsonValue& v : reparation["problem_rows"].toArray()) rangs.push_back(v.toObject()["row"].toInt());
    for (const calib_pb_noeud* n = calib_pb; n; n = n->next) attendus.push_back(n->row);
    EXPECT_EQ(rangs, attendus);
    EXPECT_EQ(rangs, (std::vector<int>{4, 5}));
    for (const QJsonValue& v : r["adjustment"].toObject()["rows"].toArray()) {
        const QJsonObject l = v.toObject();
        if (l["row"].toInt() == 4 || l["row"].toInt() == 5) {
            EXPECT_EQ(l["result"].toString(), "impossible");
        }
        if (l["time"].isNull()) {
            // A row the phase never reached: nothing read, no window, no stand-in zeros.
            EXPECT_EQ(l["result"].toString(), "not adjusted");
            for (const char* k : {"reading_before", "reading_after", "window", "limits"})
                EXPECT_TRUE(l[k].isNull()) << "row " << l["row"].toInt() << " " << k;
        }
    }

    std::vector<std::string> genres;
    for (const QJsonValue& v : r["files"].toObject()["reports"].toArray()) {
        genres.push_back(v.toObject()["kind"].toString().toStdString());
        EXPECT_TRUE(QFile::exists(v.toObject()["path"].toString())) << genres.back();
    }
    EXPECT_EQ(genres, (std::vector<std::string>{"measurement report", "verification statement", "adjustment report",
                                                "measurement report", "verification statement"}));
    const QJsonObject copie = r["files"].toObject()["eeprom_copy"].toObject();
    EXPECT_TRUE(QFile::exists(copie["path"].toString()));
    EXPECT_TRUE(copie["name"].toString().endsWith(".eeprom"));
    const QJsonArray phases = r["verifications"].toArray();
    ASSERT_EQ(phases.size(), 2);
    EXPECT_TRUE(phases[1].toObject()["completed"].toBool());
    EXPECT_EQ(point(r, 1, 1)["index"].toInt(), 1);
}

// A verification cancelled after one point: the record says so and keeps
// the point that was saved.
TEST_F(Releve, CancelledVerificationKeepsWhatWasMeasured) {
    liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 2, 49.0f, 400}});
    demarrer(cf_menu_verification);
    boucles(3);
    bouton(P_CALIB_ACTION);
    bouton(P_CALIB_SUITE);
    reponses.push_back({T(msg_verif_abandon), 1});
    bouton(P_CALIB_ABANDON);
    ASSERT_FALSE(procedure_ouverte());
    const QJsonObject r = json(releve_fichier);
    EXPECT_EQ(r["outcome"].toString(), "cancelled");
    const QJsonObject phase = r["verifications"].toArray()[0].toObject();
    EXPECT_FALSE(phase["completed"].toBool());
    EXPECT_EQ(point(r, 0, 0)["status"].toString(), "measured");
    EXPECT_EQ(point(r, 0, 1)["status"].toString(), "not measured");
    EXPECT_TRUE(r["statements"].toArray().isEmpty());
}

// The record on the disk as the run goes: after each saved point, each
// adjusted row (its words), each statement, the journal holds the run as it
// would stand if the program stopped there; a whole run record, outcome
// "interrupted", that the next start writes where the run's files are.
// Once the run's record is written, the journal is gone.
TEST_F(Releve, TheJournalHoldsTheRunAfterEachStep) {
    auto journal = [this]() -> std::optional<records::JournalEntry> {
        const QDir d(QString::fromStdString(chemin("runs-open")));
        const QStringList j = d.entryList({"*.journal"}, QDir::Files);
        if (j.size() != 1) return std::nullopt;
        std::string e;
        return records::parse_journal(lire(d.filePath(j[0]).toStdString()), &e);
    };
    auto record = [](const records::JournalEntry& j) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(j.record)).object();
    };
    QTemporaryDir copies;
    int n = 0;
    // Each state, checked against the schema as the record it would become.
    auto garder = [&](const records::JournalEntry& j) {
        QFile f(copies.filePath(QString("state-%1.json").arg(++n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(j.record));
    };
    liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 2, 49.0f, 400}});
    sim_set_range_error(SIM_R_5V, 1.02, 0.0);
    demarrer(cf_menu_verifajust);
    auto j = journal();
    ASSERT_TRUE(j) << "opened with the run";
    EXPECT_EQ(j->header.stem, releve_radical());
    EXPECT_EQ(j->header.folder, QFileInfo(QString::fromStdString(repertoire())).absoluteFilePath().toStdString());
    QJsonObject r = record(*j);
    EXPECT_EQ(r["outcome"].toString(), "interrupted");
    EXPECT_EQ(r["run_id"].toString().toStdString(), j->header.run_id);

    boucles(3);
    bouton(P_CALIB_ACTION);
    r = record(*journal());
    ASSERT_EQ(r["verifications"].toArray().size(), 1);
    EXPECT_FALSE(r["verifications"][0].toObject()["completed"].toBool());
    EXPECT_EQ(point(r, 0, 0)["status"].toString(), "measured") << "the point just saved";
    EXPECT_EQ(point(r, 0, 1)["status"].toString(), "not measured");
    garder(*journal());
    bouton(P_CALIB_SUITE);
    verifier_phase();
    confirmer_constat();
    r = record(*journal());
    ASSERT_EQ(r["statements"].toArray().size(), 1) << "the statement confirmed";
    EXPECT_TRUE(r["verifications"][0].toObject()["completed"].toBool());
    garder(*journal());

    ASSERT_TRUE(MODE == 2 && SOUS_MODE == 0);
    r = record(*journal());
    EXPECT_FALSE(r["files"].toObject()["eeprom_copy"].isNull()) << "the copy of the words, before any is written";
    const int ligne = calib_indice;
    boucles(3);
    bouton(P_CALIB_ACTION);
    r = record(*journal());
    int mots = 0;
    for (const QJsonValue& v : r["words_written"].toArray()) mots += v.toObject()["row"].toInt() == ligne;
    EXPECT_GT(mots, 0) << "the row's words, as soon as they are in the meter";
    bool vue = false;
    for (const QJsonValue& v : r["adjustment"].toObject()["rows"].toArray())
        if (v.toObject()["row"].toInt() == ligne) vue = v.toObject()["result"].toString() == "adjusted";
    EXPECT_TRUE(vue) << "the adjusted row, in the phase under way";
    EXPECT_FALSE(r["eeprom_before"].isNull());
    garder(*journal());

    bouton(P_CALIB_SUITE);
    ajuster_phase();
    verifier_phase();
    confirmer_constat();
    ASSERT_FALSE(procedure_ouverte());
    EXPECT_FALSE(journal()) << "the record written, the journal gone";
    EXPECT_TRUE(QDir(QString::fromStdString(chemin("runs-open"))).entryList({"*.journal"}).isEmpty());
    EXPECT_EQ(json(releve_fichier)["outcome"].toString(), "completed");
    EXPECT_EQ(schema_releves_dossier(copies.path()), "");
}
