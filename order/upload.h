#pragma once

// Sending the order to the lab's FTP server: the export files of the ticked page rows go into a
// new order folder "yyyy-mm-dd_NNN_TEMP/" under the lab's base folder, followed by "DataInfo.txt";
// the folder then gets its final name, so the lab only ever picks up complete orders, and the
// e-mail notice follows. The order wizard drives it through `OrderUpload` and shows it through
// `UploadView`; nothing here touches a widget.

#include "platform/net/net.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace zv::doc {
class MasterParamSource;
}

namespace zv::order {

class OrderNotice;

// A setting stored as Base64 (standard alphabet, "=" padding), decoded one byte per character.
// Decoded values stay in memory: they are never logged, shown or written.
QString DecodeSetting(const QString &stored);

// Master section "ftp": whether the upload is usable (`uzyj` "1", a host, a port other than 0)
// and the connection with host, user and password decoded.
struct FtpSettings {
    bool usable = false;
    net::FtpOptions connection;
};
FtpSettings ReadFtpSettings(const doc::MasterParamSource &master);

// The base folder from `dir`: "\" becomes "/", and it begins and ends with "/"; "/" when empty.
QString OrderBaseFolder(const QString &dir);
// "yyyy-mm-dd_%03d".
QString OrderFolderName(const QDate &date, int counter);

// The lines the upload appends to the order description (and so to "DataInfo.txt"): an empty
// line, "[UPLOADED]", the temporary folder, "FilesCount=sent/rows" and one "FileN=name" per file.
QStringList UploadedBlock(const QString &tempFolder, int sheetRowCount, const QStringList &sentNames);
// Writes the lines as UTF-16 little-endian with the byte-order mark, each ended by CR LF.
// Throws zv::Exception (IO) when the file cannot be written.
void SaveOrderInfo(const QString &path, const QStringList &lines);

// The pause before the next try of a file after failedTries failed ones: it grows from 200 ms
// and stays at 800 ms, a few seconds over all the tries of one file.
int RetryPauseMs(int failedTries);
// How often a file is tried.
inline constexpr int kFileTries = 10;

// The progress bar of one page row: to the size, or to 500 when the size is unknown (0), when
// it then advances one step per work event and ends at 500.
struct UploadBar {
    qint64 maximum = 0;
    qint64 value = 0;
    qint64 size = 0;
    void begin(qint64 expectedSize);
    void work(qint64 count);
    void end();
};

// What the wizard shows of a send. Rows are the page grid's row numbers; the upload adds rows of
// its own for "DataInfo.txt" and the notice (no tick box, columns 2 and 3 merged).
class UploadView {
public:
    virtual ~UploadView() = default;
    // The run flag: cleared by Stop. A transfer under way is aborted within a second.
    virtual bool Running() const = 0;
    // A line for the log memo, the caret at its end.
    virtual void AppendLogLine(const QString &text) = 0;
    // A plain message box.
    virtual void ShowMessage(const QString &text) = 0;
    virtual void Beep(bool information) {}
    // Adds a row at the end of the grid (label in column 1, `ID` "0", state "1", the path in
    // column 6), makes it current and returns its row number.
    virtual int AddRow(const QString &label, const QString &path) = 0;
    // The transfer of a row: begins with the expected size (0 unknown), advances, ends.
    virtual void RowWorkBegin(int row, qint64 size) {}
    virtual void RowWork(int row, qint64 count) {}
    virtual void RowWorkEnd(int row) {}
    // The row's state: "2" once its transfer completed (sent true), back to "1" when an order
    // it belongs to did not reach the lab after all.
    virtual void RowSent(int row, bool sent) {}
};

// The send log line: appended to the memo; with errorLog also written to the error log under
// "USO.K.0"; with show also shown in a message box.
void LogSendLine(UploadView &view, const QString &text, bool errorLog = false, bool show = false);

// A sheet row of the page grid as the upload needs it.
struct UploadRow {
    int row = 0;        // the grid's row number
    bool ticked = false;
    QString path;       // column 6: the export file
};

struct UploadRequest {
    std::vector<UploadRow> rows; // every sheet row, in grid order
    QString tempDir;             // where "DataInfo.txt" is written (the program's temporary folder)
    QDate today;                 // the date of the order folder's name
};

// How a send ended, for the wizard: it closes itself on AllSent.
enum class SendSummary { Stopped, Unsent, AllSent };

class OrderUpload {
public:
    explicit OrderUpload(const doc::MasterParamSource &master, UploadView &view);
    ~OrderUpload();
    OrderUpload(const OrderUpload &) = delete;
    OrderUpload &operator=(const OrderUpload &) = delete;

    // Reads section "ftp" (at show); the result says whether Send may be enabled.
    bool ReadFtpSettings();
    bool ftpUsable() const { return m_settings.usable; }

    // The notice that follows a complete upload; none: no notice.
    void setNotice(OrderNotice *notice) { m_notice = notice; }
    // Protocol lines of the FTP connection, secrets masked (for diagnostics).
    void setTrace(std::function<void(const QString &)> trace) { m_trace = std::move(trace); }

    // The Send action after its question, with the run flag on: connect, upload, summary. It
    // pumps events while it runs; the wizard keeps every other action, and closing, disabled
    // meanwhile. description is the order
    // description, to which the upload's block is appended (replacing the block of an earlier
    // send of the same wizard).
    SendSummary Send(const UploadRequest &request, QStringList &description);

    bool ConnectFtp();
    void DisconnectFtp();
    // The whole upload after a successful connect; true when the order folder got its final name.
    bool UploadOrder(const UploadRequest &request, QStringList &description);
    SendSummary SummariseSend(const UploadRequest &request);

    // The rows whose transfer completed in the last send (and still count: a failed rename
    // takes them back).
    const std::set<int> &sentRows() const { return m_sent; }
    // The folders of the last send.
    QString finalFolder() const { return m_final; }
    QString tempFolder() const { return m_temp; }

private:
    bool PrepareOrderFolder(const QString &base, const QDate &today);
    bool MakeBaseFolder(const QString &base);
    bool MakeOrderFolder(const QString &base, const QDate &today);
    void CountMissingFolder(const QString &path, int &counter);
    bool UploadFile(const QString &folder, int row, const QString &localPath, QStringList &sent);
    // The pause before try number nextTry (from 2), logged; false when Stop ended it.
    bool PauseBeforeTry(int nextTry);
    void DeleteRemoteFile(const QString &path);
    bool UploadOrderInfo(const UploadRequest &request, QStringList &description, QStringList &sent);
    bool RenameOrderFolder(const QString &from, const QString &to);
    void resetClient();

    const doc::MasterParamSource &m_master;
    UploadView &m_view;
    OrderNotice *m_notice = nullptr;
    std::function<void(const QString &)> m_trace;
    FtpSettings m_settings;
    std::unique_ptr<net::FtpClient> m_ftp;
    int m_currentRow = 0;
    std::set<int> m_sent;
    int m_infoRow = -1;          // the row of "DataInfo.txt" in the last send, -1 none
    QString m_connectError;      // why the last ConnectFtp failed
    QString m_final;
    QString m_temp;
    // Where this wizard's upload block starts in the description, and the block itself.
    qsizetype m_blockAt = -1;
    QStringList m_block;
};

} // namespace zv::order
