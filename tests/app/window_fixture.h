#pragma once

#include "app/form_app_zr8.h"
#include "document/album.h"
#include "document/obj.h"
#include "document/params_text.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"
#include "workspace/canvas/canvas_window.h"
#include "workspace/common/dialog_service.h"
#include "workspace/library/folder_tree.h"
#include "workspace/start_page/start_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <memory>

namespace zv::test {

inline bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

inline QString readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(f.readAll());
}

// Takes a folder away and puts a plain file in its place, so that it cannot be made again.
inline bool blockFolder(const QString &folder)
{
    const QString path = folder.endsWith(u'/') ? folder.chopped(1) : folder;
    removeTree(path);
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// Runs statements on a database file of the edition or an album, committed.
inline void execSql(const QString &path, const QStringList &statements)
{
    db::Database db;
    db.connect({path, "sysdba", "pinecrawl"});
    db::Transaction tr(db);
    db::Query q(tr);
    for (const QString &s : statements) {
        q.setSql(s);
        q.exec();
    }
    tr.commit();
    db.disconnect();
}

// Shows the main window and waits until it is past its first start and on the screen.
inline void startWindow(app::TFormAppZR8 &window)
{
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// The folder trees' standard places, for as long as it lives: the documents folder is the test's
// data folder, which holds the edition's photos, and home its "Photos" folder. docs is the
// documents folder's caption in a tree path.
struct PlacesInDataFolder {
    library::SysTreeView::Places places;
    QString docs;
    explicit PlacesInDataFolder(const QString &dataDir)
    {
        places.documents = dataDir;
        places.home = dataDir + QStringLiteral("Photos");
        places.volumes = {QStringLiteral("/")};
        library::SysTreeView::setPlacesOverride(&places);
        docs = QDir(dataDir).dirName();
    }
    ~PlacesInDataFolder() { library::SysTreeView::setPlacesOverride(nullptr); }
    PlacesInDataFolder(const PlacesInDataFolder &) = delete;
    PlacesInDataFolder &operator=(const PlacesInDataFolder &) = delete;
};

// Each test starts on a fresh copy of the demo edition in its own data folder; every dialog is
// answered and recorded.
struct MainWindowTest : ::testing::Test {
    QString dataDir;
    QList<ws::DialogService::Request> dialogs;
    ws::DialogService::Answer answer = ws::DialogService::Answer::Yes;
    QString openFileAnswer;
    // Start pages the window offered; they close at once unless a test drives them itself.
    int startPagesShown = 0;

    void SetUp() override
    {
        dataDir = newTempFolder("data");
        // The sample album is large; the tests that open it copy it themselves (demoAlbum()).
        copyTree(QStringLiteral(ZV_BUILD_DIR) + "/edition", dataDir, {QStringLiteral("Albums")});
        qputenv("ZORVINTELLE_DATA_DIR", dataDir.toLocal8Bit());
        ws::DialogService::setResponder([this](const ws::DialogService::Request &r) {
            dialogs << r;
            return ws::DialogService::Reply{answer, openFileAnswer};
        });
        ws::TForm_StartPage::setRunner([this](ws::TForm_StartPage &) { ++startPagesShown; });
    }
    void TearDown() override
    {
        ws::DialogService::setResponder({});
        ws::TForm_StartPage::setRunner({});
    }

    // The edition's sample album, copied into the data folder where the installation puts it.
    QString demoAlbum()
    {
        QDir().mkpath(dataDir + QStringLiteral("Albums"));
        const QString path = dataDir + QStringLiteral("Albums/Demo.kdv2");
        QFile::copy(QStringLiteral(ZV_BUILD_DIR) + "/edition/Albums/Demo.kdv2", path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // An album of count two-page spreads (KOLEJ 1..count, ID = KOLEJ) without objects.
    QString albumWithSheets(int count)
    {
        const QString path = freshAlbumCopy();
        QStringList sql;
        for (int i = 1; i <= count; ++i) {
            sql << QStringLiteral("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (%1, %1, 'LR', 'SZYK=LR')").arg(i)
                << QStringLiteral("insert into ARKUSZEBIN (ID, ARKUSZID) values (%1, %1)").arg(i);
        }
        execSql(path, sql);
        return path;
    }
    QString albumWithOneSheet() { return albumWithSheets(1); }
};


// The main window with the real OpenGL canvas, shown and past its first start; each test's SetUp
// calls showGlWindow() (under ASSERT_NO_FATAL_FAILURE) and opens its album.
struct GlWindowTest : MainWindowTest {
    std::unique_ptr<app::TFormAppZR8> window;

    void showGlWindow()
    {
        app::TFormAppZR8::setCanvasKind(app::TFormAppZR8::CanvasKind::OpenGL);
        window = std::make_unique<app::TFormAppZR8>();
        window->resize(1200, 800);
        ASSERT_NO_FATAL_FAILURE(startWindow(*window));
        ASSERT_NE(window->canvasWindow(), nullptr);
        ASSERT_TRUE(window->canvasWindow()->workSpace().glReady());
    }
    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        app::TFormAppZR8::setCanvasKind(app::TFormAppZR8::CanvasKind::Placeholder);
        MainWindowTest::TearDown();
    }

    ws::CanvasWindow &cw() { return *window->canvasWindow(); }
    doc::Album &album() { return window->album(); }
    ws::CanvasEditor &ed() { return cw().editor(); }
    QWidget *gl() { return &cw().workSpace(); }

    // Window point of the centre of an object of the sheet on screen.
    QPoint centreOf(int id)
    {
        const doc::TObj *o = ed().FindSceneObject(id);
        EXPECT_NE(o, nullptr) << id;
        if (!o)
            return {};
        const ws::CanvasView &v = ed().View;
        return {int(v.Viewport.x() + (o->POZX + o->SZER / 2) * 0.3 * v.ScaleX),
                int(v.ViewportTop() + (o->POZY + o->WYS / 2) * 0.3 * v.ScaleY)};
    }
    // A key of an object's PARAMS as the album's own transaction sees it.
    QString paramsOf(int id, const char *key)
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(QStringLiteral("select PARAMS from OBIEKTY where ID = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        const QString text = q.next() ? q.asString(QStringLiteral("PARAMS")) : QString();
        q.close();
        return doc::ParamsText(text).value(QString::fromLatin1(key));
    }
};

} // namespace zv::test
