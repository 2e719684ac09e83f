/*
 * Tests the order notice at two levels: the functions that read the settings and compose the mail,
 * and OrderNotice run against a scripted SMTP server. Mail starts that server on a new folder, and
 * the tests then read the stored messages and the event log from there, while a RecordingView
 * keeps what the user would be shown. The last test attaches the notice to an OrderUpload and
 * shows that a failed mail leaves the result of the upload as it was.
 */
#include "order/notice.h"
#include "order/upload.h"
#include "tests/order/upload_support.h"

#include <QFileInfo>

using namespace zv;
using namespace zv::order;
using namespace zv::test;

namespace {

// The empty third entry has to arrive as a blank line, and the letters outside ASCII make the body
// depend on UTF-8. The tests compare the decoded mail with these lines joined by CRLF, plus one
// CRLF at the end.
const QStringList kDescription{QStringLiteral("[CUSTOMER]"), QStringLiteral("Name=Zoë Łukasiewicz"), QString(),
                               QStringLiteral("[UPLOADED]"), QStringLiteral("Directory=/orders/2024-05-17_001_TEMP/"),
                               QStringLiteral("FilesCount=1/1"), QStringLiteral(".File1=Page001.export")};

// Members are initialised in the order of their declaration, so out must stay declared before
// server, whose arguments are built from it.
struct Mail {
    explicit Mail(const QString &name, const QString &mode, const QString &cert = {}, const QString &key = {})
        : out(newTempFolder(name)),
          server(QStringLiteral("smtp_server.py"),
                 QStringList{QStringLiteral("--out"), out, QStringLiteral("--mode"), mode, QStringLiteral("--user"), kSmtpUser,
                             QStringLiteral("--password"), kSmtpPassword}
                     + (cert.isEmpty() ? QStringList() : QStringList{QStringLiteral("--cert"), cert, QStringLiteral("--key"), key}))
    {
        loadLanguage();
        errorLogPath();
    }
    // n starts at 1, as the server's file names do. The tests take an empty result to mean that no
    // mail arrived.
    QByteArray message(int n = 1) const { return readFile(out + QStringLiteral("message-%1.eml").arg(n)); }
    QString events() const { return QString::fromUtf8(readFile(out + QStringLiteral("events.txt"))); }
    QString out;
    LocalServer server;
};

QString bodyOf(const QByteArray &mail)
{
    // The body starts four bytes after the start of the first CRLF CRLF, the blank line that ends
    // the headers. Line breaks within the base64 text do no harm, because fromBase64 skips
    // characters outside its alphabet.
    return QString::fromUtf8(QByteArray::fromBase64(mail.mid(mail.indexOf("\r\n\r\n") + 4)));
}

const QString &certificateFolder()
{
    // The static is set on the first call, so a later call gets the same folder and not a new one.
    static const QString folder = newTempFolder(QStringLiteral("cert"));
    return folder;
}

} // namespace

TEST(OrderNoticeRules, SettingsAndTheComposedMessage)
{
    FakeMaster m;
    m.setEmail(2525, true, QString());
    NoticeSettings s = ReadNoticeSettings(m);
    EXPECT_TRUE(s.send);
    EXPECT_EQ(s.address, kLabAddress);
    EXPECT_EQ(s.smtp.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.smtp.port, 2525);
    EXPECT_EQ(s.smtp.user, kSmtpUser);
    EXPECT_EQ(s.smtp.password, kSmtpPassword);
    EXPECT_TRUE(s.smtp.requireTls);
    EXPECT_EQ(s.sslMethod, 0); // empty: method 0, which still means TLS 1.2 or later
    EXPECT_EQ(s.smtp.connectTimeoutMs, 5000);
    EXPECT_EQ(s.smtp.readTimeoutMs, 10000);
    // A port that is not a number is read as 0; the 2525 set earlier does not linger.
    m.set(QStringLiteral("email"), QStringLiteral("smtp_port"), QStringLiteral("smtp"));
    EXPECT_EQ(ReadNoticeSettings(m).smtp.port, 0);
    m.set(QStringLiteral("email"), QStringLiteral("wyslij"), QStringLiteral("0"));
    EXPECT_FALSE(ReadNoticeSettings(m).send);

    EXPECT_EQ(EncodeHeaderText(QStringLiteral("New album order")), QByteArray("New album order"));
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Zamówienie")), "=?UTF-8?B?" + QByteArray("Zamówienie").toBase64() + "?=");
    // Plain ASCII, but "=?" could be read as the start of an encoded word, so this text is encoded
    // as well.
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("a =?x?= b")), "=?UTF-8?B?" + QByteArray("a =?x?= b").toBase64() + "?=");
    // A long text becomes several words of whole characters, each line short enough.
    const QString longText = QString(40, QChar(0x0142)) + QStringLiteral("\r\nBcc: x@y");
    // Forty letters of two bytes and a tail of 10 bytes make 90 bytes, or 120 base64 characters,
    // too many for one encoded word of at most 75. The CRLF and "Bcc:" travel inside the encoded
    // data and so cannot begin a header line.
    const QByteArray folded = EncodeHeaderText(longText);
    QString decoded;
    for (const QByteArray &line : folded.split('\n')) {
        // The split leaves the CR on the line, so 77 means 76 characters and the CR.
        EXPECT_LE(line.size(), 77);
        const QByteArray word = line.trimmed();
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // The prefix has 10 characters and the suffix 2, hence size - 12. Each word is decoded by
        // itself, so a letter cut in two between words would come out damaged and fail the
        // comparison below.
        decoded += QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)));
    }
    EXPECT_EQ(decoded, longText);

    NoticeMessage msg;
    msg.senderName = QStringLiteral("Zorvintelle");
    msg.address = kLabAddress;
    msg.subject = QStringLiteral("Nowe zamówienie");
    msg.body = kDescription;
    msg.date = QDateTime(QDate(2024, 5, 17), QTime(9, 5, 7), Qt::UTC);
    msg.messageId = QStringLiteral("id-1@lab.test");
    const QByteArray m1 = ComposeNotice(msg);
    // The added 2 keeps the CRLF of the last header line, so the comparison covers complete lines
    // and leaves out only the blank one.
    const QByteArray head = m1.left(m1.indexOf("\r\n\r\n") + 2);
    EXPECT_EQ(head, "Date: Fri, 17 May 2024 09:05:07 +0000\r\n"
                    "From: Zorvintelle <orders@lab.test>\r\n"
                    "To: <orders@lab.test>\r\n"
                    "Subject: =?UTF-8?B?" + QByteArray("Nowe zamówienie").toBase64() + "?=\r\n"
                    "Message-ID: <id-1@lab.test>\r\n"
                    "MIME-Version: 1.0\r\n"
                    "Content-Type: text/plain; charset=UTF-8\r\n"
                    "Content-Transfer-Encoding: base64\r\n");
    EXPECT_EQ(bodyOf(m1), kDescription.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    for (const QByteArray &line : m1.split('\n'))
        EXPECT_LE(line.size(), 78);
}

TEST(OrderNoticeTest, PlainServerGetsTheNoticeAndASwitchedOffNoticeDoesNothing)
{
    Mail mail(QStringLiteral("notice-plain"), QStringLiteral("plain"));
    FakeMaster master;
    master.setEmail(mail.server.port(), false);
    RecordingView view;
    OrderNotice notice(master, view, QStringLiteral("Zorvintelle"));
    EXPECT_TRUE(notice.SendOrderNotice(kDescription));
    EXPECT_EQ(view.added, QStringList{doc::LangText(19034)});
    EXPECT_EQ(view.state.value(100), 2);
    // Three entries: an opening text, the result and a line of 21 dashes. The failure tests below
    // count on this order when they look at entry 1.
    EXPECT_EQ(view.log, (QStringList{doc::LangText(19035), doc::LangText(19036), QString(21, QLatin1Char('-'))}));
    const QByteArray got = mail.message();
    EXPECT_TRUE(got.startsWith("X-Test-Envelope: from=orders@lab.test to=orders@lab.test tls=0 login=" + kSmtpUser.toLatin1()));
    EXPECT_EQ(bodyOf(got), kDescription.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // An empty switch and "0" both mean off. The server is still running, so a mail sent by
    // mistake would be stored as message-2.eml, which is looked for after the loop.
    for (const QString &off : {QString(), QStringLiteral("0")}) {
        master.set(QStringLiteral("email"), QStringLiteral("wyslij"), off);
        RecordingView quiet;
        OrderNotice none(master, quiet, QStringLiteral("Zorvintelle"));
        EXPECT_FALSE(none.SendOrderNotice(kDescription));
        EXPECT_TRUE(quiet.added.isEmpty());
        EXPECT_TRUE(quiet.log.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(mail.out + QStringLiteral("message-2.eml")));
    expectNoSecret(view.logText(), "send log");
}

TEST(OrderNoticeTest, TlsIsRequiredAndVerified)
{
    QString cert, key;
    ASSERT_TRUE(makeTestCertificate(certificateFolder(), cert, key));
    {
        Mail mail(QStringLiteral("notice-tls"), QStringLiteral("starttls"), cert, key);
        FakeMaster master;
        master.setEmail(mail.server.port(), true, QStringLiteral("3")); // asks for TLS 1.0
        RecordingView view;
        OrderNotice notice(master, view, QStringLiteral("Zorvintelle"));
        // Trusts the test certificate for this notice alone. The second notice below talks to the
        // same server without this call and is refused.
        notice.setCaFile(cert);
        QStringList trace;
        // The lambda holds trace by reference, so trace has to exist while the notice is sending.
        notice.setTrace([&](const QString &l) { trace << l; });
        EXPECT_TRUE(notice.SendOrderNotice(kDescription)) << view.logText().toStdString();
        EXPECT_TRUE(mail.message().startsWith("X-Test-Envelope: from=orders@lab.test to=orders@lab.test tls=1 login="
                                              + kSmtpUser.toLatin1()));
        EXPECT_EQ(mail.events(), QStringLiteral("AUTH ok 1\n"));
        EXPECT_TRUE(QString::fromUtf8(readFile(errorLogPath())).contains(QStringLiteral("TLS 1.2 or later")));
        expectNoSecret(trace.join(QLatin1Char('\n')), "trace");

        // The system's store does not hold the test certificate: refused, nothing sent.
        RecordingView refused;
        OrderNotice untrusted(master, refused, QStringLiteral("Zorvintelle"));
        EXPECT_FALSE(untrusted.SendOrderNotice(kDescription));
        EXPECT_EQ(refused.state.value(100), 0);
        // The failure text is followed by a newline and details that can vary, so only the start
        // is compared.
        EXPECT_TRUE(refused.log.at(1).startsWith(doc::LangText(19037) + QLatin1Char('\n'))) << refused.logText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(mail.out + QStringLiteral("message-2.eml")));
        // Still the one login of the first notice: the refusal came before any credentials were
        // sent.
        EXPECT_EQ(mail.events(), QStringLiteral("AUTH ok 1\n"));
    }
    {
        // A server without STARTTLS is a failure, never a login in the clear.
        Mail mail(QStringLiteral("notice-nostarttls"), QStringLiteral("nostarttls"));
        FakeMaster master;
        master.setEmail(mail.server.port(), true);
        RecordingView view;
        OrderNotice notice(master, view, QStringLiteral("Zorvintelle"));
        notice.setCaFile(cert);
        EXPECT_FALSE(notice.SendOrderNotice(kDescription));
        EXPECT_TRUE(mail.events().isEmpty());
        EXPECT_TRUE(mail.message().isEmpty());
        EXPECT_EQ(view.log.size(), 3);
        EXPECT_TRUE(view.log.at(1).startsWith(doc::LangText(19037) + QLatin1Char('\n')));
        expectNoSecret(view.logText(), "send log");
    }
    expectNoSecret(QString::fromUtf8(readFile(errorLogPath())), "error log");
}

TEST(OrderNoticeTest, AFailedNoticeLeavesTheOrderSent)
{
    const QString folder = newTempFolder(QStringLiteral("notice-order"));
    const QString root = folder + QStringLiteral("root");
    QDir().mkpath(root);
    LocalServer ftp(QStringLiteral("ftp_server.py"), {QStringLiteral("--root"), root, QStringLiteral("--user"), kFtpUser,
                                                      QStringLiteral("--password"), kFtpPassword});
    // A server without STARTTLS, with TLS required below, makes the notice certain to fail while
    // the FTP upload can succeed.
    Mail mail(QStringLiteral("notice-order-mail"), QStringLiteral("nostarttls"));
    FakeMaster master;
    master.setFtp(ftp.port(), true, QString());
    master.setEmail(mail.server.port(), true);
    writeFile(folder + QStringLiteral("Page001.export"), QByteArray(1000, 'x'));
    UploadRequest request;
    request.rows = {{1, true, folder + QStringLiteral("Page001.export")}};
    request.tempDir = folder;
    // A fixed day makes the remote folder's name predictable: 17 May 2024 and the number 001 give
    // 2024-05-17_001.
    request.today = QDate(2024, 5, 17);
    RecordingView view;
    OrderUpload upload(master, view);
    OrderNotice notice(master, view, QStringLiteral("Zorvintelle"));
    // The upload gets a pointer, so the notice must still exist when Send runs.
    upload.setNotice(&notice);
    ASSERT_TRUE(upload.ReadFtpSettings());
    QStringList description{QStringLiteral("[CUSTOMER]")};
    // The summary speaks for the order's files only; the failed notice shows in its own row and in
    // the log.
    EXPECT_EQ(upload.Send(request, description), SendSummary::AllSent);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/2024-05-17_001/Page001.export")).isFile());
    EXPECT_EQ(view.state.value(1), 2);
    EXPECT_EQ(view.state.value(101), 0); // the notice's row stays unsent
    EXPECT_TRUE(view.logText().contains(doc::LangText(19037)));
    expectNoSecret(view.logText(), "send log");
}
