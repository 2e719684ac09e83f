#pragma once

// The e-mail notice that follows a complete upload: one plain-text message from and to the
// lab's own address, carrying the order description with its upload block. The message is
// composed here (UTF-8 text, encoded headers) and sent through platform/net.

#include "platform/net/net.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::doc {
class MasterParamSource;
}

namespace zv::order {

class UploadView;

// Master section `email`: `MasterParam` (section, key, ""), Base64-decoded when decode is set.
QString EmailParam(const doc::MasterParamSource &master, const QString &section, const QString &key, bool decode);

struct NoticeSettings {
    bool send = false;         // `wyslij` exactly "1"
    QString address;           // `adres`: sender and only recipient
    net::SmtpOptions smtp;     // server, login, TLS required when `ssltls` is "1"
    int sslMethod = 0;         // `sslmethod`; whatever it says, TLS 1.2 or later is used
};
NoticeSettings ReadNoticeSettings(const doc::MasterParamSource &master);

struct NoticeMessage {
    QString senderName;        // the application's title
    QString address;
    QString subject;
    QStringList body;          // one line each
    QDateTime date;
    QString messageId;         // without the angle brackets
};
// The message as sent: "Date", "From" (name as an encoded word), "To", "Subject" (encoded
// words), "Message-ID", MIME 1.0, text/plain in UTF-8, body in Base64; CR LF lines.
QByteArray ComposeNotice(const NoticeMessage &message);
// Text as RFC 2047 encoded words (UTF-8, Base64), each at most 75 characters, folded onto
// continuation lines; printable ASCII without "=?" stays as it is.
QByteArray EncodeHeaderText(const QString &text);

class OrderNotice {
public:
    OrderNotice(const doc::MasterParamSource &master, UploadView &view, QString applicationTitle);

    // Trust anchors for the server's certificate; empty (the default): the system's store.
    void setCaFile(const QString &path) { m_caFile = path; }
    void setTrace(std::function<void(const QString &)> trace) { m_trace = std::move(trace); }

    // Sends the notice when `wyslij` is "1": a grid row of its own, log lines, state "2" on
    // success; a failure is logged (send log and error log) and leaves only the notice unsent.
    // Returns whether it was sent.
    bool SendOrderNotice(const QStringList &description);

private:
    const doc::MasterParamSource &m_master;
    UploadView &m_view;
    QString m_title;
    QString m_caFile;
    std::function<void(const QString &)> m_trace;
};

} // namespace zv::order
