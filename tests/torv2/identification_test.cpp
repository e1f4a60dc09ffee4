// Opening the link, identification, status and the EEPROM words.
#include <cstring>

#include "torv2_fixture.h"

namespace {
// The escape is logged as a command of its own, so it stands before the first word request in the
// expected lists.
const char kEsc[] = "\x1b";
}

// A word request is "10" followed by the address as two characters, each 0x30 plus a nibble: word
// 60 is 0x3C and goes out as "103<", word 62 is 0x3E and goes out as "103>". The expected order is
// 60, 59, 55, 53, 54, 61, 62, which is not address order, and the status request "35" comes last.
TEST_F(Torv2Sim, IdentificationAsksTheWordsInOrderThenTheStatus) {
    ASSERT_TRUE(sim_set_eeprom_text(59, "AA00"));
    ASSERT_TRUE(sim_set_eeprom_text(55, "0470"));
    ASSERT_TRUE(sim_set_eeprom_text(53, "2359"));
    ASSERT_TRUE(sim_set_eeprom_text(54, "0009"));
    ASSERT_TRUE(sim_set_eeprom_text(61, "0003"));
    ASSERT_TRUE(sim_set_eeprom_text(62, "1124"));
    sim_set_model(10);

    ASSERT_EQ(torv2_init(1, 0, 0, 0), 0);
    EXPECT_EQ(commands(), (std::vector<std::string>{kEsc, "103<", "103;", "1037", "1035", "1036",
                                                     "103=", "103>", "35"}));
    EXPECT_EQ(torv2_port, 1);
    EXPECT_EQ(torv2_instrument, 10);
    EXPECT_EQ(torv2_point, 10);
    EXPECT_EQ(torv2_benchtop, 1);
    EXPECT_EQ(torv2_ohm_value, 470);
    // The clock joins words 54 and 53 as decimal digits: 0009 and 2359 give 9 * 10000 + 2359 =
    // 92359. Words 61 and 62 give the date in the same way, 0003 and 1124 becoming 03/11/24.
    EXPECT_EQ(torv2_clock, 92359);
    EXPECT_STREQ(torv2_date, "03/11/24");
}

// The word is taken as hexadecimal and counts as a whole: 000D gives point 13, while 0108 is
// refused although 0008 is accepted.
TEST_F(Torv2Sim, ModelCodeOfWord60DecidesTheIdentification) {
    struct Case {
        const char* word60;
        int result;
        int point;
    };
    const Case cases[] = {
        {"0000", 0, 0},    {"0005", 0, 5},     {"0008", 0, 8},     {"000D", 0, 13},
        {"0006", 223, -1}, {"0007", 223, -1},  {"000E", 223, -1},  {"0010", 223, -1},
        {"0108", 223, -1},
    };
    for (const Case& c : cases) {
        // The exact comparison of commands further down needs a log that holds the requests of
        // this case only.
        sim_reset();
        sim_set_pacing(false);
        ASSERT_TRUE(sim_set_eeprom_text(60, c.word60));
        EXPECT_EQ(torv2_init(1, 0, 0, 0), c.result) << c.word60;
        if (c.result == 0) {
            EXPECT_EQ(torv2_point, c.point) << c.word60;
        } else {
            EXPECT_EQ(torv2_port, 1) << "an unidentified meter leaves the link open";
            // nothing asked after word 60
            EXPECT_EQ(commands(), (std::vector<std::string>{kEsc, "103<"})) << c.word60;
        }
    }
}

TEST_F(Torv2Sim, StatusOfAnotherModelIs223AndStoresNothing) {
    open_meter();
    // Values the simulated meter does not report here, so a status that stored anything before
    // checking the model would show.
    torv2_commut = 99;
    torv2_version = 7;
    // The count of 1 limits the fault to one status; the next one succeeds and replaces the 99
    // with switch position 6.
    sim_set_fault(SIM_FAULT_OTHER_MODEL, 1);
    EXPECT_EQ(torv2_status(), 223);
    EXPECT_EQ(torv2_commut, 99);
    EXPECT_EQ(torv2_version, 7);
    EXPECT_EQ(torv2_status(), 0);
    EXPECT_EQ(torv2_commut, 6);
}

// With the fourth argument at 1 the driver writes word 60 and asks nothing. Variant 0 adds 8 to
// the model and variant 1 does not: model 2 gives 10, sent as ':', or plain 2, and model 5 gives
// 13, sent as '='.
TEST_F(Torv2Sim, InitialisationModeWritesTheModelCodeOnly) {
    struct Case {
        int model, variant;
        const char* command;
        int point;
    };
    const Case cases[] = {{2, 0, "003<000:", 10}, {2, 1, "003<0002", 2}, {5, 0, "003<000=", 13}};
    for (const Case& c : cases) {
        sim_clear_log();
        EXPECT_EQ(torv2_init(1, c.model, c.variant, 1), 0);
        EXPECT_EQ(commands(), (std::vector<std::string>{kEsc, c.command}));
        EXPECT_EQ(torv2_instrument, c.model);
        EXPECT_EQ(torv2_point, c.point);
        // The simulated memory is read directly, which shows that the write arrived and was not
        // merely sent.
        EXPECT_EQ(sim_eeprom(60), c.point);
    }
}

TEST_F(Torv2Sim, InitArgumentsAreCheckedInOrderBeforeTheLinkIsTouched) {
    struct Case {
        int port, model, variant, init;
        int code;
    };
    // Later arguments are wrong as well in several rows, so the code returned shows which check
    // comes first: {5, 9, 9, 9} is -1 for the port, {1, 6, 9, 9} is -2 for the model. Row {4, 5,
    // 2, 9} also shows that port 4 and model 5 are still accepted, since it fails on the variant
    // with -3.
    const Case cases[] = {{0, 0, 0, 0, -1}, {5, 9, 9, 9, -1}, {1, 6, 9, 9, -2}, {1, -1, 0, 0, -2},
                          {4, 5, 2, 9, -3}, {1, 0, 1, 2, -4}, {1, 0, 0, -1, -4}};
    for (const Case& c : cases)
        EXPECT_EQ(torv2_init(c.port, c.model, c.variant, c.init), c.code)
            << c.port << " " << c.model << " " << c.variant << " " << c.init;
    EXPECT_EQ(torv2_port, 0);
    EXPECT_TRUE(commands().empty());
}

TEST_F(Torv2Sim, PortThatCannotBeOpenedIsMinus4) {
    rt_set_com_device(3, "/nonexistent/qx-tty");
    // A port that fails to open shares -4 with a bad fourth argument, so a caller cannot tell the
    // two apart by the code alone. The port number stays 0, which stands for a closed link.
    EXPECT_EQ(torv2_init(3, 0, 0, 0), -4);
    EXPECT_EQ(torv2_port, 0);
    rt_set_com_device(3, "");
}

TEST_F(Torv2Sim, InitOnAnOpenLinkReleasesTheOldPortFirst) {
    open_meter();
    // The same device under another port number: it can only be opened again
    // if the driver let go of it.
    rt_set_com_device(2, s_device);
    EXPECT_EQ(torv2_init(2, 0, 0, 0), 0);
    EXPECT_EQ(torv2_port, 2);
    EXPECT_EQ(torv2_status(), 0);
    // Opening the same port number again has to release it first too.
    EXPECT_EQ(torv2_init(2, 0, 0, 0), 0);
    EXPECT_EQ(torv2_port, 2);
    rt_set_com_device(2, "");
}

TEST_F(Torv2Sim, ShortAndLongStatus) {
    open_meter();
    sim_set_battery(4321);
    ASSERT_EQ(torv2_status(), 0);
    EXPECT_EQ(torv2_version, 0);
    EXPECT_EQ(torv2_sbat, 4321);

    sim_set_version(1);
    // The battery value changes together with the version, so a driver that took it from anywhere
    // but a long status would store 1111 here.
    sim_set_battery(1111);
    ASSERT_EQ(torv2_status(), 0);
    EXPECT_EQ(torv2_version, 1);
    EXPECT_EQ(torv2_sbat, 4321) << "a short status carries no battery value";
    // Only the two status requests are listed, so open_meter has to leave an empty log behind
    // after its own identification.
    EXPECT_EQ(commands(), (std::vector<std::string>{"35", "35"}));
}

TEST_F(Torv2Sim, ConfigurationCodeIsCorrectedAtTheCurrentPositionsOnly) {
    struct Case {
        int commut, config, expected;
    };
    // At switch positions 8, 9, 10 and 13 the code is lowered by 16: 18 at position 9 becomes 2,
    // and 22 at position 13 becomes 6. At the other positions listed the same codes pass
    // unchanged, such as 20 at position 7.
    const Case cases[] = {{9, 18, 2},  {8, 16, 0},  {13, 22, 6}, {10, 20, 4},
                          {7, 20, 20}, {6, 22, 22}, {14, 16, 16}, {0, 14, 14}};
    open_meter();
    for (const Case& c : cases) {
        sim_set_switch(c.commut);
        sim_set_config(c.config, 1);
        ASSERT_EQ(torv2_status(), 0);
        EXPECT_EQ(torv2_commut, c.commut);
        EXPECT_EQ(torv2_ctrl_config, c.expected) << "switch " << c.commut;
    }
}

TEST_F(Torv2Sim, EachStatusFlagComesFromItsOwnBit) {
    struct Case {
        bool SimFlags::*flag;
        int* global;
        const char* name;
    };
    const Case cases[] = {
        {&SimFlags::lrhd, &torv2_lrhd, "lrhd"},       {&SimFlags::mem, &torv2_mem, "mem"},
        {&SimFlags::surv, &torv2_surv, "surv"},       {&SimFlags::rel, &torv2_rel, "rel"},
        {&SimFlags::ranging, &torv2_ranging, "ranging"}, {&SimFlags::type, &torv2_type, "type"},
        {&SimFlags::zoom, &torv2_zoom, "zoom"},       {&SimFlags::bip, &torv2_bip, "bip"},
        {&SimFlags::Ze, &torv2_Ze, "Ze"},             {&SimFlags::reject, &torv2_reject, "reject"},
        {&SimFlags::sensorpt, &torv2_sensorpt, "sensorpt"}, {&SimFlags::degre, &torv2_degre, "degre"},
        {&SimFlags::resol, &torv2_resol, "resol"},    {&SimFlags::fuse1, &torv2_fuse1, "fuse1"},
        {&SimFlags::fuse2, &torv2_fuse2, "fuse2"},    {&SimFlags::batt, &torv2_batt, "batt"},
    };
    open_meter();
    // One flag is raised per round and the globals of the whole table are compared, so a bit
    // decoded into the wrong global, or into two of them, fails with both names in the message.
    for (const Case& one : cases) {
        // A fresh object per round keeps the flag of the previous round from staying set.
        SimFlags flags;
        flags.*(one.flag) = true;
        sim_set_flags(flags);
        ASSERT_EQ(torv2_status(), 0);
        for (const Case& c : cases) EXPECT_EQ(*c.global, c.flag == one.flag ? 1 : 0) << one.name << " set, " << c.name;
    }
    sim_set_keyboard(9);
    sim_set_config(16, 3);
    ASSERT_EQ(torv2_status(), 0);
    EXPECT_EQ(torv2_keyboard, 9);
    EXPECT_EQ(torv2_range, 3);
}

TEST_F(Torv2Sim, WritingAWordSendsAddressAndDataAsNibbleCharacters) {
    struct Case {
        int address;
        const char* data;
        int result;
        const char* command;  // nullptr: nothing sent
        unsigned short word;
    };
    // A write is "00", two address characters and four data characters. Word 26 is 0x1A, hence
    // "001:1234", and a hexadecimal digit of either case becomes the same character, 'a' giving
    // ':' and 'F' giving '?'. The address is checked before the data, so -1 with "zzzz" returns -1
    // and not -2.
    const Case cases[] = {
        {60, "000a", 0, "003<000:", 0x000A},  {0, "ABCD", 0, "0000:;<=", 0xABCD},
        {63, "fF09", 0, "003???09", 0xFF09},  {26, "1234", 0, "001:1234", 0x1234},
        {5, "12g4", -2, nullptr, 0},          {5, "123", -2, nullptr, 0},
        {5, "12345", -2, nullptr, 0},         {5, "12 4", -2, nullptr, 0},
        {64, "0000", -1, nullptr, 0},         {-1, "zzzz", -1, nullptr, 0},
    };
    open_meter();
    for (const Case& c : cases) {
        sim_clear_log();
        EXPECT_EQ(torv2_write_eeprom(c.address, c.data), c.result) << c.data;
        if (c.command) {
            EXPECT_EQ(commands(), std::vector<std::string>{c.command}) << c.data;
            EXPECT_EQ(sim_eeprom(c.address), c.word) << c.data;
        } else {
            EXPECT_TRUE(commands().empty()) << c.data;
        }
    }
}

// The nibble characters received are turned back into hexadecimal digits, ':' into 'A' and '?'
// into 'F'. Addresses 40 to 43 are 0x28 to 0x2B, so the last two requests end in ':' and ';'.
TEST_F(Torv2Sim, ReadingAWordGivesUpperCaseHexDigits) {
    open_meter();
    const char* words[] = {"ABCD", "0000", "F00F", "1234"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(sim_set_eeprom_text(40 + i, words[i]));
        ASSERT_EQ(torv2_read_eeprom(40 + i, 1), 0);
        EXPECT_STREQ(torv2_code_eeprom, words[i]);
    }
    EXPECT_EQ(commands(), (std::vector<std::string>{"1028", "1029", "102:", "102;"}));
    EXPECT_EQ(torv2_read_eeprom(64, 1), -1);
}

TEST_F(Torv2Sim, WholeMemoryIsReadAndWrittenWordByWordInOrder) {
    open_meter();
    // The formula gives a different word at every address, so a swapped or repeated word is
    // noticed: address 17 holds 0x1111 + 0x11 = 0x1122. At address 15 the sum passes 0xFFFF and
    // the cast keeps the low 16 bits, 0x000E.
    for (int a = 0; a < 64; ++a) sim_set_eeprom(a, static_cast<unsigned short>(0x1111 * (a % 16) + a));
    ASSERT_EQ(torv2_verif_eeprom(), 0);
    for (int a = 0; a < 64; ++a) EXPECT_EQ(torv2_data_eeprom[a], sim_eeprom_text(a)) << a;
    std::vector<std::string> reads;
    for (int a = 0; a < 64; ++a)
        reads.push_back(std::string("10") + torv2_quartet(a >> 4) + torv2_quartet(a));
    EXPECT_EQ(commands(), reads);

    // Descending values overwrite what was just read, so the write cannot pass on old contents.
    // The size 5 is four digits and the terminator.
    for (int a = 0; a < 64; ++a) std::snprintf(torv2_data_eeprom[a], 5, "%04X", 63 - a);
    sim_clear_log();
    const double start = Timer();
    ASSERT_EQ(torv2_trans_eeprom(), 0);
    // 64 words at 0.4 s make 25.6 s. The narrow tolerance works only while Timer counts the
    // requested waits exactly and adds no running time of the machine.
    EXPECT_NEAR(Timer() - start, 64 * 0.4, 1e-6) << "0.2 s before each word and before each command";
    for (int a = 0; a < 64; ++a) EXPECT_EQ(sim_eeprom(a), 63 - a) << a;
    const auto writes = commands();
    ASSERT_EQ(writes.size(), 64u);
    // Word 0 receives 63, which is 0x003F and is sent as "003?"; word 63 has the address
    // characters "3?" and receives 0.
    EXPECT_EQ(writes[0], "0000003?");
    EXPECT_EQ(writes[63], "003?0000");

    ASSERT_EQ(torv2_init_eeprom("5a5A"), 0);
    for (int a = 0; a < 64; ++a) EXPECT_EQ(sim_eeprom(a), 0x5A5A) << a;
}

TEST_F(Torv2Sim, WholeMemoryOperationsStopAtTheFirstFailingWord) {
    open_meter();
    rt_set_wait_scale(0.002);  // nothing is to come while the faults last
    sim_set_fault(SIM_FAULT_NO_ANSWER);
    EXPECT_EQ(torv2_verif_eeprom(), 240);
    // A read is sent once and brings no popup: the only popup of this test is counted after the
    // write.
    EXPECT_EQ(commands().size(), 1u);

    sim_set_fault(SIM_FAULT_NO_ACK);
    sim_clear_log();
    for (auto& w : torv2_data_eeprom) std::strcpy(w, "0000");
    EXPECT_EQ(torv2_trans_eeprom(), 240);
    // A write without acknowledgement is repeated: word 0 goes out three times, then one popup
    // comes and the operation ends before word 1.
    EXPECT_EQ(commands(), std::vector<std::string>(3, "00000000"));
    EXPECT_EQ(popups_.size(), 1u);

    sim_set_fault(SIM_FAULT_NONE);
    sim_clear_log();
    // The text is checked before the first word is sent, so a bad one leaves the memory untouched.
    EXPECT_EQ(torv2_init_eeprom("12x4"), -2);
    EXPECT_TRUE(commands().empty());
}

// A short status whose carriage return was lost waits for the rest of a long
// one, which never comes: that attempt fails like any other and is made again.
TEST_F(Torv2Sim, ShortStatusThatLostItsCarriageReturnIsAskedAgain) {
    open_meter();
    sim_set_version(1);
    sim_set_fault(SIM_FAULT_NO_CR, 1);
    EXPECT_EQ(torv2_status(), 0);
    EXPECT_EQ(torv2_version, 1);
    EXPECT_EQ(commands(), (std::vector<std::string>{"35", "35"}));
    // The popup belongs to a request whose three attempts all failed; here the second one
    // succeeds.
    EXPECT_TRUE(popups_.empty());
}
