// Shared main of the test programs: an offscreen QApplication and the fake
// clock, so that waits of the program cost no real time.
#include <clocale>
#include <gtest/gtest.h>

#include <QApplication>

#include "runtime/rt_time.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Qt takes the user's locale; files, the meter and the simulator always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    rt_use_fake_clock(true);
    return RUN_ALL_TESTS();
}
