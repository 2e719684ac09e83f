#pragma once

// The photo picker of the album wizard. TFrmFiles lists the picture files of one folder as icons
// with 100 x 100 thumbnails made lazily (the rows on screen, off the event loop); several files
// are dragged at once with the kind "PLIKG". TFrmDirsFiles puts a folder tree above it.

#include <QImage>
#include <QListWidget>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv::doc {
class SettingsFile;
}

namespace zv::library {

class ThumbnailLoader;

// The 100 x 100 list thumbnail: grey (200, 200, 200), the photo scaled to fit (small pictures
// enlarged) and centred, the outline of (0, 0, 99, 99) in grey (100, 100, 100).
QImage MakeListThumbnail(const QImage &photo);
// Where the photo goes inside the 100 x 100 square (each side truncated).
QRect ListThumbnailPlace(QSize photo);

class TFrmFiles : public QWidget {
    Q_OBJECT
public:
    using OwnerFunction = std::function<void(int userValue, const QString &path)>;
    using OwnerMethod = std::function<void(const QString &path)>;

    explicit TFrmFiles(QWidget *parent = nullptr);
    ~TFrmFiles() override;

    void SetOwnerCallbacks(OwnerFunction ownerFunction, int userValue, OwnerMethod ownerMethod);
    void SetFileMask(const QString &mask);
    void LoadFolder(const QString &folder);
    void ClearList();

    const QString &folder() const { return m_folder; }
    QListWidget *listView() const { return ListView1; }
    ThumbnailLoader &loader() { return *m_loader; }
    // Items whose thumbnail could not be made (each marked once, never asked for again).
    int failedCount() const { return m_failed; }
    int thumbnailRequests() const { return m_requests; }
    // The full paths of the selected items in list order.
    QStringList selectedPaths() const;
    // Drags the selected files with the kind "PLIKG" (the list's drag start).
    void StartListDrag();
    // Asks for the thumbnails of the items on screen (also run on scroll and resize).
    void requestVisibleThumbnails();

    // The photos the wizard has taken: their items carry the mark "PhotoSel.png".
    void setAddedPhotos(const QSet<QString> &paths);
    bool isMarked(int index) const;
    const QImage &addedMark() const { return m_addedMark; }
    // "Show photo": the preview of the selected item next to the anchor.
    void setPreviewAnchor(QWidget *anchor) { m_previewAnchor = anchor; }
    void ShowSelectedPhoto();
    QAction *refreshAction() const { return aSrcFiles_Refresh; }
    QAction *photoViewAction() const { return aSrcFiles_PhotoView; }

private:
    void thumbnailArrived(int index, const QImage &image, const QString &error);

    QListWidget *ListView1 = nullptr;
    QTimer m_visibleTimer;
    std::unique_ptr<ThumbnailLoader> m_loader;
    QString m_folder;
    QString m_mask;
    OwnerFunction m_ownerFunction;
    OwnerMethod m_ownerMethod;
    int m_userValue = 0;
    int m_failed = 0;
    int m_requests = 0;
    QSet<QString> m_added;
    QImage m_addedMark;
    QWidget *m_previewAnchor = nullptr;
    QAction *aSrcFiles_Refresh = nullptr;
    QAction *aSrcFiles_PhotoView = nullptr;
};

class TFrmDirsFiles : public QWidget {
    Q_OBJECT
public:
    explicit TFrmDirsFiles(QWidget *parent = nullptr);

    void LoadSettings(const QString &section, const doc::SettingsFile &settings);
    void SaveSettings(const QString &section, doc::SettingsFile &settings) const;
    void SetOwnerCallbacks(TFrmFiles::OwnerFunction ownerFunction, int userValue, TFrmFiles::OwnerMethod ownerMethod);
    void StartBrowsing(const QString &kind, const QString &rootFolder, const QString &fileMask);
    void StopBrowsing();

    const QString &CurrentFolder() const { return m_currentFolder; }
    const QString &treePath() const { return m_treePath; }
    TFrmFiles *FrmFiles1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;

private:
    void FolderChange(QTreeWidgetItem *node);

    QSplitter *AdvSplitter1 = nullptr;
    QString m_treePath;
    QString m_currentFolder;
    int m_treeHeight = 200;
    bool m_detached = false;
};

} // namespace zv::library
