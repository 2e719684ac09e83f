// Test programs start here: a private data folder and engine lock folder per program, so
// tests never touch the user's files and never share the engine's locks with other users.
#include "tests/support/test_env.h"
#include "platform/db/database.h"

#include <gtest/gtest.h>

#ifdef ZV_TEST_GUI
#include "platform/web/web_view.h"
#include "tests/support/test_display.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif
#include <QDir>

#include <cstring>

namespace {

// Listing the tests runs none of them, so it needs neither an application nor a display.
bool onlyListing(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (onlyListing(argc, argv))
        return RUN_ALL_TESTS();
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
#ifdef ZV_TEST_GUI
    zv::test::PrivateDisplay display;
    std::string error;
    if (!display.start(error)) {
        std::fprintf(stderr, "%s: no virtual display for the window tests: %s\n",
                     QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit().constData(), error.c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    zv::web::PrepareWebEngine();
#endif
    TestApp app(argc, argv);
    // Album files are checked by the program's checker, as the program does.
    zv::db::Database::setCheckerProgram(zv::test::programDir() + QStringLiteral("zorvintelle-check"));
    return RUN_ALL_TESTS();
}
