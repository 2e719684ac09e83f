#pragma once

// Our layer over libcurl for the lab's FTP and mail servers. An FTP client owns one curl handle
// for its whole life (a send), a mail is sent on a handle of its own; every handle is limited to the one protocol it needs, verifies TLS, and
// takes its credentials through options (never in a URL, never in a log or trace). A blocking
// call keeps the window painting: its progress callback pumps Qt events and aborts the call
// within a second once the caller's keep-running test answers false.
// The curl headers stay in the .cpp files.

#include "platform/core/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zv::net {

// A failure of a network call: our message (the server's last reply text when there is one,
// else the library's error text), the server's last reply code (0 when none came), whether the
// data transfer had begun, and whether the caller stopped the call.
class NetError : public Exception {
public:
    NetError(const QString &message, int replyCode, bool transferBegan, bool stopped);
    int replyCode() const noexcept { return m_replyCode; }
    bool transferBegan() const noexcept { return m_transferBegan; }
    bool stopped() const noexcept { return m_stopped; }

private:
    int m_replyCode;
    bool m_transferBegan;
    bool m_stopped;
};

// What a blocking call reports while it runs, and how it is stopped. Every member may be empty.
struct TransferControl {
    // Asked about every 25 ms during a transfer and at least once a second otherwise; false
    // aborts the call, which then throws NetError with stopped() set.
    std::function<bool()> keepRunning;
    // The data transfer of a put begins (size 0 when unknown), advances (bytes so far) and ends
    // (also after a failure once it had begun).
    std::function<void(qint64 size)> workBegin;
    std::function<void(qint64 count)> work;
    std::function<void()> workEnd;
    // Short status texts of the client: "Connected.", "Disconnected.", "Transfer aborted.".
    std::function<void(const QString &text)> status;
    // Protocol lines as they go out and come in, with every secret masked (MaskProtocolLine).
    std::function<void(const QString &line)> trace;
};

// Waits about ms milliseconds between two tries of a call, pumping Qt events meanwhile so that
// the window keeps painting and Stop can be pressed; returns false at once when the control's
// keep-running test answers false (true when the whole pause went by).
bool PauseUnlessStopped(int ms, const TransferControl &control);

// Masks the secrets of one protocol line of a trace: the argument of "USER" and "PASS", the
// argument of "AUTH" beyond the mechanism's name, and every client line of an authentication
// exchange (inAuthExchange, kept by the caller: set by an outgoing "AUTH", cleared by an incoming
// reply that is not a 334 continuation), and the text of a 331 reply (which may repeat the account
// name). Outgoing lines start with "> ", incoming with "< ".
QString MaskProtocolLine(const QString &line, bool &inAuthExchange);

struct FtpOptions {
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool passive = true;          // else active (the client listens for the data connection)
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 5000;     // replies, data stalls and the active-mode listen
};

// One FTP connection: binary transfers over IPv4, no proxy, paths absolute (the client never
// changes folder on its own), no command or path with a line break or NUL.
class FtpClient {
public:
    explicit FtpClient(TransferControl control = {});
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    void setOptions(const FtpOptions &options);
    const FtpOptions &options() const { return m_options; }

    // Connects and logs in; throws NetError. A call while connected does nothing.
    void connect();
    // Sends QUIT and closes the connection; never throws. The handle stays for the next connect.
    void disconnect();
    // Whether the control connection is open; a call that lost it reconnects by itself.
    bool connected() const;

    void makeDir(const QString &path);                 // MKD
    void changeDir(const QString &path);               // CWD
    void deleteFile(const QString &path);              // DELE
    // RNFR and RNTO as one adjacent pair on one connection (servers forget an RNFR that is not
    // followed directly by its RNTO); a refused RNFR sends no RNTO.
    void rename(const QString &from, const QString &to);
    // Stores the local file at the absolute remote path, overwriting. Where the server answers
    // SIZE, the stored size must be the size sent: a server that took the file only in part (or
    // answered 226 without keeping it) fails the put with transferBegan() set.
    void put(const QString &localPath, const QString &remotePath);

    // The last reply of the server: its code (0 when none) and its text.
    int lastReplyCode() const { return m_lastCode; }
    QString lastReplyText() const { return m_lastText; }

    struct Impl;

private:
    void commands(const QStringList &list);
    // The commands in one request, in order, on one connection; see ftpPerform for the "*".
    void request(const QStringList &quote);

    TransferControl m_control;
    FtpOptions m_options;
    std::unique_ptr<Impl> m_impl;
    int m_lastCode = 0;
    QString m_lastText;
};

struct SmtpOptions {
    QString host;
    int port = 25;
    QString user;                 // empty: no login
    QString password;
    // TLS through STARTTLS, TLS 1.2 or later, peer and host name verified; a server that offers
    // no STARTTLS fails the call before any login. Without it the connection stays plain.
    bool requireTls = false;
    QString caFile;               // trust anchors; empty: the system's store
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 10000;
};

// Sends one composed message (headers and body, CR LF lines) to the recipients; throws NetError.
void SendMail(const SmtpOptions &options, const QString &from, const QStringList &recipients,
              const QByteArray &message, const TransferControl &control = {});

struct HttpOptions {
    // The body is refused (NetError) beyond this size, announced or received.
    qint64 maxBytes = 16 * 1024 * 1024;
    // Redirects are followed up to this count, and only to http and https addresses.
    int maxRedirects = 5;
    QString caFile;               // trust anchors for https; empty: the system's store
    QString userAgent;
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 20000;    // a stall: less than a byte a second for this long
    // The whole fetch, however steadily the server trickles: a server sending a byte now and
    // then is ended by this limit, not by the stall test.
    int totalTimeoutMs = 120000;
};

struct HttpReply {
    QByteArray body;
    QString finalUrl;             // after redirects
    QString contentType;
};

// One GET of an http or https address (any other scheme is refused before anything is sent),
// TLS 1.2 or later with the peer and host name verified, into memory. A final HTTP status other
// than 2xx (also a redirect that is not followed), a body over the limit, too many redirects or
// the overall time limit throw NetError, and so does control's keep-running test answering false
// (stopped() set). control's work events carry the expected size (0 unknown) and the received
// byte count.
HttpReply HttpGet(const QString &url, const HttpOptions &options = {}, const TransferControl &control = {});

} // namespace zv::net
