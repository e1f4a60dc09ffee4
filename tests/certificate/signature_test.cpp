// Signing a certificate with pdfsig: a laboratory key in a fresh NSS
// database signs it and pdfsig reads the signature back; without settings
// nothing happens; a refused or failed signature leaves the file as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

#include "certificate/certificate.h"
#include "certificate_fixture.h"
#include "runtime/rt_fichier.h"

namespace {

class Signature : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        pdf_ = dir_.filePath(QStringLiteral("certificate.pdf")).toStdString();
        std::string error;
        ASSERT_EQ(cert::write_certificate(fixture::combined_run(unc::Rule::simple), cert::Language::english, pdf_,
                                          &error),
                  0)
            << error;
        ASSERT_TRUE(rt_lire_fichier(pdf_, &unsigned_));
    }

    // A self-signed laboratory certificate, nickname "lab", in an NSS
    // database without a password. False when the tools are missing.
    bool make_database() {
        for (const char* tool : {"openssl", "certutil", "pk12util"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
        const QString db = dir_.filePath(QStringLiteral("nss"));
        QDir().mkpath(db);
        const QString key = dir_.filePath(QStringLiteral("key.pem")), crt = dir_.filePath(QStringLiteral("crt.pem")),
                      p12 = dir_.filePath(QStringLiteral("lab.p12"));
        const fixture::Output steps[] = {
            fixture::run(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", crt, "-days", "30", "-subj",
                 "/CN=QX Test Laboratory/O=Laboratoire de Metrologie"}),
            fixture::run(QStringLiteral("openssl"),
                {"pkcs12", "-export", "-inkey", key, "-in", crt, "-name", "lab", "-out", p12, "-passout", "pass:"}),
            fixture::run(QStringLiteral("certutil"), {"-N", "-d", "sql:" + db, "--empty-password"}),
            fixture::run(QStringLiteral("pk12util"), {"-i", p12, "-d", "sql:" + db, "-W", ""}),
        };
        for (const fixture::Output& r : steps)
            if (r.code != 0) {
                ADD_FAILURE() << r.text.toStdString();
                return false;
            }
        database_ = db.toStdString();
        return true;
    }

    std::string file() const {
        std::string bytes;
        EXPECT_TRUE(rt_lire_fichier(pdf_, &bytes));
        return bytes;
    }

    QTemporaryDir dir_;
    std::string pdf_, unsigned_, database_;
};

TEST_F(Signature, TheLaboratoryKeySignsTheCertificate) {
    if (!make_database()) GTEST_SKIP() << "openssl, certutil (libnss3-tools) or pk12util missing";
    std::string error;
    EXPECT_EQ(cert::sign_certificate(pdf_, {database_, "lab", "Certificate issued"}, &error),
              cert::SignOutcome::signed_ok)
        << error;
    const std::string signed_bytes = file();
    EXPECT_GT(signed_bytes.size(), unsigned_.size());
    const fixture::Output check = fixture::run(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), QString::fromStdString(pdf_)});
    EXPECT_TRUE(check.text.contains(QStringLiteral("Signature #1"))) << check.text.toStdString();
    EXPECT_TRUE(check.text.contains(QStringLiteral("QX Test Laboratory"))) << check.text.toStdString();
    EXPECT_TRUE(check.text.contains(QStringLiteral("Signature Validation: Signature is Valid"))) << check.text.toStdString();
    EXPECT_NE(signed_bytes.find("/Reason"), std::string::npos);
    // The text is still the certificate's.
    const fixture::Output text = fixture::run(QStringLiteral("pdftotext"), {QString::fromStdString(pdf_), QStringLiteral("-")});
    EXPECT_TRUE(text.text.contains(QStringLiteral("Certificate No. QX-2024-00137")));
}

TEST_F(Signature, RefusedOrFailedSignaturesLeaveTheFileAsItWas) {
    const bool database = make_database();
    const std::string nss = database ? database_ : dir_.path().toStdString();
    const struct {
        const char* what;
        cert::SignatureSettings settings;
        cert::SignOutcome outcome;
        const char* words;
    } cases[] = {
        {"not configured", {"", "", ""}, cert::SignOutcome::not_configured, "no signing certificate configured"},
        {"no nickname", {nss, "", ""}, cert::SignOutcome::not_configured, "no signing certificate configured"},
        {"an option for a nickname", {nss, "-list-nicks", ""}, cert::SignOutcome::failed, "starts with '-'"},
        {"a control character", {nss, "lab", "issued\n-nick x"}, cert::SignOutcome::failed, "control character"},
        {"no database folder", {nss + "/missing", "lab", ""}, cert::SignOutcome::failed, "does not exist"},
        {"an unknown nickname", {nss, "nobody", ""}, cert::SignOutcome::failed, "pdfsig failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(cert::sign_certificate(pdf_, c.settings, &error), c.outcome);
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
        EXPECT_EQ(file(), unsigned_);
    }
    std::string error;
    EXPECT_EQ(cert::sign_certificate(pdf_ + ".missing", {nss, "lab", ""}, &error), cert::SignOutcome::failed);
}

}  // namespace
