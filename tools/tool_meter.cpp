// qxtorv2-meter: talks to a TORV II meter from the command line through the
// program's own driver, without a window.
//
//   qxtorv2-meter PORT identify | status | read | eeprom-dump
//   qxtorv2-meter PORT eeprom-backup FILE [--force] [--serial TEXT]
//   qxtorv2-meter PORT eeprom-restore FILE [--yes]
//
// PORT is COM1..COM4 (mapped to a device as the program maps it) or a device
// path. The link popup is answered "Cancel" and printed on stderr, so the
// tool never waits for a click. The commands run in qxtorv2_meter_run, which
// the tests call in-process under the fake clock; main only sets up Qt.
#include <clocale>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/rt_cli.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "torv2/torv2.h"
#include "torv2/torv2_sauvegarde.h"

namespace {

enum {
    EXIT_OK = 0,
    EXIT_PORT = 1,        // the port cannot be opened
    EXIT_USAGE = 2,       // wrong usage (reported by the command-line reader)
    EXIT_LINK = 3,        // the meter does not answer or answers badly
    EXIT_NOT_IDENT = 4,   // the meter is not identified
    EXIT_FILE = 5,        // backup file cannot be read or written, or exists
    EXIT_CANCELLED = 6,   // restore not confirmed
    EXIT_DRIVER = 7,      // any other driver error
    EXIT_VERIFY = 8,      // the meter does not hold the words written
};

// What the help says beside the options (QCommandLineParser lists those).
const char* const kDescription =
    "Talks to a TORV II meter on a serial port through the program's own driver.\n"
    "PORT is COM1..COM4 (the device the program maps it to) or a device path\n"
    "(e.g. /dev/ttyUSB0). COMMAND is one of:\n"
    "  identify             model, bench-top, status version, switch, fuses, last adjustment\n"
    "  status               every field of the status answer\n"
    "  read                 one reading\n"
    "  eeprom-dump          the 64 EEPROM words\n"
    "  eeprom-backup FILE   save the 64 words to FILE; an existing FILE is\n"
    "                       kept unless --force is given\n"
    "  eeprom-restore FILE  write the words FILE holds, in address order, then\n"
    "                       read them back and compare (asks first unless --yes)\n"
    "Backup file: text lines. A line beginning with \"#\" is a comment and blank\n"
    "lines are ignored; each word is a line \"NN WWWW\": the address in two\n"
    "decimal digits (00 to 63), one blank, the word in four hexadecimal digits.\n"
    "eeprom-backup writes comments (program, model code, bench-top, serial\n"
    "number when given, date) and the 64 words; eeprom-restore takes any\n"
    "subset of the addresses, each at most once, LF or CR LF line ends.\n"
    "Exit status: 0 ok, 1 port cannot be opened, 2 wrong usage, 3 no or bad\n"
    "answer, 4 meter not identified, 5 file error (or FILE exists), 6 cancelled,\n"
    "7 other driver error, 8 a word read back differs from the one written.";

// Where the tool writes and what it reads the confirmation from.
struct Flux {
    std::FILE* sortie;
    std::FILE* erreurs;
    std::FILE* entree;
};

std::string local(const std::string& cp1252) {
    return rt_from_cp1252(cp1252).toLocal8Bit().toStdString();
}

// Bytes as they can be printed: CR, LF and other bytes escaped.
std::string cite(const std::string& octets) {
    std::string s = "\"";
    for (const char c : octets) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\r')
            s += "\\r";
        else if (c == '\n')
            s += "\\n";
        else if (c == '"' || c == '\\')
            s += std::string("\\") + c;
        else if (u < 0x20 || u >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            s += hex;
        } else
            s += c;
    }
    return s + "\"";
}

std::string explain(int code) {
    switch (code) {
        case TORV2_ERR_OUVERTURE: return "the serial port cannot be opened";
        case TORV2_ERR_FERMETURE: return "closing the serial port failed";
        case TORV2_ERR_NON_IDENTIFIE:
            return "the meter is not identified (model code not valid or not readable)";
        case TORV2_ERR_ECRITURE: return "a command could not be written";
        case TORV2_ERR_FERME: return "the link is closed";
        case TORV2_ERR_REGLAGE_PORT: return "the port could not be set up after opening";
        case TORV2_ERR_SANS_REPONSE:
        case TORV2_ERR_TRAME: {
            // Both end a read whose frame was missing, cut short or refused:
            // say which, with what came.
            const std::string& recu = torv2_derniere_reponse;
            const size_t attendu = static_cast<size_t>(torv2_reponse_attendue);
            if (recu.empty())
                return code == TORV2_ERR_TRAME ? "the meter's answer is not a valid frame"
                                               : "no answer from the meter";
            if (recu.size() < attendu)
                return "incomplete answer from the meter (" + std::to_string(recu.size()) + " of " +
                       std::to_string(attendu) + " bytes: " + cite(recu) + ")";
            return "the meter answered " + cite(recu) + ", which is not a valid frame";
        }
        default: return "driver error";
    }
}

int exit_code_for(int code) {
    switch (code) {
        case TORV2_OK: return EXIT_OK;
        case TORV2_ERR_OUVERTURE:
        case TORV2_ERR_REGLAGE_PORT: return EXIT_PORT;
        case TORV2_ERR_NON_IDENTIFIE: return EXIT_NOT_IDENT;
        case TORV2_ERR_FERMETURE:
        case TORV2_ERR_ECRITURE:
        case TORV2_ERR_SANS_REPONSE:
        case TORV2_ERR_TRAME: return EXIT_LINK;
        default: return EXIT_DRIVER;
    }
}

int fail(const Flux& f, const std::string& what, int code) {
    std::fprintf(f.erreurs, "qxtorv2-meter: %s failed: %s (code %d)\n", what.c_str(),
                 explain(code).c_str(), code);
    if (torv2_port != 0) torv2_close();
    return exit_code_for(code);
}

// "COM1".."COM4" give their number; anything else is a device for port 1.
int port_from_argument(const std::string& arg) {
    if (arg.size() == 4 && std::toupper(static_cast<unsigned char>(arg[0])) == 'C' &&
        std::toupper(static_cast<unsigned char>(arg[1])) == 'O' &&
        std::toupper(static_cast<unsigned char>(arg[2])) == 'M' && arg[3] >= '1' && arg[3] <= '4')
        return arg[3] - '0';
    rt_set_com_device(1, arg);
    return 1;
}

// Opens and identifies. EEPROM commands go on with a meter whose model code
// is not valid: that is exactly when its EEPROM needs looking at.
int open_meter(const Flux& f, int port, bool tolerate_unidentified) {
    const int code = torv2_init(port, 0, 0, 0);
    if (code == TORV2_OK) return TORV2_OK;
    if (code == TORV2_ERR_NON_IDENTIFIE && tolerate_unidentified && torv2_port != 0) {
        std::fprintf(f.erreurs, "qxtorv2-meter: warning: %s; going on\n", explain(code).c_str());
        return TORV2_OK;
    }
    return code;
}

void print_identity(const Flux& f) {
    std::fprintf(f.sortie, "model code:      %d\n", torv2_instrument);
    std::fprintf(f.sortie, "bench-top:       %s\n", torv2_benchtop ? "yes" : "no");
    std::fprintf(f.sortie, "status version:  %d (%s status)\n", torv2_version,
                 torv2_version ? "short" : "long");
    std::fprintf(f.sortie, "switch:          %d\n", torv2_commut);
    std::fprintf(f.sortie, "fuse 1:          %s\n", torv2_fuse1 ? "blown" : "good");
    std::fprintf(f.sortie, "fuse 2:          %s\n", torv2_fuse2 ? "blown" : "good");
    std::fprintf(f.sortie, "last adjustment: %s\n", torv2_date[0] ? torv2_date : "unknown");
}

void print_status(const Flux& f) {
    std::fprintf(f.sortie, "switch:          %d\n", torv2_commut);
    std::fprintf(f.sortie, "configuration:   %d\n", torv2_ctrl_config);
    std::fprintf(f.sortie, "range:           %d\n", torv2_range);
    std::fprintf(f.sortie, "keyboard:        %d\n", torv2_keyboard);
    std::fprintf(f.sortie, "lrhd mem surv rel:          %d %d %d %d\n", torv2_lrhd, torv2_mem,
                 torv2_surv, torv2_rel);
    std::fprintf(f.sortie, "ranging type zoom bip:      %d %d %d %d\n", torv2_ranging, torv2_type,
                 torv2_zoom, torv2_bip);
    std::fprintf(f.sortie, "Ze reject sensorpt degre:   %d %d %d %d\n", torv2_Ze, torv2_reject,
                 torv2_sensorpt, torv2_degre);
    std::fprintf(f.sortie, "resol fuse1 fuse2 batt:     %d %d %d %d\n", torv2_resol, torv2_fuse1,
                 torv2_fuse2, torv2_batt);
    std::fprintf(f.sortie, "status version:  %d (%s status)\n", torv2_version,
                 torv2_version ? "short" : "long");
    if (torv2_version == 0) std::fprintf(f.sortie, "battery:         %04d\n", torv2_sbat);
}

bool confirm(const Flux& f, const std::string& port, const torv2_mots& words) {
    const size_t count = words.size();
    std::fprintf(f.erreurs,
                 "About to overwrite %zu EEPROM word%s of the meter on %s (addresses %02d to %02d%s).\n"
                 "Type yes to go on: ",
                 count, count == 1 ? "" : "s", port.c_str(), words.begin()->first,
                 words.rbegin()->first, words.count(60) ? ", model code included" : "");
    std::fflush(f.erreurs);
    char answer[32] = "";
    if (!f.entree || !std::fgets(answer, sizeof answer, f.entree)) return false;
    std::string a = answer;
    while (!a.empty() && (a.back() == '\n' || a.back() == '\r' || a.back() == ' ')) a.pop_back();
    return a == "yes" || a == "y" || a == "YES";
}

std::string two_digits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string now_text() {
    const RtDateTime t = rt_now_local();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// The 64 words just read, with what they say about the meter in the comments.
int backup(const Flux& f, const std::string& path, const std::string& serial) {
    torv2_mots words;
    for (int a = 0; a < 64; ++a) words[a] = torv2_data_eeprom[a];
    // Model and bench-top as the saved words have them, whether the meter
    // could be identified or not.
    const int model = static_cast<int>(std::strtol(torv2_data_eeprom[60], nullptr, 16));
    const int benchtop = std::strncmp(torv2_data_eeprom[59], "AA", 2) == 0 ? 1 : 0;
    const std::string serial_cp1252 = rt_to_cp1252(rt_chemin_vers_qt(serial));
    std::string text;
    std::string error;
    if (torv2_sauvegarde_ecrit(words,
                               torv2_sauvegarde_entete("qxtorv2-meter", model, benchtop,
                                                       serial_cp1252, now_text()),
                               &text, &error) != 0) {
        std::fprintf(f.erreurs, "qxtorv2-meter: the words read cannot be saved: %s\n", error.c_str());
        return EXIT_DRIVER;
    }
    if (rt_ecrire_fichier(path, text) != 0) {
        std::fprintf(f.erreurs, "qxtorv2-meter: cannot write %s\n", path.c_str());
        return EXIT_FILE;
    }
    std::fprintf(f.sortie, "64 words saved to %s\n", path.c_str());
    return EXIT_OK;
}

// Writes the words in address order, then reads each back: the meter's
// acknowledgement is one byte of any value and proves nothing.
int restore(const Flux& f, const torv2_mots& words, const std::string& path) {
    for (const auto& [address, word] : words) {
        Delay(0.2);
        if (int code = torv2_write_eeprom(address, word.c_str()))
            return fail(f, "writing word " + two_digits(address), code);
    }
    for (const auto& [address, word] : words) {
        if (int code = torv2_read_eeprom(address, 1))
            return fail(f, "reading back word " + two_digits(address), code);
        if (word != torv2_code_eeprom) {
            std::fprintf(f.erreurs,
                         "qxtorv2-meter: word %02d reads back %s instead of %s: the meter does not "
                         "hold what was written\n",
                         address, torv2_code_eeprom, word.c_str());
            torv2_close();
            return EXIT_VERIFY;
        }
    }
    std::fprintf(f.sortie, "%zu word%s written from %s and read back\n", words.size(),
                 words.size() == 1 ? "" : "s", path.c_str());
    return EXIT_OK;
}

}  // namespace

// The tool without its process: arguments after the program name, in the
// file system's encoding.
int qxtorv2_meter_run(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                      std::FILE* in) {
    const Flux f{out, err, in};
    QStringList liste{QStringLiteral("qxtorv2-meter")};
    for (const std::string& a : arguments) liste << rt_chemin_vers_qt(a);
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption opt_yes({QStringLiteral("y"), QStringLiteral("yes")},
                                     QStringLiteral("eeprom-restore without asking."));
    const QCommandLineOption opt_force(QStringLiteral("force"),
                                       QStringLiteral("Let eeprom-backup replace an existing FILE."));
    const QCommandLineOption opt_serial(QStringLiteral("serial"),
                                        QStringLiteral("The meter's serial number, noted in the backup."),
                                        QStringLiteral("TEXT"));
    parser.addOptions({opt_yes, opt_force, opt_serial});
    parser.addPositionalArgument(QStringLiteral("PORT"), QStringLiteral("COM1..COM4 or a device path."));
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("identify, status, read, eeprom-dump, eeprom-backup or eeprom-restore."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The backup file of eeprom-backup and eeprom-restore."),
                                 QStringLiteral("[FILE]"));
    if (const std::optional<int> fin = rt_cli_parse(parser, liste, {out, err})) return *fin;
    const bool yes = parser.isSet(opt_yes);
    const bool force = parser.isSet(opt_force);
    const std::string serial = rt_chemin_de_qt(parser.value(opt_serial));
    std::vector<std::string> args;
    for (const QString& a : parser.positionalArguments()) args.push_back(rt_chemin_de_qt(a));
    if (args.size() < 2) return rt_cli_usage_error(QStringLiteral("PORT and COMMAND are needed"));
    const std::string& port_arg = args[0];
    const std::string& command = args[1];
    const bool needs_file = command == "eeprom-backup" || command == "eeprom-restore";
    const bool known = needs_file || command == "identify" || command == "status" ||
                       command == "read" || command == "eeprom-dump";
    if (!known) return rt_cli_usage_error(QStringLiteral("unknown command %1").arg(rt_chemin_vers_qt(command)));
    if (args.size() != (needs_file ? 3u : 2u))
        return rt_cli_usage_error(QStringLiteral("wrong number of arguments for %1").arg(rt_chemin_vers_qt(command)));

    // Everything about the file is settled before the meter is touched.
    torv2_mots to_restore;
    if (command == "eeprom-backup" && !force && QFileInfo::exists(rt_chemin_vers_qt(args[2]))) {
        std::fprintf(err, "qxtorv2-meter: %s exists; give --force to replace it\n", args[2].c_str());
        return EXIT_FILE;
    }
    if (command == "eeprom-restore") {
        std::string text;
        if (!rt_lire_fichier(args[2], &text)) {
            std::fprintf(err, "qxtorv2-meter: cannot read %s\n", args[2].c_str());
            return EXIT_FILE;
        }
        const torv2_sauvegarde read = torv2_sauvegarde_lit(text);
        if (!read.erreur.empty()) {
            if (read.ligne > 0)
                std::fprintf(err, "qxtorv2-meter: %s:%d: %s\n", args[2].c_str(), read.ligne,
                             read.erreur.c_str());
            else
                std::fprintf(err, "qxtorv2-meter: %s: %s\n", args[2].c_str(), read.erreur.c_str());
            return EXIT_FILE;
        }
        to_restore = read.mots;
    }

    const PopupResponder previous = rt_set_popup_responder([err](const PopupRequest& r) {
        std::fprintf(err, "qxtorv2-meter: popup \"%s\": %s [%s | %s | %s] -> Cancel\n",
                     local(r.title).c_str(), local(r.text).c_str(), local(r.buttons[0]).c_str(),
                     local(r.buttons[1]).c_str(), local(r.buttons[2]).c_str());
        PopupAnswer a;
        a.button = r.escapeButton;
        return a;
    });
    struct Remet {
        PopupResponder r;
        ~Remet() { rt_set_popup_responder(r); }
    } remet{previous};

    const int port = port_from_argument(port_arg);
    const bool eeprom = command.rfind("eeprom-", 0) == 0;
    if (int code = open_meter(f, port, eeprom)) {
        std::fprintf(err, "qxtorv2-meter: device %s\n", rt_com_device(port).c_str());
        return fail(f, "opening the meter", code);
    }

    int result = EXIT_OK;
    if (command == "identify") {
        print_identity(f);
    } else if (command == "status") {
        print_status(f);
    } else if (command == "read") {
        if (int code = torv2_data(3)) return fail(f, "reading", code);
        std::fprintf(out, "display: \"%s\"\nunit:    \"%s\"\nvalue:   %.7g\n", torv2_smeasure,
                     torv2_unit, static_cast<double>(torv2_dmeasure));
    } else if (command == "eeprom-dump" || command == "eeprom-backup") {
        if (int code = torv2_verif_eeprom()) return fail(f, "reading the EEPROM", code);
        if (command == "eeprom-dump") {
            for (int a = 0; a < 64; ++a) std::fprintf(out, "%02d %s\n", a, torv2_data_eeprom[a]);
        } else {
            result = backup(f, args[2], serial);
        }
    } else {  // eeprom-restore
        if (!yes && !confirm(f, port_arg, to_restore)) {
            std::fprintf(err, "qxtorv2-meter: restore cancelled, nothing written\n");
            torv2_close();
            return EXIT_CANCELLED;
        }
        result = restore(f, to_restore, args[2]);
    }
    if (torv2_port != 0) torv2_close();
    return result;
}

#ifndef QXTORV2_METER_SANS_MAIN
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Qt takes the user's locale; files, the meter and the simulator always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    std::vector<std::string> arguments;
    const QStringList list = QCoreApplication::arguments();
    // Arguments as Qt has them, so that a file name reaches the open call in
    // the file system's encoding on Windows too.
    for (qsizetype i = 1; i < list.size(); ++i) arguments.push_back(rt_chemin_de_qt(list[i]));
    return qxtorv2_meter_run(arguments, stdout, stderr, stdin);
}
#endif
