// GoogleTest main for windowed tests: one QApplication on the offscreen platform.
#include "platform/single_instance.h"

#include <QtCore/QTemporaryDir>
#include "platform/application.h"
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Single-instance locks of this run apart from those of the programs the
    // user has running (and of other test runs).
    QTemporaryDir locks;
    if (locks.isValid()) qputenv(platform::LockFolderVariable, locks.path().toLocal8Bit());
    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
