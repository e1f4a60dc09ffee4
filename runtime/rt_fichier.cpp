#include "rt_fichier.h"
#include "rt_util.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#else
#include <io.h>
#include <windows.h>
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

// The data on the disk: a file system that allocates late (ext4, NFS,
// SMB) reports a full disk or an I/O error only here.
bool synchroniser(QFileDevice& f) {
#ifndef _WIN32
    const int fd = f.handle();
    if (fd < 0) return false;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
#else
    const intptr_t h = _get_osfhandle(f.handle());
    return h != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(h));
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
    // commit() does not look at the error of its own final flush (Qt 6.4:
    // a small buffered write that fails with ENOSPC still renames the empty
    // temporary file over the target), and syncs before that flush. So the
    // data is flushed and synced here, each result checked, and commit() is
    // left only the rename.
    if (!f.flush() || f.error() != QFileDevice::NoError || !synchroniser(f)) {
        f.cancelWriting();
        return -1;
    }
    if (!f.commit()) return -1;
    synchroniser_repertoire(cible);
    return 0;
}

int rt_ecrire_fichier_nouveau(const std::string& path, const std::string& bytes, int mode) {
    if (path.empty()) return -1;
    const QString cible = rt_chemin_vers_qt(path);
    if (QFileInfo::exists(cible)) return RT_FICHIER_EXISTE;
    // Whole and on the disk under a name of its own first; then a rename that
    // refuses to replace, so two runs naming the same file at the same moment
    // cannot both have it.
    static int compteur = 0;
    const std::string temporaire =
        path + ".part" + std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(++compteur);
    if (rt_ecrire_fichier(temporaire, bytes, mode) != 0) return -1;
    const QString tmp = rt_chemin_vers_qt(temporaire);
    if (!QFile::rename(tmp, cible)) {
        const bool existe = QFileInfo::exists(cible);
        QFile::remove(tmp);
        return existe ? RT_FICHIER_EXISTE : -1;
    }
    synchroniser_repertoire(cible);
    return 0;
}

int rt_ecrire_fichier_flux(const std::string& path, const std::function<bool(const rt_ecrire_morceau&)>& produire,
                           bool remplacer) {
    if (path.empty()) return -1;
    const QString cible = rt_chemin_vers_qt(path);
    if (!remplacer && QFileInfo::exists(cible)) return RT_FICHIER_EXISTE;
    static int compteur = 0;
    const QString ecrit = remplacer ? cible
                                    : rt_chemin_vers_qt(path + ".part" +
                                                        std::to_string(QCoreApplication::applicationPid()) + "-" +
                                                        std::to_string(++compteur));
    QSaveFile f(ecrit);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) return -1;
    const bool fait = produire([&f](std::string_view morceau) {
        return f.write(morceau.data(), static_cast<qint64>(morceau.size())) == static_cast<qint64>(morceau.size());
    });
    // As above: flushed and synced here, each result checked, before the rename.
    if (!fait || !f.flush() || f.error() != QFileDevice::NoError || !synchroniser(f)) {
        f.cancelWriting();
        return -1;
    }
    if (!f.commit()) return -1;
    if (!remplacer && !QFile::rename(ecrit, cible)) {
        const bool existe = QFileInfo::exists(cible);
        QFile::remove(ecrit);
        return existe ? RT_FICHIER_EXISTE : -1;
    }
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
