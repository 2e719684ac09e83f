#include "workspace/library/photo_picker.h"

#include "document/log.h"
#include "document/settings_file.h"
#include "platform/core/error.h"
#include "workspace/library/file_grid.h"
#include "workspace/library/folder_tree.h"
#include "workspace/library/library_resources.h"
#include "workspace/library/mouse_drag.h"
#include "workspace/library/photo_view.h"
#include "workspace/library/thumbnail_loader.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zv::library {

namespace {

enum { ImageStateRole = Qt::UserRole + 1 }; // 0 none, 1 asked, 2 made, 3 failed

const QString kPickerMask = QStringLiteral("*.jpeg;*.jpg;*.png;*.gif;*.tiff;*.tif;*.bmp");

// The list view of the picker: drags its selected files with the kind "PLIKG".
class PickerList : public QListWidget {
public:
    PickerList(TFrmFiles *owner, QWidget *parent) : QListWidget(parent), m_owner(owner) {}

protected:
    void startDrag(Qt::DropActions) override { m_owner->StartListDrag(); }

private:
    TFrmFiles *m_owner;
};

// Paints an item as usual, then the added mark over its icon, 8 pixels in from its left.
class MarkDelegate : public QStyledItemDelegate {
public:
    MarkDelegate(TFrmFiles *owner, QObject *parent) : QStyledItemDelegate(parent), m_owner(owner) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        if (!m_owner->isMarked(index.row()) || m_owner->addedMark().isNull())
            return;
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QWidget *w = o.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &o, w);
        p->drawImage(QPoint(icon.left() + 8, icon.top()), m_owner->addedMark());
    }

private:
    TFrmFiles *m_owner;
};

// The folder tree: dragging a folder hands it, with all its subfolders, to the wizard.
class PickerTree : public QTreeWidget {
public:
    PickerTree(TFrmDirsFiles *owner, QWidget *parent) : QTreeWidget(parent), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QTreeWidget::mousePressEvent(event);
        m_press = event->position().toPoint();
        m_held = event->button() == Qt::LeftButton && itemAt(m_press);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_held && event->buttons().testFlag(Qt::LeftButton)
            && PastDragDistance(m_press, event->position().toPoint(), QApplication::startDragDistance())) {
            m_held = false;
            const QString folder = m_owner->CurrentFolder();
            if (!folder.isEmpty())
                TMouseDragAndDrop::StartDragImage(QStringLiteral("FOLDER"), {folder}, QImage(), this, false);
            return;
        }
        QTreeWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_held = false;
        QTreeWidget::mouseReleaseEvent(event);
    }

private:
    TFrmDirsFiles *m_owner;
    QPoint m_press;
    bool m_held = false;
};

} // namespace

QRect ListThumbnailPlace(QSize photo)
{
    if (photo.isEmpty())
        return {};
    const double s = std::min(100.0 / photo.width(), 100.0 / photo.height());
    const int w = int(photo.width() * s);
    const int h = int(photo.height() * s);
    return QRect(int((100 - w) * 0.5), int((100 - h) * 0.5), w, h);
}

QImage MakeListThumbnail(const QImage &photo)
{
    QImage out(100, 100, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(200, 200, 200));
    QPainter p(&out);
    if (!photo.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(ListThumbnailPlace(photo.size()), photo);
    }
    p.setPen(QPen(QColor(100, 100, 100), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, 99, 99));
    return out;
}

TFrmFiles::TFrmFiles(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFiles"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new PickerList(this, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize(QSize(100, 100));
    ListView1->setGridSize(QSize(120, 130));
    ListView1->setMovement(QListView::Static);
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setUniformItemSizes(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setDragEnabled(true);
    ListView1->setDragDropMode(QAbstractItemView::DragOnly);
    layout->addWidget(ListView1);

    ListView1->setItemDelegate(new MarkDelegate(this, ListView1));
    m_addedMark = programPicture(QStringLiteral("PhotoSel.png"));

    aSrcFiles_Refresh = new QAction(QStringLiteral("Refresh"), this);
    aSrcFiles_Refresh->setObjectName(QStringLiteral("aSrcFiles_Refresh"));
    aSrcFiles_Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    aSrcFiles_Refresh->setShortcutContext(Qt::WidgetShortcut);
    ListView1->addAction(aSrcFiles_Refresh);
    connect(aSrcFiles_Refresh, &QAction::triggered, this, [this] { LoadFolder(m_folder); });
    aSrcFiles_PhotoView = new QAction(QStringLiteral("Show photo"), this);
    aSrcFiles_PhotoView->setObjectName(QStringLiteral("aSrcFiles_PhotoView"));
    connect(aSrcFiles_PhotoView, &QAction::triggered, this, &TFrmFiles::ShowSelectedPhoto);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("popmenuPlikiZrodlowe"));
        aSrcFiles_PhotoView->setEnabled(!ListView1->selectedItems().isEmpty());
        menu.addAction(aSrcFiles_Refresh);
        menu.addAction(aSrcFiles_PhotoView);
        menu.exec(ListView1->viewport()->mapToGlobal(at));
    });

    m_loader = std::make_unique<ThumbnailLoader>(QSize(100, 100));
    connect(m_loader.get(), &ThumbnailLoader::thumbnailReady, this, &TFrmFiles::thumbnailArrived);
    // The rows on screen are asked for a moment after scrolling or resizing settles.
    m_visibleTimer.setSingleShot(true);
    m_visibleTimer.setInterval(10);
    connect(&m_visibleTimer, &QTimer::timeout, this, &TFrmFiles::requestVisibleThumbnails);
    connect(ListView1->verticalScrollBar(), &QScrollBar::valueChanged, &m_visibleTimer, qOverload<>(&QTimer::start));
    connect(ListView1->verticalScrollBar(), &QScrollBar::rangeChanged, &m_visibleTimer, qOverload<>(&QTimer::start));

    connect(ListView1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_ownerFunction)
            return;
        for (int i = 0; i < ListView1->count(); ++i) {
            QListWidgetItem *item = ListView1->item(i);
            const bool now = item->isSelected();
            if (item->data(Qt::UserRole + 2).toBool() != now) {
                item->setData(Qt::UserRole + 2, now);
                m_ownerFunction(m_userValue, now ? m_folder + item->text() : QString());
            }
        }
    });
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (m_ownerMethod && item)
            m_ownerMethod(m_folder + item->text());
    });
}

TFrmFiles::~TFrmFiles()
{
    m_loader->disconnect(this);
}

void TFrmFiles::SetOwnerCallbacks(OwnerFunction ownerFunction, int userValue, OwnerMethod ownerMethod)
{
    m_ownerFunction = std::move(ownerFunction);
    m_userValue = userValue;
    m_ownerMethod = std::move(ownerMethod);
}

void TFrmFiles::SetFileMask(const QString &mask)
{
    m_mask = mask;
}

void TFrmFiles::LoadFolder(const QString &folder)
{
    try {
        m_folder = folder;
        ClearList();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        for (const QString &name : listFolderFiles(folder, m_mask.isEmpty() ? kPickerMask : m_mask)) {
            auto *item = new QListWidgetItem(name, ListView1);
            item->setData(ImageStateRole, 0);
        }
        if (ListView1->count() > 0)
            ListView1->setCurrentItem(ListView1->item(0), QItemSelectionModel::NoUpdate);
        m_visibleTimer.start();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UFF.WP.54"), e.message());
    }
}

void TFrmFiles::ClearList()
{
    m_visibleTimer.stop();
    m_loader->reset();
    ListView1->clear();
    m_failed = 0;
    m_requests = 0;
}

QStringList TFrmFiles::selectedPaths() const
{
    QStringList out;
    for (int i = 0; i < ListView1->count(); ++i)
        if (ListView1->item(i)->isSelected())
            out << m_folder + ListView1->item(i)->text();
    return out;
}

void TFrmFiles::StartListDrag()
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    QImage picture;
    if (QListWidgetItem *c = ListView1->currentItem())
        picture = c->icon().pixmap(100, 100).toImage();
    TMouseDragAndDrop::StartDragImage(QStringLiteral("PLIKG"), paths, picture, ListView1, false);
}

void TFrmFiles::setAddedPhotos(const QSet<QString> &paths)
{
    m_added = paths;
    ListView1->viewport()->update();
}

bool TFrmFiles::isMarked(int index) const
{
    const QListWidgetItem *item = ListView1->item(index);
    return item && !item->icon().isNull() && m_added.contains(m_folder + item->text());
}

void TFrmFiles::ShowSelectedPhoto()
{
    const QList<QListWidgetItem *> items = ListView1->selectedItems();
    QListWidgetItem *item = ListView1->currentItem();
    if (!item || !item->isSelected())
        item = items.value(0);
    if (item)
        TForm_PhotoView::instance().ShowImagePreview(m_folder + item->text(),
                                                     m_previewAnchor ? m_previewAnchor : ListView1, false);
}

void TFrmFiles::requestVisibleThumbnails()
{
    const int n = ListView1->count();
    if (n == 0)
        return;
    const QRect view = ListView1->viewport()->rect();
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        QListWidgetItem *item = ListView1->item(i);
        if (!ListView1->visualItemRect(item).intersects(view))
            continue;
        if (first < 0)
            first = i;
        last = i;
        if (item->data(ImageStateRole).toInt() == 0) {
            item->setData(ImageStateRole, 1);
            ++m_requests;
            m_loader->request(i, m_folder + item->text());
        }
    }
    if (first >= 0)
        m_loader->setVisibleRange(first, last);
}

void TFrmFiles::thumbnailArrived(int index, const QImage &image, const QString &error)
{
    QListWidgetItem *item = ListView1->item(index);
    if (!item)
        return;
    QImage thumb;
    if (image.isNull()) {
        doc::LogError(QStringLiteral("UFF.GMO.517"), m_folder + item->text() + u'\n' + error);
        thumb = MakeListThumbnail(errorPicture());
        item->setData(ImageStateRole, 3);
        ++m_failed;
    } else {
        thumb = MakeListThumbnail(image);
        item->setData(ImageStateRole, 2);
    }
    item->setIcon(QIcon(QPixmap::fromImage(thumb)));
}

TFrmDirsFiles::TFrmDirsFiles(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDirsFiles"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvSplitter1 = new QSplitter(Qt::Vertical, this);
    TreeView1 = new PickerTree(this, AdvSplitter1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // Black text; the selected folder on sky blue while the tree has the focus, else on silver.
    TreeView1->setStyleSheet(QStringLiteral("QTreeView { color: black; }"
                                            "QTreeView::item:selected:active { background: #A6CAF0; color: black; }"
                                            "QTreeView::item:selected:!active { background: #C0C0C0; color: black; }"));
    FrmFiles1 = new TFrmFiles(AdvSplitter1);
    FrmFiles1->setObjectName(QStringLiteral("FrmFiles1"));
    AdvSplitter1->addWidget(TreeView1);
    AdvSplitter1->addWidget(FrmFiles1);
    AdvSplitter1->setStretchFactor(1, 1);
    layout->addWidget(AdvSplitter1);
    FrmFiles1->SetFileMask(kPickerMask);
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) { SysTreeView::ExpandFolderNode(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_detached)
            FolderChange(current);
    });
}

void TFrmDirsFiles::LoadSettings(const QString &section, const doc::SettingsFile &settings)
{
    m_treePath = settings.readString(section, QStringLiteral("TreePath"), QString());
    m_treeHeight = std::max(60, settings.readInteger(section, QStringLiteral("TreeViewHeight"), 200));
    AdvSplitter1->setSizes({m_treeHeight, std::max(100, height() - m_treeHeight)});
}

void TFrmDirsFiles::SaveSettings(const QString &section, doc::SettingsFile &settings) const
{
    settings.writeString(section, QStringLiteral("TreePath"), m_treePath);
    settings.writeInteger(section, QStringLiteral("TreeViewHeight"), isVisible() ? TreeView1->height() : m_treeHeight);
}

void TFrmDirsFiles::SetOwnerCallbacks(TFrmFiles::OwnerFunction ownerFunction, int userValue,
                                      TFrmFiles::OwnerMethod ownerMethod)
{
    FrmFiles1->SetOwnerCallbacks(std::move(ownerFunction), userValue, std::move(ownerMethod));
}

void TFrmDirsFiles::StartBrowsing(const QString &, const QString &rootFolder, const QString &fileMask)
{
    try {
        m_detached = true;
        SysTreeView::FillFolderTree(*TreeView1, rootFolder);
        SysTreeView::SelectFolderPath(*TreeView1, m_treePath);
        FrmFiles1->SetFileMask(fileMask);
        m_detached = false;
        FolderChange(TreeView1->currentItem());
    } catch (const Exception &e) {
        m_detached = false;
        doc::LogError(QStringLiteral("UFF.MStart.70"), e.message());
    }
}

void TFrmDirsFiles::StopBrowsing()
{
    FrmFiles1->ClearList();
    m_detached = true;
    SysTreeView::FreeFolderTree(*TreeView1);
    m_detached = false;
}

void TFrmDirsFiles::FolderChange(QTreeWidgetItem *node)
{
    m_treePath = SysTreeView::NodePath(node);
    const QString folder = SysTreeView::FolderOfNode(node);
    m_currentFolder = folder.endsWith(u'/') ? folder : QString();
    FrmFiles1->LoadFolder(m_currentFolder);
}

} // namespace zv::library
