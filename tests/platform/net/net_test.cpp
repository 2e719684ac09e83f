/*
 * Runs the FTP, SMTP and HTTP clients against local Python servers and checks both sides of each
 * exchange: what the client reports, and the files, logs and messages the server leaves in a
 * temporary folder. Each fixture starts its own server and hands out options or addresses that
 * point at its port on 127.0.0.1. A TransferControl carries the callbacks: trace collects protocol
 * lines, the work callbacks report progress, and keepRunning lets a test stop an operation from
 * inside its own progress callback. Failures are expected as NetError, whose reply code and flags
 * tell a server's refusal, a time limit and a user's stop apart. The masking of secrets and the
 * interruptible pause are tested without a server.
 */
#include "platform/net/net.h"
#include "tests/support/local_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace zv;
using namespace zv::net;

namespace {

const QString kUser = QStringLiteral("lab");
const QString kPassword = QStringLiteral("s3cret-Pw!");

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison.
// Where the difference matters, the tests check for existence separately.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, not
// the calling test. The file is closed on return, so a client or server can read all of it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The i / 7 term keeps the bytes from simply repeating every 256, so a lost or repeated block in a
// transfer changes the content.
QByteArray pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + i / 7) & 0xFF);
    return b;
}

// Members are initialised in the order they are declared, and the server's arguments use folder
// and root. Those two therefore have to stay above server, or it would be started with unset
// paths.
struct FtpFixture {
    explicit FtpFixture(const QString &name, const QStringList &extra = {})
        : folder(test::newTempFolder(name)), root(makeRoot(folder)),
          server(QStringLiteral("ftp_server.py"),
                 QStringList{QStringLiteral("--root"), root, QStringLiteral("--user"), kUser, QStringLiteral("--password"),
                             kPassword, QStringLiteral("--log"), folder + QStringLiteral("/commands.txt")}
                     + extra)
    {
    }
    FtpOptions options(bool passive = true) const
    {
        FtpOptions o;
        o.host = QStringLiteral("127.0.0.1");
        o.port = server.port();
        o.user = kUser;
        o.password = kPassword;
        o.passive = passive;
        return o;
    }
    QString folder;
    // Creates the directory as well as naming it, so it exists before the server is started on it.
    static QString makeRoot(const QString &folder)
    {
        QDir().mkpath(folder + QStringLiteral("/root"));
        return folder + QStringLiteral("/root");
    }
    QString root;
    test::LocalServer server;
};

} // namespace

TEST(NetTrace, SecretsOfProtocolLinesAreMasked)
{
    struct Case {
        const char *line;
        const char *masked;
    };
    // The rows are one conversation in order, not independent cases: inAuth carries over from line
    // to line. After AUTH LOGIN the client's bare lines are credentials and get masked, while the
    // server's 334 prompts stay readable. Once the 235 reply has come, MAIL FROM passes unchanged.
    // The 331 reply is masked because it repeats the user name.
    const Case cases[] = {
        {"> USER lab", "> USER ****"},
        {"< 331 Password required for lab", "< 331 ****"},
        {"> PASS s3cret", "> PASS ****"},
        {"> pass s3cret", "> pass ****"},
        {"> AUTH PLAIN AGxhYgBzM2NyZXQ=", "> AUTH PLAIN ****"},
        {"< 535 Authentication failed", "< 535 Authentication failed"},
        {"> AUTH LOGIN", "> AUTH LOGIN"},
        {"< 334 VXNlcm5hbWU6", "< 334 VXNlcm5hbWU6"},
        {"> bGFi", "> ****"},
        {"< 334 UGFzc3dvcmQ6", "< 334 UGFzc3dvcmQ6"},
        {"> czNjcmV0", "> ****"},
        {"< 235 Authentication successful", "< 235 Authentication successful"},
        {"> MAIL FROM:<a@b.test>", "> MAIL FROM:<a@b.test>"},
        {"> STOR /orders/Page001.export", "> STOR /orders/Page001.export"},
    };
    bool inAuth = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(MaskProtocolLine(QString::fromLatin1(c.line), inAuth), QString::fromLatin1(c.masked));
    }
}

TEST(FtpClientTest, FoldersFilesAndRenamesOnARealServerInBothModes)
{
    FtpFixture ftp(QStringLiteral("ftp-basic"));
    const QString local = test::newTempFolder(QStringLiteral("ftp-basic-local")) + QStringLiteral("/Page001.export");
    // The 17 extra bytes leave a short last block, so a transfer that handles only full blocks
    // would fail the comparison.
    const QByteArray bytes = pattern(3 * 1024 * 1024 + 17);
    writeFile(local, bytes);
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        // Both passes use the same server, so each needs a folder of its own; otherwise the first
        // makeDir of the second pass would already be refused.
        const QString dir = passive ? QStringLiteral("/p") : QStringLiteral("/a");
        QStringList trace;
        // -1 tells a callback that never ran from one that reported 0.
        qint64 begun = -1, last = -1;
        int ends = 0;
        // The callbacks capture the locals above by reference, so those must outlive the client.
        // They are set before the client is built from the control.
        TransferControl control;
        control.trace = [&](const QString &l) { trace << l; };
        control.workBegin = [&](qint64 size) { begun = size; };
        control.work = [&](qint64 count) { last = count; };
        control.workEnd = [&] { ++ends; };
        FtpClient client(control);
        client.setOptions(ftp.options(passive));
        client.connect();
        EXPECT_TRUE(client.connected());
        client.makeDir(dir);
        // The refusal must reach the caller both in the exception and through lastReplyCode. The
        // commands that follow show that a 550 does not end the session.
        try {
            client.makeDir(dir);
            ADD_FAILURE() << "a second MKD should fail";
        } catch (const NetError &e) {
            EXPECT_EQ(e.replyCode(), 550);
            EXPECT_EQ(client.lastReplyCode(), 550);
        }
        try {
            client.changeDir(dir + QStringLiteral("/missing"));
            ADD_FAILURE() << "CWD into a missing folder should fail";
        } catch (const NetError &e) {
            EXPECT_EQ(e.replyCode(), 550);
        }
        client.changeDir(dir);
        client.makeDir(QStringLiteral("sub_TEMP/")); // relative to the folder changed to
        EXPECT_TRUE(QFileInfo(ftp.root + dir + QStringLiteral("/sub_TEMP")).isDir());
        client.put(local, dir + QStringLiteral("/sub_TEMP/Page001.export"));
        EXPECT_EQ(begun, bytes.size());
        // The last progress report has to equal the file's size, so progress ends at the full
        // count.
        EXPECT_EQ(last, bytes.size());
        // Checked before the second put, which is a transfer of its own and would report its own
        // end.
        EXPECT_EQ(ends, 1);
        client.put(local, dir + QStringLiteral("/sub_TEMP/Page001.export")); // overwrites
        EXPECT_EQ(readAll(ftp.root + dir + QStringLiteral("/sub_TEMP/Page001.export")), bytes);
        // Renames the folder with the file already in it, so a finished upload appears under its
        // final name in one step.
        client.rename(dir + QStringLiteral("/sub_TEMP/"), dir + QStringLiteral("/sub/"));
        EXPECT_TRUE(QFileInfo(ftp.root + dir + QStringLiteral("/sub/Page001.export")).isFile());
        client.deleteFile(dir + QStringLiteral("/sub/Page001.export"));
        EXPECT_FALSE(QFileInfo::exists(ftp.root + dir + QStringLiteral("/sub/Page001.export")));
        client.disconnect();
        EXPECT_FALSE(client.connected());
        const QByteArray commands = readAll(ftp.folder + QStringLiteral("commands.txt"));
        EXPECT_TRUE(commands.endsWith("QUIT\n")) << commands.toStdString();
        // The log covers the server's whole life, so the count adds up over the passes: one login
        // after the passive pass, two after the active one. A client that reconnected for each
        // command or file would log more.
        EXPECT_EQ(commands.count("PASS"), passive ? 1 : 2) << "one connection for every command and file";
        const QString all = trace.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("> PASS ****")));
        EXPECT_FALSE(all.contains(kPassword));
        // Either the extended command or the older one is accepted; what matters is that the
        // passive option decides who opens the data connection.
        if (passive)
            EXPECT_TRUE(all.contains(QStringLiteral("> EPSV")) || all.contains(QStringLiteral("> PASV"))) << all.toStdString();
        else
            EXPECT_TRUE(all.contains(QStringLiteral("> EPRT")) || all.contains(QStringLiteral("> PORT"))) << all.toStdString();
    }
}

TEST(FtpClientTest, RefusedLoginAndUnsafeNamesFail)
{
    FtpFixture ftp(QStringLiteral("ftp-refused"));
    FtpOptions o = ftp.options();
    o.password = QStringLiteral("wrong");
    FtpClient client;
    client.setOptions(o);
    try {
        client.connect();
        ADD_FAILURE() << "a wrong password should be refused";
    } catch (const NetError &e) {
        EXPECT_EQ(e.replyCode(), 530);
        // The error text may be shown or logged, so it must not repeat the password that was
        // tried.
        EXPECT_FALSE(e.message().contains(QStringLiteral("wrong")));
    }
    EXPECT_FALSE(client.connected());

    FtpClient good;
    good.setOptions(ftp.options());
    // The line break would end the MKD command and send the rest as a second command, DELE /y.
    EXPECT_THROW(good.makeDir(QStringLiteral("/x\r\nDELE /y")), NetError);
    EXPECT_THROW(good.put(QStringLiteral("/nonexistent/file"), QStringLiteral("/f")), NetError);
    FtpOptions badHost = ftp.options();
    // The host has to be a bare name or address; one with a path attached is refused.
    badHost.host = QStringLiteral("127.0.0.1/evil");
    good.setOptions(badHost);
    EXPECT_THROW(good.connect(), NetError);
}

TEST(FtpClientTest, StopAbortsATransferUnderWay)
{
    // The throttled server and the 64 MiB file keep the transfer going long enough for the stop to
    // arrive in the middle of it.
    FtpFixture ftp(QStringLiteral("ftp-stop"), {QStringLiteral("--mode"), QStringLiteral("throttle"),
                                                QStringLiteral("--rate"), QStringLiteral("65536")});
    const QString local = test::newTempFolder(QStringLiteral("ftp-stop-local")) + QStringLiteral("/Page001.export");
    writeFile(local, pattern(64 * 1024 * 1024));
    bool running = true;
    TransferControl control;
    control.keepRunning = [&] { return running; };
    control.work = [&](qint64 count) {
        // Waiting for a count above 0 makes sure that data has moved, which the transferBegan
        // check below depends on. The transfer itself ends when the client next asks keepRunning.
        if (count > 0)
            running = false; // the user presses Stop once the transfer shows progress
    };
    FtpClient client(control);
    client.setOptions(ftp.options());
    try {
        // There is no connect call before this: put opens the connection itself when there is
        // none.
        client.put(local, QStringLiteral("/Page001.export"));
        ADD_FAILURE() << "the put should have been stopped";
    } catch (const NetError &e) {
        EXPECT_TRUE(e.stopped());
        EXPECT_TRUE(e.transferBegan());
    }
}

namespace {

// The certificate arguments are passed only when a certificate is given, so the plain modes start
// without one. As in the FTP fixture, out has to be declared before server, whose arguments use
// it.
struct SmtpFixture {
    SmtpFixture(const QString &name, const QString &mode, const QString &cert = {}, const QString &key = {})
        : out(test::newTempFolder(name)),
          server(QStringLiteral("smtp_server.py"),
                 QStringList{QStringLiteral("--out"), out, QStringLiteral("--mode"), mode, QStringLiteral("--user"), kUser,
                             QStringLiteral("--password"), kPassword}
                     + (cert.isEmpty() ? QStringList() : QStringList{QStringLiteral("--cert"), cert, QStringLiteral("--key"), key}))
    {
    }
    SmtpOptions options() const
    {
        SmtpOptions o;
        o.host = QStringLiteral("127.0.0.1");
        o.port = server.port();
        o.user = kUser;
        o.password = kPassword;
        return o;
    }
    // Empty when the server has written no events file, which is how a test sees that no login was
    // tried.
    QString events() const { return QString::fromUtf8(readAll(out + QStringLiteral("/events.txt"))); }
    QString out;
    test::LocalServer server;
};

// The second body line starts with a dot, which SMTP needs doubled on the wire. It has to arrive
// with its single dot, neither lost nor doubled.
const QByteArray kMessage = "Subject: test\r\n\r\nline one\r\n.line two\r\n";

} // namespace

TEST(SmtpTest, PlainServerTakesTheLoginAndTheMessage)
{
    SmtpFixture smtp(QStringLiteral("smtp-plain"), QStringLiteral("plain"));
    QStringList trace;
    TransferControl control;
    control.trace = [&](const QString &l) { trace << l; };
    SendMail(smtp.options(), QStringLiteral("lab@example.test"), {QStringLiteral("lab@example.test")}, kMessage, control);
    const QByteArray got = readAll(smtp.out + QStringLiteral("/message-1.eml"));
    // The server puts this line ahead of the message it stores; it shows the envelope addresses,
    // whether TLS was on and who logged in.
    EXPECT_TRUE(got.startsWith("X-Test-Envelope: from=lab@example.test to=lab@example.test tls=0 login=lab\r\n"))
        << got.toStdString();
    EXPECT_TRUE(got.endsWith("\r\n\r\nline one\r\n.line two\r\n")) << got.toStdString();
    const QString all = trace.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("> AUTH"))) << all.toStdString();
    EXPECT_FALSE(all.contains(kPassword));
    // AUTH sends credentials in base64, so looking for the plain password alone would miss a leak
    // in the trace.
    EXPECT_FALSE(all.contains(QString::fromLatin1(kPassword.toLatin1().toBase64())));
    EXPECT_FALSE(all.contains(QString::fromLatin1(("\0lab\0" + kPassword.toLatin1()).toBase64())));
}

TEST(SmtpTest, StartTlsIsVerifiedAndRequired)
{
    const QString certFolder = test::newTempFolder(QStringLiteral("smtp-cert"));
    QString cert, key;
    // The generated certificate plays two parts: the server presents it, and the client takes it
    // as its trust store through caFile.
    ASSERT_TRUE(test::makeTestCertificate(certFolder, cert, key));
    {
        SmtpFixture smtp(QStringLiteral("smtp-tls"), QStringLiteral("starttls"), cert, key);
        SmtpOptions o = smtp.options();
        o.requireTls = true;
        o.caFile = cert;
        SendMail(o, QStringLiteral("lab@example.test"), {QStringLiteral("lab@example.test")}, kMessage);
        const QByteArray got = readAll(smtp.out + QStringLiteral("/message-1.eml"));
        EXPECT_TRUE(got.startsWith("X-Test-Envelope: from=lab@example.test to=lab@example.test tls=1 login=lab\r\n"))
            << got.toStdString();
        // A certificate the trust store does not hold is refused before any login.
        o.caFile = QString();
        SmtpOptions untrusted = o;
        untrusted.caFile = certFolder + QStringLiteral("/other.crt");
        QString otherKey;
        // Makes a second, valid certificate that the server does not use. Trusting only this one
        // has to make the handshake fail although a trust store is set.
        ASSERT_TRUE(test::makeTestCertificate(test::newTempFolder(QStringLiteral("smtp-cert-other")), untrusted.caFile, otherKey));
        EXPECT_THROW(SendMail(untrusted, QStringLiteral("lab@example.test"), {QStringLiteral("lab@example.test")}, kMessage),
                     NetError);
        EXPECT_FALSE(QFileInfo::exists(smtp.out + QStringLiteral("/message-2.eml")));
        // The one AUTH belongs to the first, accepted mail. A second would mean that the password
        // was sent to a server whose certificate had not been verified.
        EXPECT_EQ(smtp.events().count(QStringLiteral("AUTH")), 1);
    }
    {
        SmtpFixture smtp(QStringLiteral("smtp-nostarttls"), QStringLiteral("nostarttls"));
        SmtpOptions o = smtp.options();
        // This server does not offer STARTTLS, so the client has to give up rather than carry on
        // in plain text; the empty events file shows that it stopped before the login.
        o.requireTls = true;
        o.caFile = cert;
        EXPECT_THROW(SendMail(o, QStringLiteral("lab@example.test"), {QStringLiteral("lab@example.test")}, kMessage), NetError);
        EXPECT_TRUE(smtp.events().isEmpty()) << "no login in the clear";
        EXPECT_FALSE(QFileInfo::exists(smtp.out + QStringLiteral("/message-1.eml")));
    }
}

TEST(SmtpTest, HeaderInjectionThroughAddressesIsRefused)
{
    SmtpOptions o;
    o.host = QStringLiteral("127.0.0.1");
    o.port = 1;
    // The line break would end the MAIL FROM command and add a recipient of the sender's choosing.
    // In the next call the bare > would close the address too early.
    EXPECT_THROW(SendMail(o, QStringLiteral("a@b.test\r\nRCPT TO:<x@y>"), {QStringLiteral("a@b.test")}, kMessage), NetError);
    EXPECT_THROW(SendMail(o, QStringLiteral("a@b.test>"), {QStringLiteral("a@b.test")}, kMessage), NetError);
}

TEST(NetPause, StopEndsThePauseAtOnceAndEventsArePumpedMeanwhile)
{
    TransferControl control;
    bool running = true;
    control.keepRunning = [&] { return running; };
    int ticks = 0;
    QTimer timer;
    // The timer fires only while events are processed on this thread, so a pause that merely slept
    // would leave ticks at 0.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(PauseUnlessStopped(300, control));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_GT(ticks, 0) << "the window's events go on during a pause";

    QTimer::singleShot(50, [&] { running = false; }); // Stop pressed during the pause
    clock.restart();
    EXPECT_FALSE(PauseUnlessStopped(20000, control));
    // Far below the 20 seconds asked for, yet loose enough for a busy machine; the stop itself
    // comes after about 50 ms.
    EXPECT_LT(clock.elapsed(), 10000);
}

namespace {

// The initialisers run in declaration order, so site has to stay above server, which takes it as
// its root.
struct HttpFixture {
    QString site = test::newTempFolder(QStringLiteral("http-site"));
    test::LocalServer server{QStringLiteral("http_server.py"), {QStringLiteral("--root"), site}};
    // The port is filled in first and the path last, so a percent sequence inside the path is not
    // taken for a placeholder.
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.port()).arg(path); }
};

} // namespace

TEST(HttpGetTest, OnlyA2xxAnswerIsTheBody)
{
    HttpFixture http;
    writeFile(http.site + QStringLiteral("/reply.txt"), "Name=Zo\xC3\xAB\r\n");
    struct Case {
        const char *path;
        int redirects;
        // For the other values a NetError with this reply code is expected, even where the answer
        // carries a body.
        int code; // 0: the body is taken
    };
    const Case cases[] = {
        {"reply.txt", 0, 0},
        {"status/203/reply.txt", 0, 0},
        {"status/302/reply.txt", 0, 302},   // a redirect not followed is no answer, body or not
        {"redirect/http://127.0.0.1:1/x.txt", 0, 302},
        {"status/404/reply.txt", 5, 404},
        {"status/500/reply.txt", 0, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        HttpOptions o;
        o.maxRedirects = c.redirects;
        try {
            const HttpReply reply = HttpGet(http.url(QString::fromLatin1(c.path)), o);
            // Reached only when HttpGet returns normally, so an error status accepted as an answer
            // fails here.
            EXPECT_EQ(c.code, 0);
            EXPECT_EQ(reply.body, QByteArray("Name=Zo\xC3\xAB\r\n"));
        } catch (const NetError &e) {
            EXPECT_EQ(e.replyCode(), c.code) << e.message().toStdString();
            EXPECT_FALSE(e.stopped());
        }
    }
    // A followed redirect ends at its target's answer.
    HttpOptions follow;
    // With default options one redirect is followed, and the caller gets the body of the target,
    // not that of the 302.
    EXPECT_EQ(HttpGet(http.url(QStringLiteral("redirect/") + http.url(QStringLiteral("reply.txt"))), follow).body,
              QByteArray("Name=Zo\xC3\xAB\r\n"));
}

TEST(HttpGetTest, ATricklingServerIsEndedByTheTimeLimitOrByStop)
{
    HttpFixture http;
    writeFile(http.site + QStringLiteral("/photo.jpg"), QByteArray(200, 'x')); // 100 s at 2 bytes a second
    QElapsedTimer clock;
    clock.start();
    HttpOptions limited;
    // Limits the whole fetch, not the silence between bytes: the server keeps sending a little, so
    // a limit on idle time alone might never strike.
    limited.totalTimeoutMs = 1500;
    try {
        HttpGet(http.url(QStringLiteral("slow/photo.jpg")), limited);
        ADD_FAILURE() << "the time limit should end the fetch";
    } catch (const NetError &e) {
        // A time limit must not look like the user's stop, and transferBegan shows that bytes had
        // already arrived when it struck.
        EXPECT_FALSE(e.stopped());
        EXPECT_TRUE(e.transferBegan());
    }
    // Well under the 100 seconds the full body would take, so passing means that the fetch was
    // really cut short.
    EXPECT_LT(clock.elapsed(), 30000);

    bool running = true;
    TransferControl control;
    control.keepRunning = [&] { return running; };
    control.work = [&](qint64 count) {
        if (count > 0)
            running = false; // Stop once the first bytes are in
    };
    clock.restart();
    try {
        // The options are left at their defaults, so it is the stop, not the short limit used
        // above, that has to end this fetch.
        HttpGet(http.url(QStringLiteral("slow/photo.jpg")), {}, control);
        ADD_FAILURE() << "Stop should end the fetch";
    } catch (const NetError &e) {
        EXPECT_TRUE(e.stopped());
    }
    EXPECT_LT(clock.elapsed(), 30000);
}
