/*
 * Gives album wizard tests a master database they may change, a live connection to it and a
 * responder that stores dialog requests instead of waiting for a user. Changes to the data go
 * through changeMaster() first; open() then builds the wizard on the shared connection, calls the
 * prepare() hook and shows the window. After that, steps(), cell() and productNamed() read the
 * state back from the wizard's widgets. TearDown() undoes the process-wide settings, so the next
 * test starts from the same state.
 */
#pragma once

// The album wizard on a copy of the demo edition's master database and scenario library in a
// data folder of the test's own; every dialog is answered and recorded. prepare() runs on the
// wizard before it is first shown (a test hands it its sources there).

#include "document/folders.h"
#include "document/log.h"
#include "document/master_database.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"
#include "workspace/album_wizard/form_album_wizard.h"
#include "workspace/common/dialog_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTableWidget>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace zv::test {

inline QString readText(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

struct AlbumWizardTest : ::testing::Test {
    QString dataDir;
    doc::MasterDatabase master;
    std::unique_ptr<ws::TForm_AlbumWizard> wizard;
    QList<ws::DialogService::Request> dialogs;

    void SetUp() override
    {
        const QString edition = QStringLiteral(ZV_BUILD_DIR "/edition/");
        dataDir = test::newTempFolder(QStringLiteral("data"));
        ASSERT_TRUE(QFile::copy(doc::masterDatabasePath(edition), doc::masterDatabasePath(dataDir)));
        // QFile::copy takes the permissions over too, so a read-only source would leave a copy
        // that changeMaster() could not write.
        QFile::setPermissions(doc::masterDatabasePath(dataDir), QFile::ReadOwner | QFile::WriteOwner);
        test::copyTree(edition + QStringLiteral("Scenarios"), dataDir + QStringLiteral("Scenarios"));
        master.ConnectMaster(doc::masterDatabasePath(dataDir), doc::readDbCredentials(doc::editionConfigPath(edition)));
        doc::ErrorLog::open(dataDir + QStringLiteral("log.txt"));
        // The responder holds this fixture's address, so TearDown() has to remove it before the
        // fixture dies.
        ws::DialogService::setResponder([this](const ws::DialogService::Request &r) {
            dialogs << r;
            return ws::DialogService::Reply{};
        });
        // Expected prices such as "76.00" depend on this default locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // The wizard goes first, while the responder and the log still work.
        wizard.reset();
        ws::DialogService::setResponder({});
        doc::ErrorLog::close();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Runs statements on the master database with the window's connection closed meanwhile.
    void changeMaster(const QStringList &statements)
    {
        master.Disconnect();
        {
            db::Database db;
            db.connect({doc::masterDatabasePath(dataDir), "sysdba", "pinecrawl"});
            db::Transaction tr(db);
            for (const QString &sql : statements)
                db::execute(tr, sql);
            // Committed before the window's connection returns, so a wizard opened afterwards
            // reads the new rows.
            tr.commit();
            db.disconnect();
        }
        master.ConnectMaster(doc::masterDatabasePath(dataDir),
                             doc::readDbCredentials(doc::editionConfigPath(QStringLiteral(ZV_BUILD_DIR "/edition/"))));
    }

    virtual void prepare(ws::TForm_AlbumWizard &) {}
    void open()
    {
        wizard = std::make_unique<ws::TForm_AlbumWizard>(master, dataDir, test::programDir());
        prepare(*wizard);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        // Key and focus checks need an active window, not just a visible one.
        QApplication::setActiveWindow(wizard.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
    }
    // Index 0 is step 1, so {true, true, false, false, false} means that steps 1 and 2 can be
    // reached.
    QList<bool> steps() const
    {
        QList<bool> out;
        for (int i = 0; i < wizard->stepControl()->count(); ++i)
            out << wizard->stepControl()->isTabEnabled(i);
        return out;
    }
    // A cell without an item reads as empty text, which is what tests of hidden prices compare
    // with.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = wizard->priceGridWidget()->item(row, column);
        return item ? item->text() : QString();
    }
    // Searches just the panels listed at the moment; a name not among them gives nullptr.
    ws::ThumbPanel *productNamed(const QString &name) const
    {
        for (ws::ThumbPanel *p : wizard->productPanels())
            if (p->caption() == name)
                return p;
        return nullptr;
    }
};

} // namespace zv::test
