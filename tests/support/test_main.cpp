// Test programs start here: a private data folder and engine lock folder per program, so
// tests never touch the user's files and never share the engine's locks with other users.
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#ifdef ZV_TEST_GUI
#include <QApplication>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif
#include <QDir>

int main(int argc, char **argv)
{
#ifndef ZV_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    const QString root = zv::test::tempRoot();
    QDir().mkpath(root + QStringLiteral("data"));
    QDir().mkpath(root + QStringLiteral("fblock"));
    qputenv("ZORVINTELLE_DATA_DIR", (root + QStringLiteral("data")).toLocal8Bit());
    qputenv("FIREBIRD_LOCK", (root + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.toLocal8Bit());
    TestApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
