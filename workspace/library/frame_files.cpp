#include "workspace/library/frame_files.h"
#include "workspace/library/form_download.h"

#include "document/log.h"
#include "document/settings_file.h"
#include "platform/core/error.h"
#include "render/arkusz.h"
#include "workspace/library/folder_tree.h"
#include "workspace/library/library_resources.h"
#include "workspace/library/mouse_drag.h"
#include "workspace/library/photo_view.h"
#include "workspace/library/thumbnail_loader.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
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

bool isPictureFile(const QString &name)
{
    static const QStringList suffixes{QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("png"),
                                      QStringLiteral("gif"),  QStringLiteral("tiff"), QStringLiteral("tif"),
                                      QStringLiteral("bmp")};
    return suffixes.contains(QFileInfo(name).suffix().toLower());
}

int scrollBarExtent(const QWidget *w)
{
    return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
}

// Draws a cell as the grid does: the picture centred above the caption, scaled keeping its
// aspect with a padding of 4; the caption at the bottom, centred, or left-aligned when it is
// wider than the cell less 4; the used-photo mark at the top-left corner.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const QImage *mark, QListView *view) : QStyledItemDelegate(view), m_mark(mark), m_view(view) {}
    // Every cell is one grid cell, with or without its thumbnail yet.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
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
        const int offset = std::max(0, int((cell.height() - 60) * 0.1));
        const QRect textRect(cell.left() + 2, cell.bottom() - fm.height() - offset, cell.width() - 4, fm.height());
        const QRect pictureArea = QRect(cell.left(), cell.top(), cell.width(), textRect.top() - cell.top()).adjusted(4, 4, -4, -2);
        // The cell's own picture, drawn scaled: no second copy of every thumbnail is kept.
        const QImage picture = index.data(FileGridModel::ImageRole).value<QImage>();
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
    return parent.isValid() ? 0 : m_grid.fileCount();
}

QVariant FileGridModel::data(const QModelIndex &index, int role) const
{
    const GridCell *c = m_grid.cell(index.row());
    if (!c)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return c->caption;
    case Qt::ToolTipRole:
        return c->name;
    case Qt::DecorationRole:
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
    SG1->setUniformItemSizes(true);
    SG1->setWordWrap(false);
    SG1->setTextElideMode(Qt::ElideRight);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    SG1->setDragEnabled(false);
    SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG1->setContextMenuPolicy(Qt::CustomContextMenu);
    SG1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_model = std::make_unique<FileGridModel>(m_grid);
    SG1->setModel(m_model.get());
    SG1->setItemDelegate(new GridDelegate(&m_usedMark, SG1));
    SG1->viewport()->installEventFilter(this);
    SG1->installEventFilter(this);
    gridLayout->addWidget(SG1);
    AdvSplitter1->addWidget(TreeView1);
    AdvSplitter1->addWidget(gridHolder);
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

    timerZmianaRozmiaruMiniatur.setInterval(50);
    timerZmianaRozmiaruMiniatur.setSingleShot(true);
    timerZmianaIlosciKolumnWierszy.setInterval(500);
    timerZmianaIlosciKolumnWierszy.setSingleShot(true);
    connect(&timerZmianaRozmiaruMiniatur, &QTimer::timeout, this, &TFrame_Files::applySizeNow);
    connect(&timerZmianaIlosciKolumnWierszy, &QTimer::timeout, this, &TFrame_Files::applyColumnsNow);
    connect(AdvTrackBar1, &QSlider::valueChanged, this, [this] {
        timerZmianaRozmiaruMiniatur.start();
        timerZmianaIlosciKolumnWierszy.start();
    });

    aPhotoView = new QAction(QStringLiteral("Show photo"), this);
    aPhotoView->setObjectName(QStringLiteral("aPhotoView"));
    aPhotoView->setShortcut(QKeySequence(Qt::Key_F3));
    aPhotoView->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(aPhotoView);
    connect(aPhotoView, &QAction::triggered, this, &TFrame_Files::ShowSelectedPreview);
    aRefreshSelected = new QAction(QStringLiteral("Refresh selected thumbnail"), this);
    aRefreshSelected->setObjectName(QStringLiteral("aRefreshSelected"));
    connect(aRefreshSelected, &QAction::triggered, this, [this] {
        const int i = m_grid.selectedIndex();
        if (GridCell *c = m_grid.cell(i)) {
            c->thumbnail = QImage();
            c->thumbnailFailed = false;
            m_model->cellChanged(i);
            if (isPictureFile(c->name))
                m_loader->request(i, m_grid.CellFileName(i));
            else if (c->name.endsWith(QStringLiteral(".calendar"), Qt::CaseInsensitive))
                c->thumbnail = calendarPicture(m_grid.CellFileName(i), render::rmTexture, kCanvasHeight);
        }
    });
    aRefreshAll = new QAction(QStringLiteral("Refresh all thumbnails"), this);
    aRefreshAll->setObjectName(QStringLiteral("aRefreshAll"));
    connect(aRefreshAll, &QAction::triggered, this, &TFrame_Files::RefreshAllThumbnails);
    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("PopupMenuSG"));
    m_gridMenu->addAction(aRefreshSelected);
    m_gridMenu->addAction(aRefreshAll);
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(aPhotoView);
    aDownload = new QAction(QStringLiteral("Download from Internet"), this);
    aDownload->setObjectName(QStringLiteral("aDownload"));
    aDownload->setVisible(false);
    connect(aDownload, &QAction::triggered, this, &TFrame_Files::DownloadFromInternet);
    m_gridMenu->addAction(aDownload);
    connect(SG1, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        updateGridMenu();
        m_gridMenu->popup(SG1->viewport()->mapToGlobal(pos));
    });

    aRefreshDirsTree = new QAction(QStringLiteral("Refresh tree directories"), this);
    aRefreshDirsTree->setObjectName(QStringLiteral("aRefreshDirsTree"));
    connect(aRefreshDirsTree, &QAction::triggered, this, &TFrame_Files::RefreshTree);
    m_treeMenu = new QMenu(this);
    m_treeMenu->addAction(aRefreshDirsTree);
    m_treeMenu->addAction(aDownload);
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { m_treeMenu->popup(TreeView1->viewport()->mapToGlobal(pos)); });

    connect(TreeView1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) { SysTreeView::ExpandFolderNode(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_treeDetached)
            FolderChange(current);
    });
    connect(SG1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { m_grid.select(current.row()); });
    connect(SG1, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        m_grid.select(index.row());
        if (m_ownerMethod)
            m_ownerMethod(m_grid.SelectedFileName());
        TForm_PhotoView *view = TForm_PhotoView::existing();
        if (view && view->isVisible()) {
            ShowSelectedPreview();
            SG1->setFocus();
        }
    });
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
    connect(m_loader.get(), &ThumbnailLoader::thumbnailReady, this, &TFrame_Files::thumbnailArrived);

    AdvTrackBar1->blockSignals(true);
    AdvTrackBar1->setValue((234 - scrollBarExtent(this)) / 2);
    AdvTrackBar1->blockSignals(false);
    ClearGrid();
}

TFrame_Files::~TFrame_Files()
{
    // Results still on their way must not reach a half-destroyed frame.
    m_loader->disconnect(this);
}

int TFrame_Files::thumbSize() const
{
    return AdvTrackBar1->value();
}

int TFrame_Files::treeViewHeight() const
{
    return m_savedTreeHeight;
}

void TFrame_Files::LoadSettings(const QString &section, const doc::SettingsFile &settings, bool withTreePath)
{
    if (withTreePath)
        m_treePath = settings.readString(section, QStringLiteral("TreePath"), QString());
    m_savedTreeHeight = std::max(60, settings.readInteger(section, QStringLiteral("TreeViewHeight"), 150));
    AdvTrackBar1->blockSignals(true);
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
    try {
        AdvSplitter1->setSizes({m_savedTreeHeight, std::max(100, height() - m_savedTreeHeight)});
        applySizeNow();
        applyColumnsNow();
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
        LoadKindResources();
    } catch (const Exception &e) {
        m_treeDetached = false;
        doc::LogError(QStringLiteral("UP.MSt.46"), e.message());
    }
}

void TFrame_Files::LoadKindResources()
{
    if (m_kind == u"FOTKA") {
        m_usedMark = programPicture(QStringLiteral("PhotoSel.png"));
        RefreshUsedPhotoMarks();
    }
}

void TFrame_Files::StopFilesFrame()
{
    if (!isSetUp())
        return;
    timerZmianaRozmiaruMiniatur.stop();
    timerZmianaIlosciKolumnWierszy.stop();
    m_treeDetached = true;
    SysTreeView::FreeFolderTree(*TreeView1);
    m_treeDetached = false;
    ClearGrid();
    m_ownerMethod = nullptr;
    m_ownerFunction = nullptr;
    m_userValue = 0;
    m_usedMark = QImage();
    m_grid.setUsedPhotos({});
    m_ownerWindow = nullptr;
}

void TFrame_Files::SetOwnerCallbacks(OwnerMethod ownerMethod, OwnerFunction ownerFunction, int userValue)
{
    m_ownerMethod = std::move(ownerMethod);
    m_ownerFunction = std::move(ownerFunction);
    m_userValue = userValue;
}

void TFrame_Files::SetFileMask(const QString &mask)
{
    m_mask = mask;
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
}

void TFrame_Files::RefreshUsedPhotoMarks()
{
    if (m_kind != u"FOTKA")
        return;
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
    if (!TreeView1->currentItem() && TreeView1->topLevelItemCount() > 0)
        SysTreeView::SelectFolderPath(*TreeView1, m_treePath);
}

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
    m_loader->reset();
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
        m_grid.load(names, FitColumnCount(SG1->width(), scrollBarExtent(SG1), thumbSize()));
        m_model->reload();
        SG1->setVisible(m_grid.visible());
        if (m_grid.visible()) {
            SG1->setCurrentIndex(m_model->index(0));
            requestThumbnails();
        }
        if (m_ownerMethod && m_grid.visible())
            m_ownerMethod(m_grid.SelectedFileName());
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UF(") + m_kind + QStringLiteral(").WK.451"), e.message());
    }
    QApplication::restoreOverrideCursor();
}

void TFrame_Files::requestThumbnails()
{
    m_loader->reset();
    updateVisibleRange();
    for (int i = 0; i < m_grid.fileCount(); ++i) {
        GridCell *c = m_grid.cell(i);
        if (!c->thumbnail.isNull())
            continue;
        if (isPictureFile(c->name))
            m_loader->request(i, m_grid.CellFileName(i));
        else if (c->name.endsWith(QStringLiteral(".calendar"), Qt::CaseInsensitive))
            c->thumbnail = calendarPicture(m_grid.CellFileName(i), render::rmTexture, kCanvasHeight);
    }
}

void TFrame_Files::RefreshAllThumbnails()
{
    for (int i = 0; i < m_grid.fileCount(); ++i) {
        m_grid.cell(i)->thumbnail = QImage();
        m_grid.cell(i)->thumbnailFailed = false;
    }
    m_model->thumbnailsChanged();
    requestThumbnails();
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

void TFrame_Files::thumbnailArrived(int index, const QImage &image, const QString &error)
{
    GridCell *c = m_grid.cell(index);
    if (!c)
        return;
    if (image.isNull()) {
        // Marked once: the cell is not asked for again until the user refreshes it.
        doc::LogError(QStringLiteral("UF(") + m_kind + QStringLiteral(").MM"), m_grid.CellFileName(index) + u'\n' + error);
        c->thumbnail = errorPicture();
        c->thumbnailFailed = true;
    } else {
        c->thumbnail = image;
    }
    c->metadata = QStringLiteral("File=") + c->name
                  + QStringLiteral("\nRect=0;0;%1;%2").arg(c->thumbnail.width()).arg(c->thumbnail.height());
    m_model->cellChanged(index);
}

void TFrame_Files::applySizeNow()
{
    const int s = thumbSize();
    SG1->setGridSize(QSize(s, s));
    const int text = SG1->fontMetrics().height();
    SG1->setIconSize(QSize(std::max(16, s - 8), std::max(16, s - 8 - text - int((s - 60) * 0.1))));
    if (SG1->isVisible())
        SG1->setFocus();
}

void TFrame_Files::applyColumnsNow()
{
    const int i = m_grid.selectedIndex();
    m_grid.reflow(FitColumnCount(SG1->width(), scrollBarExtent(SG1), thumbSize()));
    SelectIndex(i);
    updateVisibleRange();
}

void TFrame_Files::SelectIndex(int index)
{
    if (m_grid.select(index))
        SG1->setCurrentIndex(m_model->index(index));
}

void TFrame_Files::updateGridMenu()
{
    aPhotoView->setVisible(ShowPhotoAllowed(m_grid.SelectedFileName()));
}

void TFrame_Files::setDownloadAddress(const QString &address)
{
    m_downloadAddress = address;
    aDownload->setVisible(!address.isEmpty());
}

void TFrame_Files::DownloadFromInternet()
{
    if (m_downloadAddress.isEmpty())
        return;
    const QString folder = m_currentFolder.isEmpty() ? m_rootFolder : m_currentFolder;
    if (folder.isEmpty())
        return;
    TForm_Download dialog(m_ownerWindow ? m_ownerWindow.data() : window());
    dialog.StartAddress = m_downloadAddress;
    dialog.TargetFolder = folder.endsWith(u'/') ? folder : folder + u'/';
    if (dialog.exec() != QDialog::Accepted || dialog.SavedFile.isEmpty())
        return;
    LoadFolderFiles();
    const QString saved = QFileInfo(dialog.SavedFile).fileName();
    for (int i = 0; i < m_grid.fileCount(); ++i)
        if (QFileInfo(m_grid.CellFileName(i)).fileName() == saved) {
            SelectIndex(i);
            break;
        }
}

void TFrame_Files::ShowSelectedPreview()
{
    const QString path = m_grid.SelectedFileName();
    if (path.isEmpty() || !m_ownerPanel)
        return;
    TForm_PhotoView::instance().ShowImagePreview(path, m_ownerPanel, bool(m_ownerFunction));
}

void TFrame_Files::startItemDrag(int index)
{
    GridCell *c = m_grid.cell(index);
    if (!c)
        return;
    const QString path = m_grid.CellFileName(index);
    if (c->thumbnail.isNull() && isPictureFile(c->name)) {
        try {
            c->thumbnail = decodeThumbnail(path, QSize(kCanvasWidth, kCanvasHeight));
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("UF(") + m_kind + QStringLiteral(").MM"), path + u'\n' + e.message());
            c->thumbnail = errorPicture();
            c->thumbnailFailed = true;
        }
        m_model->cellChanged(index);
    }
    QImage picture = c->thumbnail;
    if (picture.isNull()) {
        // Kinds without a picture yet still show what is dragged.
        picture = QImage(120, 24, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(255, 255, 255, 220));
        QPainter p(&picture);
        p.drawText(picture.rect(), Qt::AlignCenter, c->caption);
    } else if (picture.width() > 160 || picture.height() > 160) {
        picture = picture.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // The view ends its own handling of the press before the drag takes the mouse.
    m_buttonHeld = false;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPoint), SG1->viewport()->mapToGlobal(QPointF(m_pressPoint)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(SG1->viewport(), &release);
    TMouseDragAndDrop::StartDragImage(m_kind, {path}, picture, SG1, false);
}

void TFrame_Files::RefreshTree()
{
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

bool TFrame_Files::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SG1 && event->type() == QEvent::Resize) {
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
        if (m_ownerFunction && me->modifiers().testFlag(Qt::ControlModifier) && i >= 0)
            m_ownerFunction(m_userValue, m_grid.CellFileName(i));
        break;
    }
    case QEvent::MouseButtonRelease:
        m_buttonHeld = false;
        break;
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (!m_buttonHeld || !me->buttons().testFlag(Qt::LeftButton))
            break;
        // With the button held the selection stays where it was pressed: the view never sees
        // these moves.
        const int i = indexAtPoint(me->position().toPoint());
        if (m_kind != u"SCENAR" && i >= 0 && i == m_grid.selectedIndex() && !m_grid.fileNameAt(i).isEmpty()
            && PastDragDistance(m_pressPoint, me->position().toPoint(), QApplication::startDragDistance()))
            startItemDrag(i);
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace zv::library
