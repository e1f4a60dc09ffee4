// The laboratory's settings for the certificate, and signing with pdfsig.
#include "certificate/certificate.h"
#include "runtime/rt_fichier.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace cert {

namespace {

std::string value_of(const std::map<std::string, std::string>& other, const std::string& key) {
    const auto it = other.find(key);
    return it == other.end() ? std::string() : it->second;
}

// A value handed to pdfsig as an argument: no control character, and
// nothing it could take for an option of its own.
bool safe_argument(const std::string& s) {
    if (!s.empty() && s[0] == '-') return false;
    return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

SignOutcome fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return SignOutcome::failed;
}

}  // namespace

Laboratory laboratory_from_settings(const std::map<std::string, std::string>& other) {
    Laboratory lab;
    lab.name = value_of(other, "laboratory.name");
    for (int i = 1; i <= 9; ++i) {
        const std::string line = value_of(other, "laboratory.address" + std::to_string(i));
        if (!line.empty()) lab.address.push_back(line);
    }
    lab.accreditation = value_of(other, "laboratory.accreditation");
    for (const char c : value_of(other, "laboratory.country"))
        if (c != ' ' && c != '\t') lab.country += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    lab.email = value_of(other, "laboratory.email");
    return lab;
}

SignatureSettings signature_from_settings(const std::map<std::string, std::string>& other) {
    SignatureSettings s;
    s.nss_directory = value_of(other, "signature.nss_directory");
    s.nickname = value_of(other, "signature.nickname");
    s.reason = value_of(other, "signature.reason");
    return s;
}

SignOutcome sign_certificate(const std::string& path, const SignatureSettings& settings, std::string* error,
                             int timeout_ms) {
    if (settings.nss_directory.empty() || settings.nickname.empty()) {
        if (error) *error = "no signing certificate configured ([signature] nss_directory and nickname)";
        return SignOutcome::not_configured;
    }
    if (!safe_argument(settings.nickname) || !safe_argument(settings.reason))
        return fail(error, "the nickname or the reason of the signature starts with '-' or holds a control character");
    const QFileInfo database(QString::fromStdString(settings.nss_directory));
    if (!database.isDir()) return fail(error, "the NSS database folder " + settings.nss_directory + " does not exist");
    const QFileInfo input(QString::fromStdString(path));
    if (!input.isFile()) return fail(error, path + " does not exist");
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdfsig"));
    if (program.isEmpty()) return fail(error, "pdfsig is not installed (Debian package poppler-utils)");

    std::string original;
    if (!rt_lire_fichier(path, &original)) return fail(error, path + " cannot be read");

    QTemporaryDir work;
    if (!work.isValid()) return fail(error, "no temporary folder for the signed copy");
    const QString signed_copy = work.filePath(QStringLiteral("signed.pdf"));

    // Absolute paths never start with '-'.
    QStringList arguments = {QStringLiteral("-add-signature"),
                             QStringLiteral("-nssdir"), database.absoluteFilePath(),
                             QStringLiteral("-nick"), QString::fromStdString(settings.nickname)};
    if (!settings.reason.empty()) arguments << QStringLiteral("-reason") << QString::fromStdString(settings.reason);
    arguments << input.absoluteFilePath() << signed_copy;

    QProcess pdfsig;
    pdfsig.setProgram(program);
    pdfsig.setArguments(arguments);
    pdfsig.setProcessChannelMode(QProcess::MergedChannels);
    pdfsig.setStandardInputFile(QProcess::nullDevice());
    pdfsig.start();
    if (!pdfsig.waitForStarted(timeout_ms)) return fail(error, "pdfsig could not be started");
    if (!pdfsig.waitForFinished(timeout_ms)) {
        pdfsig.kill();
        pdfsig.waitForFinished(5000);
        return fail(error, "pdfsig did not finish within " + std::to_string(timeout_ms / 1000) + " s");
    }
    const std::string said = pdfsig.readAll().trimmed().left(400).toStdString();
    if (pdfsig.exitStatus() != QProcess::NormalExit || pdfsig.exitCode() != 0)
        return fail(error, "pdfsig failed (exit " + std::to_string(pdfsig.exitCode()) + "): " + said);

    std::string bytes;
    if (!rt_lire_fichier(signed_copy.toStdString(), &bytes)) return fail(error, "pdfsig wrote no signed copy");
    // An incremental update: the original bytes, then the signature.
    if (bytes.size() <= original.size() || bytes.compare(0, original.size(), original) != 0 ||
        bytes.find("/ByteRange", original.size()) == std::string::npos)
        return fail(error, "the copy pdfsig wrote is not the certificate with a signature added");
    if (rt_ecrire_fichier(path, bytes, RT_ECRITURE_BINAIRE) != 0)
        return fail(error, "the signed certificate could not be written to " + path);
    if (error) error->clear();
    return SignOutcome::signed_ok;
}

}  // namespace cert
