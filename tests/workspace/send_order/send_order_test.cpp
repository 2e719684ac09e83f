// The order wizard on the demo album under Xvfb, from the album check to the sent order,
// against the loopback FTP and SMTP test servers, with the customer data in the property grid
// and in the lab's web page (served by a loopback HTTP server the test starts).

#include "document/album.h"
#include "document/album_view.h"
#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "document/object_operations.h"
#include "document/operation_services.h"
#include "editors/frame_tabela.h"
#include "order/export_container.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/texture.h"
#include "platform/web/web_view.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"
#include "render/sheet_services.h"
#include "tests/order/upload_support.h"
#include "workspace/common/dialog_service.h"
#include "workspace/send_order/form_send_order.h"
#include "workspace/send_order/page_grid.h"

#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

using namespace zv;
using ws::DialogService;

namespace {

// Runs the order wizard from the album check to delivery on private copies of the demo album and
// the master database, with local servers as the lab. SetUp builds the album, renderer, servers
// and master settings; a test then adjusts the settings, calls makeWizard() and open(), and
// triggers the wizard's actions as a user would. Dialogs go to a responder that records them in
// requests and answers Yes, so the tests read that list to see what the user was told. Delivery is
// checked from outside, in the files that reach the FTP root and the mail folder.
const doc::DbCredentials kCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

// Returns paths relative to root by cutting off root.size() characters, so callers pass root with
// its trailing slash: with "x/orders/", the file "x/orders/a/b.txt" gives "a/b.txt". The list is
// sorted because QDirIterator promises no order.
QStringList filesUnder(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(root.size());
    out.sort();
    return out;
}

// The objects refer to one another: the album to view and geometry, the renderer to the album, the
// wizard to album, renderer and master. TearDown therefore releases them explicitly, users before
// what they use.
struct SendOrderWizard : ::testing::Test {
    doc::AlbumView view;
    std::unique_ptr<render::TGenArkusz> geometry;
    std::unique_ptr<doc::Album> album;
    std::unique_ptr<render::GenArkuszRender> render;
    db::Database masterDb;
    std::unique_ptr<db::Transaction> masterTr;
    test::FakeMaster master;
    std::unique_ptr<ws::TForm_SendOrder> wizard;
    QString dataDir, tempDir, ftpRoot, mailOut, lastExportDir;
    // Kept as pointers so that a test can stop a server, or put one with other options in its
    // place, while the wizard exists.
    std::unique_ptr<test::LocalServer> ftp, smtp;
    QList<DialogService::Request> requests;

    void SetUp() override
    {
        test::loadLanguage();
        test::errorLogPath();
        const QString folder = test::newTempFolder("send-order");
        const QString path = folder + "Demo.kdv2";
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_BUILD_DIR "/edition/Albums/Demo.kdv2"), path));
        // QFile::copy carries the source's permissions over, so the copy is made writable
        // explicitly; the same goes for the master database below.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QString masterPath = folder + "MASTER20.FDB";
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_BUILD_DIR "/edition/MASTER20.FDB"), masterPath));
        QFile::setPermissions(masterPath, QFile::ReadOwner | QFile::WriteOwner);
        masterDb.connect({masterPath, kCredentials.user, kCredentials.password});
        masterTr = std::make_unique<db::Transaction>(masterDb);

        geometry = std::make_unique<render::TGenArkusz>(test::programDir() + "Images/");
        album = std::make_unique<doc::Album>(view, *geometry, kCredentials);
        album->OpenAlbum(path);
        ASSERT_TRUE(album->AlbumOpen);
        render = std::make_unique<render::GenArkuszRender>(*album, *geometry, test::programDir() + "Images/");

        dataDir = folder + "data/";
        tempDir = folder + "tmp/";
        ftpRoot = folder + "ftp";
        mailOut = folder + "mail/";
        // The orders folder must exist under the FTP root because the master settings below name
        // "/orders/" as the target.
        for (const QString &d : {dataDir, tempDir, ftpRoot + "/orders", mailOut})
            QDir().mkpath(d);
        ftp = std::make_unique<test::LocalServer>(
            "ftp_server.py", QStringList{"--root", ftpRoot, "--user", test::kFtpUser, "--password", test::kFtpPassword});
        smtp = std::make_unique<test::LocalServer>(
            "smtp_server.py", QStringList{"--out", mailOut, "--mode", "plain", "--user", test::kSmtpUser, "--password",
                                          test::kSmtpPassword});
        // The servers are started before this point because their port numbers are known only from
        // the running objects.
        master.setFtp(ftp->port(), true, "/orders/");
        master.setEmail(smtp->port(), false);
        master.set("zamowienie", "krok1tekst", "<b>Step one</b>");
        master.set("zamowienie", "krok3tekstpoz", "1");
        master.set("zamowienie", "krok3tekst", "Step three");

        // Yes is the answer to whatever the wizard asks, so a question does not stop a run. The
        // request is recorded first, which lets tests check texts and counts afterwards.
        DialogService::setResponder([this](const DialogService::Request &r) {
            requests << r;
            DialogService::Reply reply;
            reply.answer = DialogService::Answer::Yes;
            if (r.kind == DialogService::Request::Kind::ChooseFolder)
                reply.path = lastExportDir;
            return reply;
        });
    }

    void TearDown() override
    {
        DialogService::setResponder({});
        wizard.reset();
        render.reset();
        // gtest runs TearDown even when an ASSERT in SetUp has failed, so the album may not have
        // been created yet.
        if (album)
            album->CloseAlbum();
        // The transaction belongs to masterDb and has to end before the connection is closed.
        masterTr.reset();
        masterDb.disconnect();
    }

    // Kept out of SetUp so that a test can change the master settings, or start its own web
    // server, before the wizard is built.
    void makeWizard()
    {
        ws::SendOrderContext context{*album, *render, master};
        context.masterTransaction = masterTr.get();
        context.programDir = test::programDir();
        context.dataDir = dataDir;
        context.tempDir = tempDir;
        context.companyId = "LAB-7";
        context.applicationTitle = "Zorvintelle";
        // The wizard gets a pointer to the fixture's string, so the string must live at least as
        // long as the wizard; it does, being a member.
        context.lastExportDir = &lastExportDir;
        wizard = std::make_unique<ws::TForm_SendOrder>(context);
    }

    void open()
    {
        // Emptied at each opening, so that informations() counts the messages of the present
        // opening alone.
        requests.clear();
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        // Lets events that were queued while the window was being shown run before the test looks
        // at the result.
        QCoreApplication::processEvents();
    }

    // Counts the information boxes whose text equals the language text filled with the current
    // problem count. The comparison is exact, so a message naming another number of problems is
    // not counted.
    int informations(int text) const
    {
        int n = 0;
        for (const auto &r : requests)
            n += r.kind == DialogService::Request::Kind::Information && r.text == doc::LangText(text, wizard->problemCount());
        return n;
    }

    // Puts values into the customer grid through editDone(), the model's end-of-edit call, so the
    // wizard reacts as it does to typed data. It needs the grid of step 2: called earlier, or in
    // web mode, there is no grid to fill.
    void fillCustomer()
    {
        ed::PropertyGridModel &m = wizard->customerGrid()->model();
        const std::pair<const char *, const char *> values[] = {
            {"FIRSTNAME", "Zoë"}, {"LASTNAME", "Kowalska"}, {"EMAIL", "zoe@example.test"},
            {"STREET", "Long Street 5"}, {"POSTCODE", "00-950"}, {"CITY", "Warsaw"}};
        for (const auto &[symbol, value] : values) {
            const int row = m.findSymbol(symbol);
            // A negative row means the symbol is missing from the grid; stopping here keeps
            // editDone() from getting a bad row and names the field in the message.
            ASSERT_GE(row, 0) << symbol;
            m.editDone(row, QString::fromUtf8(value));
        }
    }

    // The sheet rows generated on step 3, then Send: the order reaches the lab and the window closes.
    void generateAndSend()
    {
        wizard->aNext()->trigger(); // step 3: every ticked sheet is generated at once
        ASSERT_EQ(wizard->step(), 3);
        const order::PageGridModel &grid = wizard->pageGrid()->model();
        // Row 0 of the grid model is the header, so a model of 13 rows has 12 sheets.
        const int sheets = grid.rowCount() - 1;
        ASSERT_GT(sheets, 0);
        EXPECT_EQ(grid.GeneratedCount, sheets);
        EXPECT_TRUE(wizard->aSend()->isEnabled());
        EXPECT_TRUE(wizard->aSave()->isEnabled());
        EXPECT_FALSE(wizard->aStop()->isEnabled());
        EXPECT_TRUE(wizard->stepLabel(3)->isVisibleTo(wizard.get()));
        // Back and forth: no second generation run.
        wizard->aBack()->trigger();
        wizard->aNext()->trigger();
        EXPECT_EQ(grid.GeneratedCount, sheets);

        // Drops what was recorded up to now, leaving only the messages of the sending itself.
        requests.clear();
        wizard->aSend()->trigger();
        EXPECT_FALSE(wizard->isVisible()) << wizard->logMemo()->toPlainText().toStdString();
        EXPECT_EQ(wizard->result(), QDialog::Accepted);

        const QStringList files = filesUnder(ftpRoot + "/orders/");
        ASSERT_FALSE(files.isEmpty());
        // The order's folder is today's date with a running number. The FTP root is new for each
        // test, so the number is expected to be 001.
        EXPECT_TRUE(files.contains(QString("%1_001/DataInfo.txt").arg(QDate::currentDate().toString("yyyy-MM-dd"))))
            << files.join(' ').toStdString();
        // One file for each sheet plus DataInfo.txt: 12 sheets make 13 files. The exact count also
        // shows that no half-sent or temporary file is left on the server.
        EXPECT_EQ(files.size(), sheets + 1);
        EXPECT_TRUE(QFileInfo::exists(mailOut + "message-1.eml"));
    }
};

} // namespace

// Walks the plain route once: check, customer grid, generation, sending. It then reopens the same
// wizard object to see what is kept between orders and what starts again.
TEST_F(SendOrderWizard, GridModeFromTheCheckToTheSentOrder)
{
    makeWizard();
    open();
    // Step 1: every sheet listed, the problems after it; the message once per opening.
    EXPECT_EQ(wizard->step(), 1);
    QTableWidget *sg1 = wizard->problemsGrid();
    const int sheets = album->sqlArkusze().recordCount();
    int sheetRows = 0;
    // Column 4 holds an object's ID, and "0" marks a row that stands for a whole sheet. With 12
    // sheets and 3 problems the grid has 15 rows, 12 of them with "0".
    for (int r = 0; r < sg1->rowCount(); ++r)
        sheetRows += sg1->item(r, 4)->text() == "0";
    EXPECT_EQ(sheetRows, sheets);
    EXPECT_EQ(sg1->rowCount(), sheets + wizard->problemCount());
    EXPECT_EQ(sg1->item(0, 0)->text(), "1");
    // The message is expected once if the album has problems and not at all if it has none, so the
    // test holds whatever the demo album contains.
    EXPECT_EQ(informations(19001), wizard->problemCount() > 0 ? 1 : 0);
    EXPECT_EQ(wizard->summaryLabel()->text(), wizard->problemCount() > 0 ? doc::LangText(19001, wizard->problemCount())
                                                                          : doc::LangText(19004));
    EXPECT_TRUE(wizard->stepLabel(1)->isVisibleTo(wizard.get()));
    EXPECT_FALSE(wizard->stepLabel(2)->isVisibleTo(wizard.get()));
    EXPECT_FALSE(wizard->aBack()->isEnabled());
    EXPECT_TRUE(wizard->aNext()->isEnabled());
    // stepItem() counts from 0, so 2 is the third step, whereas step() and stepLabel() count from
    // 1.
    EXPECT_FALSE(wizard->stepItem(2)->isEnabled());
    // One more round of events, to show that the message is not repeated after the window has
    // settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(informations(19001), wizard->problemCount() > 0 ? 1 : 0);

    // Step 2: the required fields are empty, so there is no description and no step 3.
    wizard->aNext()->trigger();
    ASSERT_EQ(wizard->step(), 2);
    ASSERT_TRUE(wizard->customerGrid());
    EXPECT_EQ(wizard->customerGrid()->objectName(), "FDaneKlienta");
    EXPECT_TRUE(wizard->orderDescription().isEmpty());
    EXPECT_FALSE(wizard->aNext()->isEnabled());
    EXPECT_FALSE(wizard->stepItem(2)->isEnabled());
    EXPECT_TRUE(wizard->priceLabel()->text().contains(doc::LangText(19043)));
    fillCustomer();
    // The description appears once the required fields are filled, and Next and the third step's
    // item follow it: with no description both stay disabled.
    const QStringList description = wizard->orderDescription();
    ASSERT_FALSE(description.isEmpty());
    EXPECT_TRUE(description.contains("FIRSTNAME=Zoë") || description.join('\n').contains("Zoë"))
        << description.join('\n').toStdString();
    for (const char *line : {"[CATEGORY]", "[ALBUM]", "[CALCULATOR]"})
        EXPECT_TRUE(description.contains(line)) << line;
    EXPECT_TRUE(description.last().startsWith("Currency="));
    EXPECT_TRUE(wizard->aNext()->isEnabled());
    EXPECT_TRUE(wizard->stepItem(2)->isEnabled());

    generateAndSend();

    // The customer data is kept for the next order, readable by its owner only.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dataDir + "CustomerData.ini").constData(), &st), 0);
    // The mask drops the file type bits, leaving the permissions. The comparison is exact, so a
    // bit for group or others fails the test.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(QString::fromUtf8(test::readFile(dataDir + "CustomerData.ini")).contains("Kowalska"));
    EXPECT_FALSE(album->sheetHookAttached()); // the wizard's hook is off; the main window puts its own back

    // The next opening starts again from step 1, with the saved data already valid.
    open();
    EXPECT_EQ(wizard->step(), 1);
    // Filled right after opening, without a visit to step 2, because the customer data of the last
    // order was read back.
    EXPECT_FALSE(wizard->orderDescription().isEmpty());
    EXPECT_EQ(informations(19001), wizard->problemCount() > 0 ? 1 : 0);
    wizard->aCancel()->trigger();
    EXPECT_FALSE(wizard->isVisible());
}

// Calls the double-click handler directly with grid coordinates, row first and then column, where
// row 0 is the header and column 0 holds the numbers.
TEST_F(SendOrderWizard, ADoubleClickOnASheetRowClosesWithItsSheetAndEscapeCancels)
{
    makeWizard();
    open();
    // The number column and the header do nothing.
    wizard->SG1DblClickCell(0, 1);
    wizard->SG1DblClickCell(1, 0);
    EXPECT_TRUE(wizard->isVisible());
    QTableWidget *sg1 = wizard->problemsGrid();
    // Grid rows count from 1 below the header while QTableWidget items count from 0. In a table of
    // 15 rows the last one is grid row 15 and item row 14, hence row - 1 in the reads below.
    const int row = sg1->rowCount(); // the last row's grid number
    ASSERT_GT(row, 0);
    // The IDs are read before the double-click and compared afterwards, since that click closes
    // the window. Column 3 holds the sheet's ID and column 4 the object's, which is 0 for a sheet
    // row.
    const int sheetId = sg1->item(row - 1, 3)->text().toInt();
    const int objectId = sg1->item(row - 1, 4)->text().toInt();
    wizard->SG1DblClickCell(row, 1);
    EXPECT_FALSE(wizard->isVisible());
    // A result code of its own tells the caller to go to the problem, apart from a sent order or a
    // cancelled one.
    EXPECT_EQ(wizard->result(), ws::TForm_SendOrder::kShowProblem);
    EXPECT_EQ(wizard->problemSheetId(), sheetId);
    EXPECT_EQ(wizard->problemObjectId(), objectId);
    EXPECT_GT(wizard->problemSheetId(), 0);

    open();
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_FALSE(wizard->isVisible());
    // Cancelling gives 2, which differs from QDialog::Rejected (0) and QDialog::Accepted (1), so
    // callers cannot test for Rejected.
    EXPECT_EQ(wizard->result(), 2);
}

// Two ways to be held up, on one wizard object: a customer data mode that is not recognised stops
// at step 2, and a server that does not answer stops at the sending.
TEST_F(SendOrderWizard, AnUnknownModeLeavesStepTwoEmptyAndAFailedConnectionIsReported)
{
    master.set("klient", "dane_typ", "grid"); // compared exactly
    makeWizard();
    open();
    wizard->aNext()->trigger();
    EXPECT_EQ(wizard->step(), 2);
    EXPECT_EQ(wizard->customerGrid(), nullptr);
    EXPECT_EQ(wizard->customerWeb(), nullptr);
    EXPECT_FALSE(wizard->aNext()->isEnabled());
    EXPECT_FALSE(wizard->stepItem(2)->isEnabled());
    wizard->aCancel()->trigger();

    // GRID again, but the lab's server is gone: text 19013, and the window stays open.
    master.set("klient", "dane_typ", "GRID");
    // Destroying the object stops the server, while the master settings keep its port, so the
    // connection attempt finds nothing there.
    ftp.reset();
    open();
    wizard->aNext()->trigger();
    fillCustomer();
    wizard->aNext()->trigger();
    ASSERT_EQ(wizard->step(), 3);
    requests.clear();
    wizard->aSend()->trigger();
    EXPECT_TRUE(wizard->isVisible());
    bool told = false;
    for (const auto &r : requests)
        told |= r.text == doc::LangText(19013);
    EXPECT_TRUE(told);
    // Send stays available, so the user can try again without generating the sheets anew.
    EXPECT_TRUE(wizard->aSend()->isEnabled());
    wizard->aCancel()->trigger();
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(SendOrderWizard, WwwModeTakesTheReplyOnlyFromTheLabsSite)
{
    const QString site = test::newTempFolder("lab-site");
    QDir().mkpath(site + "reply");
    // The name is written as UTF-8 bytes, matching the utf8-unicode setting below; the later
    // comparisons with "Zoë" fail if the reply is decoded otherwise.
    test::writeFile(site + "reply/order.txt", "[CUSTOMER]\r\nName=Zo\xC3\xAB Kowalska\r\n");
    test::writeFile(site + "reply/other.txt", "[CUSTOMER]\r\nName=Mallory\r\n");
    const QString log = site + "requests.log";
    test::LocalServer http("http_server.py", {"--root", site, "--log", log});
    const QString base = QString("http://127.0.0.1:%1/").arg(http.port());
    // Written after the server has started because the link to the other host contains the port.
    test::writeFile(site + "form.html",
                    QString("<html><body><h1>Customer data</h1>"
                            "<a id=\"other\" href=\"http://localhost:%1/reply/other.txt\">other</a> "
                            "<a id=\"send\" href=\"reply/order.txt\">send</a></body></html>")
                        .arg(http.port())
                        .toUtf8());
    master.set("klient", "dane_typ", "WWW");
    master.set("klient", "utf8-unicode", "1");
    // The marks in angle brackets are filled in by the wizard: <albumid> becomes "albumid=" and a
    // value, which the address check below relies on.
    master.set("klient", "dane_www", base + "form.html?<albumid>&<pagescount>&<price>");
    makeWizard();
    open();
    wizard->aNext()->trigger();
    ASSERT_EQ(wizard->step(), 2);
    web::WebView *web = wizard->customerWeb();
    ASSERT_TRUE(web);
    EXPECT_FALSE(wizard->priceLabel()->isVisibleTo(wizard.get()));
    EXPECT_TRUE(wizard->customerDataAddress().startsWith(base + "form.html?albumid="));
    // Pages load asynchronously, so the test waits for their content, up to 30 seconds, before it
    // clicks or checks anything.
    ZV_WAIT_TRUE(web->html().contains("Customer data"), 30000);
    EXPECT_FALSE(wizard->aNext()->isEnabled());

    // A ".txt" on another host is followed like a page and never taken as the reply.
    web->runJavaScript("document.getElementById('other').click()");
    ZV_WAIT_TRUE(web->html().contains("Mallory"), 30000);
    EXPECT_TRUE(wizard->orderDescription().isEmpty());
    web->back();
    ZV_WAIT_TRUE(web->html().contains("Customer data"), 30000);

    // The lab's reply heads the description, and the page stays where it is.
    web->runJavaScript("document.getElementById('send').click()");
    ZV_WAIT_TRUE(!wizard->orderDescription().isEmpty(), 30000);
    // The reply's lines come first and without their CR LF; the wizard's own sections such as
    // [ALBUM] follow.
    EXPECT_EQ(wizard->orderDescription().mid(0, 2), (QStringList{"[CUSTOMER]", QString::fromUtf8("Name=Zoë Kowalska")}));
    EXPECT_TRUE(wizard->orderDescription().contains("[ALBUM]"));
    EXPECT_TRUE(web->url().path().endsWith("form.html"));
    EXPECT_TRUE(wizard->aNext()->isEnabled());

    generateAndSend();
    const QString sentInfo = filesUnder(ftpRoot + "/orders/").filter("DataInfo.txt").value(0);
    const QByteArray info = test::readFile(ftpRoot + "/orders/" + sentInfo);
    // DataInfo.txt is UTF-16 with a two-byte mark in front. The mark is skipped and the rest
    // counted in two-byte units: a file of 10 bytes gives (10 - 2) / 2 = 4 units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(info.constData() + 2), (info.size() - 2) / 2);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("[CUSTOMER]\r\nName=Zoë Kowalska\r\n"))) << text.toStdString();
}

// Covers replies that must not end up in the description: one with a status outside 2xx, and one
// the user cancels while it is still arriving.
TEST_F(SendOrderWizard, OnlyA2xxReplyIsTakenAndCancelStopsASlowOne)
{
    const QString site = test::newTempFolder("lab-site-slow");
    QDir().mkpath(site + "reply");
    test::writeFile(site + "reply/order.txt", "[CUSTOMER]\r\nName=Moved\r\n");
    // The file has 219 bytes, which take about 110 seconds at this speed. That is far beyond the
    // 30 seconds waited below, so the window can close in time only if the fetch is cut short.
    test::writeFile(site + "reply/slow.txt", "[CUSTOMER]\r\nName=" + QByteArray(200, 'x') + "\r\n"); // minutes at 2 bytes a second
    test::LocalServer http("http_server.py", {"--root", site});
    const QString base = QString("http://127.0.0.1:%1/").arg(http.port());
    test::writeFile(site + "form.html", "<html><body><h1>Customer data</h1>"
                                        "<a id=\"moved\" href=\"status/302/reply/order.txt\">moved</a> "
                                        "<a id=\"slow\" href=\"slow/reply/slow.txt\">slow</a></body></html>");
    master.set("klient", "dane_typ", "WWW");
    master.set("klient", "dane_www", base + "form.html");
    makeWizard();
    open();
    wizard->aNext()->trigger();
    web::WebView *web = wizard->customerWeb();
    ASSERT_TRUE(web);
    ZV_WAIT_TRUE(web->html().contains("Customer data"), 30000);

    // A 302 (not followed) is no reply, whatever its body: logged, the description stays empty.
    web->runJavaScript("document.getElementById('moved').click()");
    // The log entry shows that the reply was handled; checking the empty description without this
    // wait could pass before the click had any effect.
    ZV_WAIT_TRUE(QString::fromUtf8(test::readFile(test::errorLogPath())).contains("HTTP 302 from"), 30000);
    EXPECT_TRUE(wizard->orderDescription().isEmpty()) << wizard->orderDescription().join('\n').toStdString();
    EXPECT_FALSE(wizard->aNext()->isEnabled());

    // A reply at 2 bytes a second: Cancel stays enabled, stops the fetch and closes the window
    // once the web view's callback has returned.
    bool cancelEnabled = false, nextEnabled = true, pressed = false;
    QElapsedTimer sincePress;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, wizard.get(), [&] {
        // The timer keeps ticking until the fetch has begun and then acts once; without the
        // pressed flag a later tick could trigger Cancel again.
        if (pressed || !wizard->fetchingReply())
            return;
        pressed = true;
        sincePress.start();
        cancelEnabled = wizard->aCancel()->isEnabled();
        // One flag for both buttons: it is true if either Next or Back can be used during the
        // fetch, and the test wants neither.
        nextEnabled = wizard->aNext()->isEnabled() || wizard->aBack()->isEnabled();
        wizard->aCancel()->trigger();
    });
    user.start(50);
    web->runJavaScript("document.getElementById('slow').click()");
    // Both conditions are needed: the press must have happened during the fetch, and the window
    // must have closed after it.
    ZV_WAIT_TRUE(pressed && !wizard->isVisible(), 30000);
    EXPECT_LT(sincePress.elapsed(), 30000) << "Stop ends the fetch, not its time limit";
    EXPECT_TRUE(cancelEnabled);
    EXPECT_FALSE(nextEnabled);
    EXPECT_EQ(wizard->result(), 2);
    EXPECT_FALSE(wizard->fetchingReply());
    EXPECT_TRUE(wizard->orderDescription().isEmpty()) << "the stopped reply is not taken";
    EXPECT_EQ(wizard->customerWeb(), nullptr);
}

// Makes one file fail repeatedly, so that the wizard waits between tries, and presses the visible
// Stop button during such a wait. The user must be able to see and reach the grid, the log and
// Stop at that time.
TEST_F(SendOrderWizard, WhileTheTriesOfAFileWaitTheGridAndStopStayInView)
{
    // The lab's server breaks off every try of the second page.
    ftp = std::make_unique<test::LocalServer>(
        "ftp_server.py", QStringList{"--root", ftpRoot, "--user", test::kFtpUser, "--password", test::kFtpPassword,
                                     "--mode", "drop", "--drop-name", "Page001.export", "--drop-times", "100"});
    // The new server listens on a port of its own, so the settings must be written again or the
    // wizard would call the old one.
    master.setFtp(ftp->port(), true, "/orders/");
    makeWizard();
    open();
    wizard->aNext()->trigger();
    fillCustomer();
    wizard->aNext()->trigger();
    ASSERT_EQ(wizard->step(), 3);
    QToolButton *stop = nullptr;
    // Looks for the button that carries the action, since an enabled action says nothing about
    // whether its button can be seen on the current page.
    for (QToolButton *b : wizard->findChildren<QToolButton *>())
        if (b->defaultAction() == wizard->aStop())
            stop = b;
    ASSERT_TRUE(stop);

    bool seen = false, stopShown = false, gridShown = false, logShown = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, wizard.get(), [&] {
        // Waits for the exact text that announces the coming try, filled with the same arguments,
        // so the click falls into the waiting time and not into a transfer.
        if (seen || !wizard->logMemo()->toPlainText().contains(doc::LangText(19045, 0.4, 3, order::kFileTries)))
            return;
        seen = true;
        stopShown = stop->isVisible() && stop->isEnabled();
        gridShown = wizard->pageGrid()->SG2()->isVisible();
        logShown = wizard->logMemo()->isVisible();
        QTest::mouseClick(stop, Qt::LeftButton); // Stop, and Yes to its question
    });
    // Started before Send is triggered, because trigger() returns only when the run is over; the
    // timer fires from the events handled during the run.
    user.start(20);
    requests.clear();
    wizard->aSend()->trigger();
    EXPECT_TRUE(seen) << wizard->logMemo()->toPlainText().toStdString();
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(gridShown);
    EXPECT_TRUE(logShown);
    EXPECT_TRUE(wizard->isVisible());
    QStringList texts;
    for (const auto &r : requests)
        if (r.kind == DialogService::Request::Kind::Information)
            texts << r.text;
    // Comparing the whole list shows that the user gets one message naming the file, and not one
    // for each failed try.
    EXPECT_EQ(texts, QStringList{doc::LangText(19029, QString("Page001.export")) + "\n" + doc::LangText(19027)});
    EXPECT_FALSE(wizard->running());
    wizard->aCancel()->trigger();
    EXPECT_FALSE(wizard->isVisible());
}

// The customer empties the cover's photo place and then tries to put into it the first 20 kB of
// a camera file, which cannot be read: the place stays empty. The album check lists the empty
// place (not a low resolution) without blocking, the order reaches the lab, and the lab's print
// file of the cover shows the background where the place is: no "drop a photo here" picture.
TEST_F(SendOrderWizard, AnEmptyPlaceAndADamagedPhotoReachTheLabWithoutThePlaceholder)
{
    // The operations context requires a layout service; this one does nothing, as the test applies
    // no page layout.
    struct NoLayouts : doc::PageLayouts {
        void ApplyPageLayout(const doc::TIniStrings &, bool) override {}
    } layouts;
    render::AlbumSheetServices sheetServices(*album, *geometry, render->background(), render->sheets());
    const doc::OperationContext ctx{*album, render->objects(), sheetServices, layouts};
    doc::ObjectOperations ops(ctx);
    // The steps below work on the current sheet, which must be the first one, the cover; the print
    // file examined at the end is the cover's.
    ASSERT_EQ(album->sqlArkusze().asInt("KOLEJ"), 0);
    album->SelectSheetObjects(album->currentSheetId());
    geometry->SelectCurrentGeometry(album->sqlArkusze());
    const doc::QualityThresholds thresholds{geometry->Dpi(), geometry->LowRes1(), geometry->LowRes2()};
    db::DataSet &objects = album->sqlObiekty();
    // Finds the first photo object of the sheet and builds its record, leaving the data set on
    // that row; without one it returns a default record, which the ID check below catches. It is
    // called again after each change because a record taken earlier does not show the new state.
    auto photoRecord = [&] {
        for (objects.first(); !objects.isEmpty() && !objects.eof(); objects.next())
            if (objects.asString("TYP") == u"FOTKA")
                return doc::TObj(objects, album->sqlObiektyBin(), thresholds);
        return doc::TObj();
    };
    doc::TObj place = photoRecord();
    ASSERT_GT(place.ID, 0);
    ASSERT_TRUE(ops.ClearPhoto(place));

    QImage camera(2400, 1600, QImage::Format_RGB32);
    // A busy pattern keeps the JPEG well above 20 kB. A plain picture could compress to less than
    // that, and left() would then return the whole, readable file.
    for (int y = 0; y < camera.height(); ++y)
        for (int x = 0; x < camera.width(); ++x)
            camera.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x ^ y) % 256, (x * y) % 256));
    const QByteArray jpeg = imaging::encodeImage(camera, "image/jpeg", 92);
    const QString damaged = test::newTempFolder("damaged") + "IMG_0042.jpg";
    test::writeFile(damaged, jpeg.left(20 * 1024));
    // Neither putting the damaged file into the place nor adding it as a new object may change the
    // number of objects.
    const int objectCount = objects.recordCount();
    place = photoRecord();
    ops.ReplacePhoto(place, damaged);
    ops.AddImageObject(100, 100, "FOTKA", damaged);
    EXPECT_EQ(objects.recordCount(), objectCount);
    place = photoRecord();
    ASSERT_TRUE(place.PLIK.isEmpty());
    // The canvas keeps asking for a photo there: its texture is the placeholder, not the cover.
    const QImage texture = imaging::textureFromBytes(album->sqlObiektyBin().asBlob("TEXTURA"));
    const QRgb hint = qUnpremultiply(texture.pixel(20, 256));
    EXPECT_GT(qRed(hint), 200) << std::hex << hint;
    // Other objects may lie over the place, so their rectangles are collected now and left out of
    // the colour comparison at the end.
    QList<QRect> others;
    for (objects.first(); !objects.isEmpty() && !objects.eof(); objects.next())
        if (objects.asInt("ID") != place.ID)
            others << QRect(objects.asInt("POZX"), objects.asInt("POZY"), objects.asInt("SZER"), objects.asInt("WYS"));
    // The changes are committed before the wizard checks and prints the album.
    album->CommitAlbum();

    makeWizard();
    open();
    QTableWidget *sg1 = wizard->problemsGrid();
    QStringList problems;
    // Picks the rows of this object by its ID. Comparing the full list shows that the empty place
    // is its only problem, with no low-resolution entry beside it.
    for (int r = 0; r < sg1->rowCount(); ++r)
        if (sg1->item(r, 4)->text() == QString::number(place.ID))
            problems << sg1->item(r, 1)->text();
    EXPECT_EQ(problems, QStringList{doc::LangText(19005, place.KOLEJ)});
    EXPECT_TRUE(wizard->aNext()->isEnabled());
    wizard->aNext()->trigger();
    fillCustomer();
    generateAndSend();

    // The lab's file of the cover: the place shows the cover's gradient, which runs from top to
    // bottom, so each row of the place has the colour the row has just left of it.
    QString coverFile;
    for (const QString &f : filesUnder(ftpRoot + "/orders/"))
        if (f.endsWith("Page000.export"))
            coverFile = ftpRoot + "/orders/" + f;
    ASSERT_FALSE(coverFile.isEmpty()) << filesUnder(ftpRoot + "/orders/").join(' ').toStdString();
    // The key is the company ID given to the wizard in makeWizard(); the two must stay equal for
    // the file to be readable here.
    const auto contents = order::ReadExportFile(coverFile, "LAB-7");
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->Records.size(), 1);
    const QImage print = imaging::decodeImage(contents->Records[0].Bytes);
    // The wizard has used the same data set, so it is put back on the cover before the cover's
    // geometry is selected.
    album->sqlArkusze().first();
    geometry->SelectCurrentGeometry(album->sqlArkusze());
    // Object positions are counted from the sheet's own corner, while the print has bleed and wrap
    // around it. With a bleed of 10 and a wrap of 50, x = 100 on the sheet is x = 160 in the
    // print.
    const int e = geometry->Current()->Bleed + geometry->Current()->Wrap;
    const QRect inPrint = QRect(place.POZX, place.POZY, place.SZER, place.WYS).translated(e, e);
    ASSERT_TRUE(print.rect().contains(inPrint));
    int worst = 0;
    double sum = 0;
    int counted = 0;
    // Samples every second pixel and keeps 4 pixels away from the place's edges, where colours may
    // blend with the surroundings.
    for (int y = place.POZY + 4; y < place.POZY + place.WYS - 4; y += 2) {
        // The reference colour is taken 12 pixels left of the place in the same row, where the
        // gradient has the same value as inside it.
        const QRgb row = print.pixel(place.POZX - 12 + e, y + e);
        for (int x = place.POZX + 4; x < place.POZX + place.SZER - 4; x += 2) {
            bool covered = false;
            // The rectangles are widened by 4 pixels on each side, so that soft edges of
            // neighbouring objects are left out too.
            for (const QRect &o : others)
                covered |= o.adjusted(-4, -4, 4, 4).contains(x, y);
            if (covered)
                continue;
            const QRgb p = print.pixel(x + e, y + e);
            // The largest difference among the three channels counts: (200, 180, 160) against
            // (203, 178, 160) gives 3.
            const int d = std::max({std::abs(qRed(p) - qRed(row)), std::abs(qGreen(p) - qGreen(row)),
                                    std::abs(qBlue(p) - qBlue(row))});
            worst = std::max(worst, d);
            sum += d;
            ++counted;
        }
    }
    // Sampling every second pixel both ways reaches about a quarter of the area, so an eighth
    // means that roughly half the samples were free of other objects. A place of 400 x 200 has
    // 18816 samples and needs more than 10000. This also keeps the division below from having a
    // zero count.
    ASSERT_GT(counted, place.SZER * place.WYS / 8);
    // The mean must be small, while a single pixel may differ more; a placeholder picture covering
    // the place would have to match the gradient to pass both limits.
    EXPECT_LT(sum / counted, 4.0);
    EXPECT_LT(worst, 20);
}
