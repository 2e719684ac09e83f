#pragma once

// TFrame_Files: one library panel. A folder tree on top and, below it, the grid of the files of
// the selected folder that match the frame's mask, with their thumbnails. From the grid the user
// drags an item onto the canvas or the strip and previews it. The placement rules live in
// FileGrid; the thumbnails are decoded off the event loop by ThumbnailLoader.

#include "workspace/library/file_grid.h"

#include <QAbstractListModel>
#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QListView;
class QMenu;
class QSlider;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv::doc {
class SettingsFile;
}

namespace zv::library {

class ThumbnailLoader;

// The grid as a list model for the icon view: one row per file in index order.
class FileGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { PathRole = Qt::UserRole + 1, UsedRole, FailedRole, ImageRole };

    explicit FileGridModel(FileGrid &grid, QObject *parent = nullptr) : QAbstractListModel(parent), m_grid(grid) {}
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void reload();
    void cellChanged(int index);
    void thumbnailsChanged();

private:
    FileGrid &m_grid;
};

class TFrame_Files : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString fileMask READ fileMask)
    Q_PROPERTY(QString kind READ kind)
    Q_PROPERTY(QString rootFolder READ rootFolder)
public:
    using OwnerMethod = std::function<void(const QString &path)>;
    using OwnerFunction = std::function<void(int userValue, const QString &path)>;

    explicit TFrame_Files(QWidget *parent = nullptr);
    ~TFrame_Files() override;

    void LoadSettings(const QString &section, const doc::SettingsFile &settings, bool withTreePath);
    void SaveSettings(const QString &section, doc::SettingsFile &settings, bool withTreePath) const;
    void SetupFilesFrame(QWidget *ownerWindow, QWidget *ownerPanel, const QString &kind, const QString &rootFolder,
                         const QString &fileMask);
    void StopFilesFrame();
    void SetOwnerCallbacks(OwnerMethod ownerMethod, OwnerFunction ownerFunction, int userValue);
    void SetFileMask(const QString &mask);
    // The open album's photo files; the main window gives its ListUsedPhotoFiles.
    void setUsedPhotoSource(std::function<QStringList()> source) { m_usedPhotoSource = std::move(source); }
    void RefreshUsedPhotoMarks();
    // No photo is used (the album closes).
    void ClearUsedPhotoMarks();
    void ReselectTreePath();
    void ShowSelectedPreview();
    void RefreshAllThumbnails();
    // The lab's gallery for this library ("Download from Internet"); empty hides the action.
    void setDownloadAddress(const QString &address);
    const QString &downloadAddress() const { return m_downloadAddress; }
    QAction *downloadAction() const { return aDownload; }
    // Opens the download window on the gallery; a saved picture is listed in the current folder.
    void DownloadFromInternet();

    bool isSetUp() const { return !m_ownerWindow.isNull(); }
    const QString &kind() const { return m_kind; }
    const QString &rootFolder() const { return m_rootFolder; }
    const QString &fileMask() const { return m_mask; }
    const QString &treePath() const { return m_treePath; }
    const QString &currentFolder() const { return m_currentFolder; }
    bool layoutEditable() const { return m_layoutEditable; }
    int thumbSize() const;
    int treeViewHeight() const;

    FileGrid &grid() { return m_grid; }
    const FileGrid &grid() const { return m_grid; }
    QTreeWidget *treeView() const { return TreeView1; }
    QListView *gridView() const { return SG1; }
    QSlider *sizeSlider() const { return AdvTrackBar1; }
    QMenu *gridMenu() const { return m_gridMenu; }
    QAction *showPhotoAction() const { return aPhotoView; }
    ThumbnailLoader &loader() { return *m_loader; }
    // Sets the grid's pop-up entries as they show for the selected file.
    void updateGridMenu();
    // Runs the debounced size and column steps now (tests).
    void applySizeNow();
    void applyColumnsNow();
    void SelectIndex(int index);

    // The grid's thumbnail box (the thumbnail canvas).
    static constexpr int kCanvasWidth = 200;
    static constexpr int kCanvasHeight = 160;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FolderChange(QTreeWidgetItem *node);
    void LoadFolderFiles();
    void ClearGrid();
    void LoadKindResources();
    void PruneEmptyFolders();
    void RefreshTree();
    void requestThumbnails();
    void updateVisibleRange();
    void thumbnailArrived(int index, const QImage &image, const QString &error);
    void startItemDrag(int index);
    int indexAtPoint(QPoint pos) const;

    QSplitter *AdvSplitter1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QListView *SG1 = nullptr;
    QSlider *AdvTrackBar1 = nullptr;
    QMenu *m_gridMenu = nullptr;
    QMenu *m_treeMenu = nullptr;
    QAction *aPhotoView = nullptr;
    QAction *aRefreshSelected = nullptr;
    QAction *aRefreshAll = nullptr;
    QAction *aRefreshDirsTree = nullptr;
    QAction *aDownload = nullptr;
    QString m_downloadAddress;
    QTimer timerZmianaRozmiaruMiniatur;
    QTimer timerZmianaIlosciKolumnWierszy;

    FileGrid m_grid;
    // Goes before the grid it reads; the view lets go of it when it goes.
    std::unique_ptr<FileGridModel> m_model;
    std::unique_ptr<ThumbnailLoader> m_loader;
    quint64 m_loadGeneration = 0;

    QPoint m_pressPoint;
    bool m_buttonHeld = false;
    OwnerMethod m_ownerMethod;
    OwnerFunction m_ownerFunction;
    int m_userValue = 0;
    QPointer<QWidget> m_ownerWindow;
    QPointer<QWidget> m_ownerPanel;
    QString m_kind, m_rootFolder, m_treePath, m_mask;
    bool m_layoutEditable = true;
    bool m_treeDetached = false;
    int m_savedTreeHeight = 150;
    QImage m_usedMark;
    std::function<QStringList()> m_usedPhotoSource;
    QString m_currentFolder;
};

} // namespace zv::library
