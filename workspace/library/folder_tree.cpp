/*
 * Fills a tree widget with folders, reading most of them only when their node is opened.
 * FillFolderTree builds either the sub-folders of a given root or a Desktop node with documents,
 * home, volumes and the desktop's own folders below it. A node that may have more to show gets an
 * empty placeholder child, which ExpandFolderNode replaces with the real sub-folders once. What a
 * node stands for and whether it was read is kept in its item data. NodePath writes a node's place
 * as captions joined by semicolons, and SelectFolderPath walks such a text back, filling nodes on
 * the way.
 */
#include "workspace/library/folder_tree.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace zv::library {

namespace {

// RecordRole tells real nodes from placeholders, PathRole holds the folder with a trailing slash
// or nothing, and FilledRole says that the children are final and must not be read again.
enum Role { PathRole = Qt::UserRole, FilledRole, RecordRole };

// While set, it replaces the system's places for every tree in the process.
std::optional<SysTreeView::Places> g_override;

QString withSlash(QString path)
{
    // An empty path stays empty; a slash added to it would turn "no folder" into the root folder.
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

const QFileIconProvider &icons()
{
    static const QFileIconProvider provider;
    return provider;
}

// The sub-folders of a folder, sorted by name ignoring case; hidden ones left out.
QFileInfoList subFolders(const QString &folder)
{
    QDir dir(folder);
    QFileInfoList out = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const QFileInfo &fi) { return fi.fileName().startsWith(u'.'); }),
              out.end());
    std::sort(out.begin(), out.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive) < 0;
    });
    return out;
}

bool hasSubFolder(const QString &folder)
{
    // Stops at the first match, as callers only need to know whether to show an expand button.
    QDir dir(folder);
    for (const QString &n : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!n.startsWith(u'.'))
            return true;
    return false;
}

// A node standing for a folder; the placeholder child gives it an expand button until filled.
QTreeWidgetItem *makeNode(QTreeWidgetItem *parent, QTreeWidget *tree, const QString &caption, const QString &path,
                          bool placeholder)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, caption);
    node->setIcon(0, icons().icon(QFileIconProvider::Folder));
    node->setData(0, RecordRole, true);
    node->setData(0, PathRole, path);
    node->setData(0, FilledRole, false);
    // The bare child carries no RecordRole, so isRecord() rejects it, and path searches and
    // expanding pass over it.
    if (placeholder)
        new QTreeWidgetItem(node);
    return node;
}

bool isRecord(const QTreeWidgetItem *node)
{
    return node && node->data(0, RecordRole).toBool();
}

// Whether a folder's real place is that of the node or one above it: following it would loop.
bool leadsUpward(const QTreeWidgetItem *parent, const QString &canonical)
{
    for (const QTreeWidgetItem *n = parent; n; n = n->parent()) {
        // Nodes without a folder, such as "Computer", are skipped but the walk goes on above them.
        const QString p = n->data(0, PathRole).toString();
        if (!p.isEmpty() && QFileInfo(p).canonicalFilePath() == canonical)
            return true;
    }
    return false;
}

void addFolderChildren(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &folder)
{
    for (const QFileInfo &fi : subFolders(folder)) {
        const QString path = withSlash(fi.absoluteFilePath());
        if (fi.isSymLink()) {
            // A link to a folder above this one, or to a folder a node above already shows, loops.
            const QString canonical = fi.canonicalFilePath();
            // Needed besides the node walk because a folder listed at the top level has no node of
            // its own. The slash in the prefix test keeps "/pics/2020" from passing as a folder
            // above "/pics/2020-old". An empty canonical path means that the link's target is
            // gone.
            const QString here = QFileInfo(folder).canonicalFilePath();
            if (canonical.isEmpty() || leadsUpward(parent, canonical) || here == canonical
                || here.startsWith(withSlash(canonical)))
                continue;
        }
        // Goes one level down only: the new node stays unfilled, and a look for sub-folders
        // decides on its placeholder.
        makeNode(parent, tree, fi.fileName(), path, hasSubFolder(path));
    }
}

void removeChildren(QTreeWidgetItem *node)
{
    // takeChildren() hands the items over to the caller, so they have to be deleted here.
    qDeleteAll(node->takeChildren());
}

} // namespace

SysTreeView::Places SysTreeView::standardPlaces()
{
    if (g_override)
        return *g_override;
    Places p;
    p.desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // When the desktop is the home folder itself, its folders would otherwise be listed a second
    // time, directly under the Desktop node.
    if (!QFileInfo(p.desktop).isDir() || QDir(p.desktop) == QDir::home())
        p.desktop.clear();
    p.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    p.home = QDir::homePath();
    p.volumes << QStringLiteral("/");
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        // Volumes a user keeps pictures on; not the system's own mounts.
        if (!s.isValid() || !s.isReady() || root == u"/")
            continue;
        if (root.startsWith(u"/media/") || root.startsWith(u"/mnt/") || root.startsWith(u"/run/media/"))
            p.volumes << root;
    }
    return p;
}

void SysTreeView::setPlacesOverride(const Places *places)
{
    // Stores a copy, so the caller's object need not outlive the call; null brings the system's
    // places back.
    if (places)
        g_override = *places;
    else
        g_override.reset();
}

void SysTreeView::FillFolderTree(QTreeWidget &tree, const QString &rootFolder)
{
    FreeFolderTree(tree);
    if (!rootFolder.isEmpty()) {
        // The root folder gets no node of its own; its sub-folders become the top level. If it
        // does not exist, the tree stays empty.
        if (QFileInfo(rootFolder).isDir())
            addFolderChildren(&tree, nullptr, rootFolder);
        return;
    }
    const Places places = standardPlaces();
    QTreeWidgetItem *desktop = makeNode(nullptr, &tree, QStringLiteral("Desktop"), withSlash(places.desktop), false);
    desktop->setIcon(0, icons().icon(QFileIconProvider::Desktop));
    // Marked as filled because its children are added by hand below; otherwise ExpandFolderNode
    // would delete them and list only the desktop folder.
    desktop->setData(0, FilledRole, true);
    if (!places.documents.isEmpty() && QFileInfo(places.documents).isDir()) {
        QTreeWidgetItem *docs = makeNode(desktop, &tree, QDir(places.documents).dirName(), withSlash(places.documents), false);
        addFolderChildren(&tree, docs, places.documents);
        docs->setData(0, FilledRole, true);
    }
    if (!places.home.isEmpty()) {
        QTreeWidgetItem *home = makeNode(desktop, &tree, QDir(places.home).dirName(), withSlash(places.home),
                                         hasSubFolder(places.home));
        home->setIcon(0, icons().icon(QFileIconProvider::Folder));
    }
    QTreeWidgetItem *computer = makeNode(desktop, &tree, QStringLiteral("Computer"), QString(), false);
    computer->setIcon(0, icons().icon(QFileIconProvider::Computer));
    for (const QString &v : places.volumes) {
        // Volumes get a placeholder without a look inside, so none is read before its node is
        // opened.
        QTreeWidgetItem *drive = makeNode(computer, &tree, v, withSlash(v), true);
        drive->setIcon(0, icons().icon(QFileIconProvider::Drive));
    }
    computer->setData(0, FilledRole, true);
    // Comes last so that the desktop's own folders stand below the fixed nodes.
    if (!places.desktop.isEmpty())
        addFolderChildren(&tree, desktop, places.desktop);
    desktop->setExpanded(true);
}

void SysTreeView::FreeFolderTree(QTreeWidget &tree)
{
    tree.clear();
}

void SysTreeView::ExpandFolderNode(QTreeWidgetItem *node)
{
    // Makes repeated calls harmless, for instance when SelectFolderPath fills a node and
    // setExpanded then triggers the expand signal for it.
    if (!isRecord(node) || node->data(0, FilledRole).toBool())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    removeChildren(node);
    const QString path = node->data(0, PathRole).toString();
    if (!path.isEmpty() && QFileInfo(path).isDir())
        addFolderChildren(node->treeWidget(), node, path);
    // Set even if the folder was missing or empty, so the node is not read again until the tree is
    // rebuilt.
    node->setData(0, FilledRole, true);
    QApplication::restoreOverrideCursor();
}

QString SysTreeView::FolderOfNode(const QTreeWidgetItem *node)
{
    if (!isRecord(node))
        return {};
    const QString path = node->data(0, PathRole).toString();
    // A node without a folder answers with its caption, so "Computer" comes back as that word and
    // not as a path.
    return path.isEmpty() ? node->text(0) : path;
}

QString SysTreeView::NodePath(const QTreeWidgetItem *node)
{
    QString out;
    // Walks from the node up to the top, putting each caption in front: the root volume gives
    // "Desktop;Computer;/;".
    for (; node; node = node->parent())
        out.prepend(node->text(0) + u';');
    return out;
}

void SysTreeView::SelectFolderPath(QTreeWidget &tree, const QString &path)
{
    QStringList elements = path.split(u';');
    // NodePath ends with a semicolon, which leaves an empty last element after the split. An empty
    // path leaves no elements, and the first top-level node is selected.
    while (!elements.isEmpty() && elements.last().isEmpty())
        elements.removeLast();
    QTreeWidgetItem *found = nullptr;
    for (const QString &e : elements) {
        QTreeWidgetItem *next = nullptr;
        const int n = found ? found->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem *c = found ? found->child(i) : tree.topLevelItem(i);
            // Captions are compared exactly, including letter case, and the first match is taken.
            if (isRecord(c) && c->text(0) == e)
                next = c;
        }
        // A folder that is no longer there ends the walk, and the deepest node found so far is
        // selected.
        if (!next)
            break;
        // The node has to be filled before the next round, since its real children do not exist
        // until then.
        found = next;
        // Fills the node (the tree's expand signal, or here when nothing listens).
        ExpandFolderNode(found);
        found->setExpanded(true);
    }
    if (!found)
        found = tree.topLevelItem(0);
    if (found)
        tree.setCurrentItem(found);
}

} // namespace zv::library
