// The program as its own process on the test's display, driven from outside the way the
// desktop drives it: a termination signal while a window of the start is up.
#include "document/settings.h"
#include "document/settings_file.h"
#include "tests/app/window_fixture.h"
#include "tests/support/test_env.h"
#include "tests/support/x11_probe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

using namespace zv;

namespace {

// One program process on a fresh copy of the demo edition, with a private runtime folder of
// its own (the program allows one instance per runtime folder). Killed at the end if it is
// still there.
struct ProgramProcess : ::testing::Test {
    QString dataDir;
    QProcess program;

    void SetUp() override
    {
        dataDir = test::newTempFolder(QStringLiteral("data"));
        test::copyTree(QStringLiteral(ZV_BUILD_DIR) + "/edition", dataDir, {QStringLiteral("Albums")});
        const QString runtime = test::newTempFolder(QStringLiteral("runtime"));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVINTELLE_DATA_DIR"), dataDir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(30000);
        }
    }
};

} // namespace

// The lab offers the monitor calibration at every start; the signal comes while it is up. The
// program must close its windows, write its settings and end, and offer nothing more.
TEST_F(ProgramProcess, ATerminationSignalWhileTheCalibrationIsUpEndsTheProgram)
{
    test::execSql(dataDir + QStringLiteral("MASTER20.FDB"),
                  {QStringLiteral("update PARAMETRY set WARTOSC = '1' where SEKCJA = 'startpage' and NAZWA = 'kalibracja'")});
    test::X11Probe display;
    ASSERT_TRUE(display.connected());
    program.start(test::programDir() + QStringLiteral("zorvintelle"), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    // Bounded generously: the machine may be loaded.
    ZV_WAIT_TRUE(display.windowShown(QStringLiteral("Monitor calibration")) || program.state() == QProcess::NotRunning,
                 120000);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before its calibration window showed";

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    bool startPageSeen = false;
    ZV_WAIT_TRUE((startPageSeen = startPageSeen || display.windowShown(QStringLiteral("Welcome")),
                  program.state() == QProcess::NotRunning),
                 60000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(startPageSeen) << "the start page was offered after the signal";
    // Closed the ordinary way: the settings were written, the offer still on for the next start.
    doc::SettingsFile settings(doc::settingsFilePath(dataDir));
    EXPECT_TRUE(settings.readBool(QStringLiteral("Interfejs"), QStringLiteral("Calibration"), false));
}
