// A small file system of the test's own, mounted and filled: a full disk as
// the kernel reports it (a short write, a flush that fails with ENOSPC), not
// as a stand-in imitates it. Mounting needs root, which CI has; elsewhere
// the tests that need it are skipped, and as root a refused mount fails.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#ifdef __linux__
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

class DisquePlein {
public:
    explicit DisquePlein(long taille_ko = 64) {
#ifdef __linux__
        if (!dossier_.isValid()) {
            raison_ = "no temporary folder";
            return;
        }
        chemin_ = QFile::encodeName(dossier_.path()).toStdString();
        const std::string options = "size=" + std::to_string(taille_ko) + "k,mode=0755";
        if (::mount("tmpfs", chemin_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            raison_ = std::string("mount refused: ") + std::strerror(errno);
            return;
        }
        monte_ = true;
#else
        (void)taille_ko;
        raison_ = "needs Linux";
#endif
    }
    ~DisquePlein() {
#ifdef __linux__
        if (monte_) ::umount2(chemin_.c_str(), MNT_DETACH);
#endif
    }
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;

    bool monte() const { return monte_; }
    // Only a machine where mounting is not allowed at all may skip.
    static bool peut_monter() {
#ifdef __linux__
        return ::geteuid() == 0;
#else
        return false;
#endif
    }
    const std::string& raison() const { return raison_; }
    const std::string& chemin() const { return chemin_; }
    std::string fichier(const std::string& nom) const { return chemin_ + "/" + nom; }

    // Free bytes on the file system.
    long long libres() const {
#ifdef __linux__
        struct statvfs s {};
        if (::statvfs(chemin_.c_str(), &s) != 0) return -1;
        return static_cast<long long>(s.f_bavail) * static_cast<long long>(s.f_frsize);
#else
        return -1;
#endif
    }

    // Fills the file system with one file, then gives back about `laisser`
    // bytes (whole pages) so that exactly that much room remains.
    bool remplir(long long laisser = 0) {
        QFile f(QString::fromStdString(fichier(NOM_REMPLISSAGE)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray page(4096, 'x');
        while (f.write(page) == page.size()) {
        }
        // A last partial page, byte by byte, until the kernel refuses.
        while (f.write("x", 1) == 1) {
        }
        const qint64 taille = f.size();
        f.close();
        if (laisser > 0 && !QFile::resize(QString::fromStdString(fichier(NOM_REMPLISSAGE)),
                                          std::max<qint64>(0, taille - laisser)))
            return false;
        return true;
    }

    // Files on it, except the filler.
    QStringList fichiers() const {
        QStringList l = QDir(QString::fromStdString(chemin_)).entryList(QDir::Files | QDir::Hidden | QDir::System);
        l.removeAll(QString::fromLatin1(NOM_REMPLISSAGE));
        return l;
    }

    static constexpr const char* NOM_REMPLISSAGE = "filler";

private:
    QTemporaryDir dossier_;
    std::string chemin_;
    std::string raison_;
    bool monte_ = false;
};

// In a test: the full disk, or a skip where the machine cannot mount one.
#define QX_DISQUE_PLEIN(var, ko)                                                             \
    DisquePlein var(ko);                                                                       \
    if (!var.monte()) {                                                                        \
        if (DisquePlein::peut_monter()) {                                                      \
            FAIL() << "no small file system: " << var.raison();                                 \
        }                                                                                      \
        GTEST_SKIP() << "a full disk needs the right to mount a file system: " << var.raison(); \
    }
