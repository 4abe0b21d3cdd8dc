// Runs the picture tests inside an application set up as the program's own,
// which draws the window some of the pictures are taken of.
#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Startup.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    SetUpApplication(app);
    return RUN_ALL_TESTS();
}
