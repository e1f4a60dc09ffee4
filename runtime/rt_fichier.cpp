#include "rt_fichier.h"
#include "rt_util.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

long long g_echec_apres = -1;

// The rename must reach the disk too, or a power cut can bring the old
// directory entry back.
void synchroniser_repertoire(const QString& fichier) {
#ifndef _WIN32
    const QByteArray rep = QFile::encodeName(QFileInfo(fichier).absolutePath());
    const int fd = ::open(rep.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)fichier;
#endif
}

}  // namespace

void rt_set_ecriture_defaillante(long long octets) { g_echec_apres = octets; }

int rt_ecrire_fichier(const std::string& path, const std::string& bytes, int mode) {
    if (path.empty()) return -1;
    QByteArray donnees(bytes.data(), static_cast<qsizetype>(bytes.size()));
#ifdef _WIN32
    if (mode == RT_ECRITURE_TEXTE) donnees.replace("\n", "\r\n");
#else
    (void)mode;
#endif
    const QString cible = rt_chemin_vers_qt(path);
    QSaveFile f(cible);
    // A target that is a link is replaced through the link, as fopen would write it.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) return -1;
    qsizetype ecrits = 0;
    while (ecrits < donnees.size()) {
        qsizetype n = std::min<qsizetype>(donnees.size() - ecrits, 65536);
        if (g_echec_apres >= 0 && ecrits + n > g_echec_apres) {
            n = static_cast<qsizetype>(g_echec_apres) - ecrits;
            if (n > 0) f.write(donnees.constData() + ecrits, n);
            f.cancelWriting();
            return -1;
        }
        const qint64 r = f.write(donnees.constData() + ecrits, n);
        if (r != n) {
            f.cancelWriting();
            return -1;
        }
        ecrits += n;
    }
    // commit() flushes, syncs the data to the disk and renames over the target.
    if (!f.commit()) return -1;
    synchroniser_repertoire(cible);
    return 0;
}

bool rt_lire_fichier(const std::string& path, std::string* bytes) {
    QFile f(rt_chemin_vers_qt(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray d = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    if (bytes) bytes->assign(d.constData(), static_cast<size_t>(d.size()));
    return true;
}
