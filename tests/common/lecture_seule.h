// A folder that refuses new files for as long as the object lives, as the
// folder of an installed program does for a user. As root, whom permissions
// do not stop, the folder is mounted again over itself read-only (CI runs as
// root, which may mount); otherwise its write permissions are taken away.
#pragma once

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <string>

#ifdef __linux__
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

class DossierLectureSeule {
public:
    explicit DossierLectureSeule(const std::string& chemin) : chemin_(chemin) {
#ifdef __linux__
        if (::geteuid() == 0) {
            if (::mount(chemin_.c_str(), chemin_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                raison_ = std::string("bind mount refused: ") + std::strerror(errno);
                return;
            }
            monte_ = true;
            if (::mount(nullptr, chemin_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                raison_ = std::string("read-only remount refused: ") + std::strerror(errno);
                return;
            }
        } else {
            struct stat s {};
            if (::stat(chemin_.c_str(), &s) != 0 || ::chmod(chemin_.c_str(), 0555) != 0) {
                raison_ = std::string("chmod refused: ") + std::strerror(errno);
                return;
            }
            mode_ = s.st_mode & 07777;
            change_ = true;
        }
        QTemporaryFile essai(QFile::decodeName(chemin_.c_str()) + QStringLiteral("/essai-XXXXXX"));
        if (essai.open()) {
            raison_ = "the folder still takes files";
            return;
        }
        pret_ = true;
#else
        raison_ = "needs Linux";
#endif
    }
    ~DossierLectureSeule() {
#ifdef __linux__
        if (monte_) ::umount2(chemin_.c_str(), MNT_DETACH);
        if (change_) ::chmod(chemin_.c_str(), mode_);
#endif
    }
    DossierLectureSeule(const DossierLectureSeule&) = delete;
    DossierLectureSeule& operator=(const DossierLectureSeule&) = delete;

    bool pret() const { return pret_; }
    const std::string& raison() const { return raison_; }
    // Only a machine that allows neither may skip: root that cannot mount fails.
    static bool doit_reussir() {
#ifdef __linux__
        return ::geteuid() == 0;
#else
        return false;
#endif
    }

private:
    std::string chemin_;
    std::string raison_;
    bool pret_ = false, monte_ = false, change_ = false;
    unsigned mode_ = 0755;
};

// In a test: the folder read-only, or a skip where the machine allows it not.
#define QX_LECTURE_SEULE(var, chemin)                                                         \
    DossierLectureSeule var(chemin);                                                           \
    if (!var.pret()) {                                                                         \
        if (DossierLectureSeule::doit_reussir()) FAIL() << "no read-only folder: " << var.raison(); \
        GTEST_SKIP() << "a read-only folder cannot be made here: " << var.raison();            \
    }
