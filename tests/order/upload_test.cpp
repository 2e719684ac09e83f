/*
 * Runs whole order uploads against a scripted FTP server and checks what lands on disk, what the
 * view was shown and what the server logged. A test usually builds a Lab, which writes the export
 * files, starts the server and fills the request; it then puts an OrderUpload over the fake master
 * and a recording view, reads the settings and calls Send. The view collects log lines, messages,
 * row states and bars, so the checks after Send read one record of the run. Callbacks on the view
 * act in the middle of a send, such as pressing Stop, while server arguments bring about refusals,
 * dropped connections and lost data.
 */
#include "order/notice.h"
#include "order/upload.h"
#include "platform/core/folders.h"
#include "tests/order/upload_support.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

using namespace zv;
using namespace zv::order;
using namespace zv::test;

namespace {

// Passed as the request's today, so the folder names below can be written out as 2024-05-17_NNN
// whatever day the tests run.
const QDate kDay(2024, 5, 17);

// The bytes follow from position and seed alone, so a lost, shifted or swapped part of a file
// shows up in a comparison. The i / 251 term breaks the 256-byte period that i * 131 has by
// itself: with seed 1, byte 0 is 7 and byte 256 is 8. The int product stays in range up to about
// 16 million bytes; the largest file here is just over 8 MiB.
QByteArray pattern(int size, int seed)
{
    // The buffer starts with undefined content, so the loop has to assign the full length.
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + seed * 7 + i / 251) & 0xFF);
    return b;
}

// The message of a file that failed in every try: its name, then the reason.
QString fileFailure(const QString &name, const QString &reason)
{
    // The line feed is what lets tests split a message into exactly two parts, the name and the
    // reason.
    return doc::LangText(19029, name) + QLatin1Char('\n') + reason;
}

// The pauses between the tries of one file that fails every time.
qint64 allPausesMs()
{
    qint64 ms = 0;
    // No pause follows the last try, so n tries have n - 1 pauses and the loop stops before
    // kFileTries. The sum serves as a lower bound for the time a fully failing file takes.
    for (int failed = 1; failed < kFileTries; ++failed)
        ms += RetryPauseMs(failed);
    return ms;
}

QString decodeUtf16(const QByteArray &bytes)
{
    // Without the mark a fixed text comes back instead of decoded characters, so the comparison in
    // the test fails with a readable cause.
    if (!bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("<no byte-order mark>");
    // Skips the two bytes of the mark and halves the rest to count UTF-16 units: 10 bytes give 4
    // units. An odd last byte would be dropped. The units are read in the host's byte order, which
    // has to be little-endian to match the FF FE mark.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// A lab server of one kind with its root folder, and five page rows of export files.
struct Lab {
    // The folders are made in the initializer list because the server is started there too and
    // gets root on its command line. Extra serverArgs go after the common ones. The temp folder's
    // path is joined to names without a slash, so it has to end in one.
    explicit Lab(const QString &name, const QStringList &serverArgs = {}, int fileSize = 200 * 1024)
        : folder(newTempFolder(name)), root(makeDir(folder + QStringLiteral("root"))),
          exports(makeDir(folder + QStringLiteral("exports"))), temp(makeDir(folder + QStringLiteral("tmp"))),
          server(QStringLiteral("ftp_server.py"),
                 QStringList{QStringLiteral("--root"), root, QStringLiteral("--user"), kFtpUser, QStringLiteral("--password"),
                             kFtpPassword, QStringLiteral("--log"), folder + QStringLiteral("commands.txt")}
                     + serverArgs)
    {
        loadLanguage();
        errorLogPath();
        // Adding i gives the files different sizes: 204801, 204802, 204803, 0 and 204805 bytes by
        // default. A mix-up between two pages therefore changes the length as well as the bytes.
        for (int i = 1; i <= 5; ++i) {
            const QString path = exports + QStringLiteral("/Page%1.export").arg(i, 3, 10, QLatin1Char('0'));
            contents << pattern(i == 4 ? 0 : fileSize + i, i); // one empty file among them
            writeFile(path, contents.back());
            // Rows 1, 3 and 4 are ticked, so the empty file is among those sent. This is where the
            // "3/5" and the count of 3 in the tests below come from.
            request.rows.push_back({i, i != 2 && i != 5, path}); // three of five ticked
        }
        request.tempDir = temp;
        request.today = kDay;
        master.setFtp(server.port(), true, QStringLiteral("orders\\2024"));
        // The 2024 folder below it is left out, so unless a test makes it, the upload has to
        // create it on the server.
        QDir().mkpath(root + QStringLiteral("/orders"));
    }
    // Returns its argument so that a folder can be created and stored within one member
    // initializer.
    static QString makeDir(const QString &p)
    {
        QDir().mkpath(p);
        return p;
    }
    // The order folder as it lies on the server's disk, not as an FTP path: counter 3 with
    // temporary set gives root/orders/2024/2024-05-17_003_TEMP. Nothing is created here.
    QString orderDir(int counter, bool temporary = false) const
    {
        return root + QStringLiteral("/orders/2024/") + OrderFolderName(kDay, counter) + (temporary ? QStringLiteral("_TEMP") : QString());
    }
    // Covers the places a run writes to: the send log, the messages shown and the error log file.
    // The file is read at the moment of the call, so call this after Send.
    void expectNoSecretAnywhere(const RecordingView &view) const
    {
        expectNoSecret(view.logText(), "send log");
        expectNoSecret(view.messages.join(QLatin1Char('\n')), "messages");
        expectNoSecret(QString::fromUtf8(readFile(errorLogPath())), "error log");
    }
    // Members are initialized in the order they are declared. The other paths are built from
    // folder, and the server's arguments use root and folder, so these strings have to stay above
    // server.
    QString folder, root, exports, temp;
    LocalServer server;
    FakeMaster master;
    UploadRequest request;
    // Holds row i at index i - 1, so contents[2] is what Page003.export must contain.
    QList<QByteArray> contents;
    // Kept const because Send appends to the list it is given; the tests pass a copy and compare
    // with this one afterwards.
    const QStringList description{QStringLiteral("[CUSTOMER]"), QStringLiteral("Name=Zoë Kowalska"),
                                  QStringLiteral("[ALBUM]"), QStringLiteral("Price=175.50")};
};

} // namespace

// Needs no server: the port set here is a value to be read back, and nothing connects to it.
TEST(OrderUploadRules, FolderNamesSettingsInformationFileAndBars)
{
    struct BaseCase {
        const char *dir;
        const char *base;
    };
    // Backslashes turn into slashes and the result begins and ends with one slash, whether or not
    // the setting had them. An empty setting and "/" both mean the root.
    for (const BaseCase &c : {BaseCase{"", "/"}, BaseCase{"orders\\2024", "/orders/2024/"}, BaseCase{"/orders/", "/orders/"},
                              BaseCase{"orders", "/orders/"}, BaseCase{"/", "/"}}) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(OrderBaseFolder(QString::fromLatin1(c.dir)), QString::fromLatin1(c.base));
    }
    // The counter is padded to three digits, which keeps the folders of one day in order when
    // sorted by name.
    EXPECT_EQ(OrderFolderName(kDay, 1), QStringLiteral("2024-05-17_001"));
    EXPECT_EQ(OrderFolderName(kDay, 998), QStringLiteral("2024-05-17_998"));

    FakeMaster m;
    m.setFtp(2121, false, QString());
    FtpSettings s = ReadFtpSettings(m);
    EXPECT_TRUE(s.usable);
    EXPECT_EQ(s.connection.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.connection.user, kFtpUser);
    EXPECT_EQ(s.connection.password, kFtpPassword);
    EXPECT_FALSE(s.connection.passive);
    // The stored form is Base64 over Latin-1 bytes. The single byte E9 must come back as one
    // letter; read as UTF-8 it would be malformed.
    EXPECT_EQ(DecodeSetting(QString::fromLatin1(QByteArray("\xE9t\xE9").toBase64())), QString::fromLatin1("\xE9t\xE9"));
    // A port that is not a number reads as 0, and that alone makes the settings unusable.
    m.set(QStringLiteral("ftp"), QStringLiteral("port"), QStringLiteral("ftp"));
    s = ReadFtpSettings(m);
    EXPECT_EQ(s.connection.port, 0);
    EXPECT_FALSE(s.usable);
    // A valid port goes back in first, so that the value "yes" is the one remaining reason for the
    // refusal below.
    m.set(QStringLiteral("ftp"), QStringLiteral("port"), QStringLiteral("21"));
    m.set(QStringLiteral("ftp"), QStringLiteral("uzyj"), QStringLiteral("yes"));
    EXPECT_FALSE(ReadFtpSettings(m).usable);

    // The block opens with an empty line to set it off from the text before it. FilesCount is
    // files sent over all rows, and the FileN numbers count the files sent, not the pages: Page003
    // is File2.
    EXPECT_EQ(UploadedBlock(QStringLiteral("/o/2024-05-17_001_TEMP/"), 5,
                            {QStringLiteral("Page001.export"), QStringLiteral("Page003.export"), QStringLiteral("Page004.export")}),
              (QStringList{QString(), QStringLiteral("[UPLOADED]"), QStringLiteral("Directory=/o/2024-05-17_001_TEMP/"),
                           QStringLiteral("FilesCount=3/5"), QStringLiteral("File1=Page001.export"),
                           QStringLiteral("File2=Page003.export"), QStringLiteral("File3=Page004.export")}));

    const QString path = newTempFolder(QStringLiteral("info")) + QStringLiteral("DataInfo.txt");
    SaveOrderInfo(path, {QStringLiteral("A=ż"), QString()});
    // 16 bytes: the mark (2), three characters (6), then a line end (4) and the empty string's own
    // line end (4). The length is given because the text holds zero bytes, and the literal is
    // split after \xFE because a following A would be read as another hex digit.
    EXPECT_EQ(readFile(path), QByteArray("\xFF\xFE" "A\0=\0\x7C\x01\r\0\n\0\r\0\n\0", 16));
    EXPECT_THROW(SaveOrderInfo(QStringLiteral("/nonexistent-folder/DataInfo.txt"), {}), Exception);

    UploadBar known;
    known.begin(1000);
    known.work(400);
    EXPECT_EQ(known.maximum, 1000);
    EXPECT_EQ(known.value, 400);
    // A file of no bytes still gets a bar that moves: its maximum becomes 500, each of the two
    // work(0) calls adds one step, and end() fills the rest.
    UploadBar empty;
    empty.begin(0);
    empty.work(0);
    empty.work(0);
    EXPECT_EQ(empty.maximum, 500);
    EXPECT_EQ(empty.value, 2);
    empty.end();
    EXPECT_EQ(empty.value, 500);
}

TEST(OrderUploadTest, WholeSendInBothModesWithTheNotice)
{
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        Lab lab(passive ? QStringLiteral("send-passive") : QStringLiteral("send-active"));
        // Lab has set passive mode already; this call replaces it with the mode under test.
        lab.master.setFtp(lab.server.port(), passive, QStringLiteral("orders\\2024"));
        // Counter 1 is taken by a finished order, counter 2 by one still arriving.
        QDir().mkpath(lab.orderDir(1));
        // Either kind of folder blocks its number, so the send has to settle on counter 3.
        QDir().mkpath(lab.orderDir(2, true));
        const QString mailOut = newTempFolder(QStringLiteral("mail"));
        // Must be running before setEmail, which needs the port it listens on.
        LocalServer smtp(QStringLiteral("smtp_server.py"),
                         {QStringLiteral("--out"), mailOut, QStringLiteral("--mode"), QStringLiteral("plain"), QStringLiteral("--user"),
                          kSmtpUser, QStringLiteral("--password"), kSmtpPassword});
        lab.master.setEmail(smtp.port(), false);

        RecordingView view;
        OrderUpload upload(lab.master, view);
        OrderNotice notice(lab.master, view, QStringLiteral("Zorvintelle Ålbum"));
        upload.setNotice(&notice);
        ASSERT_TRUE(upload.ReadFtpSettings());
        QStringList trace;
        // Collects the FTP dialogue apart from the view's log, so that it can be searched for the
        // password as well.
        upload.setTrace([&](const QString &l) { trace << l; });
        QStringList description = lab.description;
        // Once with the temporary folder taken away under the running program: the order's
        // description file is still written there, the folder made again.
        if (!passive)
            ASSERT_TRUE(removeTree(lab.temp));
        EXPECT_EQ(upload.Send(lab.request, description), SendSummary::AllSent);

        // Pages are uploaded into the _TEMP folder, which is renamed at the end. A complete order
        // therefore exists under its final name and no longer under the temporary one.
        const QString final = lab.orderDir(3);
        EXPECT_TRUE(QFileInfo(final).isDir()) << view.logText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(lab.orderDir(3, true)));
        for (const int i : {1, 3, 4})
            EXPECT_EQ(readFile(final + QStringLiteral("/Page%1.export").arg(i, 3, 10, QLatin1Char('0'))), lab.contents[i - 1]) << i;
        for (const int i : {2, 5})
            EXPECT_FALSE(QFileInfo::exists(final + QStringLiteral("/Page%1.export").arg(i, 3, 10, QLatin1Char('0'))));
        // Directory still names the _TEMP folder because the file is written before the rename.
        // The same expected lines are compared with the list handed back, the file on the server
        // and the body of the mail.
        const QStringList expected = lab.description
                                     + QStringList{QString(), QStringLiteral("[UPLOADED]"),
                                                   QStringLiteral("Directory=/orders/2024/2024-05-17_003_TEMP/"),
                                                   QStringLiteral("FilesCount=3/5"), QStringLiteral("File1=Page001.export"),
                                                   QStringLiteral("File2=Page003.export"), QStringLiteral("File3=Page004.export")};
        EXPECT_EQ(description, expected);
        const QByteArray info = readFile(final + QStringLiteral("/DataInfo.txt"));
        // join() puts line ends between lines, so the one after the last line is added by hand.
        EXPECT_EQ(decodeUtf16(info), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // The local copy stays in the temp folder after the send and has the same bytes as the
        // uploaded one.
        EXPECT_EQ(info, readFile(lab.temp + QStringLiteral("/DataInfo.txt")));

        // The outer parentheses keep the macro from taking the commas inside the braces for
        // argument separators.
        EXPECT_EQ(upload.sentRows(), (std::set<int>{1, 3, 4}));
        // State 2 goes with a row that was sent and 0 with one left out. Rows the upload adds
        // itself are numbered from 100 here, apart from the pages.
        EXPECT_EQ(view.state.value(1), 2);
        EXPECT_EQ(view.state.value(2), 0);
        EXPECT_EQ(view.added, (QStringList{QStringLiteral("DataInfo.txt"), doc::LangText(19034)}));
        EXPECT_EQ(view.state.value(100), 2); // the information file's row
        EXPECT_EQ(view.state.value(101), 2); // the notice's row
        // The empty file's bar runs to 500.
        EXPECT_EQ(view.bars[4].maximum, 500);
        EXPECT_EQ(view.bars[4].value, 500);
        // For a file with content the bar counts bytes: row 3 runs to 204803.
        EXPECT_EQ(view.bars[3].maximum, lab.contents[2].size());
        EXPECT_EQ(view.bars[3].value, lab.contents[2].size());
        EXPECT_EQ(view.messages, QStringList{doc::LangText(19039)});
        const QString log = view.logText();
        for (const int t : {19023, 19025, 19026, 19035, 19036, 19039})
            EXPECT_TRUE(log.contains(doc::LangText(t))) << t;
        EXPECT_TRUE(log.contains(doc::LangText(19028, QStringLiteral("Page003.export"))));
        EXPECT_TRUE(log.contains(QString(20, QLatin1Char('-'))));
        // The login command appears in the trace, but with its password masked.
        EXPECT_TRUE(trace.join(QLatin1Char('\n')).contains(QStringLiteral("> PASS ****")));
        expectNoSecret(trace.join(QLatin1Char('\n')), "trace");
        lab.expectNoSecretAnywhere(view);

        // The notice: from and to the lab, its body the information file's lines.
        const QByteArray mail = readFile(mailOut + QStringLiteral("message-1.eml"));
        // Stops here when no mail arrived, because the header and body checks below would have
        // nothing to work on.
        ASSERT_FALSE(mail.isEmpty()) << log.toStdString();
        // The first empty line ends the headers, and the body begins four bytes after the start of
        // this match.
        const qsizetype split = mail.indexOf("\r\n\r\n");
        const QByteArray head = mail.left(split);
        EXPECT_TRUE(head.startsWith("X-Test-Envelope: from=orders@lab.test to=orders@lab.test tls=0 login=" + kSmtpUser.toLatin1()))
            << head.toStdString();
        // A mail header carries ASCII, so the sender's name with its Å travels as a Base64 encoded
        // word with the charset named in front.
        EXPECT_TRUE(head.contains("\r\nFrom: =?UTF-8?B?" + QByteArray("Zorvintelle Ålbum").toBase64() + "?= <orders@lab.test>\r\n"))
            << head.toStdString();
        EXPECT_TRUE(head.contains("\r\nTo: <orders@lab.test>\r\n"));
        EXPECT_TRUE(head.contains("\r\nSubject: " + doc::LangText(19033).toLatin1() + "\r\n"));
        EXPECT_TRUE(head.contains("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
        // The body is Base64 over UTF-8. fromBase64 skips characters outside its alphabet, so line
        // breaks in the encoded text do no harm.
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(mail.mid(split + 4))),
                  expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
}

// Pages and information file arrive, yet the order stays in its _TEMP folder. The run therefore
// counts as Unsent, and the rows already uploaded are taken back.
TEST(OrderUploadTest, ARefusedRenameIsReportedAsNotSent)
{
    Lab lab(QStringLiteral("norename"), {QStringLiteral("--mode"), QStringLiteral("norename")});
    const QString mailOut = newTempFolder(QStringLiteral("mail-norename"));
    LocalServer smtp(QStringLiteral("smtp_server.py"), {QStringLiteral("--out"), mailOut});
    lab.master.setEmail(smtp.port(), false);
    RecordingView view;
    OrderUpload upload(lab.master, view);
    OrderNotice notice(lab.master, view, QStringLiteral("Zorvintelle"));
    upload.setNotice(&notice);
    ASSERT_TRUE(upload.ReadFtpSettings());
    QStringList description = lab.description;
    EXPECT_EQ(upload.Send(lab.request, description), SendSummary::Unsent);
    EXPECT_TRUE(QFileInfo(lab.orderDir(1, true) + QStringLiteral("/DataInfo.txt")).isFile());
    EXPECT_FALSE(QFileInfo::exists(lab.orderDir(1)));
    // The argument of text 19038 is the number of ticked rows not sent. It is 3 here because
    // without the rename none of the uploaded pages counts.
    EXPECT_EQ(view.messages, QStringList{doc::LangText(19038, 3)});
    EXPECT_TRUE(upload.sentRows().empty());
    // The pages drop from sent to state 1, and not to the 0 of a row left out.
    EXPECT_EQ(view.state.value(1), 1);
    EXPECT_EQ(view.state.value(100), 1) << "the information file's row goes back with the pages";
    // Counts the log lines that announce a rename: it is tried ten times before the send gives up.
    EXPECT_EQ(view.log.filter(QStringLiteral(" -> /orders/2024/2024-05-17_001/")).size(), 10);
    // A refused RNFR is never followed by its RNTO.
    EXPECT_FALSE(readFile(lab.folder + QStringLiteral("commands.txt")).contains("RNTO"));
    EXPECT_FALSE(QFileInfo::exists(mailOut + QStringLiteral("message-1.eml"))) << "no notice for an incomplete order";
    EXPECT_FALSE(view.logText().contains(doc::LangText(19035)));
    lab.expectNoSecretAnywhere(view);
}

// Ten drops use up the ten tries of the first send, so the second send finds the same server
// working normally.
TEST(OrderUploadTest, ADroppedConnectionLeavesTheOrderResumable)
{
    // The server breaks off every try of the second ticked file during the first send.
    Lab lab(QStringLiteral("drop"), {QStringLiteral("--mode"), QStringLiteral("drop"), QStringLiteral("--drop-name"),
                                     QStringLiteral("Page003.export"), QStringLiteral("--drop-times"), QStringLiteral("10")},
            4 * 1024 * 1024);
    RecordingView view;
    OrderUpload upload(lab.master, view);
    ASSERT_TRUE(upload.ReadFtpSettings());
    QStringList description = lab.description;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(upload.Send(lab.request, description), SendSummary::Unsent);
    // The tries wait between them, a growing pause, each announced in the log.
    EXPECT_GE(clock.elapsed(), allPausesMs());
    // Starts at 2 because nothing is waited for before the first try. The line for try t gives, in
    // seconds, the pause that follows t - 1 failures.
    for (int t = 2; t <= kFileTries; ++t)
        EXPECT_EQ(view.log.filter(doc::LangText(19045, RetryPauseMs(t - 1) / 1000.0, t, kFileTries)).size(), 1) << t;
    // Page001 went through before the failure and keeps its state. Rows 3 and 4 remain, which
    // gives the 2 in the summary below.
    EXPECT_EQ(upload.sentRows(), std::set<int>{1});
    EXPECT_EQ(view.state.value(1), 2);
    EXPECT_EQ(view.state.value(3), 0) << "a file that broke off is never reported sent";
    // The message names the file and why it failed; the summary says what the next send does.
    ASSERT_EQ(view.messages.size(), 2);
    const QStringList failure = view.messages[0].split(QLatin1Char('\n'));
    // Two parts also mean that the reason itself contains no line break.
    ASSERT_EQ(failure.size(), 2) << view.messages[0].toStdString();
    EXPECT_EQ(failure[0], doc::LangText(19029, QStringLiteral("Page003.export")));
    EXPECT_FALSE(failure[1].trimmed().isEmpty());
    // Each try's reason is logged (the network may word them differently); the last one is shown.
    const QStringList reasons = view.log.filter(QRegularExpression(QStringLiteral("^  \\* ")));
    EXPECT_EQ(reasons.size(), 10) << view.logText().toStdString();
    // Index 9 is the tenth reason, which must be the one shown to the user.
    EXPECT_EQ(reasons.value(9), QStringLiteral("  * ") + failure[1]);
    EXPECT_EQ(view.messages[1], doc::LangText(19038, 2));
    EXPECT_TRUE(doc::LangText(19038, 2).contains(QStringLiteral("new order folder")));
    EXPECT_TRUE(QFileInfo(lab.orderDir(1, true)).isDir());
    // The information file is uploaded after the pages, so a folder without it marks an order that
    // broke off.
    EXPECT_FALSE(QFileInfo::exists(lab.orderDir(1, true) + QStringLiteral("/DataInfo.txt")));
    EXPECT_EQ(view.log.filter(doc::LangText(19028, QStringLiteral("Page003.export"))).size(), 10);
    // A failed send leaves the list as it was; otherwise the second send would carry a stale
    // [UPLOADED] block into its file.
    EXPECT_EQ(description, lab.description);

    // The second send starts over in a new folder and completes the order.
    RecordingView again;
    // A new upload object has no sent rows to build on. The _TEMP folder left by the first send
    // blocks counter 1, so this run uses 2 and sends all three pages again, Page001 included.
    OrderUpload second(lab.master, again);
    ASSERT_TRUE(second.ReadFtpSettings());
    EXPECT_EQ(second.Send(lab.request, description), SendSummary::AllSent) << again.logText().toStdString();
    for (const int i : {1, 3, 4})
        EXPECT_EQ(readFile(lab.orderDir(2) + QStringLiteral("/Page%1.export").arg(i, 3, 10, QLatin1Char('0'))), lab.contents[i - 1]);
    EXPECT_TRUE(decodeUtf16(readFile(lab.orderDir(2) + QStringLiteral("/DataInfo.txt")))
                    .contains(QStringLiteral("Directory=/orders/2024/2024-05-17_002_TEMP/\r\nFilesCount=3/5\r\n")));
    lab.expectNoSecretAnywhere(view);
    lab.expectNoSecretAnywhere(again);
}

TEST(OrderUploadTest, StopDuringATransferEndsTheRun)
{
    Lab lab(QStringLiteral("stop"), {QStringLiteral("--mode"), QStringLiteral("throttle"), QStringLiteral("--rate"),
                                     QStringLiteral("65536")},
            8 * 1024 * 1024);
    RecordingView view;
    // Runs inside Send, on the progress of a transfer. Waiting for count > 0 makes sure that data
    // is flowing when running is cleared, and the throttled server keeps the 8 MiB file from being
    // finished by then.
    view.onWork = [&](int row, qint64 count) {
        if (row == 1 && count > 0)
            view.running = false; // Stop pressed while the first file is under way
    };
    OrderUpload upload(lab.master, view);
    ASSERT_TRUE(upload.ReadFtpSettings());
    QStringList description = lab.description;
    EXPECT_EQ(upload.Send(lab.request, description), SendSummary::Stopped);
    // One message and no summary: a stopped run gives the stop text as the file's reason and does
    // not add text 19038.
    EXPECT_EQ(view.messages, QStringList{fileFailure(QStringLiteral("Page001.export"), doc::LangText(19027))});
    EXPECT_TRUE(view.logText().contains(doc::LangText(19027)));
    EXPECT_TRUE(view.added.isEmpty()) << "no information file, no notice";
    // What was uploaded stays in the _TEMP folder; stopping neither renames nor removes it.
    EXPECT_TRUE(QFileInfo(lab.orderDir(1, true)).isDir());
    EXPECT_FALSE(QFileInfo::exists(lab.orderDir(1)));
    EXPECT_TRUE(upload.sentRows().empty());
    EXPECT_EQ(view.state.value(1), 0);
    EXPECT_EQ(description, lab.description);
}

TEST(OrderUploadTest, NoFreeFolderOrNoServerSendsNothing)
{
    {
        Lab lab(QStringLiteral("full"));
        // Occupies all the numbers the upload may use, odd ones as finished orders and even ones
        // as temporary folders. Both kinds have to count as taken.
        for (int c = 1; c <= 998; ++c)
            QDir().mkpath(lab.orderDir(c, c % 2 == 0));
        RecordingView view;
        OrderUpload upload(lab.master, view);
        ASSERT_TRUE(upload.ReadFtpSettings());
        QStringList description = lab.description;
        EXPECT_EQ(upload.Send(lab.request, description), SendSummary::Unsent);
        EXPECT_EQ(view.messages, QStringList{doc::LangText(19038, 3)});
        // Without a folder no file is even started, and number 999 is not used as a way out.
        EXPECT_FALSE(view.logText().contains(doc::LangText(19028, QStringLiteral("Page001.export"))));
        EXPECT_FALSE(QFileInfo::exists(lab.orderDir(999)));
    }
    int closedPort = 0;
    {
        // Started just to obtain a port. The server goes at the end of the block, leaving a port
        // number with nothing behind it.
        LocalServer gone(QStringLiteral("ftp_server.py"), {QStringLiteral("--root"), newTempFolder(QStringLiteral("gone")),
                                                           QStringLiteral("--user"), kFtpUser, QStringLiteral("--password"),
                                                           kFtpPassword});
        closedPort = gone.port();
    }
    FakeMaster master;
    master.setFtp(closedPort, true, QString());
    RecordingView view;
    OrderUpload upload(master, view);
    // Succeeds although nothing answers, because it judges the settings and does not connect.
    ASSERT_TRUE(upload.ReadFtpSettings());
    UploadRequest request;
    request.rows = {{1, true, QStringLiteral("/nonexistent/Page001.export")}, {2, false, QString()}};
    request.today = kDay;
    QStringList description;
    EXPECT_EQ(upload.Send(request, description), SendSummary::Unsent);
    // The failed connection is reported once, followed by the summary for the single ticked row.
    // The missing export file is not mentioned, as the send does not get that far.
    EXPECT_EQ(view.messages, (QStringList{doc::LangText(19013), doc::LangText(19038, 1)}));
    EXPECT_TRUE(view.logText().contains(doc::LangText(19024)));
    expectNoSecret(view.logText(), "send log");
}

TEST(OrderUploadTest, APutFailingBeforeItsTransferIsCleanedUpAndTriedAgain)
{
    Lab lab(QStringLiteral("before"));
    // Index 2 is row 3. The local file cannot be opened, so its put fails before any data is sent.
    QFile::remove(lab.request.rows[2].path); // the third row's export file has gone
    RecordingView view;
    OrderUpload upload(lab.master, view);
    ASSERT_TRUE(upload.ReadFtpSettings());
    QStringList description = lab.description;
    EXPECT_EQ(upload.Send(lab.request, description), SendSummary::Unsent);
    const QString remote = QStringLiteral("/orders/2024/2024-05-17_001_TEMP/Page003.export");
    EXPECT_EQ(view.log.filter(doc::LangText(19028, QStringLiteral("Page003.export"))).size(), 10);
    // The remote file is deleted after each of the ten failed tries, even though this one was
    // never created.
    EXPECT_EQ(view.log.filter(doc::LangText(19030, remote)).size(), 10);
    // One try: the failure, its reply code, a reconnect and the delete of the remote file.
    const qsizetype at = view.log.indexOf(doc::LangText(19029, QStringLiteral("Page003.export")));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(view.log.at(at + 1).startsWith(QStringLiteral("  * Cannot open file"))) << view.log.at(at + 1).toStdString();
    EXPECT_EQ(view.log.at(at + 2), QStringLiteral("  * (0) 0"));
    // A window of 12 lines from the failure keeps these checks to the first try; the later tries
    // log the same texts.
    EXPECT_TRUE(view.log.mid(at, 12).contains(doc::LangText(19023)));
    EXPECT_TRUE(view.log.mid(at, 12).contains(doc::LangText(19032))); // nothing to delete there
    EXPECT_TRUE(view.log.mid(at, 12).contains(QString(21, QLatin1Char('-'))));
    EXPECT_TRUE(QString::fromUtf8(readFile(errorLogPath())).contains(QStringLiteral("[USO.FTPWP.1927]")));
    ASSERT_EQ(view.messages.size(), 2);
    EXPECT_TRUE(view.messages[0].startsWith(fileFailure(QStringLiteral("Page003.export"), QStringLiteral("Cannot open file"))))
        << view.messages[0].toStdString();
    // Row 4 has a good file but counts as unsent too, since the send does not go on past the row
    // that failed.
    EXPECT_EQ(view.messages[1], doc::LangText(19038, 2)); // rows 3 and 4
    EXPECT_EQ(upload.sentRows(), std::set<int>{1});
    lab.expectNoSecretAnywhere(view);
}

TEST(OrderUploadTest, TheRenameGoesAsOnePairAfterTheServerClosedTheConnection)
{
    // The server hangs up after the last page, so the client reconnects by itself for
    // "DataInfo.txt"; the rename must still be RNFR directly followed by RNTO.
    Lab lab(QStringLiteral("pair"), {QStringLiteral("--close-after"), QStringLiteral("Page004.export")});
    RecordingView view;
    OrderUpload upload(lab.master, view);
    ASSERT_TRUE(upload.ReadFtpSettings());
    QStringList description = lab.description;
    EXPECT_EQ(upload.Send(lab.request, description), SendSummary::AllSent) << view.logText().toStdString();
    EXPECT_TRUE(QFileInfo(lab.orderDir(1) + QStringLiteral("/DataInfo.txt")).isFile());
    // The server writes its log in the order the commands arrive, so neighbouring lines show
    // whether anything came between the two halves of the rename.
    const QStringList commands = QString::fromUtf8(readFile(lab.folder + QStringLiteral("commands.txt"))).split(QLatin1Char('\n'));
    EXPECT_TRUE(commands.contains(QStringLiteral("CLOSED after Page004.export")));
    const qsizetype rnfr = commands.indexOf(QStringLiteral("RNFR /orders/2024/2024-05-17_001_TEMP/"));
    // Guards the next check: with an index of -1 it would look at the first line of the log.
    ASSERT_GE(rnfr, 0) << commands.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(commands.value(rnfr + 1), QStringLiteral("RNTO /orders/2024/2024-05-17_001/")) << commands.join(QLatin1Char('\n')).toStdString();
    // A second RNFR would mean that the first pair had failed and the rename was repeated.
    EXPECT_EQ(commands.filter(QStringLiteral("RNFR ")).size(), 1) << "renamed at the first try";
    EXPECT_EQ(view.messages, QStringList{doc::LangText(19039)});
}

TEST(OrderUploadTest, StopDuringThePauseBetweenTriesEndsTheRun)
{
    Lab lab(QStringLiteral("stop-pause"), {QStringLiteral("--mode"), QStringLiteral("drop"), QStringLiteral("--drop-name"),
                                           QStringLiteral("Page001.export"), QStringLiteral("--drop-times"), QStringLiteral("10")},
            1024 * 1024);
    RecordingView view;
    // The pause before try 3 is the one after two failures, hence RetryPauseMs(2). The whole line
    // is built here so that the callback can match it exactly.
    const QString third = doc::LangText(19045, RetryPauseMs(2) / 1000.0, 3, kFileTries);
    // The line is logged before the waiting begins, so clearing running here falls into the pause
    // and not into a transfer.
    view.onLog = [&](const QString &line) {
        if (line == third)
            view.running = false; // Stop pressed while the send waits for the third try
    };
    OrderUpload upload(lab.master, view);
    ASSERT_TRUE(upload.ReadFtpSettings());
    QStringList description = lab.description;
    EXPECT_EQ(upload.Send(lab.request, description), SendSummary::Stopped);
    // Two tries were made; the announced third one must not start.
    EXPECT_EQ(view.log.filter(doc::LangText(19028, QStringLiteral("Page001.export"))).size(), 2) << view.logText().toStdString();
    // The reason shown is the stop and not the dropped connection that led to the pause.
    EXPECT_EQ(view.messages, QStringList{fileFailure(QStringLiteral("Page001.export"), doc::LangText(19027))});
    EXPECT_TRUE(view.added.isEmpty());
    EXPECT_TRUE(upload.sentRows().empty());
}

TEST(OrderUploadTest, AStoredSizeThatDiffersFromTheFileIsNotBelieved)
{
    // The server answers 226 and keeps nothing: SIZE tells, and the page is not reported sent.
    {
        Lab lab(QStringLiteral("discard"), {QStringLiteral("--mode"), QStringLiteral("discard")});
        RecordingView view;
        OrderUpload upload(lab.master, view);
        ASSERT_TRUE(upload.ReadFtpSettings());
        QStringList description = lab.description;
        EXPECT_EQ(upload.Send(lab.request, description), SendSummary::Unsent);
        EXPECT_TRUE(upload.sentRows().empty());
        EXPECT_EQ(view.state.value(1), 0);
        EXPECT_TRUE(view.added.isEmpty()) << "no information file, no rename, no notice";
        EXPECT_FALSE(QFileInfo::exists(lab.orderDir(1)));
        const QString remote = QStringLiteral("/orders/2024/2024-05-17_001_TEMP/Page001.export");
        // The reason gives both sizes, here 0 of 204801 bytes. As this is the first page, all
        // three ticked rows stay unsent.
        EXPECT_EQ(view.messages,
                  (QStringList{fileFailure(QStringLiteral("Page001.export"),
                                           QStringLiteral("The server kept 0 of the %1 bytes of %2.").arg(lab.contents[0].size()).arg(remote)),
                               doc::LangText(19038, 3)}));
    }
    // A server without SIZE is taken at its word: its order goes through.
    {
        // Without SIZE there is nothing to compare with, and that must not count as a failure. The
        // test compares the stored bytes itself.
        Lab lab(QStringLiteral("nosize"), {QStringLiteral("--no-size")});
        RecordingView view;
        OrderUpload upload(lab.master, view);
        ASSERT_TRUE(upload.ReadFtpSettings());
        QStringList description = lab.description;
        EXPECT_EQ(upload.Send(lab.request, description), SendSummary::AllSent) << view.logText().toStdString();
        EXPECT_EQ(readFile(lab.orderDir(1) + QStringLiteral("/Page003.export")), lab.contents[2]);
    }
}

TEST(OrderUploadTest, AServerThatStopsMidFileIsTriedWithPausesAndTheMessageSaysWhy)
{
    const QString folder = newTempFolder(QStringLiteral("stopped"));
    const QString root = folder + QStringLiteral("root");
    QDir().mkpath(root);
    // Held by pointer so that the callback can end it during the transfer. Lab owns its server by
    // value, which is why the setup is done by hand here.
    auto server = std::make_unique<LocalServer>(
        QStringLiteral("ftp_server.py"), QStringList{QStringLiteral("--root"), root, QStringLiteral("--user"), kFtpUser,
                                                     QStringLiteral("--password"), kFtpPassword, QStringLiteral("--mode"),
                                                     QStringLiteral("throttle"), QStringLiteral("--rate"), QStringLiteral("65536")});
    loadLanguage();
    errorLogPath();
    FakeMaster master;
    master.setFtp(server->port(), true, QString());
    const QString local = folder + QStringLiteral("Page001.export");
    writeFile(local, pattern(4 * 1024 * 1024, 1));
    UploadRequest request;
    request.rows = {{1, true, local}};
    request.tempDir = folder;
    request.today = kDay;
    RecordingView view;
    // Ends the server at the first progress with data. The pointer is empty after that, so later
    // progress calls do nothing.
    view.onWork = [&](int, qint64 count) {
        if (count > 0 && server)
            server.reset(); // the lab's server goes away in the middle of the file
    };
    OrderUpload upload(master, view);
    ASSERT_TRUE(upload.ReadFtpSettings());
    QStringList description;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(upload.Send(request, description), SendSummary::Unsent);
    // Tries that cannot even connect wait just as long between them as tries that break off in a
    // transfer.
    EXPECT_GE(clock.elapsed(), allPausesMs());
    ASSERT_EQ(view.messages.size(), 2) << view.logText().toStdString();
    const QStringList failure = view.messages[0].split(QLatin1Char('\n'));
    ASSERT_EQ(failure.size(), 2);
    EXPECT_EQ(failure[0], doc::LangText(19029, QStringLiteral("Page001.export")));
    // The network's reason: the server can no longer be reached.
    EXPECT_TRUE(failure[1].contains(QStringLiteral("connect"), Qt::CaseInsensitive)) << failure[1].toStdString();
    EXPECT_EQ(view.messages[1], doc::LangText(19038, 1));
    // The announcement of the last try shows that the send used all its tries and did not give up
    // early.
    EXPECT_EQ(view.log.filter(doc::LangText(19045, RetryPauseMs(kFileTries - 1) / 1000.0, kFileTries, kFileTries)).size(), 1);
}
