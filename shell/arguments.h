// The program's command line: what a run is asked to do, read before the
// window exists (it decides the platform of a demonstration without a
// display).
#pragma once

#include <optional>
#include <string>

struct ArgumentsProgramme {
    bool simuler = false;        // --simulate (or --demo)
    int port_controle = 0;       // --simulate-port; 0: a free port
    int modele = -1;             // --model; -1: the simulated meter's own
    int langue = -1;             // --language, as calib_langue; -1: the settings'
    std::string calibrateur_uri; // --calibrator
    bool calibrateur_donne = false;
    std::string registre;        // --records
    std::string demo_dossier;    // --demo DIR
    std::string demo_quoi;       // its procedure: adjustment, verification or combined
};

// Reads argv (Qt's own options, such as -platform and -style, are left to
// Qt). nullopt: the program goes on with *a; else the exit status to return
// at once (0 after --help or --version, 2 after a usage error, said on
// standard error).
std::optional<int> shell_lire_arguments(int argc, char* argv[], ArgumentsProgramme* a);
