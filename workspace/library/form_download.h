#pragma once

// The download window: the lab's web gallery in the embedded browser; a link to a ".jpg",
// ".jpeg" or ".png" picture is fetched by the window itself, shown in place of the page, and
// on OK saved into the library folder under a free name. The naming rules are plain functions.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace zv::web {
class WebView;
}

namespace zv::library {

// The picture kind of an address: its lower-case extension from the last ".", ".jpeg" as
// ".jpg"; empty when it is neither ".jpg" nor ".png".
QString DownloadPictureExtension(const QString &address);
// The part after the last "/" or "\" without its extension; an empty, "." or hidden name
// (one that starts with ".") becomes "name", so the file always lands, visible, in the folder.
QString NameFromAddress(const QString &address);
// folder + name + extension, or with 1, 2, 3, ... after the name while that path exists.
QString FreePicturePath(const QString &folder, const QString &name, const QString &extension);

// Limits of one fetch.
inline constexpr qint64 kDownloadMaxBytes = 64 * 1024 * 1024;
inline constexpr int kDownloadMaxRedirects = 5;
inline constexpr int kDownloadTimeoutMs = 180000;

class TForm_Download : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Download(QWidget *parent = nullptr);
    ~TForm_Download() override;

    QString StartAddress;
    QString TargetFolder;
    QString SavedFile;

    // Trust anchors for https; empty: the system's.
    void setCaFile(const QString &path) { m_caFile = path; }

    QAction *aGoBack() const { return m_aGoBack; }
    QAction *aOK() const { return m_aOK; }
    QAction *aCancel() const { return m_aCancel; }
    web::WebView *browser() const { return WB1; }
    bool browserShown() const;
    bool downloading() const { return m_downloading; }
    const QImage &picture() const { return m_picture; }
    QString currentAddress() const { return m_current; }

    // The browser's before-navigation event: true cancels (the picture was fetched).
    bool WB1BeforeNavigate2(const QUrl &url);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public slots:
    void done(int result) override;
    void reject() override;

private:
    void FormShow();
    void FormClose();
    void aOKExecute();
    void aGoBackExecute();
    void UpdateButtons();
    void ShowBrowser(bool shown);
    void ShowPicture();
    bool SavePicture();

    QString m_caFile;
    QString m_current;
    QString m_extension;
    // The address the picture came from: the page's own completion may follow the fetch.
    QString m_pictureAddress;
    QImage m_picture;
    bool m_downloading = false;
    bool m_stopFetch = false;
    // Cancel or closing during a fetch stops it; the window closes once the fetch has returned.
    std::optional<int> m_closeAfterFetch;
    QAction *m_aGoBack = nullptr;
    QAction *m_aOK = nullptr;
    QAction *m_aCancel = nullptr;
    QWidget *AdvPanel2 = nullptr;
    QLabel *Image1 = nullptr;
    web::WebView *WB1 = nullptr;
    QProgressBar *AdvSmoothProgressBar1 = nullptr;
};

} // namespace zv::library
