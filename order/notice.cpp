/*
 * Reads the mail settings, builds one message and sends it over SMTP, reporting progress to the
 * upload view. SendOrderNotice drives the rest: it reads the settings anew on each call, fills a
 * NoticeMessage, adds a grid row and hands the bytes from ComposeNotice to net::SendMail.
 * ComposeNotice puts the sender name and the subject through EncodeHeaderText but writes the
 * address as it is, so the address has to be checked before composing. A zv::Exception during the
 * send ends as a log line and a false result.
 */
#include "order/notice.h"
#include "order/upload.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "document/params.h"
#include "platform/core/error.h"

#include <QLocale>
#include <QUuid>

#include <atomic>

namespace zv::order {

QString EmailParam(const doc::MasterParamSource &master, const QString &section, const QString &key, bool decode)
{
    const QString value = master.MasterParam(section, key, QString());
    return decode ? DecodeSetting(value) : value;
}

// The address, host and login fields are stored encoded and pass through DecodeSetting; the flags
// and numbers are stored plain. A new field needs the decode argument that matches how it is
// stored.
NoticeSettings ReadNoticeSettings(const doc::MasterParamSource &master)
{
    const QString email = QStringLiteral("email");
    NoticeSettings s;
    s.send = EmailParam(master, email, QStringLiteral("wyslij"), false) == QLatin1String("1");
    s.address = EmailParam(master, email, QStringLiteral("adres"), true);
    s.smtp.host = EmailParam(master, email, QStringLiteral("smtp_host"), true);
    s.smtp.port = strToIntDef(EmailParam(master, email, QStringLiteral("smtp_port"), false), 0);
    s.smtp.user = EmailParam(master, email, QStringLiteral("smtp_userid"), true);
    s.smtp.password = EmailParam(master, email, QStringLiteral("smtp_pass"), true);
    s.smtp.requireTls = EmailParam(master, email, QStringLiteral("ssltls"), false) == QLatin1String("1");
    s.sslMethod = strToIntDef(EmailParam(master, email, QStringLiteral("sslmethod"), false), 0);
    s.smtp.connectTimeoutMs = 5000;
    s.smtp.readTimeoutMs = 10000;
    return s;
}

namespace {

// A "=?" in plain text would be read as the start of an encoded word, and a CR or LF would end the
// header line, so both send the text to the encoder. The length limit keeps the line short:
// "Subject: " plus 60 characters is 69.
bool plainHeaderText(const QString &text)
{
    if (text.contains(QLatin1String("=?")))
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return text.size() <= 60;
}

} // namespace

QByteArray EncodeHeaderText(const QString &text)
{
    if (plainHeaderText(text))
        return text.toLatin1();
    // Whole characters of at most 45 bytes per word: "=?UTF-8?B?" + 60 + "?=" stays under 75.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is converted as one unit, since its halves have no UTF-8 form of their
        // own. A high surrogate at the very end is taken alone, which keeps the index inside the
        // text.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // Thirty two-byte letters, for example: 22 of them fill 44 bytes, the next would make 46,
        // so a second word starts and takes the remaining 8.
        if (chunk.size() + bytes.size() > 45) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
        i += n;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << chunk;
    QByteArray out;
    for (const QByteArray &w : words) {
        // The line break and space fold the header. Mail readers drop white space between
        // neighbouring encoded words, so the pieces join again without a gap.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

QByteArray ComposeNotice(const NoticeMessage &m)
{
    // The C locale gives English day and month names whatever the user's language, as mail dates
    // require; converting to UTC makes the fixed "+0000" true.
    const QLocale c = QLocale::c();
    const QDateTime utc = m.date.toUTC();
    const QByteArray address = m.address.toUtf8();
    QByteArray out;
    out += "Date: " + c.toString(utc, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " +0000\r\n";
    out += "From: " + EncodeHeaderText(m.senderName) + " <" + address + ">\r\n";
    out += "To: <" + address + ">\r\n";
    out += "Subject: " + EncodeHeaderText(m.subject) + "\r\n";
    out += "Message-ID: <" + m.messageId.toUtf8() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    QByteArray body;
    for (const QString &line : m.body)
        body += line.toUtf8() + "\r\n";
    const QByteArray encoded = body.toBase64();
    // The body is encoded whole and cut afterwards, so a cut may fall inside a character without
    // harm. A body of 100 bytes gives 136 Base64 characters, sent as lines of 76 and 60.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

OrderNotice::OrderNotice(const doc::MasterParamSource &master, UploadView &view, QString applicationTitle)
    : m_master(master), m_view(view), m_title(std::move(applicationTitle))
{
}

bool OrderNotice::SendOrderNotice(const QStringList &description)
{
    NoticeSettings s = ReadNoticeSettings(m_master);
    if (!s.send)
        return false;
    s.smtp.caFile = m_caFile;
    if (s.smtp.requireTls && s.sslMethod != 1) {
        // The older protocols the setting can name are no longer safe to offer.
        static std::atomic<bool> told{false};
        // The exchange lets just one call per program run log this, even when several run at once.
        if (!told.exchange(true))
            doc::LogError(QStringLiteral("USO.K.0"),
                          QStringLiteral("The e-mail notice uses TLS 1.2 or later (sslmethod %1 asks for an older protocol).")
                              .arg(s.sslMethod),
                          false);
    }
    NoticeMessage message;
    message.senderName = m_title;
    message.address = s.address;
    message.subject = doc::LangText(19033);
    message.body = description;
    message.date = QDateTime::currentDateTimeUtc();
    // An address without "@" gives an empty domain, and the message identifier then ends in
    // "localhost".
    const QString domain = s.address.section(QLatin1Char('@'), 1);
    message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@')
                        + (domain.isEmpty() ? QStringLiteral("localhost") : domain);

    const int row = m_view.AddRow(doc::LangText(19034), QString());
    LogSendLine(m_view, doc::LangText(19035));
    bool sent = false;
    // The address check throws inside the try, so a refused address is logged like a failed send.
    // The row added above is marked sent only after SendMail returns.
    try {
        // Header lines are refused when an address would break them.
        for (const QChar ch : s.address)
            if (ch.unicode() < 0x20 || ch == QLatin1Char('<') || ch == QLatin1Char('>'))
                throw Exception(QStringLiteral("Invalid mail address"), Exception::Kind::Protocol);
        net::TransferControl control;
        if (m_trace)
            control.trace = m_trace;
        net::SendMail(s.smtp, s.address, {s.address}, ComposeNotice(message), control);
        LogSendLine(m_view, doc::LangText(19036));
        m_view.RowSent(row, true);
        sent = true;
    } catch (const Exception &e) {
        LogSendLine(m_view, doc::LangText(19037) + QLatin1Char('\n') + e.message(), true);
    }
    LogSendLine(m_view, QString(21, QLatin1Char('-')));
    return sent;
}

} // namespace zv::order
