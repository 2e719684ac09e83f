// The only file that talks to libcurl: the handles, their options and callbacks, and the
// conversion of curl's results into NetError.
#include "platform/net/net.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace zv::net {

NetError::NetError(const QString &message, int replyCode, bool transferBegan, bool stopped)
    : Exception(message, Kind::Protocol), m_replyCode(replyCode), m_transferBegan(transferBegan), m_stopped(stopped)
{
}

QString MaskProtocolLine(const QString &line, bool &inAuthExchange)
{
    static const QString kMask = QStringLiteral("****");
    if (line.startsWith(QLatin1String("< "))) {
        if (inAuthExchange && !line.mid(2).startsWith(QLatin1String("334")))
            inAuthExchange = false;
        // Some servers repeat the account name in their answer to USER.
        if (line.mid(2).startsWith(QLatin1String("331")))
            return QStringLiteral("< 331 ") + kMask;
        return line;
    }
    if (!line.startsWith(QLatin1String("> ")))
        return line;
    const QString body = line.mid(2);
    if (inAuthExchange)
        return QStringLiteral("> ") + kMask;
    const QString verb = body.section(QLatin1Char(' '), 0, 0).toUpper();
    if (verb == QLatin1String("USER") || verb == QLatin1String("PASS"))
        return QStringLiteral("> ") + body.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + kMask;
    if (verb == QLatin1String("AUTH")) {
        inAuthExchange = true;
        const QString mechanism = body.section(QLatin1Char(' '), 1, 1);
        return QStringLiteral("> ") + body.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + mechanism
               + (body.section(QLatin1Char(' '), 2).isEmpty() ? QString() : QLatin1Char(' ') + kMask);
    }
    return line;
}

namespace {

// Keeps the window painting and lets Stop be pressed while a call blocks.
void pumpEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

bool PauseUnlessStopped(int ms, const TransferControl &control)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pumpEvents();
        if (control.keepRunning && !control.keepRunning())
            return false;
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return true;
        QThread::msleep(ulong(std::min<qint64>(left, 10)));
    }
}

namespace {

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct HandleDeleter {
    void operator()(CURL *h) const { curl_easy_cleanup(h); }
};
using Handle = std::unique_ptr<CURL, HandleDeleter>;

// The library gave no handle (out of memory, a broken install).
[[noreturn]] void throwNotStarted()
{
    throw NetError(QStringLiteral("The network library could not be started"), 0, false, false);
}

// A handle of its own for one transfer, the library started first.
Handle newHandle()
{
    globalInit();
    Handle handle(curl_easy_init());
    if (!handle)
        throwNotStarted();
    return handle;
}

struct ListDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
using List = std::unique_ptr<curl_slist, ListDeleter>;

List makeList(const QStringList &items)
{
    curl_slist *list = nullptr;
    for (const QString &item : items) {
        curl_slist *next = curl_slist_append(list, item.toUtf8().constData());
        if (!next) {
            curl_slist_free_all(list);
            throw NetError(QStringLiteral("Out of memory"), 0, false, false);
        }
        list = next;
    }
    return List(list);
}

// A line break or NUL in a command, path or address would smuggle a second command to the
// server; such text is refused before anything is sent.
void checkProtocolText(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            throw NetError(QStringLiteral("Invalid character in '%1'").arg(QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))),
                           0, false, false);
}

// The state of one perform, shared with curl's callbacks.
struct Call {
    const TransferControl *control = nullptr;
    QElapsedTimer pumped;
    bool stopped = false;
    bool began = false;
    bool inAuth = false;
    QString lastReply;
    // Source of an upload: a file or bytes in memory.
    QFile *file = nullptr;
    const QByteArray *data = nullptr;
    qint64 offset = 0;
    qint64 size = 0;
    bool reportWork = false;
};

int onProgress(void *p, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    Call &call = *static_cast<Call *>(p);
    if (!call.pumped.isValid() || call.pumped.elapsed() >= 25) {
        call.pumped.restart();
        pumpEvents();
    }
    if (call.control->keepRunning && !call.control->keepRunning()) {
        call.stopped = true;
        return 1;
    }
    return 0;
}

size_t onRead(char *buffer, size_t size, size_t count, void *p)
{
    Call &call = *static_cast<Call *>(p);
    if (!call.began) {
        call.began = true;
        if (call.reportWork && call.control->workBegin)
            call.control->workBegin(call.size);
    }
    const qint64 room = qint64(size * count);
    qint64 n = 0;
    if (call.file) {
        n = call.file->read(buffer, room);
        if (n < 0)
            return CURL_READFUNC_ABORT;
    } else if (call.data) {
        n = std::min(room, qint64(call.data->size()) - call.offset);
        memcpy(buffer, call.data->constData() + call.offset, size_t(n));
    }
    call.offset += n;
    if (call.reportWork && call.control->work)
        call.control->work(call.offset);
    return size_t(n);
}

size_t onHeader(char *buffer, size_t size, size_t count, void *p)
{
    Call &call = *static_cast<Call *>(p);
    const QString line = QString::fromLatin1(buffer, qsizetype(size * count)).trimmed();
    if (!line.isEmpty())
        call.lastReply = line;
    return size * count;
}

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *p)
{
    Call &call = *static_cast<Call *>(p);
    if (!call.control->trace)
        return 0;
    QString prefix;
    switch (type) {
    case CURLINFO_TEXT:
        prefix = QStringLiteral("* ");
        break;
    case CURLINFO_HEADER_IN:
        prefix = QStringLiteral("< ");
        break;
    case CURLINFO_HEADER_OUT:
        prefix = QStringLiteral("> ");
        break;
    default:
        return 0; // data and TLS records never reach the trace
    }
    const QStringList lines = QString::fromLatin1(data, qsizetype(size)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        line = line.trimmed();
        if (!line.isEmpty())
            call.control->trace(MaskProtocolLine(prefix + line, call.inAuth));
    }
    return 0;
}

// The options every handle of ours carries.
void setCommonOptions(CURL *h, const char *protocol, int connectTimeoutMs, int readTimeoutMs, char *errorBuffer)
{
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocol);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocol);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((readTimeoutMs + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long((readTimeoutMs + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, onRead);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, onDebug);
}

void bindCall(CURL *h, Call &call)
{
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &call);
    curl_easy_setopt(h, CURLOPT_READDATA, &call);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &call);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &call);
    curl_easy_setopt(h, CURLOPT_VERBOSE, call.control->trace ? 1L : 0L);
}

// "scheme://host:port" + path, the host checked and the path percent-encoded.
QByteArray makeUrl(const QString &scheme, const QString &host, int port, const QString &path)
{
    checkProtocolText(host);
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host, QUrl::StrictMode);
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty())
        throw NetError(QStringLiteral("Invalid server name '%1'").arg(host), 0, false, false);
    if (port <= 0 || port > 65535)
        throw NetError(QStringLiteral("Invalid port %1").arg(port), 0, false, false);
    url.setPort(port);
    url.setPath(path, QUrl::DecodedMode);
    return url.toEncoded(QUrl::FullyEncoded);
}

void throwFailure(CURLcode code, const Call &call, long reply, const char *errorBuffer)
{
    if (call.stopped)
        throw NetError(QStringLiteral("The transfer was stopped."), int(reply), call.began, true);
    QString message;
    if (reply >= 400 && !call.lastReply.isEmpty())
        message = call.lastReply;
    else if (errorBuffer && *errorBuffer)
        message = QString::fromUtf8(errorBuffer);
    else
        message = QString::fromUtf8(curl_easy_strerror(code));
    throw NetError(message, int(reply), call.began, false);
}

// The URL path of a request that only sends commands: "/" + an absolute "/", so curl never
// changes folder around the commands on its own (a relative path on a connection curl opened
// by itself sends "CWD" to the login folder after them, which resets a server's RNFR and the
// folder an earlier CWD chose).
const QString kCommandPath = QStringLiteral("//");

} // namespace

struct MultiDeleter {
    void operator()(CURLM *m) const { curl_multi_cleanup(m); }
};
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

// The handle goes into the client's multi handle for one request and out again when it ends,
// whatever way it ends; its connection stays in the multi handle's cache between requests.
class InMulti {
public:
    InMulti(CURLM *multi, CURL *handle) : m_multi(multi), m_handle(handle)
    {
        if (curl_multi_add_handle(m_multi, m_handle) != CURLM_OK)
            throw NetError(QStringLiteral("The network library could not take the request"), 0, false, false);
    }
    ~InMulti() { curl_multi_remove_handle(m_multi, m_handle); }
    InMulti(const InMulti &) = delete;
    InMulti &operator=(const InMulti &) = delete;

    // Runs the request to its end. libcurl's own loop (curl_easy_perform) waits a whole second
    // whenever a reply moves a request on with no socket to wait for (in 7.88 after every
    // passive-mode reply now and then, before the data connection is even tried); waiting
    // at most 10 ms at a time lets that pass at once.
    CURLcode perform()
    {
        int running = 1;
        for (;;) {
            CURLMcode mc = curl_multi_perform(m_multi, &running);
            if (mc != CURLM_OK)
                return CURLE_OUT_OF_MEMORY;
            if (running == 0)
                break;
            mc = curl_multi_poll(m_multi, nullptr, 0, 10, nullptr);
            if (mc != CURLM_OK)
                return CURLE_OUT_OF_MEMORY;
        }
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(m_multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_handle)
                return msg->data.result;
        return CURLE_OK;
    }

private:
    CURLM *m_multi;
    CURL *m_handle;
};

struct FtpClient::Impl {
    // Declared first, so it goes last: its cleanup closes the cached connection with QUIT.
    Multi multi;
    Handle handle;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool connected = false;
};

FtpClient::FtpClient(TransferControl control) : m_control(std::move(control)) {}

FtpClient::~FtpClient() = default; // the multi handle's cleanup closes an open connection with QUIT

void FtpClient::setOptions(const FtpOptions &options)
{
    m_options = options;
}

bool FtpClient::connected() const
{
    return m_impl && m_impl->connected;
}

namespace {

// One request on the FTP handle: the quote commands, then, when a source is given, the upload
// to path followed by the post-quote commands; without one, nothing is transferred. A command
// marked "*" may be refused without failing the request (curl closes the connection after a
// failed command otherwise); the last reply tells its outcome.
void ftpPerform(FtpClient::Impl &impl, const FtpOptions &o, const TransferControl &control, const QString &path,
                const QStringList &quote, QFile *source, int &lastCode, QString &lastText,
                const QStringList &postQuote = {})
{
    CURL *h = impl.handle.get();
    Call call;
    call.control = &control;
    call.file = source;
    call.reportWork = source != nullptr;
    call.size = source ? source->size() : 0;
    bindCall(h, call);
    const QByteArray url = makeUrl(QStringLiteral("ftp"), o.host, o.port, path);
    List quoteList = makeList(quote);
    List postQuoteList = makeList(postQuote);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_QUOTE, quoteList.get());
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, postQuoteList.get());
    curl_easy_setopt(h, CURLOPT_UPLOAD, source ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_NOBODY, source ? 0L : 1L);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(source ? source->size() : -1));
    impl.errorBuffer[0] = 0;
    InMulti request(impl.multi.get(), h);
    const CURLcode rc = request.perform();
    curl_easy_setopt(h, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, nullptr);
    long reply = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &socket);
    impl.connected = socket != CURL_SOCKET_BAD;
    lastCode = int(reply);
    lastText = call.lastReply;
    if (call.began && source && control.workEnd)
        control.workEnd();
    if (rc != CURLE_OK) {
        if (call.stopped && control.status)
            control.status(QStringLiteral("Transfer aborted."));
        throwFailure(rc, call, reply, impl.errorBuffer);
    }
}

} // namespace

void FtpClient::connect()
{
    if (connected())
        return;
    globalInit();
    // One handle for the client's whole life: each request reuses its connection while it lasts.
    if (!m_impl) {
        m_impl = std::make_unique<Impl>();
        m_impl->multi.reset(curl_multi_init());
        m_impl->handle.reset(curl_easy_init());
        if (!m_impl->multi || !m_impl->handle) {
            m_impl.reset();
            throwNotStarted();
        }
        CURL *h = m_impl->handle.get();
        setCommonOptions(h, "ftp", m_options.connectTimeoutMs, m_options.readTimeoutMs, m_impl->errorBuffer);
        curl_easy_setopt(h, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
        curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
        curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, long(m_options.readTimeoutMs));
        if (m_options.passive)
            curl_easy_setopt(h, CURLOPT_FTPPORT, nullptr);
        else
            curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(h, CURLOPT_USERNAME, m_options.user.toLatin1().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, m_options.password.toLatin1().constData());
    }
    ftpPerform(*m_impl, m_options, m_control, kCommandPath, {}, nullptr, m_lastCode, m_lastText);
    m_impl->connected = true;
    if (m_control.status)
        m_control.status(QStringLiteral("Connected."));
}

void FtpClient::disconnect()
{
    if (!m_impl || !m_impl->connected)
        return;
    // The handle stays for the next connect; a last request that may not keep its connection
    // makes curl close it with QUIT.
    CURL *h = m_impl->handle.get();
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    try {
        ftpPerform(*m_impl, m_options, m_control, kCommandPath, {}, nullptr, m_lastCode, m_lastText);
    } catch (const Exception &) {
        // closed either way
    }
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 0L);
    m_impl->connected = false;
    if (m_control.status)
        m_control.status(QStringLiteral("Disconnected."));
}

void FtpClient::commands(const QStringList &list)
{
    for (const QString &c : list)
        checkProtocolText(c);
    connect();
    // One command per request, marked "*" so that a refusal leaves the connection open (curl
    // closes it after a failed command otherwise); the reply code tells the outcome.
    for (const QString &c : list) {
        request({QLatin1Char('*') + c});
        if (m_lastCode >= 400 || m_lastCode < 100)
            throw NetError(m_lastText.isEmpty() ? QStringLiteral("%1 failed").arg(c.section(QLatin1Char(' '), 0, 0))
                                                : m_lastText,
                           m_lastCode, false, false);
    }
}

void FtpClient::request(const QStringList &quote)
{
    ftpPerform(*m_impl, m_options, m_control, kCommandPath, quote, nullptr, m_lastCode, m_lastText);
}

void FtpClient::makeDir(const QString &path)
{
    commands({QStringLiteral("MKD ") + path});
}

void FtpClient::changeDir(const QString &path)
{
    commands({QStringLiteral("CWD ") + path});
}

void FtpClient::deleteFile(const QString &path)
{
    commands({QStringLiteral("DELE ") + path});
}

void FtpClient::rename(const QString &from, const QString &to)
{
    const QString rnfr = QStringLiteral("RNFR ") + from;
    const QString rnto = QStringLiteral("RNTO ") + to;
    checkProtocolText(rnfr);
    checkProtocolText(rnto);
    connect();
    // One request: curl sends the pair back to back on one connection. A refused RNFR fails the
    // request there, so no RNTO follows it; RNTO's own reply is the last one.
    request({rnfr, QLatin1Char('*') + rnto});
    if (m_lastCode < 200 || m_lastCode >= 300)
        throw NetError(m_lastText.isEmpty() ? QStringLiteral("RNTO failed") : m_lastText, m_lastCode, false, false);
}

void FtpClient::put(const QString &localPath, const QString &remotePath)
{
    checkProtocolText(remotePath);
    if (!remotePath.startsWith(QLatin1Char('/')) || remotePath.endsWith(QLatin1Char('/')))
        throw NetError(QStringLiteral("Invalid remote file '%1'").arg(remotePath), 0, false, false);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw NetError(QStringLiteral("Cannot open file '%1': %2").arg(localPath, file.errorString()), 0, false, false);
    connect();
    const qint64 size = file.size();
    // The URL's path is relative to the login folder; a second "/" makes it absolute. SIZE goes
    // on the same connection right after the 226; a server without it ("*") is taken at its word.
    ftpPerform(*m_impl, m_options, m_control, QLatin1Char('/') + remotePath, {}, &file, m_lastCode, m_lastText,
               {QStringLiteral("*SIZE ") + remotePath});
    if (m_lastCode != 213)
        return;
    bool ok = false;
    const qint64 stored = m_lastText.mid(4).trimmed().toLongLong(&ok);
    if (ok && stored != size)
        throw NetError(QStringLiteral("The server kept %1 of the %2 bytes of %3.").arg(stored).arg(size).arg(remotePath),
                       m_lastCode, true, false);
}

void SendMail(const SmtpOptions &o, const QString &from, const QStringList &recipients, const QByteArray &message,
              const TransferControl &control)
{
    checkProtocolText(from);
    for (const QString &r : recipients)
        checkProtocolText(r);
    auto bracketed = [](const QString &a) {
        if (a.contains(QLatin1Char('<')) || a.contains(QLatin1Char('>')))
            throw NetError(QStringLiteral("Invalid mail address '%1'").arg(a), 0, false, false);
        return QLatin1Char('<') + a + QLatin1Char('>');
    };
    const QString mailFrom = bracketed(from);
    QStringList rcpt;
    for (const QString &r : recipients)
        rcpt << bracketed(r);
    const Handle handle = newHandle();
    CURL *h = handle.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    setCommonOptions(h, "smtp", o.connectTimeoutMs, o.readTimeoutMs, errorBuffer);
    const QByteArray url = makeUrl(QStringLiteral("smtp"), o.host, o.port, QString());
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    if (o.requireTls) {
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        if (!o.caFile.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAINFO, o.caFile.toLocal8Bit().constData());
    } else {
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    if (!o.user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, o.user.toLatin1().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, o.password.toLatin1().constData());
    }
    const QByteArray fromBytes = mailFrom.toUtf8();
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, fromBytes.constData());
    List rcptList = makeList(rcpt);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcptList.get());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    Call call;
    call.control = &control;
    call.data = &message;
    call.size = message.size();
    bindCall(h, call);
    const CURLcode rc = curl_easy_perform(h);
    long reply = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
    if (rc != CURLE_OK)
        throwFailure(rc, call, reply, errorBuffer);
}

namespace {

struct HttpCall {
    Call call;
    QByteArray body;
    qint64 limit = 0;
    qint64 expected = 0;
    bool tooLarge = false;
    bool begun = false;
    CURL *handle = nullptr;
};

size_t onHttpWrite(char *buffer, size_t size, size_t count, void *p)
{
    auto &c = *static_cast<HttpCall *>(p);
    const qint64 n = qint64(size * count);
    if (!c.begun) {
        c.begun = true;
        c.call.began = true;
        curl_off_t length = -1;
        curl_easy_getinfo(c.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        c.expected = length > 0 ? qint64(length) : 0;
        if (c.expected > c.limit) {
            c.tooLarge = true;
            return 0;
        }
        if (c.call.control->workBegin)
            c.call.control->workBegin(c.expected);
    }
    if (c.body.size() + n > c.limit) {
        c.tooLarge = true;
        return 0;
    }
    c.body.append(buffer, n);
    if (c.call.control->work)
        c.call.control->work(c.body.size());
    return size_t(n);
}

} // namespace

HttpReply HttpGet(const QString &address, const HttpOptions &o, const TransferControl &control)
{
    checkProtocolText(address);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        throw NetError(QStringLiteral("Only http and https addresses are fetched: '%1'").arg(address), 0, false, false);
    const Handle handle = newHandle();
    CURL *h = handle.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    setCommonOptions(h, "http,https", o.connectTimeoutMs, o.readTimeoutMs, errorBuffer);
    const QByteArray encoded = url.toEncoded(QUrl::FullyEncoded);
    curl_easy_setopt(h, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, long(o.maxRedirects));
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.maxBytes));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(o.totalTimeoutMs));
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    if (!o.caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, o.caFile.toLocal8Bit().constData());
    const QByteArray agent = o.userAgent.toUtf8();
    if (!agent.isEmpty())
        curl_easy_setopt(h, CURLOPT_USERAGENT, agent.constData());
    List headers = makeList({QStringLiteral("Accept: text/html, */*")});
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    HttpCall c;
    c.call.control = &control;
    c.limit = o.maxBytes;
    c.handle = h;
    bindCall(h, c.call);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onHttpWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &c);
    const CURLcode rc = curl_easy_perform(h);
    if (c.begun && control.workEnd)
        control.workEnd();
    long reply = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
    if (c.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        throw NetError(QStringLiteral("The answer of '%1' is larger than %2 bytes").arg(address).arg(o.maxBytes),
                       int(reply), true, false);
    if (rc == CURLE_TOO_MANY_REDIRECTS)
        throw NetError(QStringLiteral("Too many redirects from '%1'").arg(address), int(reply), false, false);
    if (rc != CURLE_OK)
        throwFailure(rc, c.call, reply, errorBuffer);
    // Only a 2xx answer is the thing asked for: a redirect that is not followed is no answer.
    if (reply < 200 || reply >= 300)
        throw NetError(QStringLiteral("HTTP %1 from '%2'").arg(reply).arg(address), int(reply), true, false);
    HttpReply out;
    out.body = std::move(c.body);
    char *effective = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
    out.finalUrl = effective ? QString::fromUtf8(effective) : address;
    char *type = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
    out.contentType = type ? QString::fromUtf8(type) : QString();
    return out;
}

} // namespace zv::net
