/*
 * Drives one FTP send from start to end and reports its steps to the view's log. Send builds a
 * fresh client, connects and hands over to UploadOrder, which creates a "_TEMP" folder, puts the
 * ticked files and "DataInfo.txt" into it, renames it and, after disconnecting, triggers the
 * notice; SummariseSend then compares the ticked rows with m_sent. The steps share m_ftp, the two
 * folder names and m_currentRow, the row the client's progress callbacks report to.
 * ReadFtpSettings has to run before Send, because the client takes its connection options from
 * m_settings. Network failures are caught, logged and turned into a false result, and the run flag
 * is checked between steps so that Stop ends the send early.
 */
#include "order/upload.h"
#include "order/notice.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "document/params.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv::order {

using doc::LangText;

namespace {

const QString kDashes20 = QString(20, QLatin1Char('-'));
const QString kDashes21 = QString(21, QLatin1Char('-'));
const QString kInfoFileName = QStringLiteral("DataInfo.txt");
constexpr int kTries = 10; // folder and rename tries
// Order folder numbers run from 001 to 998 for one day.
constexpr int kLastCounter = 998;

} // namespace

// Latin-1 maps each decoded byte to the character with the same code, so "bGFi" gives "lab". An
// empty setting stays empty.
QString DecodeSetting(const QString &stored)
{
    return QString::fromLatin1(QByteArray::fromBase64(stored.toLatin1()));
}

FtpSettings ReadFtpSettings(const doc::MasterParamSource &master)
{
    FtpSettings s;
    auto param = [&](const char *key) { return master.MasterParam(QStringLiteral("ftp"), QString::fromLatin1(key), QString()); };
    // Anything but "1" returns the defaults: usable stays false and nothing is decoded.
    if (param("uzyj") != QLatin1String("1"))
        return s;
    s.connection.host = DecodeSetting(param("host"));
    // 0 is the fallback port, and it keeps usable false below.
    s.connection.port = strToIntDef(param("port"), 0);
    s.connection.user = DecodeSetting(param("user"));
    s.connection.password = DecodeSetting(param("pass"));
    s.connection.passive = param("pasv") == QLatin1String("1");
    s.connection.connectTimeoutMs = 5000;
    s.connection.readTimeoutMs = 5000;
    s.usable = !s.connection.host.isEmpty() && s.connection.port != 0;
    return s;
}

// For example "lab\in" becomes "/lab/in/". MakeOrderFolder relies on the closing slash, as it
// appends the folder name directly.
QString OrderBaseFolder(const QString &dir)
{
    if (dir.isEmpty())
        return QStringLiteral("/");
    QString base = dir;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!base.startsWith(QLatin1Char('/')))
        base.prepend(QLatin1Char('/'));
    if (!base.endsWith(QLatin1Char('/')))
        base.append(QLatin1Char('/'));
    return base;
}

// The counter is padded to three digits, so 7 ends the name in "_007".
QString OrderFolderName(const QDate &date, int counter)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_%1").arg(counter, 3, 10, QLatin1Char('0'));
}

// The second number counts every sheet row, ticked or not: three files sent from a grid of four
// rows give "FilesCount=3/4".
QStringList UploadedBlock(const QString &tempFolder, int sheetRowCount, const QStringList &sentNames)
{
    QStringList lines{QString(), QStringLiteral("[UPLOADED]"), QStringLiteral("Directory=") + tempFolder,
                      QStringLiteral("FilesCount=%1/%2").arg(sentNames.size()).arg(sheetRowCount)};
    // The number is filled in before the name, so a "%1" inside a file name is left as it is.
    for (int i = 0; i < sentNames.size(); ++i)
        lines << QStringLiteral("File%1=%2").arg(i + 1).arg(sentNames[i]);
    return lines;
}

// Each UTF-16 code unit is written low byte first, whatever the machine's own byte order: "A"
// becomes 41 00. A character outside the basic plane goes out as its two surrogates.
void SaveOrderInfo(const QString &path, const QStringList &lines)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString &line : lines) {
        const QString text = line + QStringLiteral("\r\n");
        for (const QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file of
    // that name untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
}

// With ten tries there are at most nine pauses: 200 + 400 + 7 * 800 = 6200 ms.
int RetryPauseMs(int failedTries)
{
    return failedTries <= 1 ? 200 : failedTries == 2 ? 400 : 800;
}

void UploadBar::begin(qint64 expectedSize)
{
    size = expectedSize;
    maximum = expectedSize > 0 ? expectedSize : 500;
    value = 0;
}

// With a known size, count is the total so far and replaces the value. With an unknown size count
// is ignored: three events give 3 of 500, and end() then jumps to 500.
void UploadBar::work(qint64 count)
{
    value = size > 0 ? count : value + 1;
}

void UploadBar::end()
{
    if (size <= 0)
        value = 500;
}

void LogSendLine(UploadView &view, const QString &text, bool errorLog, bool show)
{
    view.AppendLogLine(text);
    if (errorLog)
        doc::LogError(QStringLiteral("USO.K.0"), text, false);
    if (show)
        view.ShowMessage(text);
}

OrderUpload::OrderUpload(const doc::MasterParamSource &master, UploadView &view) : m_master(master), m_view(view) {}

OrderUpload::~OrderUpload() = default;

bool OrderUpload::ReadFtpSettings()
{
    m_settings = order::ReadFtpSettings(m_master);
    // Dropping the client makes the next connect build one with the settings just read.
    m_ftp.reset();
    return m_settings.usable;
}

// The callbacks read m_currentRow when they fire, not when they are set up, so it must hold the
// right row before each transfer. The trace is copied here, so one set later takes effect only
// with the next client.
void OrderUpload::resetClient()
{
    net::TransferControl control;
    control.keepRunning = [this] { return m_view.Running(); };
    control.workBegin = [this](qint64 size) { m_view.RowWorkBegin(m_currentRow, size); };
    control.work = [this](qint64 count) { m_view.RowWork(m_currentRow, count); };
    control.workEnd = [this] { m_view.RowWorkEnd(m_currentRow); };
    control.status = [this](const QString &text) { LogSendLine(m_view, text); };
    if (m_trace)
        control.trace = m_trace;
    m_ftp = std::make_unique<net::FtpClient>(std::move(control));
    m_ftp->setOptions(m_settings.connection);
}

// Does not throw when the connection fails: the reason is kept in m_connectError for UploadFile to
// show, and the result is the client's own connected state. An existing client is reused, which
// lets UploadFile and RenameOrderFolder reconnect in the middle of a send.
bool OrderUpload::ConnectFtp()
{
    if (!m_ftp)
        resetClient();
    LogSendLine(m_view, LangText(19023));
    try {
        m_ftp->connect();
    } catch (const Exception &e) {
        m_connectError = e.message();
        m_view.Beep(false);
        LogSendLine(m_view, e.message(), true);
        LogSendLine(m_view, LangText(19024), true);
    }
    LogSendLine(m_view, kDashes20);
    return m_ftp->connected();
}

void OrderUpload::DisconnectFtp()
{
    LogSendLine(m_view, kDashes20);
    if (m_ftp)
        m_ftp->disconnect();
    LogSendLine(m_view, kDashes20);
}

SendSummary OrderUpload::Send(const UploadRequest &request, QStringList &description)
{
    // Cleared here as well as in UploadOrder, which is skipped when the connection fails; rows of
    // an earlier send would otherwise count as sent in the summary.
    m_sent.clear();
    resetClient(); // one client, and so one curl handle, per send
    if (ConnectFtp())
        UploadOrder(request, description);
    else
        m_view.ShowMessage(LangText(19013));
    return SummariseSend(request);
}

// The first failure or a Stop skips the remaining steps, but the disconnect at the end still runs.
// If the second of three ticked files fails, the first stays in m_sent, the folder keeps its
// "_TEMP" name and the summary counts two unsent rows.
bool OrderUpload::UploadOrder(const UploadRequest &request, QStringList &description)
{
    m_sent.clear();
    m_infoRow = -1;
    m_final.clear();
    m_temp.clear();
    if (!m_ftp)
        resetClient();
    const QString base = OrderBaseFolder(m_master.MasterParam(QStringLiteral("ftp"), QStringLiteral("dir"), QString()));
    bool failed = !PrepareOrderFolder(base, request.today);
    bool renamed = false;
    if (!failed) {
        QStringList sent;
        for (const UploadRow &r : request.rows) {
            m_currentRow = r.row;
            if (r.ticked && m_view.Running() && !failed) {
                if (UploadFile(m_temp, r.row, r.path, sent)) {
                    m_sent.insert(r.row);
                    m_view.RowSent(r.row, true);
                } else {
                    failed = true;
                }
                LogSendLine(m_view, QStringLiteral("----"));
            }
        }
        // Comes after the page files because it lists the names that arrived, and before the
        // rename so that the finished folder already holds it.
        if (m_view.Running() && !failed)
            failed = !UploadOrderInfo(request, description, sent);
        if (m_view.Running() && !failed) {
            renamed = RenameOrderFolder(m_temp, m_final);
            failed = !renamed;
        }
        // Every file arrived but the folder kept its "_TEMP" name: the lab will not take the
        // order, so none of its rows counts as sent.
        if (!renamed && m_view.Running() && failed && !m_sent.empty()) {
            // Looks at the ticked rows only, so a failed "DataInfo.txt" also takes the rows back.
            // When a page file failed, the rows sent before it keep their state.
            bool allSent = true;
            for (const UploadRow &r : request.rows)
                allSent = allSent && (!r.ticked || m_sent.count(r.row));
            if (allSent) {
                for (const int row : m_sent)
                    m_view.RowSent(row, false);
                if (m_infoRow >= 0)
                    m_view.RowSent(m_infoRow, false);
                m_sent.clear();
            }
        }
    }
    if (!m_view.Running())
        LogSendLine(m_view, LangText(19027), true);
    DisconnectFtp();
    // The notice waits for the rename, so an incomplete order is not announced.
    if (renamed && m_view.Running() && m_notice)
        m_notice->SendOrderNotice(description);
    return renamed;
}

bool OrderUpload::PrepareOrderFolder(const QString &base, const QDate &today)
{
    const bool ok = MakeBaseFolder(base) && MakeOrderFolder(base, today);
    LogSendLine(m_view, kDashes20);
    return ok;
}

bool OrderUpload::MakeBaseFolder(const QString &base)
{
    LogSendLine(m_view, LangText(19025));
    try {
        m_ftp->makeDir(base);
        return true;
    } catch (const net::NetError &e) {
        if (e.replyCode() == 550)
            return true; // it is there already
        LogSendLine(m_view, e.message() + QStringLiteral(" > ") + base, true);
    } catch (const Exception &e) {
        LogSendLine(m_view, e.message() + QStringLiteral(" > ") + base, true);
    }
    return false;
}

// Only a 550 reply counts as missing. Any other failure leaves the counter alone, so the caller
// treats the number as taken and moves on.
void OrderUpload::CountMissingFolder(const QString &path, int &counter)
{
    try {
        m_ftp->changeDir(path);
    } catch (const net::NetError &e) {
        if (e.replyCode() == 550)
            ++counter;
    } catch (const Exception &) {
    }
}

// A number is free only when neither its final nor its "_TEMP" folder exists. With "_001" finished
// and "_002_TEMP" left over from a broken send, the order gets "_003_TEMP". m_final and m_temp are
// set only once the folder has been made.
bool OrderUpload::MakeOrderFolder(const QString &base, const QDate &today)
{
    LogSendLine(m_view, LangText(19026));
    for (int counter = 1; counter <= kLastCounter; ++counter) {
        if (!m_view.Running())
            return false;
        const QString name = OrderFolderName(today, counter);
        const QString final = base + name + QLatin1Char('/');
        const QString temp = base + name + QStringLiteral("_TEMP/");
        int missing = 0;
        CountMissingFolder(final, missing);
        CountMissingFolder(temp, missing);
        if (missing != 2)
            continue;
        for (int t = 0; t < kTries; ++t) {
            try {
                // The new folder is given by its bare name, so the working directory must be the
                // base again; the probes above may have changed it.
                m_ftp->changeDir(base);
                m_ftp->makeDir(name + QStringLiteral("_TEMP/"));
                m_final = final;
                m_temp = temp;
                return true;
            } catch (const Exception &e) {
                LogSendLine(m_view, e.message() + QStringLiteral(" > ") + temp, true);
            }
        }
        // Ten failures on a free number end the search; higher numbers are not tried.
        return false;
    }
    return false;
}

// Makes up to kFileTries tries with a pause before each one after the first. The name is added to
// sent only when the put succeeds, and the user sees one message box after the last try rather
// than one per try.
bool OrderUpload::UploadFile(const QString &folder, int row, const QString &localPath, QStringList &sent)
{
    const QString name = QFileInfo(localPath).fileName();
    const QString remote = folder + name;
    bool done = false;
    bool begun = false;
    QString reason; // the server's or the network's word on the last try
    for (int t = 0; t < kFileTries && !done && m_view.Running(); ++t) {
        if (t > 0 && !PauseBeforeTry(t + 1))
            break;
        // A failed reconnect uses up a try as well, so a dead server cannot keep the loop going.
        if (!m_ftp->connected() && !ConnectFtp()) {
            reason = m_connectError;
            continue;
        }
        LogSendLine(m_view, LangText(19028, name));
        m_currentRow = row;
        try {
            m_ftp->put(localPath, remote);
            sent << name;
            done = true;
        } catch (const Exception &e) {
            reason = e.message();
            const auto *net = dynamic_cast<const net::NetError *>(&e);
            // A transfer ended by Stop is not an error, so it is neither logged as one nor tried
            // again.
            if (net && net->stopped())
                break;
            // Stays true for the later tries: once one transfer has begun, further failures get
            // only the short log line and a new try.
            begun = begun || (net && net->transferBegan());
            if (begun) {
                // A transfer that broke off is simply tried again; the log says why.
                LogSendLine(m_view, QStringLiteral("  * ") + reason);
                continue;
            }
            const int code = net ? net->replyCode() : 0;
            LogSendLine(m_view, LangText(19029, name), true);
            LogSendLine(m_view, QStringLiteral("  * ") + e.message(), true);
            LogSendLine(m_view, QStringLiteral("  * (%1) %2").arg(code).arg(QString::number(code)), true);
            doc::LogError(QStringLiteral("USO.FTPWP.1927"), e.message(), false);
            // When no transfer has begun yet, the next try starts on a new connection and with any
            // remote file of that name deleted.
            m_ftp->disconnect();
            ConnectFtp();
            DeleteRemoteFile(remote);
        }
    }
    if (!done) {
        // After a Stop the stop text replaces the last network error as the reason shown.
        if (!m_view.Running())
            reason = LangText(19027);
        m_view.ShowMessage(LangText(19029, name) + QLatin1Char('\n') + reason);
    }
    return done;
}

// Try 2 follows one failure and waits 200 ms, try 3 waits 400 ms. The pause watches the run flag,
// so Stop does not have to wait for it to end.
bool OrderUpload::PauseBeforeTry(int nextTry)
{
    const int ms = RetryPauseMs(nextTry - 1);
    LogSendLine(m_view, LangText(19045, ms / 1000.0, nextTry, kFileTries));
    net::TransferControl control;
    control.keepRunning = [this] { return m_view.Running(); };
    return net::PauseUnlessStopped(ms, control);
}

// A failed delete is only logged, since the file may not exist on the server; the next put goes
// ahead either way.
void OrderUpload::DeleteRemoteFile(const QString &path)
{
    LogSendLine(m_view, LangText(19030, path));
    try {
        m_ftp->deleteFile(path);
        LogSendLine(m_view, LangText(19031));
    } catch (const Exception &) {
        LogSendLine(m_view, LangText(19032), true);
    }
    LogSendLine(m_view, kDashes21);
}

bool OrderUpload::UploadOrderInfo(const UploadRequest &request, QStringList &description, QStringList &sent)
{
    // A second send from the same wizard replaces the block of the first, so "DataInfo.txt"
    // always describes the one folder it lies in.
    if (m_blockAt >= 0 && m_blockAt <= description.size() && description.mid(m_blockAt) == m_block)
        description.resize(m_blockAt);
    // Built before UploadFile adds "DataInfo.txt" to sent, so the file does not list itself. The
    // old block is cut only if the description still ends with exactly that text; otherwise the
    // new one is added after it.
    m_block = UploadedBlock(m_temp, int(request.rows.size()), sent);
    m_blockAt = description.size();
    description += m_block;
    QString path;
    try {
        path = tempFilePath(request.tempDir, kInfoFileName);
        SaveOrderInfo(path, description);
    } catch (const Exception &e) {
        LogSendLine(m_view, e.message(), true);
        return false;
    }
    const int row = m_view.AddRow(kInfoFileName, path);
    m_currentRow = row;
    // Kept apart from m_sent, which holds request rows only, so that UploadOrder can set this row
    // back too.
    m_infoRow = row;
    if (!UploadFile(m_temp, row, path, sent))
        return false;
    m_view.RowSent(row, true);
    return true;
}

// Tries follow each other without a pause, and each failure is logged. The result of the reconnect
// is not needed here, as a rename that cannot run throws and counts as a failed try.
bool OrderUpload::RenameOrderFolder(const QString &from, const QString &to)
{
    if (!m_ftp->connected())
        ConnectFtp();
    for (int t = 0; t < kTries; ++t) {
        try {
            m_ftp->rename(from, to);
            return true;
        } catch (const Exception &e) {
            LogSendLine(m_view, e.message() + QStringLiteral(" > ") + from + QStringLiteral(" -> ") + to, true);
        }
    }
    return false;
}

// Stop wins over everything else, even if every file had already arrived. Otherwise only ticked
// rows missing from m_sent count, so after a failed rename that emptied m_sent all ticked rows are
// reported as unsent.
SendSummary OrderUpload::SummariseSend(const UploadRequest &request)
{
    if (!m_view.Running())
        return SendSummary::Stopped;
    int unsent = 0;
    for (const UploadRow &r : request.rows)
        if (r.ticked && !m_sent.count(r.row))
            ++unsent;
    m_view.Beep(true);
    if (unsent > 0) {
        LogSendLine(m_view, LangText(19038, unsent), true, true);
        return SendSummary::Unsent;
    }
    LogSendLine(m_view, LangText(19039), true, true);
    return SendSummary::AllSent;
}

} // namespace zv::order
