// qxtorv2-meter: talks to a TORV II meter from the command line through the
// program's own driver, without a window.
//
//   qxtorv2-meter PORT identify | status | read | eeprom-dump
//   qxtorv2-meter PORT eeprom-backup FILE
//   qxtorv2-meter PORT eeprom-restore FILE [--yes]
//
// PORT is COM1..COM4 (mapped to a device as the program maps it) or a device
// path. The link popup is answered "Cancel" and printed on stderr, so the
// tool never waits for a click.
#include <clocale>
#include <QCoreApplication>
#include <QString>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/rt_serial.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "torv2/torv2.h"

namespace {

enum {
    EXIT_OK = 0,
    EXIT_USAGE = 1,
    EXIT_PORT = 2,        // the port cannot be opened
    EXIT_LINK = 3,        // the meter does not answer or answers badly
    EXIT_NOT_IDENT = 4,   // the meter is not identified
    EXIT_FILE = 5,        // backup file cannot be read or written
    EXIT_CANCELLED = 6,   // restore not confirmed
    EXIT_DRIVER = 7,      // any other driver error
};

const char* const kUsage =
    "usage: qxtorv2-meter PORT COMMAND [FILE] [--yes]\n"
    "  PORT     COM1..COM4 or a device path (e.g. /dev/ttyUSB0)\n"
    "  COMMAND  identify        model, bench-top, status version, switch, fuses, last adjustment\n"
    "           status          every field of the status answer\n"
    "           read            one reading\n"
    "           eeprom-dump     the 64 EEPROM words\n"
    "           eeprom-backup FILE    save words 0-63 to FILE, one \"NN WWWW\" per line\n"
    "           eeprom-restore FILE   write words 0-63 from FILE (asks first unless --yes)\n"
    "exit codes: 0 ok, 1 usage, 2 port cannot be opened, 3 no or bad answer,\n"
    "            4 meter not identified, 5 file error, 6 cancelled, 7 other driver error\n";

std::string local(const std::string& cp1252) {
    return rt_from_cp1252(cp1252).toLocal8Bit().toStdString();
}

const char* explain(int code) {
    switch (code) {
        case -4: return "the serial port cannot be opened";
        case 221: return "closing the serial port failed";
        case 223: return "the meter is not identified (model code not valid or not readable)";
        case 230: return "a command could not be written";
        case 232: return "the link is closed";
        case 239: return "the port could not be set up after opening";
        case 240: return "no answer from the meter";
        case 303: return "the meter's answer is not a valid frame";
        default: return "driver error";
    }
}

int exit_code_for(int code) {
    switch (code) {
        case 0: return EXIT_OK;
        case -4:
        case 239: return EXIT_PORT;
        case 223: return EXIT_NOT_IDENT;
        case 221:
        case 230:
        case 240:
        case 303: return EXIT_LINK;
        default: return EXIT_DRIVER;
    }
}

int fail(const char* what, int code) {
    std::fprintf(stderr, "qxtorv2-meter: %s failed: %s (code %d)\n", what, explain(code), code);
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
int open_meter(int port, bool tolerate_unidentified) {
    const int code = torv2_init(port, 0, 0, 0);
    if (code == 0) return 0;
    if (code == 223 && tolerate_unidentified && torv2_port != 0) {
        std::fprintf(stderr, "qxtorv2-meter: warning: %s; going on\n", explain(code));
        return 0;
    }
    return code;
}

void print_identity() {
    std::printf("model code:      %d\n", torv2_instrument);
    std::printf("bench-top:       %s\n", torv2_benchtop ? "yes" : "no");
    std::printf("status version:  %d (%s status)\n", torv2_version, torv2_version ? "short" : "long");
    std::printf("switch:          %d\n", torv2_commut);
    std::printf("fuse 1:          %s\n", torv2_fuse1 ? "blown" : "good");
    std::printf("fuse 2:          %s\n", torv2_fuse2 ? "blown" : "good");
    std::printf("last adjustment: %s\n", torv2_date[0] ? torv2_date : "unknown");
}

void print_status() {
    std::printf("switch:          %d\n", torv2_commut);
    std::printf("configuration:   %d\n", torv2_ctrl_config);
    std::printf("range:           %d\n", torv2_range);
    std::printf("keyboard:        %d\n", torv2_keyboard);
    std::printf("lrhd mem surv rel:          %d %d %d %d\n", torv2_lrhd, torv2_mem, torv2_surv, torv2_rel);
    std::printf("ranging type zoom bip:      %d %d %d %d\n", torv2_ranging, torv2_type, torv2_zoom, torv2_bip);
    std::printf("Ze reject sensorpt degre:   %d %d %d %d\n", torv2_Ze, torv2_reject, torv2_sensorpt, torv2_degre);
    std::printf("resol fuse1 fuse2 batt:     %d %d %d %d\n", torv2_resol, torv2_fuse1, torv2_fuse2, torv2_batt);
    std::printf("status version:  %d (%s status)\n", torv2_version, torv2_version ? "short" : "long");
    if (torv2_version == 0) std::printf("battery:         %04d\n", torv2_sbat);
}

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Words 0-63, one "NN WWWW" line each, every address exactly once.
bool read_backup(const std::string& path, std::vector<std::string>* words, std::string* error) {
    std::FILE* f = rt_fopen(path, "r");
    if (!f) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    words->assign(64, std::string());
    char line[256];
    int number = 0;
    bool ok = true;
    while (ok && std::fgets(line, sizeof line, f)) {
        ++number;
        std::string s = line;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
        if (s.empty()) continue;
        const bool form = s.size() == 7 && std::isdigit(static_cast<unsigned char>(s[0])) &&
                          std::isdigit(static_cast<unsigned char>(s[1])) && s[2] == ' ' &&
                          is_hex(s[3]) && is_hex(s[4]) && is_hex(s[5]) && is_hex(s[6]);
        const int address = form ? (s[0] - '0') * 10 + (s[1] - '0') : -1;
        if (!form || address > 63) {
            *error = path + ":" + std::to_string(number) + ": expected \"NN WWWW\" with NN 00 to 63";
            ok = false;
        } else if (!(*words)[address].empty()) {
            *error = path + ":" + std::to_string(number) + ": word " + std::to_string(address) +
                     " given twice";
            ok = false;
        } else {
            std::string w = s.substr(3);
            for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            (*words)[address] = w;
        }
    }
    std::fclose(f);
    if (!ok) return false;
    for (int a = 0; a < 64; ++a)
        if ((*words)[a].empty()) {
            *error = path + ": word " + std::to_string(a) + " missing";
            return false;
        }
    return true;
}

bool write_backup(const std::string& path, std::string* error) {
    std::FILE* f = rt_fopen(path, "w");
    if (!f) {
        *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    for (int a = 0; a < 64; ++a) std::fprintf(f, "%02d %s\n", a, torv2_data_eeprom[a]);
    const bool ok = std::fflush(f) == 0 && !std::ferror(f);
    if (std::fclose(f) != 0 || !ok) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool confirm(const std::string& port) {
    std::fprintf(stderr,
                 "About to overwrite the 64 EEPROM words of the meter on %s, calibration "
                 "coefficients and model code included.\nType yes to go on: ",
                 port.c_str());
    char answer[32] = "";
    if (!std::fgets(answer, sizeof answer, stdin)) return false;
    std::string a = answer;
    while (!a.empty() && (a.back() == '\n' || a.back() == '\r' || a.back() == ' ')) a.pop_back();
    return a == "yes" || a == "y" || a == "YES";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Qt takes the user's locale; files, the meter and the simulator always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");

    std::vector<std::string> args;
    bool yes = false;
    // Arguments as Qt has them, so that a file name reaches the open call in
    // the file system's encoding on Windows too.
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        const std::string a = rt_chemin_de_qt(arguments.at(i));
        if (a == "--yes" || a == "-y")
            yes = true;
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return EXIT_OK;
        } else
            args.push_back(a);
    }
    if (args.size() < 2) {
        std::fputs(kUsage, stderr);
        return EXIT_USAGE;
    }
    const std::string& port_arg = args[0];
    const std::string& command = args[1];
    const bool needs_file = command == "eeprom-backup" || command == "eeprom-restore";
    const bool known = needs_file || command == "identify" || command == "status" ||
                       command == "read" || command == "eeprom-dump";
    if (!known || args.size() != (needs_file ? 3u : 2u)) {
        std::fprintf(stderr, "qxtorv2-meter: %s\n%s",
                     known ? "wrong number of arguments" : ("unknown command " + command).c_str(),
                     kUsage);
        return EXIT_USAGE;
    }

    rt_set_popup_responder([](const PopupRequest& r) {
        std::fprintf(stderr, "qxtorv2-meter: popup \"%s\": %s [%s | %s | %s] -> Cancel\n",
                     local(r.title).c_str(), local(r.text).c_str(), local(r.buttons[0]).c_str(),
                     local(r.buttons[1]).c_str(), local(r.buttons[2]).c_str());
        PopupAnswer a;
        a.button = r.escapeButton;
        return a;
    });

    std::vector<std::string> restore;
    if (command == "eeprom-restore") {
        std::string error;
        if (!read_backup(args[2], &restore, &error)) {
            std::fprintf(stderr, "qxtorv2-meter: %s\n", error.c_str());
            return EXIT_FILE;
        }
    }

    const int port = port_from_argument(port_arg);
    const bool eeprom = command.rfind("eeprom-", 0) == 0;
    if (int code = open_meter(port, eeprom)) {
        std::fprintf(stderr, "qxtorv2-meter: device %s\n", rt_com_device(port).c_str());
        return fail("opening the meter", code);
    }

    if (command == "identify") {
        print_identity();
    } else if (command == "status") {
        print_status();
    } else if (command == "read") {
        if (int code = torv2_data(3)) return fail("reading", code);
        std::printf("display: \"%s\"\nunit:    \"%s\"\nvalue:   %.7g\n", torv2_smeasure, torv2_unit,
                    static_cast<double>(torv2_dmeasure));
    } else if (command == "eeprom-dump" || command == "eeprom-backup") {
        if (int code = torv2_verif_eeprom()) return fail("reading the EEPROM", code);
        if (command == "eeprom-dump") {
            for (int a = 0; a < 64; ++a) std::printf("%02d %s\n", a, torv2_data_eeprom[a]);
        } else {
            std::string error;
            if (!write_backup(args[2], &error)) {
                std::fprintf(stderr, "qxtorv2-meter: %s\n", error.c_str());
                torv2_close();
                return EXIT_FILE;
            }
            std::printf("64 words saved to %s\n", args[2].c_str());
        }
    } else {  // eeprom-restore
        if (!yes && !confirm(port_arg)) {
            std::fprintf(stderr, "qxtorv2-meter: restore cancelled, nothing written\n");
            torv2_close();
            return EXIT_CANCELLED;
        }
        for (int a = 0; a < 64; ++a) CopyString(torv2_data_eeprom[a], restore[a].c_str());
        if (int code = torv2_trans_eeprom()) return fail("writing the EEPROM", code);
        std::printf("64 words written from %s\n", args[2].c_str());
    }
    torv2_close();
    return EXIT_OK;
}
