#pragma once

// The folder trees of the library panels and the photo picker, over a QTreeWidget.
//
// The standard tree (no root folder): a "Desktop" node holding the user's documents folder
// (filled at once), the home folder and "Computer" (the root folder and the mounted volumes),
// filled when first expanded. A tree of a root folder: that folder's sub-folders at the top.
// Folders whose name begins with "." are hidden; a link to a folder shows as a folder, but never
// one that leads back to a folder above it, so the tree has no loops. A folder removed meanwhile
// simply has no children.

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace zv::library {

class SysTreeView {
public:
    // Empties the tree and fills it: the standard tree when rootFolder is empty.
    static void FillFolderTree(QTreeWidget &tree, const QString &rootFolder);
    static void FreeFolderTree(QTreeWidget &tree);
    // Fills a node on its first expansion (the trees call it when a node expands).
    static void ExpandFolderNode(QTreeWidgetItem *node);
    // The node's folder with a trailing '/'; its caption when it stands for no folder (the
    // computer node); empty for no node or a placeholder.
    static QString FolderOfNode(const QTreeWidgetItem *node);
    // The captions from the top-level ancestor down to the node, each followed by ";".
    static QString NodePath(const QTreeWidgetItem *node);
    // Selects the node a caption path names, expanding each node on the way; a missing element
    // ends the walk at the last node found; nothing found selects the first node.
    static void SelectFolderPath(QTreeWidget &tree, const QString &path);

    // Where the standard tree's special nodes point; tests set them to a temporary folder.
    struct Places {
        QString desktop;   // may be empty
        QString documents;
        QString home;
        QStringList volumes; // root folder and mounted volumes
    };
    static Places standardPlaces();
    static void setPlacesOverride(const Places *places);
};

} // namespace zv::library
