// Every run record a test leaves is checked against the published schema
// (docs/run-record.schema.json) by a real JSON Schema validator.
#pragma once

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <string>

// The validator's findings for the records (*.json) of a folder, but those
// named in `sauf`: "" when every one is valid or there is none.
inline std::string schema_releves_dossier(const QString& dossier, const QStringList& sauf = {}) {
    QDir d(dossier);
    QStringList args{QStringLiteral(QX_SOURCE_DIR "/tools/check-run-record.py"),
                     QStringLiteral(QX_SOURCE_DIR "/docs/run-record.schema.json")};
    QStringList noms = d.entryList({"*.json"}, QDir::Files);
    for (const QString& n : sauf) noms.removeAll(n);
    if (noms.isEmpty()) return {};
    for (const QString& n : noms) args << d.filePath(n);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("python3"), args);
    if (!p.waitForFinished(60000)) return "the schema validator (python3) did not run";
    const std::string sortie = QString::fromUtf8(p.readAll()).toStdString();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return sortie.empty() ? "the schema validator failed" : sortie;
    return {};
}
