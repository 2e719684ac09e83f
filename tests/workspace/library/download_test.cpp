// The download window: the naming rules, and the gallery of a loopback HTTP server the test
// starts, with picture links (one answering 404, one on another host name), a page link and a
// redirect to a file address.

#include "document/lang_text.h"
#include "document/log.h"
#include "platform/imaging/codec.h"
#include "platform/web/web_view.h"
#include "tests/support/local_server.h"
#include "tests/support/test_env.h"
#include "workspace/library/form_download.h"
#include "workspace/library/frame_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>

using namespace zv;
using namespace zv::library;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray picture(const char *format, QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString errorLog()
{
    static const QString path = [] {
        const QString p = test::newTempFolder("download-log") + "error.log";
        doc::ErrorLog::open(p);
        return p;
    }();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Gallery {
    QString site = test::newTempFolder("gallery");
    test::LocalServer server{"http_server.py", {"--root", site}};
    QString base = QString("http://127.0.0.1:%1/").arg(server.port());

    Gallery()
    {
        writeBytes(site + "photo.JPEG", picture("JPEG", Qt::red));
        writeBytes(site + "pic.png", picture("PNG", Qt::blue));
        writeBytes(site + "notapicture.jpg", "<html>no picture</html>");
        writeBytes(site + "page2.html", "<html><body><p>Second page</p></body></html>");
        writeBytes(site + "index.html",
                   QString("<html><body><h1>Gallery</h1>"
                           "<a id=\"jpeg\" href=\"photo.JPEG\">a</a> <a id=\"png\" href=\"pic.png\">b</a> "
                           "<a id=\"missing\" href=\"missing.jpg\">c</a> <a id=\"bad\" href=\"notapicture.jpg\">d</a> "
                           "<a id=\"page\" href=\"page2.html\">e</a> "
                           "<a id=\"other\" href=\"http://localhost:%1/pic.png\">f</a> "
                           "<a id=\"file\" href=\"redirect/file:///etc/hostname.png\">g</a> "
                           "<a id=\"slow\" href=\"slow/pic.png\">h</a></body></html>")
                       .arg(server.port())
                       .toUtf8());
    }
};

bool pageShows(TForm_Download &w, const char *text)
{
    return w.browser()->html().contains(QString::fromLatin1(text));
}

void click(TForm_Download &w, const char *id)
{
    w.browser()->runJavaScript(QString("document.getElementById('%1').click()").arg(QString::fromLatin1(id)));
}

} // namespace

TEST(DownloadRules, PictureKindsNamesAndFreePaths)
{
    EXPECT_EQ(DownloadPictureExtension("http://lab.test/a/photo.JPEG"), ".jpg");
    EXPECT_EQ(DownloadPictureExtension("http://lab.test/a/photo.jpg"), ".jpg");
    EXPECT_EQ(DownloadPictureExtension("http://lab.test/a/p.Png"), ".png");
    EXPECT_EQ(DownloadPictureExtension("http://lab.test/a/p.gif"), "");
    EXPECT_EQ(DownloadPictureExtension("http://lab.test/a/page.html"), "");
    EXPECT_EQ(DownloadPictureExtension("http://lab.test/a/p.jpg?size=2"), "");

    const std::pair<const char *, const char *> names[] = {
        {"http://lab.test/a/photo.JPEG", "photo"}, {"http://lab.test/a\\b\\pic.png", "pic"},
        {"http://lab.test/a/.jpg", "name"},        {"http://lab.test/a/..png", "name"},
        {"http://lab.test/a/.hidden.png", "name"}, {"http://lab.test/a/", "name"},
        {"http://lab.test/a/x.y.png", "x.y"},
    };
    for (const auto &[address, name] : names)
        EXPECT_EQ(NameFromAddress(address), name) << address;

    const QString folder = test::newTempFolder("free");
    EXPECT_EQ(FreePicturePath(folder, "photo", ".jpg"), folder + "photo.jpg");
    writeBytes(folder + "photo.jpg", "x");
    writeBytes(folder + "photo1.jpg", "x");
    EXPECT_EQ(FreePicturePath(folder, "photo", ".jpg"), folder + "photo2.jpg");
    QFile::link(folder + "nowhere", folder + "photo2.jpg"); // a dangling link is taken too
    EXPECT_EQ(FreePicturePath(folder, "photo", ".jpg"), folder + "photo3.jpg");
}

TEST(DownloadWindow, PicturesAreFetchedShownAndSavedUnderAFreeName)
{
    errorLog();
    Gallery gallery;
    const QString target = test::newTempFolder("themes");
    writeBytes(target + "photo.jpg", "taken");
    TForm_Download w;
    w.StartAddress = gallery.base + "index.html";
    w.TargetFolder = target;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ZV_WAIT_TRUE(pageShows(w, "Gallery"), 30000);
    EXPECT_FALSE(w.aOK()->isEnabled());
    EXPECT_FALSE(w.aGoBack()->isEnabled());
    EXPECT_TRUE(w.aCancel()->isEnabled());

    // A page link is opened by the browser, and Go back returns.
    click(w, "page");
    ZV_WAIT_TRUE(pageShows(w, "Second page"), 30000);
    EXPECT_TRUE(w.aGoBack()->isEnabled());
    EXPECT_FALSE(w.aOK()->isEnabled());
    w.aGoBack()->trigger();
    ZV_WAIT_TRUE(pageShows(w, "Gallery"), 30000);

    // photo.JPEG: fetched by the window, shown in place of the page.
    click(w, "jpeg");
    ZV_WAIT_TRUE(!w.browserShown(), 30000);
    EXPECT_EQ(w.picture().size(), QSize(40, 30));
    EXPECT_TRUE(w.aOK()->isEnabled());
    // Go back from the picture: the page again, without fetching.
    w.aGoBack()->trigger();
    EXPECT_TRUE(w.browserShown());
    EXPECT_FALSE(w.aOK()->isEnabled());
    click(w, "jpeg");
    ZV_WAIT_TRUE(!w.browserShown(), 30000);
    EXPECT_TRUE(w.aGoBack()->isEnabled());
    w.aOK()->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.SavedFile, target + "photo1.jpg");
    const QImage saved = imaging::loadImageFile(w.SavedFile);
    EXPECT_EQ(saved.size(), QSize(40, 30));
    EXPECT_GT(qRed(saved.pixel(5, 5)), 200);
    EXPECT_TRUE(QFile(w.SavedFile).open(QIODevice::ReadOnly));

    // A picture on another host name is fetched the same way, as a PNG.
    w.show();
    ZV_WAIT_TRUE(pageShows(w, "Gallery"), 30000);
    EXPECT_FALSE(w.aGoBack()->isEnabled());
    click(w, "other");
    ZV_WAIT_TRUE(!w.browserShown(), 30000);
    w.aOK()->trigger();
    EXPECT_EQ(w.SavedFile, target + "pic.png");
    QFile png(w.SavedFile);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_TRUE(png.read(8).startsWith("\x89PNG"));
}

TEST(DownloadWindow, FailedFetchesAreLoggedAndAFailedSaveKeepsTheWindowOpen)
{
    errorLog();
    Gallery gallery;
    TForm_Download w;
    w.StartAddress = gallery.base + "index.html";
    // A folder that cannot be made: a regular file stands in its path.
    const QString folder = test::newTempFolder("unwritable");
    writeBytes(folder + "file", "x");
    w.TargetFolder = folder + "file/sub/";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ZV_WAIT_TRUE(pageShows(w, "Gallery"), 30000);

    // 404, and a body that is no picture: logged, and the browser opens the address itself.
    click(w, "missing");
    ZV_WAIT_TRUE(pageShows(w, "Error response"), 30000);
    EXPECT_TRUE(w.browserShown());
    EXPECT_FALSE(w.aOK()->isEnabled());
    EXPECT_TRUE(errorLog().contains("UD.WB1BN2.95"));
    w.aGoBack()->trigger();
    ZV_WAIT_TRUE(pageShows(w, "Gallery"), 30000);
    // The browser opens a body that is no picture as it would any link: no picture is taken.
    click(w, "bad");
    ZV_WAIT_TRUE(w.browser()->url().path() == "/notapicture.jpg" && pageShows(w, "<img"), 30000);
    EXPECT_TRUE(w.browserShown());
    EXPECT_TRUE(w.picture().isNull());
    EXPECT_FALSE(w.aOK()->isEnabled());
    EXPECT_TRUE(errorLog().contains("notapicture"));
    w.aGoBack()->trigger();
    ZV_WAIT_TRUE(pageShows(w, "Gallery"), 30000);

    // A redirect to a file address is never followed, by the window or by the browser; the
    // browser's refused load ends before the next click.
    int loads = 0;
    QObject::connect(w.browser(), &web::WebView::loadFinished, &w, [&loads] { ++loads; });
    click(w, "file");
    ZV_WAIT_TRUE(loads > 0 && !w.downloading() && w.currentAddress().contains("redirect"), 30000);
    EXPECT_TRUE(w.picture().isNull());
    EXPECT_FALSE(w.browser()->url().scheme() == "file");

    // The save fails: logged, the window stays open with its picture.
    w.aGoBack()->trigger();
    ZV_WAIT_TRUE(pageShows(w, "Gallery"), 30000);
    click(w, "png");
    ZV_WAIT_TRUE(!w.browserShown(), 30000);
    w.aOK()->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.SavedFile.isEmpty());
    EXPECT_TRUE(errorLog().contains("UD.SP.130"));
    w.aCancel()->trigger();
    EXPECT_FALSE(w.isVisible());
}

TEST(DownloadWindow, CancelOrClosingStopsAPictureThatTricklesIn)
{
    // The server sends the picture at 2 bytes a second: the fetch would take minutes.
    errorLog();
    Gallery gallery;
    const QString target = test::newTempFolder("trickle");
    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "Cancel" : "closing");
        TForm_Download w;
        w.StartAddress = gallery.base + "index.html";
        w.TargetFolder = target;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ZV_WAIT_TRUE(pageShows(w, "Gallery"), 30000);
        // The fetch runs inside the browser's callback; the user acts while it runs.
        bool cancelEnabled = false, pressed = false;
        QElapsedTimer sincePress;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, &w, [&] {
            if (pressed || !w.downloading())
                return;
            pressed = true;
            sincePress.start();
            cancelEnabled = w.aCancel()->isEnabled();
            if (byCancel)
                w.aCancel()->trigger();
            else
                w.close();
        });
        user.start(50);
        click(w, "slow");
        ZV_WAIT_TRUE(pressed && !w.isVisible(), 30000);
        EXPECT_LT(sincePress.elapsed(), 30000) << "Stop ends the fetch, not its time limit";
        EXPECT_TRUE(cancelEnabled);
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_FALSE(w.downloading());
        EXPECT_TRUE(w.SavedFile.isEmpty());
        EXPECT_TRUE(QDir(target).isEmpty());
    }
}

TEST(DownloadWindow, TheLibraryBrowserOffersItOnlyWithAnAddress)
{
    TFrame_Files frame;
    frame.SetFilesActions({}, {}, false);
    EXPECT_FALSE(frame.fileAction("aFileDownload")->isVisible());
    frame.SetFilesActions({}, "http://127.0.0.1:1/gallery.html", false);
    EXPECT_TRUE(frame.fileAction("aFileDownload")->isVisible());
}
