/*
 * Runs a library panel: a folder tree above a thumbnail grid, with a size slider and file buttons.
 * Choosing a folder leads through FolderChange to LoadFolderFiles, which lists the files into
 * m_grid, resets the model and asks for thumbnails. Those come by two routes, the loader's
 * requests and the m_uiPending set that a timer works off on the UI thread, and both end in
 * setCellThumbnail. The model merely reads m_grid, so a change of its rows must be followed by
 * reload() and then by a new selection. SetupFilesFrame starts a panel for one kind of file and
 * StopFilesFrame empties it and drops the owner's callbacks.
 */
#include "workspace/library/form_download.h"
#include "workspace/library/frame_files.h"

#include "calendar/calendar_editor_model.h"
#include "document/codecs.h"
#include "document/file_helpers.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/settings_file.h"
#include "document/text_lines.h"
#include "platform/core/error.h"
#include "workspace/common/dialog_service.h"
#include "workspace/library/folder_tree.h"
#include "workspace/library/library_resources.h"
#include "workspace/library/mouse_drag.h"
#include "workspace/library/photo_view.h"
#include "workspace/library/thumbnail_loader.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zv::library {

namespace {

int scrollBarExtent(const QWidget *w)
{
    return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
}

// Draws a cell as the grid does: the picture centred above the caption, scaled keeping its
// aspect with a padding of 4; the caption at the bottom, centred, or left-aligned when it is
// wider than the cell less 4; the used-photo mark at the top-left corner.
class GridDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a pointer to the frame's mark image, not a copy, so a mark that is loaded
    // or cleared later shows at the next repaint. The image must outlive the delegate.
    GridDelegate(const QImage *mark, QListView *view) : QStyledItemDelegate(view), m_mark(mark), m_view(view) {}
    // Every cell is one grid cell, with or without its thumbnail yet.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Read from the view each time, so the cell follows the slider; the 2 pixels less leave a
        // gap between neighbouring cells.
        return m_view->gridSize() - QSize(2, 2);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QRect cell = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette::ColorGroup group = m_view->hasFocus() ? QPalette::Active : QPalette::Inactive;
        if (selected)
            painter->fillRect(cell, option.palette.color(group, QPalette::Highlight));
        const QFontMetrics fm(option.font);
        // Space below the caption that grows with the cell: a height of 98 gives int(3.8) = 3, and
        // heights below 70 give 0.
        const int offset = std::max(0, int((cell.height() - 60) * 0.1));
        // The caption's place is fixed first and the picture gets what is left above it. For a
        // cell 98 by 98 at the origin with a font height of 14, the caption starts at 97 - 14 - 3
        // = 80 and the picture area is 90 by 74.
        const QRect textRect(cell.left() + 2, cell.bottom() - fm.height() - offset, cell.width() - 4, fm.height());
        const QRect pictureArea = QRect(cell.left(), cell.top(), cell.width(), textRect.top() - cell.top()).adjusted(4, 4, -4, -2);
        // The cell's own picture, drawn scaled: no second copy of every thumbnail is kept.
        const QImage picture = index.data(FileGridModel::ImageRole).value<QImage>();
        // A very small cell or a large font can leave no room above the caption; the picture is
        // then left out and the caption still drawn.
        if (!picture.isNull() && pictureArea.width() > 0 && pictureArea.height() > 0) {
            const QSize fit = picture.size().scaled(pictureArea.size(), Qt::KeepAspectRatio);
            const QRect place(pictureArea.left() + (pictureArea.width() - fit.width()) / 2,
                              pictureArea.top() + (pictureArea.height() - fit.height()) / 2, fit.width(), fit.height());
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(place, picture);
            painter->restore();
        }
        const QString caption = index.data(Qt::DisplayRole).toString();
        const bool wide = fm.horizontalAdvance(caption) > cell.width() - 4;
        painter->save();
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(textRect, Qt::AlignBottom | (wide ? Qt::AlignLeft : Qt::AlignHCenter),
                          wide ? fm.elidedText(caption, Qt::ElideRight, textRect.width()) : caption);
        painter->restore();
        // Drawn last and unscaled, so the mark lies over both the picture and the selection
        // colour.
        if (!m_mark->isNull() && index.data(FileGridModel::UsedRole).toBool())
            painter->drawImage(cell.topLeft(), *m_mark);
    }

private:
    const QImage *m_mark;
    QListView *m_view;
};

} // namespace

// --- The model -------------------------------------------------------------------------------

int FileGridModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_grid.fileCount();
}

QVariant FileGridModel::data(const QModelIndex &index, int role) const
{
    // A row outside the grid has no cell and answers every role with an empty value.
    const GridCell *c = m_grid.cell(index.row());
    if (!c)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return c->caption;
    case Qt::ToolTipRole:
        return c->name;
    case Qt::DecorationRole:
        // An empty value until the picture is made. The delegate does not use this role; it draws
        // the ImageRole picture directly.
        return c->thumbnail.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(c->thumbnail)));
    case ImageRole:
        return c->thumbnail;
    case PathRole:
        return m_grid.CellFileName(index.row());
    case UsedRole:
        return m_grid.isUsed(index.row());
    case FailedRole:
        return c->thumbnailFailed;
    default:
        return {};
    }
}

// The grid has already changed when this is called, so the reset encloses nothing. It makes the
// view drop its selection and current cell while m_grid keeps its own, which is why callers select
// again afterwards.
void FileGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

void FileGridModel::cellChanged(int index)
{
    const QModelIndex i = this->index(index);
    emit dataChanged(i, i);
}

void FileGridModel::thumbnailsChanged()
{
    // An empty grid has no first and last index to report.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

// --- The frame -------------------------------------------------------------------------------

TFrame_Files::TFrame_Files(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame_Files"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    AdvSplitter1 = new QSplitter(Qt::Vertical, this);
    AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
    AdvSplitter1->setChildrenCollapsible(false);
    TreeView1 = new QTreeWidget(AdvSplitter1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumHeight(60);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selected folder on the skin's colours (their defaults), the text in the tree's own colour.
    TreeView1->setStyleSheet(QStringLiteral("QTreeView::item:selected:active { background: #A6CAF0; color: palette(text); }"
                                            "QTreeView::item:selected:!active { background: #BBBBBB; color: palette(text); }"));

    auto *gridHolder = new QWidget(AdvSplitter1);
    auto *gridLayout = new QVBoxLayout(gridHolder);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    SG1 = new QListView(gridHolder);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setViewMode(QListView::IconMode);
    SG1->setMovement(QListView::Static);
    SG1->setResizeMode(QListView::Adjust);
    SG1->setFlow(QListView::LeftToRight);
    SG1->setWrapping(true);
    // The view may measure one cell and use the result for all, which holds because the delegate
    // returns the same size for every index.
    SG1->setUniformItemSizes(true);
    SG1->setWordWrap(false);
    SG1->setTextElideMode(Qt::ElideRight);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view's own dragging stays off; eventFilter detects a drag and startItemDrag runs it.
    SG1->setDragEnabled(false);
    SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG1->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the bar always present, the width it takes is a constant part of the column count; a
    // bar that came and went would change the number of columns.
    SG1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_model = std::make_unique<FileGridModel>(m_grid);
    SG1->setModel(m_model.get());
    SG1->setItemDelegate(new GridDelegate(&m_usedMark, SG1));
    // Mouse events go to the viewport while the resize of the list is watched on the view itself,
    // so both need the filter.
    SG1->viewport()->installEventFilter(this);
    SG1->installEventFilter(this);
    gridLayout->addWidget(SG1);
    AdvSplitter1->addWidget(TreeView1);
    AdvSplitter1->addWidget(gridHolder);
    // Extra height goes to the grid; the tree keeps the height the user gave it.
    AdvSplitter1->setStretchFactor(1, 1);
    layout->addWidget(AdvSplitter1, 1);
    // The tree's height as the user left it, also while the panel is not on screen.
    connect(AdvSplitter1, &QSplitter::splitterMoved, this, [this] { m_savedTreeHeight = TreeView1->height(); });

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(2, 0, 2, 2);
    AdvTrackBar1 = new QSlider(Qt::Horizontal, this);
    AdvTrackBar1->setObjectName(QStringLiteral("AdvTrackBar1"));
    AdvTrackBar1->setRange(60, 200);
    AdvTrackBar1->setPageStep(10);
    AdvTrackBar1->setValue(100);
    AdvTrackBar1->setToolTip(QStringLiteral("Size of thumbnails"));
    bottom->addWidget(AdvTrackBar1);
    layout->addLayout(bottom);

    // The file buttons one under the other, each the bar's width: a row of them would cut their
    // captions at the bar's width.
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(2, 0, 2, 2);
    buttons->setSpacing(1);
    layout->addLayout(buttons);
    // Takes the member pointer by reference because it creates the action and stores it there. A
    // tool button does not hide along with its default action, so m_actionButtons remembers the
    // pair and SetFilesActions sets the visibility of both.
    auto makeAction = [this, buttons](QAction *&action, const char *name, const QString &caption) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setVisible(false);
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("btn") + action->objectName());
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button);
        m_actionButtons[action] = button;
    };
    makeAction(aFileOpen, "aFileOpen", QStringLiteral("Open from file"));
    makeAction(aFileAdd, "aFileAdd", QStringLiteral("Add current"));
    makeAction(aFileReplace, "aFileReplace", QStringLiteral("Update selected"));
    makeAction(aFileDelete, "aFileDelete", QStringLiteral("Delete selected"));
    makeAction(aFileDownload, "aFileDownload", QStringLiteral("Download from Internet"));
    connect(aFileOpen, &QAction::triggered, this, &TFrame_Files::aFileOpenExecute);
    connect(aFileAdd, &QAction::triggered, this, &TFrame_Files::aFileAddExecute);
    connect(aFileReplace, &QAction::triggered, this, &TFrame_Files::aFileReplaceExecute);
    connect(aFileDelete, &QAction::triggered, this, &TFrame_Files::aFileDeleteExecute);
    connect(aFileDownload, &QAction::triggered, this, &TFrame_Files::aFileDownloadExecute);
    // Single-shot, and started again by its own tick while cells are left: one thumbnail is made
    // per tick and the event loop runs in between, so the window keeps responding.
    timerWczytajMiniatureA.setInterval(10);
    timerWczytajMiniatureA.setSingleShot(true);
    connect(&timerWczytajMiniatureA, &QTimer::timeout, this, &TFrame_Files::uiThumbnailTick);

    timerZmianaRozmiaruMiniatur.setInterval(50);
    timerZmianaRozmiaruMiniatur.setSingleShot(true);
    timerZmianaIlosciKolumnWierszy.setInterval(500);
    timerZmianaIlosciKolumnWierszy.setSingleShot(true);
    connect(&timerZmianaRozmiaruMiniatur, &QTimer::timeout, this, &TFrame_Files::applySizeNow);
    connect(&timerZmianaIlosciKolumnWierszy, &QTimer::timeout, this, &TFrame_Files::applyColumnsNow);
    // Every step of the slider starts both delays again, so they run out once it rests: the cell
    // size follows after 50 ms, the column count and the visible range after 500 ms.
    connect(AdvTrackBar1, &QSlider::valueChanged, this, [this] {
        timerZmianaRozmiaruMiniatur.start();
        timerZmianaIlosciKolumnWierszy.start();
    });

    aPhotoView = new QAction(QStringLiteral("Show photo"), this);
    aPhotoView->setObjectName(QStringLiteral("aPhotoView"));
    aPhotoView->setShortcut(QKeySequence(Qt::Key_F3));
    // The key works while the focus is in this frame or one of its children, so several panels can
    // each have the same shortcut without a clash.
    aPhotoView->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(aPhotoView);
    connect(aPhotoView, &QAction::triggered, this, &TFrame_Files::ShowSelectedPreview);
    aEditCalendar = new QAction(QStringLiteral("Editing calendar"), this);
    aEditCalendar->setObjectName(QStringLiteral("aEditCalendar"));
    aEditCalendar->setVisible(false);
    connect(aEditCalendar, &QAction::triggered, this, &TFrame_Files::aEditCalendarExecute);
    aRefreshSelected = new QAction(QStringLiteral("Refresh selected thumbnail"), this);
    aRefreshSelected->setObjectName(QStringLiteral("aRefreshSelected"));
    connect(aRefreshSelected, &QAction::triggered, this, &TFrame_Files::RefreshSelectedThumbnail);
    aRefreshAll = new QAction(QStringLiteral("Refresh all thumbnails"), this);
    aRefreshAll->setObjectName(QStringLiteral("aRefreshAll"));
    connect(aRefreshAll, &QAction::triggered, this, &TFrame_Files::RefreshAllThumbnails);
    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("PopupMenuSG"));
    m_gridMenu->addAction(aRefreshSelected);
    m_gridMenu->addAction(aRefreshAll);
    m_gridMenu->addSeparator();
    // The menu shares the action objects of the buttons, so enabling or hiding an action changes
    // both places at once.
    for (QAction *a : {aFileOpen, aFileAdd, aFileReplace, aFileDelete, aFileDownload})
        m_gridMenu->addAction(a);
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(aPhotoView);
    m_gridMenu->addAction(aEditCalendar);
    connect(SG1, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        updateGridMenu();
        m_gridMenu->popup(SG1->viewport()->mapToGlobal(pos));
    });

    aRefreshDirsTree = new QAction(QStringLiteral("Refresh tree directories"), this);
    aRefreshDirsTree->setObjectName(QStringLiteral("aRefreshDirsTree"));
    connect(aRefreshDirsTree, &QAction::triggered, this, &TFrame_Files::RefreshTree);
    m_treeMenu = new QMenu(this);
    m_treeMenu->addAction(aRefreshDirsTree);
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { m_treeMenu->popup(TreeView1->viewport()->mapToGlobal(pos)); });

    connect(TreeView1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) { SysTreeView::ExpandFolderNode(item); });
    // Rebuilding the tree moves its current item several times. Code that does so sets
    // m_treeDetached, so that no folder is loaded halfway, and loads the final one itself.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_treeDetached)
            FolderChange(current);
    });
    // The grid's selection is the one the view shows (Ctrl+click takes a cell out of it). A
    // selection that a key moved reaches the owner as a click does; a press is reported by its
    // click, a folder load by itself.
    connect(SG1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList selected = SG1->selectionModel()->selectedIndexes();
        if (selected.isEmpty() || !m_grid.select(selected.first().row()))
            m_grid.clearSelection();
        if (m_ownerMethod && !m_buttonHeld && !m_loadingFolder)
            m_ownerMethod(m_grid.SelectedFileName());
    });
    // A click on the cell that is already selected changes no selection, so it is reported from
    // here. An open preview follows the click, and the focus goes back to the grid so that the
    // arrow keys keep moving through it. existing() is asked instead of instance(), as a click
    // alone should not bring up a preview.
    connect(SG1, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        if (m_ownerMethod)
            m_ownerMethod(m_grid.SelectedFileName());
        TForm_PhotoView *view = TForm_PhotoView::existing();
        if (view && view->isVisible()) {
            ShowSelectedPreview();
            SG1->setFocus();
        }
    });
    // m_pressPoint still holds the first click's press, because the filter records it on
    // MouseButtonPress and a second press arrives as a double-click event. Both clicks must
    // therefore have hit the same cell.
    connect(SG1, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid() || indexAtPoint(m_pressPoint) != index.row() || m_grid.captionAt(index.row()).isEmpty())
            return;
        if (m_ownerFunction)
            m_ownerFunction(m_userValue, m_grid.CellFileName(index.row()));
        else
            ShowSelectedPreview();
    });
    connect(SG1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TFrame_Files::updateVisibleRange);

    m_loader = std::make_unique<ThumbnailLoader>(QSize(kCanvasWidth, kCanvasHeight));
    connect(m_loader.get(), &ThumbnailLoader::cellReady, this, &TFrame_Files::cellArrived);
    m_errorPicture = errorPicture();

    // The starting value must not start the two delays. It makes a cell half of 234 less the
    // scroll bar: with a bar of 17 the value is 217 / 2 = 108.
    AdvTrackBar1->blockSignals(true);
    AdvTrackBar1->setValue((234 - scrollBarExtent(this)) / 2);
    AdvTrackBar1->blockSignals(false);
    // These two come last because they use the loader, the model and the buttons made above. The
    // panel starts with the grid and all file buttons hidden.
    ClearGrid();
    SetFilesActions(QString(), QString(), false);
}

TFrame_Files::~TFrame_Files()
{
    // Results still on their way, and the view's selection as its model goes, must not reach a
    // half-destroyed frame.
    m_loader->disconnect(this);
    SG1->selectionModel()->disconnect(this);
}

int TFrame_Files::thumbSize() const
{
    return AdvTrackBar1->value();
}

int TFrame_Files::treeViewHeight() const
{
    return m_savedTreeHeight;
}

// Has to run before SetupFilesFrame, which applies the tree height, the cell size and the tree
// path read here.
void TFrame_Files::LoadSettings(const QString &section, const doc::SettingsFile &settings, bool withTreePath)
{
    if (withTreePath)
        m_treePath = settings.readString(section, QStringLiteral("TreePath"), QString());
    m_savedTreeHeight = std::max(60, settings.readInteger(section, QStringLiteral("TreeViewHeight"), 150));
    AdvTrackBar1->blockSignals(true);
    // The slider limits what it is given to its range, so a stored 500 becomes 200. Its signals
    // are blocked because the size is applied later, during the set-up.
    AdvTrackBar1->setValue(settings.readInteger(section, QStringLiteral("ThumbSize"), (234 - scrollBarExtent(this)) / 2));
    AdvTrackBar1->blockSignals(false);
}

void TFrame_Files::SaveSettings(const QString &section, doc::SettingsFile &settings, bool withTreePath) const
{
    if (withTreePath)
        settings.writeString(section, QStringLiteral("TreePath"), m_treePath);
    settings.writeInteger(section, QStringLiteral("TreeViewHeight"), treeViewHeight());
    settings.writeInteger(section, QStringLiteral("ThumbSize"), AdvTrackBar1->value());
}

void TFrame_Files::SetupFilesFrame(QWidget *ownerWindow, QWidget *ownerPanel, const QString &kind,
                                   const QString &rootFolder, const QString &fileMask)
{
    m_ownerWindow = ownerWindow;
    m_ownerPanel = ownerPanel;
    m_kind = kind;
    m_grid.setKind(kind);
    m_rootFolder = rootFolder;
    m_mask = fileMask;
    m_usedMark = QImage();
    LoadKindResources();
    try {
        // The saved height goes to the tree and the rest to the grid, which asks for at least 100:
        // a frame 600 high with a tree of 150 gives 150 and 450. If the sum does not fit, the
        // splitter shares out the height it has.
        AdvSplitter1->setSizes({m_savedTreeHeight, std::max(100, height() - m_savedTreeHeight)});
        applySizeNow();
        applyColumnsNow();
        // The tree is filled, pruned and given its current node with the signal ignored; the
        // FolderChange call below then loads the files once. It is needed even when the tree is
        // empty, to clear what an earlier kind left in the grid.
        m_treeDetached = true;
        SysTreeView::FillFolderTree(*TreeView1, m_rootFolder);
        if (m_kind == u"SCENAR")
            PruneEmptyFolders();
        if (!m_treePath.isEmpty())
            SysTreeView::SelectFolderPath(*TreeView1, m_treePath);
        else if (TreeView1->topLevelItemCount() > 0)
            TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
        FolderChange(TreeView1->currentItem());
        m_treeDetached = false;
        RefreshUsedPhotoMarks();
    } catch (const Exception &e) {
        // Without this a failed set-up would leave the tree deaf to the user's choice of a folder.
        m_treeDetached = false;
        doc::LogError(QStringLiteral("UP.MSt.46"), e.message());
    }
}

// Pictures that depend on the kind. The background is cleared first, so a panel set up again for
// another kind does not keep the old one.
void TFrame_Files::LoadKindResources()
{
    m_kindBackground = QImage();
    if (m_kind == u"RAMKA")
        m_kindBackground = programPicture(QStringLiteral("MiniBgFrame.png"));
    else if (m_kind == u"EFEKT")
        m_kindBackground = programPicture(QStringLiteral("MiniBgEffect.png"));
    if (m_kind == u"SCENAR")
        m_scenarioPicture = programPicture(QStringLiteral("Scenario.png"));
    if (m_kind == u"FOTKA") {
        m_usedMark = programPicture(QStringLiteral("PhotoSel.png"));
    }
    aEditCalendar->setVisible(m_kind == u"KALENDARZ");
}

void TFrame_Files::StopFilesFrame()
{
    if (!isSetUp())
        return;
    timerZmianaRozmiaruMiniatur.stop();
    timerZmianaIlosciKolumnWierszy.stop();
    // Freeing the nodes changes the current item, which would otherwise load a folder for each
    // change.
    m_treeDetached = true;
    SysTreeView::FreeFolderTree(*TreeView1);
    m_treeDetached = false;
    // Comes before the callbacks are dropped, so the owner is still told, by an empty name, that
    // nothing is selected any more.
    ClearGrid();
    m_ownerMethod = nullptr;
    m_ownerFunction = nullptr;
    m_userValue = 0;
    m_usedMark = QImage();
    m_grid.setUsedPhotos({});
    m_ownerWindow = nullptr;
}

// The method hears of a changed selection with the file's path. The function receives the user
// value and a path on a double-click or a press with Ctrl; while it is set, a double-click no
// longer opens the preview.
void TFrame_Files::SetOwnerCallbacks(OwnerMethod ownerMethod, OwnerFunction ownerFunction, int userValue)
{
    m_ownerMethod = std::move(ownerMethod);
    m_ownerFunction = std::move(ownerFunction);
    m_userValue = userValue;
}

void TFrame_Files::SetFileMask(const QString &mask)
{
    m_mask = mask;
    // This kind's tree leaves out folders without a matching file, so its shape depends on the
    // mask and it has to be built again. The choice falls back to the first node. Folder and path
    // are set here directly, as LoadFolderFiles follows below.
    if (m_kind == u"SCENAR") {
        m_treeDetached = true;
        SysTreeView::FillFolderTree(*TreeView1, m_rootFolder);
        PruneEmptyFolders();
        if (TreeView1->topLevelItemCount() > 0)
            TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
        m_currentFolder = SysTreeView::FolderOfNode(TreeView1->currentItem());
        m_treePath = SysTreeView::NodePath(TreeView1->currentItem());
        m_treeDetached = false;
    }
    if (isSetUp())
        LoadFolderFiles();
    if (m_kind == u"UKLAD")
        m_layoutEditable = LayoutEditableForMask(mask);
    // LoadFolderFiles has updated the actions too, but before m_layoutEditable took its new value.
    UpdateFileActions();
}

void TFrame_Files::RefreshUsedPhotoMarks()
{
    if (m_kind != u"FOTKA")
        return;
    // The list is asked for afresh each time; with no source set, the marks disappear.
    m_grid.setUsedPhotos(m_usedPhotoSource ? m_usedPhotoSource() : QStringList());
    m_model->thumbnailsChanged();
}

void TFrame_Files::ClearUsedPhotoMarks()
{
    m_grid.setUsedPhotos({});
    m_model->thumbnailsChanged();
}

void TFrame_Files::ReselectTreePath()
{
    // Acts only while the tree has nodes but no current one, so a folder the user has chosen is
    // left alone.
    if (!TreeView1->currentItem() && TreeView1->topLevelItemCount() > 0)
        SysTreeView::SelectFolderPath(*TreeView1, m_treePath);
}

// Both members are set before the load: LoadFolderFiles reads m_currentFolder, and m_treePath is
// what SaveSettings writes and a later set-up selects.
void TFrame_Files::FolderChange(QTreeWidgetItem *node)
{
    const QString folder = SysTreeView::FolderOfNode(node);
    // A node that stands for no folder (the computer) has its caption as folder; it lists nothing.
    m_currentFolder = folder.endsWith(u'/') ? folder : QString();
    m_treePath = SysTreeView::NodePath(node);
    LoadFolderFiles();
}

void TFrame_Files::ClearGrid()
{
    if (m_ownerMethod)
        m_ownerMethod(QString());
    // Thumbnail requests are known by their cell index alone, so the old ones must go before the
    // cells do: a picture meant for the old cell 3 would fit the new cell 3 just as well.
    m_loader->reset();
    m_uiPending.clear();
    timerWczytajMiniatureA.stop();
    m_grid.clear();
    m_model->reload();
    SG1->setVisible(false);
}

void TFrame_Files::LoadFolderFiles()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClearGrid();
    try {
        m_grid.setFolder(m_currentFolder);
        const QStringList names = listFolderFiles(m_currentFolder, m_mask);
        // The grid is loaded and the model reset before the view is touched; an index made earlier
        // would refer to the previous folder's rows.
        m_grid.load(names, FitColumnCount(SG1->width(), scrollBarExtent(SG1), thumbSize()));
        m_model->reload();
        SG1->setVisible(m_grid.visible());
        if (m_grid.visible()) {
            if (m_grid.selectedIndex() >= 0) {
                // Moving the current index fires the selection handler, which would report the
                // file to the owner. The flag holds that back, and the one report is made below,
                // after the thumbnails have been asked for.
                m_loadingFolder = true;
                SG1->setCurrentIndex(m_model->index(m_grid.selectedIndex()));
                m_loadingFolder = false;
            }
            requestThumbnails();
        }
        if (m_ownerMethod && m_grid.visible() && m_grid.selectedIndex() >= 0)
            m_ownerMethod(m_grid.SelectedFileName());
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UF(") + m_kind + QStringLiteral(").WK.451"), e.message());
    }
    // Reached after a failure as well, so the wait cursor does not stay and the buttons match what
    // was loaded.
    QApplication::restoreOverrideCursor();
    UpdateFileActions();
}

// A copy of the pictures a request needs, so the work can go on without reading the frame's
// members. The sheet and drawing services are left out; MakeThumbnail adds them for files that
// must be drawn on the UI thread.
ThumbnailInputs TFrame_Files::thumbnailInputs() const
{
    ThumbnailInputs in;
    in.kind = m_kind;
    in.kindBackground = m_kindBackground;
    in.errorPicture = m_errorPicture;
    in.scenarioPlaceholder = m_scenarioPicture;
    return in;
}

void TFrame_Files::requestThumbnails()
{
    // Everything is queued anew, because cell numbers may have shifted since the last call. Cells
    // that have a picture are skipped, so after an added or deleted file just the missing ones are
    // made.
    m_loader->reset();
    m_uiPending.clear();
    // Set ahead of the requests, so the loader already knows which cells are on screen when the
    // first one arrives.
    updateVisibleRange();
    const ThumbnailInputs inputs = thumbnailInputs();
    const QString folder = m_grid.folder();
    for (int i = 0; i < m_grid.fileCount(); ++i) {
        GridCell *c = m_grid.cell(i);
        if (!c->thumbnail.isNull())
            continue;
        if (ThumbnailNeedsUiThread(c->name)) {
            m_uiPending.insert(i);
            continue;
        }
        // Captures copies and neither the cell nor the frame: the cell may be replaced by another
        // folder's before the work runs. The result comes back through cellArrived.
        m_loader->request(i, [folder, name = c->name, metadata = c->metadata, inputs] {
            return zv::library::MakeThumbnail(folder, name, metadata, inputs, false);
        });
    }
    if (!m_uiPending.empty())
        timerWczytajMiniatureA.start();
}

void TFrame_Files::uiThumbnailTick()
{
    if (m_uiPending.empty())
        return;
    // The cells on screen first, then the rest in order.
    const QRect r = SG1->viewport()->rect();
    // With 0, 3, 12 and 20 waiting and cells 10 to 18 on screen, the first tick takes 12. The next
    // finds 20, which lies beyond 18, and starts from the front with 0. An empty lower corner
    // gives -1 for the last cell, and then there is no upper limit.
    const int first = std::max(0, indexAtPoint(QPoint(2, 2)));
    auto it = m_uiPending.lower_bound(first);
    const int last = indexAtPoint(QPoint(r.width() - 2, r.height() - 2));
    if (it == m_uiPending.end() || (last >= 0 && *it > last))
        it = m_uiPending.begin();
    const int index = *it;
    // Taken out before the work, so a cell that yields no picture is not tried forever.
    m_uiPending.erase(it);
    if (m_grid.cell(index) && m_grid.cell(index)->thumbnail.isNull())
        MakeThumbnail(index, false);
    // The loader knows nothing of the cells drawn here, so when the last of them is done and the
    // loader is idle too, the signal that all is finished is sent on its behalf.
    if (!m_uiPending.empty())
        timerWczytajMiniatureA.start();
    else if (m_loader->idle())
        emit m_loader->allDone();
}

// Waits for both routes and returns false when the time runs out first. With a timeout of 0 it
// just reports the present state.
bool TFrame_Files::waitThumbnails(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (m_uiPending.empty() && m_loader->idle())
            return true;
        // The loader's share comes first, with the time that is left but at least 1 ms, as the
        // clock may have run out since the loop's test.
        if (!m_loader->idle()) {
            m_loader->waitIdle(int(std::max<qint64>(1, timeoutMs - clock.elapsed())));
            continue;
        }
        // The remaining cells are made by a timer on this thread, so blocking would wait for ever;
        // running the event loop for 20 ms lets its 10 ms tick fire.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_uiPending.empty() && m_loader->idle();
}

// Makes one picture at once, on the calling thread, for cases that cannot wait: a drag, a file
// just overwritten, or a tick of the UI queue.
void TFrame_Files::MakeThumbnail(int index, bool skipCache)
{
    GridCell *c = m_grid.cell(index);
    if (!c)
        return;
    ThumbnailInputs in = thumbnailInputs();
    // The services reach into the rest of the program, so they are called for the files reserved
    // for the UI thread and are optional one by one.
    if (ThumbnailNeedsUiThread(c->name)) {
        if (m_services.sheetSize)
            in.sheetSize = m_services.sheetSize();
        if (m_services.sheetUklad)
            in.sheetUklad = m_services.sheetUklad();
        in.drawLayoutPreview = m_services.drawLayoutPreview;
        in.renderCalendar = m_services.renderCalendar;
    }
    // The cell may still be queued; left in the set, it would be looked at again by the timer.
    m_uiPending.erase(index);
    setCellThumbnail(index, zv::library::MakeThumbnail(m_grid.folder(), c->name, c->metadata, in, skipCache));
}

void TFrame_Files::cellArrived(int index, const Thumbnail &thumbnail)
{
    GridCell *c = m_grid.cell(index);
    // The picture may have been made directly while the request was on its way; the late one is
    // dropped. A refresh empties the cell first, so its own result is accepted.
    if (!c || !c->thumbnail.isNull())
        return;
    setCellThumbnail(index, thumbnail);
}

void TFrame_Files::setCellThumbnail(int index, const Thumbnail &t)
{
    GridCell *c = m_grid.cell(index);
    if (!c)
        return;
    // A failed file gets the error picture and so is not empty: an empty thumbnail means "not made
    // yet" everywhere else, and the file would be asked for again and again.
    c->thumbnail = t.picture.isNull() ? m_errorPicture : t.picture;
    c->thumbnailFailed = t.error || t.picture.isNull();
    // Empty metadata does not wipe what the cell already knows.
    if (!t.metadata.isEmpty())
        c->metadata = t.metadata;
    m_model->cellChanged(index);
}

void TFrame_Files::RefreshSelectedThumbnail()
{
    const int i = m_grid.selectedIndex();
    GridCell *c = m_grid.cell(i);
    // A cell without a picture is still waiting for its first one and needs no second request.
    if (!c || c->thumbnail.isNull())
        return;
    const QString path = listedPath(i);
    // The cache has to go before the new request: the UI queue makes its pictures with the cache
    // allowed, while the loader's request below skips it in any case. A cache that cannot be
    // deleted is logged and the refresh goes on.
    if (!path.isEmpty() && QFileInfo::exists(ThumbnailCachePath(path)) && !QFile::remove(ThumbnailCachePath(path)))
        doc::LogError(QStringLiteral("UF(") + m_kind + QStringLiteral(").RST"),
                      QStringLiteral("%1 could not be deleted").arg(ThumbnailCachePath(path)));
    // Emptied so that cellArrived and the UI tick accept the new picture. The metadata goes back
    // to its bare first entry, so nothing measured on the old content remains.
    c->thumbnail = QImage();
    c->thumbnailFailed = false;
    c->metadata = QStringLiteral("File=") + c->name;
    m_model->cellChanged(i);
    if (ThumbnailNeedsUiThread(c->name)) {
        m_uiPending.insert(i);
        timerWczytajMiniatureA.start();
    } else {
        m_loader->request(i, [folder = m_grid.folder(), name = c->name, metadata = c->metadata, inputs = thumbnailInputs()] {
            return zv::library::MakeThumbnail(folder, name, metadata, inputs, true);
        });
    }
}

void TFrame_Files::RefreshAllThumbnails()
{
    // The folder read again: every picture is made anew, from the caches where they exist.
    const int selected = m_grid.selectedIndex();
    LoadFolderFiles();
    SelectIndex(selected);
}

void TFrame_Files::updateVisibleRange()
{
    if (m_grid.fileCount() == 0)
        return;
    const QRect r = SG1->viewport()->rect();
    // The first and last cell on screen; the grid is row-major so the range between them is too.
    int first = indexAtPoint(QPoint(2, 2));
    int last = indexAtPoint(QPoint(r.width() - 2, r.height() - 2));
    if (first < 0)
        first = 0;
    if (last < 0) {
        // Used when the lower right corner hits no cell, as in a last row that is not full. With a
        // height of 400, cells of 100 and 3 columns, a page is (4 + 1) * 3 = 15 cells; from cell 6
        // in a folder of 40 files the range ends at min(39, 21) = 21.
        const int perPage = std::max(1, (r.height() / std::max(1, thumbSize()) + 1)) * std::max(1, m_grid.columns());
        last = std::min(m_grid.fileCount() - 1, first + perPage);
    }
    m_loader->setVisibleRange(first, last);
}

int TFrame_Files::indexAtPoint(QPoint pos) const
{
    const QModelIndex i = SG1->indexAt(pos);
    return i.isValid() ? i.row() : -1;
}

// Changes the cell size alone, which is cheap enough to follow the slider closely; columns and
// visible range are left to applyColumnsNow.
void TFrame_Files::applySizeNow()
{
    const int s = thumbSize();
    SG1->setGridSize(QSize(s, s));
    const int text = SG1->fontMetrics().height();
    // With s = 100 and a text height of 14, the icon is 92 wide and 100 - 8 - 14 - 4 = 74 high.
    // The minimum of 16 guards against small cells with a large font.
    SG1->setIconSize(QSize(std::max(16, s - 8), std::max(16, s - 8 - text - int((s - 60) * 0.1))));
    if (SG1->isVisible())
        SG1->setFocus();
}

// The selected cell is remembered over the reflow and selected again. The visible range is
// recalculated because other cells are on screen now.
void TFrame_Files::applyColumnsNow()
{
    const int i = m_grid.selectedIndex();
    m_grid.reflow(FitColumnCount(SG1->width(), scrollBarExtent(SG1), thumbSize()));
    SelectIndex(i);
    updateVisibleRange();
}

// The grid decides first; an index it refuses, such as -1, leaves the view as it is. Moving the
// view's current index then runs the selection handler, so the owner hears of a real change
// without a call here.
void TFrame_Files::SelectIndex(int index)
{
    if (m_grid.select(index))
        SG1->setCurrentIndex(m_model->index(index));
}

void TFrame_Files::updateGridMenu()
{
    aPhotoView->setVisible(ShowPhotoAllowed(m_grid.SelectedFileName()));
    aEditCalendar->setEnabled(!listedPath(m_grid.selectedIndex()).isEmpty());
}

void TFrame_Files::ShowSelectedPreview()
{
    const QString path = m_grid.SelectedFileName();
    if (path.isEmpty() || !m_ownerPanel)
        return;
    TForm_PhotoView::instance().ShowImagePreview(path, m_ownerPanel, bool(m_ownerFunction));
}

QImage TFrame_Files::MakeDragImage(int index)
{
    const GridCell *c = m_grid.cell(index);
    if (!c)
        return {};
    return zv::library::MakeDragImage(c->thumbnail, MetadataRect(c->metadata).value_or(QRect()));
}

void TFrame_Files::startItemDrag(int index)
{
    GridCell *c = m_grid.cell(index);
    if (!c)
        return;
    const QString path = m_grid.CellFileName(index);
    // A cell dragged before its turn gets its picture now. This comes before the metadata is read
    // below, as making the thumbnail may fill it in.
    if (c->thumbnail.isNull())
        MakeThumbnail(index, false);
    QImage picture = MakeDragImage(index);
    if (picture.isNull()) {
        // Kinds without a picture yet still show what is dragged.
        picture = QImage(120, 24, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(255, 255, 255, 220));
        QPainter p(&picture);
        p.drawText(picture.rect(), Qt::AlignCenter, c->caption);
    }
    const bool elliptic = MetadataValue(c->metadata, QStringLiteral("Shape")) == u"Ellipse";
    // The view ends its own handling of the press before the drag takes the mouse.
    m_buttonHeld = false;
    // A made-up release at the press point: eventFilter finds the same cell under both points and
    // lets it through, so the view does not go on believing the button is down after the drag.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPoint), SG1->viewport()->mapToGlobal(QPointF(m_pressPoint)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(SG1->viewport(), &release);
    TMouseDragAndDrop::StartDragImage(m_kind, {path}, picture, SG1, elliptic);
}

void TFrame_Files::RefreshTree()
{
    // Taken before the refill, which destroys the nodes. If part of the path has gone, the nearest
    // folder still found is selected.
    const QString path = SysTreeView::NodePath(TreeView1->currentItem());
    m_treeDetached = true;
    SysTreeView::FillFolderTree(*TreeView1, m_rootFolder);
    if (m_kind == u"SCENAR")
        PruneEmptyFolders();
    SysTreeView::SelectFolderPath(*TreeView1, path);
    m_treeDetached = false;
    FolderChange(TreeView1->currentItem());
}

void TFrame_Files::PruneEmptyFolders()
{
    // Every folder filled first, so the emptiness of a branch is known.
    std::function<void(QTreeWidgetItem *)> expandAll = [&](QTreeWidgetItem *node) {
        // The children are counted after the node is filled, so folders that appear only now are
        // walked as well. This reads every folder below the root from disk.
        SysTreeView::ExpandFolderNode(node);
        for (int i = 0; i < node->childCount(); ++i)
            expandAll(node->child(i));
    };
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        expandAll(TreeView1->topLevelItem(i));
    bool removed = true;
    while (removed) {
        removed = false;
        QList<QTreeWidgetItem *> all;
        std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *n) {
            all << n;
            for (int i = 0; i < n->childCount(); ++i)
                collect(n->child(i));
        };
        for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
            collect(TreeView1->topLevelItem(i));
        // The list holds parents before their children, so going backwards deletes the deepest
        // first and a node already deleted is not met again. For A/B/C without a matching file, C
        // goes, which leaves B childless, then A, all in one pass; a second pass finds nothing and
        // ends the loop.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            QTreeWidgetItem *n = *it;
            if (n->childCount() == 0 && listFolderFiles(SysTreeView::FolderOfNode(n), m_mask).isEmpty()) {
                delete n;
                removed = true;
            }
        }
    }
    TreeView1->collapseAll();
}

// --- File actions ----------------------------------------------------------------------------

QAction *TFrame_Files::fileAction(const QString &name) const
{
    for (QAction *a : {aFileOpen, aFileAdd, aFileReplace, aFileDelete, aFileDownload})
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// The letters choose the visible actions: "OAD" shows open, add and delete and hides replace.
// Download has no letter and is shown when there is an address for it.
void TFrame_Files::SetFilesActions(const QString &letters, const QString &downloadAddress, bool treeDrag)
{
    aFileOpen->setVisible(letters.contains(u'O'));
    aFileAdd->setVisible(letters.contains(u'A'));
    aFileReplace->setVisible(letters.contains(u'R'));
    aFileDelete->setVisible(letters.contains(u'D'));
    m_downloadAddress = downloadAddress;
    aFileDownload->setVisible(!downloadAddress.isEmpty());
    m_treeDrag = treeDrag;
    for (const auto &[action, button] : m_actionButtons)
        button->setVisible(action->isVisible());
    UpdateFileActions();
}

// Sets what can be used, not what is seen. Replacing and deleting need a file in the grid; adding
// a calendar needs a selected template, and the layout actions need an editable mask. For the
// other kinds the add action is left as it is.
void TFrame_Files::UpdateFileActions()
{
    const bool files = m_grid.visible();
    if (m_kind == u"KALENDARZ") {
        const bool calendar = m_services.selectedCalendarTemplate && m_services.selectedCalendarTemplate().has_value();
        aFileAdd->setEnabled(calendar);
        aFileReplace->setEnabled(calendar && files);
        aFileDelete->setEnabled(files);
    } else if (m_kind == u"UKLAD") {
        aFileAdd->setEnabled(m_layoutEditable);
        aFileReplace->setEnabled(m_layoutEditable && files);
        aFileDelete->setEnabled(m_layoutEditable && files);
    } else {
        aFileReplace->setEnabled(files);
        aFileDelete->setEnabled(files);
    }
}

// The one source of paths for replacing, editing and deleting. A name with a slash, "." or ".."
// gives an empty path and the callers stop, so they touch nothing but direct entries of the listed
// folder.
QString TFrame_Files::listedPath(int index) const
{
    const GridCell *c = m_grid.cell(index);
    if (!c || c->name.isEmpty() || m_grid.folder().isEmpty() || c->name.contains(u'/') || c->name == u"."
        || c->name == u"..")
        return {};
    return m_grid.folder() + c->name;
}

void TFrame_Files::appendListedFile(const QString &path)
{
    const QFileInfo info(path);
    // Compared as QDir, so a trailing slash makes no difference. A file saved into some other
    // folder is not added to this grid.
    if (m_grid.folder().isEmpty() || QDir(info.absolutePath()) != QDir(m_grid.folder()))
        return;
    const QString name = info.fileName();
    for (int i = 0; i < m_grid.fileCount(); ++i)
        if (m_grid.fileNameAt(i) == name) {
            // Written over a listed file: its thumbnail is made again.
            SelectIndex(i);
            RefreshSelectedThumbnail();
            return;
        }
    const int index = m_grid.AppendFile(name);
    // The reset drops the view's selection and gives the new row its index, so it must come before
    // SelectIndex.
    m_model->reload();
    SG1->setVisible(true);
    SelectIndex(index);
    requestThumbnails();
}

// In screen coordinates, so that a pop-up can be placed next to the button; empty for an action
// without one.
QRect TFrame_Files::buttonRect(QAction *action) const
{
    const auto it = m_actionButtons.find(action);
    if (it == m_actionButtons.end())
        return {};
    QToolButton *b = it->second;
    return QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
}

void TFrame_Files::aFileOpenExecute()
{
    const QString patterns = splitFileMask(m_mask).join(u' ');
    const QString filter = doc::LangText(21001) + u' ' + m_mask + QStringLiteral(" (") + patterns + u')';
    const QString picked = ws::DialogService::openFile(
        aFileOpen->text(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), {filter});
    if (!picked.isEmpty() && !m_grid.folder().isEmpty()) {
        QString target = m_grid.folder() + QFileInfo(picked).fileName();
        // QFile::copy does not overwrite, so a taken name is replaced by a free one before
        // copying.
        if (QFileInfo::exists(target))
            target = doc::UniqueCopyName(target);
        if (QFile::copy(picked, target))
            appendListedFile(target);
        else
            doc::LogError(QStringLiteral("UF(") + m_kind + QStringLiteral(").FO"),
                          QStringLiteral("%1 could not be copied to %2").arg(picked, target));
    }
    UpdateFileActions();
}

namespace {

// QSaveFile writes to a temporary file and commit() puts it in place, so a failure on the way
// leaves an existing file untouched. No line break follows the last line: "a" and "b" make the 4
// bytes of "a\r\nb".
bool writeLines(const QString &path, const QStringList &lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8();
    return f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

void TFrame_Files::aFileAddExecute()
{
    if (m_kind == u"KALENDARZ") {
        const std::optional<QStringList> lines =
            m_services.selectedCalendarTemplate ? m_services.selectedCalendarTemplate() : std::nullopt;
        if (lines && !m_grid.folder().isEmpty()) {
            const QString target = doc::NextFreeNumberedName(m_grid.folder(), QStringLiteral("Own"), QStringLiteral(".calendar"));
            if (writeLines(target, *lines))
                appendListedFile(target);
            else
                doc::LogError(QStringLiteral("UF(KALENDARZ).SCN"), QStringLiteral("%1 could not be written").arg(target));
        }
    } else if (m_kind == u"UKLAD" && m_layoutEditable && m_services.showSaveLayoutPopup && !m_grid.folder().isEmpty()) {
        // The mask without its asterisks serves as the file ending, so "*.abc" becomes ".abc".
        QString suffix = m_mask;
        suffix.remove(u'*');
        // The pop-up reports through the callback, perhaps when this frame no longer exists, hence
        // the QPointer. Here the folder is given and the target left empty; aFileReplaceExecute
        // does it the other way round.
        m_services.showSaveLayoutPopup(buttonRect(aFileAdd), m_grid.folder(), QString(), suffix,
                                       m_services.sheetUklad ? m_services.sheetUklad() : QString(),
                                       [self = QPointer<TFrame_Files>(this)](const QString &path) {
                                           if (self)
                                               self->LayoutSaved(path);
                                       });
    }
    UpdateFileActions();
}

void TFrame_Files::aFileReplaceExecute()
{
    const QString target = listedPath(m_grid.selectedIndex());
    if (target.isEmpty())
        return;
    if (m_kind == u"KALENDARZ") {
        const std::optional<QStringList> lines =
            m_services.selectedCalendarTemplate ? m_services.selectedCalendarTemplate() : std::nullopt;
        if (lines) {
            if (writeLines(target, *lines)) {
                // The refresh removes the old cache and queues the cell; the direct call then
                // makes the picture at once and takes the cell out of the queue.
                RefreshSelectedThumbnail();
                MakeThumbnail(m_grid.selectedIndex(), true);
            } else {
                doc::LogError(QStringLiteral("UF(KALENDARZ).SCO"), QStringLiteral("%1 could not be written").arg(target));
            }
        }
    } else if (m_kind == u"UKLAD" && m_layoutEditable && m_services.showSaveLayoutPopup) {
        QString suffix = m_mask;
        suffix.remove(u'*');
        m_services.showSaveLayoutPopup(buttonRect(aFileReplace), QString(), target, suffix,
                                       m_services.sheetUklad ? m_services.sheetUklad() : QString(),
                                       [self = QPointer<TFrame_Files>(this)](const QString &path) {
                                           if (self)
                                               self->LayoutUpdated(path);
                                       });
    }
    UpdateFileActions();
}

void TFrame_Files::aEditCalendarExecute()
{
    if (m_kind != u"KALENDARZ" || !m_services.editCalendar)
        return;
    const QString target = listedPath(m_grid.selectedIndex());
    if (target.isEmpty())
        return;
    cal::CalendarEditValues values;
    try {
        // The editor gets its lines joined by a single line feed; writeLines puts the
        // two-character line ends back when saving.
        values.Content = doc::splitTextLines(doc::ReadTextFile(target)).join(u'\n');
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UF(KALENDARZ).EC"), e.message(), true);
        return;
    }
    // The template keeps its own size.
    values.Aspect = 0;
    values.Date = QDate::currentDate();
    if (!m_services.editCalendar(values))
        return;
    // Written whole or not at all: a failed save leaves the old template as it was.
    if (!writeLines(target, doc::splitTextLines(values.Content))) {
        doc::LogError(QStringLiteral("UF(KALENDARZ).ECW"), QStringLiteral("%1 could not be written").arg(target), true);
        return;
    }
    // The modal editor ran the event loop: the panel may have moved on meanwhile.
    if (listedPath(m_grid.selectedIndex()) == target)
        RefreshSelectedThumbnail();
    else
        appendListedFile(target);
    // An open preview still shows the old content, so it is loaded again if the edited file is the
    // selected one.
    TForm_PhotoView *view = TForm_PhotoView::existing();
    if (view && view->isVisible() && listedPath(m_grid.selectedIndex()) == target)
        ShowSelectedPreview();
}

void TFrame_Files::LayoutSaved(const QString &path)
{
    appendListedFile(path);
    UpdateFileActions();
}

void TFrame_Files::LayoutUpdated(const QString &path)
{
    const int i = m_grid.selectedIndex();
    if (listedPath(i) != path) {
        // The panel moved on while the pop-up was open: the file is found by its name.
        appendListedFile(path);
        return;
    }
    RefreshSelectedThumbnail();
    MakeThumbnail(i, true);
}

void TFrame_Files::aFileDeleteExecute()
{
    const int index = m_grid.selectedIndex();
    const QString path = listedPath(index);
    if (path.isEmpty())
        return;
    if (!ws::DialogService::question(doc::LangText(21003), doc::LangText(21002)))
        return;
    // A file that has vanished meanwhile counts as deleted and just loses its cell. exists() is
    // false for a link without its target, so links are asked about separately and removed like
    // files.
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !QFile::remove(path)) {
        // Kept in the grid: the file is still there.
        doc::LogError(QStringLiteral("UF(") + m_kind + QStringLiteral(").FD"), QStringLiteral("%1 could not be deleted").arg(path));
        UpdateFileActions();
        return;
    }
    const QString cache = ThumbnailCachePath(path);
    if (QFileInfo::exists(cache) && !QFile::remove(cache))
        doc::LogError(QStringLiteral("UF(") + m_kind + QStringLiteral(").FD"), QStringLiteral("%1 could not be deleted").arg(cache));
    // Removing a cell shifts the numbers of all that follow, so outstanding requests would hit the
    // wrong cells; requestThumbnails queues them again below.
    m_loader->reset();
    m_uiPending.clear();
    m_grid.RemoveCell(index);
    m_model->reload();
    SG1->setVisible(m_grid.visible());
    if (m_grid.visible()) {
        // The next file moves into the freed place and is selected: deleting cell 2 selects 2
        // again, and deleting the last of five, cell 4, selects 3.
        SelectIndex(std::min(index, m_grid.LastFileIndex()));
        requestThumbnails();
    }
    if (m_ownerMethod)
        m_ownerMethod(m_grid.SelectedFileName());
    UpdateFileActions();
}

void TFrame_Files::aFileDownloadExecute()
{
    if (m_downloadAddress.isEmpty())
        return;
    // With no folder chosen, the picture goes to the panel's root folder; without that either,
    // there is nowhere to save and no window opens.
    const QString folder = m_currentFolder.isEmpty() ? m_rootFolder : m_currentFolder;
    if (folder.isEmpty())
        return;
    TForm_Download dialog(m_ownerWindow ? m_ownerWindow.data() : window());
    dialog.StartAddress = m_downloadAddress;
    dialog.TargetFolder = folder.endsWith(u'/') ? folder : folder + u'/';
    if (dialog.exec() != QDialog::Accepted || dialog.SavedFile.isEmpty())
        return;
    // The folder is read again instead of adding one file, and the new one is then found by name,
    // since its place depends on the order of the listing.
    LoadFolderFiles();
    const QString saved = QFileInfo(dialog.SavedFile).fileName();
    for (int i = 0; i < m_grid.fileCount(); ++i)
        if (QFileInfo(m_grid.CellFileName(i)).fileName() == saved) {
            SelectIndex(i);
            break;
        }
    UpdateFileActions();
}

bool TFrame_Files::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SG1 && event->type() == QEvent::Resize) {
        // Started again by each step of a resize, so the columns are counted once the size has
        // been still for 500 ms.
        timerZmianaIlosciKolumnWierszy.start();
        return false;
    }
    if (watched != SG1->viewport())
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        m_pressPoint = me->position().toPoint();
        m_buttonHeld = true;
        const int i = indexAtPoint(m_pressPoint);
        // A press with Ctrl hands the file over at once, without waiting for the release. The view
        // still receives the press and may change its selection.
        if (m_ownerFunction && me->modifiers().testFlag(Qt::ControlModifier) && i >= 0)
            m_ownerFunction(m_userValue, m_grid.CellFileName(i));
        break;
    }
    case QEvent::MouseButtonRelease: {
        m_buttonHeld = false;
        // The selection stays where the press was: a release over another cell (or over the
        // empty area) would have the view select there, so it ends its press where it began.
        auto *me = static_cast<QMouseEvent *>(event);
        if (indexAtPoint(me->position().toPoint()) != indexAtPoint(m_pressPoint)) {
            QMouseEvent atPress(QEvent::MouseButtonRelease, QPointF(m_pressPoint),
                                SG1->viewport()->mapToGlobal(QPointF(m_pressPoint)), me->button(), me->buttons(),
                                me->modifiers());
            // The replacement comes back through this filter, but its point is the press point, so
            // the second time both cells agree and the view gets it. Pressed on cell 2 and
            // released on cell 5, the view thus sees both on cell 2.
            QApplication::sendEvent(SG1->viewport(), &atPress);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (!m_buttonHeld || !me->buttons().testFlag(Qt::LeftButton))
            break;
        // With the button held the selection stays where it was pressed: the view never sees
        // these moves.
        const int i = indexAtPoint(me->position().toPoint());
        // A drag starts from the selected cell alone and after the system's drag distance, so a
        // slightly shaky click stays a click.
        if (m_kind != u"SCENAR" && i >= 0 && i == m_grid.selectedIndex() && !m_grid.fileNameAt(i).isEmpty()
            && PastDragDistance(m_pressPoint, me->position().toPoint(), QApplication::startDragDistance()))
            startItemDrag(i);
        // Swallowed whether or not a drag began; otherwise the view would move its selection along
        // with the mouse.
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace zv::library
