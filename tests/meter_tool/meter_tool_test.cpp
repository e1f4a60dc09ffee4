// qxtorv2-meter run in-process against the simulated meter (and a scripted
// peer where the simulated meter cannot misbehave enough): commands, exit
// codes, messages and the backup file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/suite_simulateur.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "sim/sim_meter.h"
#include "torv2/pty_peer.h"
#include "torv2/torv2.h"
#include "torv2/torv2_sauvegarde.h"

int qxtorv2_meter_run(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                      std::FILE* in);

namespace {
struct Sortie {
    int code;
    std::string out, err;
};

std::string contents(std::FILE* f) {
    std::string s;
    std::rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) s.append(buffer, n);
    std::fclose(f);
    return s;
}

Sortie run_tool(const std::vector<std::string>& args, const std::string& input = "") {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::FILE* in = std::tmpfile();
    std::fputs(input.c_str(), in);
    std::rewind(in);
    Sortie r;
    r.code = qxtorv2_meter_run(args, out, err, in);
    std::fclose(in);
    r.out = contents(out);
    r.err = contents(err);
    return r;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class MeterTool : public SuiteSimulateur {
protected:

    void SetUp() override {
        if (s_device.empty()) GTEST_SKIP() << "no pseudo-terminal on this system";
        ASSERT_TRUE(dir_.isValid());
        sim_reset();
        sim_set_pacing(false);
        rt_set_wait_scale(0.1);
        rt_set_fixed_datetime("2024-11-03 14:05:09");
    }
    void TearDown() override {
        if (torv2_port != 0) torv2_close();
        sim_set_fault(SIM_FAULT_NONE);
        rt_set_wait_scale(0.02);
        rt_set_fixed_datetime("");
        rt_set_ecriture_defaillante(-1);
        rt_set_com_device(1, "");
    }
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
    static std::string read(const std::string& file) {
        std::string text;
        EXPECT_TRUE(rt_lire_fichier(file, &text)) << file;
        return text;
    }
    static void write(const std::string& file, const std::string& text) {
        ASSERT_EQ(rt_ecrire_fichier(file, text, RT_ECRITURE_BINAIRE), 0);
    }
    static std::vector<std::string> commands() {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return sim_log_commands();
    }

    QTemporaryDir dir_;
};
}  // namespace

TEST_F(MeterTool, ArgumentsAreCheckedBeforeThePortIsOpened) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Usage errors are exit status 2, named on standard error, as in every program.
    const Case cases[] = {
        {{}, 2, "qxtorv2-meter: PORT and COMMAND are needed (see --help)"},
        {{s_device}, 2, "PORT and COMMAND are needed"},
        {{s_device, "reset"}, 2, "unknown command reset"},
        {{s_device, "identify", "extra"}, 2, "wrong number of arguments for identify"},
        {{s_device, "eeprom-backup"}, 2, "wrong number of arguments for eeprom-backup"},
        {{s_device, "identify", "--frobnicate"}, 2, "Unknown option 'frobnicate'"},
        {{s_device, "eeprom-backup", "x", "--serial"}, 2, "Missing value after '--serial'"},
    };
    for (const Case& c : cases) {
        const Sortie r = run_tool(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(has(r.err, c.message)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(commands().empty()) << "the meter was not spoken to";

    const Sortie help = run_tool({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(has(help.out, "\"NN WWWW\"")) << "the backup format is documented";
    EXPECT_TRUE(has(help.out, "--force"));
    EXPECT_TRUE(has(help.out, "8 a word read back differs"));
    EXPECT_TRUE(has(help.out, "1 port cannot be opened, 2 wrong usage")) << "the exit codes as they are";
    EXPECT_EQ(help.err, "");
}

TEST_F(MeterTool, IdentifyStatusAndReadAgainstTheSimulatedMeter) {
    sim_set_model(10);
    sim_set_benchtop(true);
    sim_set_switch(6);
    sim_apply(SIM_VOLT, 1.5);
    Sortie r = run_tool({s_device, "identify"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.out, "model code:      10\n")) << r.out;
    EXPECT_TRUE(has(r.out, "bench-top:       yes\n")) << r.out;
    EXPECT_EQ(torv2_port, 0) << "the link is closed at the end";

    r = run_tool({s_device, "status"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.out, "switch:          6\n")) << r.out;

    r = run_tool({s_device, "read"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.out, "display: \"" + sim_display().substr(0, 7) + "\"")) << r.out;
    char value[32];
    std::snprintf(value, sizeof value, "value:   %.7g\n", static_cast<double>(torv2_dmeasure));
    EXPECT_TRUE(has(r.out, value)) << r.out;
    EXPECT_NEAR(torv2_dmeasure, 1.5, 0.05);
}

TEST_F(MeterTool, OpeningFailuresHaveTheirOwnExitCodes) {
    Sortie r = run_tool({QDir::temp().filePath("no-such-tty-qx").toStdString(), "identify"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(has(r.err, "the serial port cannot be opened (code -4)")) << r.err;

    ASSERT_TRUE(sim_set_eeprom_text(60, "0006"));
    r = run_tool({s_device, "identify"});
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(has(r.err, "not identified (model code not valid or not readable) (code 223)")) << r.err;
}

TEST_F(MeterTool, BackupWritesCommentsAndTheSixtyFourWordsThatRestoreReads) {
    for (int a = 0; a < 64; ++a) sim_set_eeprom(a, static_cast<unsigned short>(0x0F1E * a + 7));
    ASSERT_TRUE(sim_set_eeprom_text(60, "000A"));
    ASSERT_TRUE(sim_set_eeprom_text(59, "AA00"));
    const std::string file = path("meter.eep");
    const Sortie r = run_tool({s_device, "eeprom-backup", file, "--serial", "SN-4711"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "64 words saved to " + file + "\n");

    std::string expected =
        "# TORV II EEPROM backup\n"
        "# program: qxtorv2-meter\n"
        "# model code: 10\n"
        "# bench-top: yes\n"
        "# serial number: SN-4711\n"
        "# date: 2024-11-03 14:05:09\n";
    for (int a = 0; a < 64; ++a) {
        char line[16];
        std::snprintf(line, sizeof line, "%02d %s\n", a, sim_eeprom_text(a).c_str());
        expected += line;
    }
#ifdef _WIN32
    std::string crlf;
    for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    expected = crlf;
#endif
    EXPECT_EQ(read(file), expected);
    const torv2_sauvegarde back = torv2_sauvegarde_lit(read(file));
    ASSERT_EQ(back.erreur, "");
    EXPECT_EQ(back.mots.size(), 64u);
}

TEST_F(MeterTool, BackupKeepsAnExistingFileUnlessForcedAndNeverLeavesHalfAFile) {
    const std::string file = path("meter.eep");
    write(file, "keep me\n");
    sim_clear_log();
    Sortie r = run_tool({s_device, "eeprom-backup", file});
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(has(r.err, file + " exists; give --force to replace it")) << r.err;
    EXPECT_EQ(read(file), "keep me\n");
    EXPECT_TRUE(commands().empty()) << "refused before the meter is touched";

    // A write that fails half-way leaves the old file as it was, and no other.
    rt_set_ecriture_defaillante(100);
    r = run_tool({s_device, "eeprom-backup", file, "--force"});
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(has(r.err, "cannot write " + file)) << r.err;
    EXPECT_EQ(read(file), "keep me\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"meter.eep"});

    const std::string fresh = path("fresh.eep");
    r = run_tool({s_device, "eeprom-backup", fresh});
    EXPECT_EQ(r.code, 5);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fresh)));

    rt_set_ecriture_defaillante(-1);
    r = run_tool({s_device, "eeprom-backup", file, "--force"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(torv2_sauvegarde_lit(read(file)).mots.size(), 64u);
}

TEST_F(MeterTool, RestoreWritesTheFilesWordsInAddressOrderThenReadsThemBack) {
    const std::string file = path("part.eep");
    write(file, "# three words, any order\r\n34 8003\r\n\r\n00 0a1b\r\n63 FFFF\r\n");
    sim_clear_log();
    const Sortie r = run_tool({s_device, "eeprom-restore", file, "--yes"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "3 words written from " + file + " and read back\n");
    EXPECT_EQ(sim_eeprom(0), 0x0A1B);
    EXPECT_EQ(sim_eeprom(34), 0x8003);
    EXPECT_EQ(sim_eeprom(63), 0xFFFF);
    const auto sent = commands();
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(sent.end() - 6, sent.end()),
              (std::vector<std::string>{"00000:1;", "00228003", "003?????", "1000", "1022", "103?"}));
}

TEST_F(MeterTool, RestoreReadsTodaysBareSixtyFourLineFiles) {
    std::string text;
    for (int a = 0; a < 64; ++a) {
        char line[16];
        std::snprintf(line, sizeof line, "%02d %04X\n", a, 0x0101 * a);
        text += line;
    }
    const std::string file = path("old.eep");
    write(file, text);
    const Sortie r = run_tool({s_device, "eeprom-restore", file, "--yes"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (int a = 0; a < 64; ++a) EXPECT_EQ(sim_eeprom(a), 0x0101 * a) << a;
}

TEST_F(MeterTool, RestoreRefusesABadFileOrNoConfirmationBeforeWritingAnything) {
    const unsigned short before = sim_eeprom(5);
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"duplicate", "05 1234\n06 0000\n05 1234\n", ":3: address 05 given twice (first on line 1)"},
        {"bad_digit", "# x\n05 12G4\n", ":2: \"G\" is not a hexadecimal digit"},
        {"address_64", "64 0000\n", ":1: address 64 is not 00 to 63"},
        {"empty", "", ": no word"},
    };
    for (const Case& c : cases) {
        const std::string file = path(c.name);
        write(file, c.text);
        sim_clear_log();
        const Sortie r = run_tool({s_device, "eeprom-restore", file, "--yes"});
        EXPECT_EQ(r.code, 5) << c.name;
        EXPECT_TRUE(has(r.err, file + c.message)) << r.err;
        EXPECT_TRUE(commands().empty()) << c.name;
    }
    Sortie r = run_tool({s_device, "eeprom-restore", path("missing.eep"), "--yes"});
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(has(r.err, "cannot read")) << r.err;

    const std::string file = path("one.eep");
    write(file, "05 1234\n");
    r = run_tool({s_device, "eeprom-restore", file}, "no\n");
    EXPECT_EQ(r.code, 6);
    EXPECT_TRUE(has(r.err, "About to overwrite 1 EEPROM word of the meter on " + s_device +
                               " (addresses 05 to 05).\nType yes")) << r.err;
    EXPECT_EQ(sim_eeprom(5), before);
    r = run_tool({s_device, "eeprom-restore", file}, "yes\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(sim_eeprom(5), 0x1234);
}

// A meter on a scripted peer: it answers the identification, reads and
// writes words from its own memory, and does whatever a test asks besides.
class MeterToolPeer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!peer_start(&device_)) GTEST_SKIP() << "no pseudo-terminal on this system";
        rt_set_wait_scale(0.02);
        ASSERT_TRUE(dir_.isValid());
        peer_set_script([this](const std::string& c) -> std::string {
            std::lock_guard<std::mutex> lock(mutex_);
            auto address = [&](size_t i) { return 16 * (c[i] - '0') + (c[i + 1] - '0'); };
            if (c == "35") return "1610010000" "9120\r";
            if (c == "30") return reading_;
            if (c.size() == 4 && c.compare(0, 2, "10") == 0) {
                const int a = address(2);
                if (a == 60) return "0001\r";
                return (eeprom_.count(a) ? eeprom_[a] : "0000") + "\r";
            }
            if (c.size() == 8 && c.compare(0, 2, "00") == 0) {
                const int a = address(2);
                if (!acknowledge_) return std::string();
                eeprom_[a] = stuck_.count(a) ? c.substr(4, 3) + "?" : c.substr(4);
                return "\x06";
            }
            return std::string();
        });
    }
    void TearDown() override {
        if (torv2_port != 0) torv2_close();
        peer_stop();
        rt_set_com_device(1, "");
    }
    void answer_readings(const std::string& frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        reading_ = frame;
    }
    // Writes after the identification stay unanswered.
    void ignore_writes() {
        std::lock_guard<std::mutex> lock(mutex_);
        acknowledge_ = false;
    }
    // The word keeps its last nibble at "?" whatever is written.
    void stick(int address) {
        std::lock_guard<std::mutex> lock(mutex_);
        stuck_[address] = true;
    }
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    std::string device_;
    QTemporaryDir dir_;
    std::mutex mutex_;
    std::string reading_;
    std::map<int, std::string> eeprom_;  // nibble characters by address
    std::map<int, bool> stuck_;
    bool acknowledge_ = true;
};

// A failed reading says what came: nothing, too little, or a frame that is
// not one, each with the driver's code.
TEST_F(MeterToolPeer, FailedReadingSaysWhatHappened) {
    struct Case {
        std::string frame;
        const char* message;
    };
    const Case cases[] = {
        {"", "reading failed: no answer from the meter (code 240)"},
        {"    inf VDC    \r",
         "reading failed: the meter answered \"    inf VDC    \\r\", which is not a valid frame (code 240)"},
        {" 1.2345 VDC    \n",
         "reading failed: the meter answered \" 1.2345 VDC    \\n\", which is not a valid frame (code 240)"},
        {" 1.23",
         "reading failed: incomplete answer from the meter (5 of 16 bytes: \" 1.23\") (code 240)"},
    };
    for (const Case& c : cases) {
        answer_readings(c.frame);
        const Sortie r = run_tool({device_, "read"});
        EXPECT_EQ(r.code, 3) << c.message;
        EXPECT_TRUE(has(r.err, c.message)) << r.err;
        EXPECT_TRUE(has(r.err, "popup \"Attention!\"")) << "three attempts, then the link popup";
    }
    answer_readings(" 1.2345 VDC    \r");
    const Sortie r = run_tool({device_, "read"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "display: \" 1.2345\"\nunit:    \" VDC    \"\nvalue:   1.2345\n");
}

TEST_F(MeterToolPeer, RestoreStopsAtAWordTheMeterDoesNotAcknowledge) {
    const std::string file = path("two.eep");
    ASSERT_EQ(rt_ecrire_fichier(file, "05 1234\n06 5678\n"), 0);
    ignore_writes();
    const Sortie r = run_tool({device_, "eeprom-restore", file, "--yes"});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(has(r.err, "writing word 05 failed: no answer from the meter (code 240)")) << r.err;
    const auto sent = peer_commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "00051234") << "nothing after the word that failed";
}

// A meter that acknowledges every write but keeps another value in a word:
// only reading back shows it.
TEST_F(MeterToolPeer, RestoreNamesTheFirstWordThatReadsBackDifferently) {
    stick(20);
    stick(30);
    const std::string file = path("b.eep");
    ASSERT_EQ(rt_ecrire_fichier(file, "30 3333\n10 1111\n20 2222\n"), 0);
    const Sortie r = run_tool({device_, "eeprom-restore", file, "--yes"});
    EXPECT_EQ(r.code, 8);
    EXPECT_TRUE(has(r.err, "word 20 reads back 222F instead of 2222")) << r.err;
    EXPECT_FALSE(has(r.err, "word 30")) << "the first difference is named";
    EXPECT_EQ(r.out, "");
    const auto sent = peer_commands();
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(sent.end() - 5, sent.end()),
              (std::vector<std::string>{"000:1111", "00142222", "001>3333", "100:", "1014"}));
}
