#pragma once

// TFrame_Files: one library panel. A folder tree on top and, below it, the grid of the files of
// the selected folder that match the frame's mask, with their thumbnails. From the grid the user
// drags an item onto the canvas or the strip and previews it. The placement rules live in
// FileGrid; the thumbnails are decoded off the event loop by ThumbnailLoader.

#include "workspace/library/file_grid.h"
#include "workspace/library/library_thumbnails.h"

#include <QAbstractListModel>
#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <memory>

class QAction;
class QToolButton;
class QListView;
class QMenu;
class QSlider;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv::cal {
struct CalendarEditValues;
}
namespace zv::doc {
class SettingsFile;
}

namespace zv::library {

class ThumbnailLoader;

// What the panel needs from the main window for its calendars and page layouts; unset functions
// leave those thumbnails and actions without effect.
struct LibraryServices {
    // The current sheet geometry in pixels and its layout code (UKLAD); an empty size: none.
    std::function<QSize()> sheetSize;
    std::function<QString()> sheetUklad;
    std::function<void(QImage &target, const QString &path)> drawLayoutPreview;
    // The calendar template lines rendered (mode 1, longer side 160) with today's date.
    std::function<QImage(const QStringList &lines)> renderCalendar;
    // The template (TRESC) of the canvas's selected calendar object; none when no calendar is
    // selected.
    std::function<std::optional<QStringList>()> selectedCalendarTemplate;
    // The save-as-layout pop-up under anchor (screen pixels): a new file in folder (fileName
    // empty) or over fileName; saved gets the written file's path.
    std::function<void(const QRect &anchor, const QString &folder, const QString &fileName, const QString &suffix,
                       const QString &uklad, std::function<void(const QString &path)> saved)>
        showSaveLayoutPopup;
    // The program's calendar editor, modal, on the values; true after OK, with the edited ones.
    std::function<bool(cal::CalendarEditValues &values)> editCalendar;
};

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
    void RefreshSelectedThumbnail();

    // Thumbnails: made now for one cell (drag start, after a save over the file).
    void MakeThumbnail(int index, bool skipCache);
    QImage MakeDragImage(int index);
    void setServices(LibraryServices services) { m_services = std::move(services); }
    // Waits until every thumbnail asked for has been made (tests and the benchmark); bounded.
    bool waitThumbnails(int timeoutMs);

    // File actions: letters "O", "A", "R", "D" show open, add, update and delete; a download
    // address shows "Download from Internet".
    void SetFilesActions(const QString &letters, const QString &downloadAddress, bool treeDrag);
    void UpdateFileActions();
    void aFileOpenExecute();
    void aFileAddExecute();
    void aFileReplaceExecute();
    void aFileDeleteExecute();
    void aFileDownloadExecute();
    // The selected calendar template edited in the calendar editor and saved over its file.
    void aEditCalendarExecute();
    QAction *fileAction(const QString &name) const;
    const QString &downloadAddress() const { return m_downloadAddress; }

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
    QAction *editCalendarAction() const { return aEditCalendar; }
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
    void cellArrived(int index, const Thumbnail &thumbnail);
    void setCellThumbnail(int index, const Thumbnail &thumbnail);
    ThumbnailInputs thumbnailInputs() const;
    void uiThumbnailTick();
    // folder + name of a listed cell whose name is a bare file name; empty otherwise. The only
    // paths the file actions delete or overwrite.
    QString listedPath(int index) const;
    void appendListedFile(const QString &path);
    void LayoutSaved(const QString &path);
    void LayoutUpdated(const QString &path);
    QRect buttonRect(QAction *action) const;
    void startItemDrag(int index);
    int indexAtPoint(QPoint pos) const;

    QSplitter *AdvSplitter1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QListView *SG1 = nullptr;
    QSlider *AdvTrackBar1 = nullptr;
    QMenu *m_gridMenu = nullptr;
    QMenu *m_treeMenu = nullptr;
    QAction *aPhotoView = nullptr;
    QAction *aEditCalendar = nullptr;
    QAction *aRefreshSelected = nullptr;
    QAction *aRefreshAll = nullptr;
    QAction *aRefreshDirsTree = nullptr;
    QAction *aFileOpen = nullptr;
    QAction *aFileAdd = nullptr;
    QAction *aFileReplace = nullptr;
    QAction *aFileDelete = nullptr;
    QAction *aFileDownload = nullptr;
    std::map<QAction *, QToolButton *> m_actionButtons;
    QString m_downloadAddress;
    bool m_treeDrag = false;
    LibraryServices m_services;
    QImage m_kindBackground;
    QImage m_errorPicture;
    QImage m_scenarioPicture;
    // Calendars and layouts waiting for the UI thread, made one per tick, visible ones first.
    std::set<int> m_uiPending;
    QTimer timerWczytajMiniatureA;
    QTimer timerZmianaRozmiaruMiniatur;
    QTimer timerZmianaIlosciKolumnWierszy;

    FileGrid m_grid;
    // Goes before the grid it reads; the view lets go of it when it goes.
    std::unique_ptr<FileGridModel> m_model;
    std::unique_ptr<ThumbnailLoader> m_loader;
    quint64 m_loadGeneration = 0;

    QPoint m_pressPoint;
    bool m_buttonHeld = false;
    bool m_loadingFolder = false;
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
