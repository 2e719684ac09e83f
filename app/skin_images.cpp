/*
 * Looks up optional picture files by computed names and puts them on widgets, actions and image
 * lists. pictureIfExists returns nothing for an absent file, so callers keep what they had, while
 * a file that fails to load throws. LoadSkinImages and LoadImageListPngs catch and log that;
 * SkinComponentImages lets it through to its caller.
 */
#include "app/skin_images.h"

#include "document/log.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/cursor_file.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

namespace zv::app {

namespace {

std::optional<QPixmap> pictureIfExists(const QString &file)
{
    if (std::optional<QImage> image = imaging::loadImageFileIfExists(file))
        return QPixmap::fromImage(*image);
    return std::nullopt;
}

void skinButton(QToolButton &button, const QString &folder)
{
    QAction *action = button.defaultAction();
    if (!action)
        return;
    bool ok = false;
    // For an action without the property toInt reports failure, which keeps a missing index from
    // being read as picture 0.
    const int index = action->property(kImageIndexProperty).toInt(&ok);
    if (!ok || index < 0)
        return;
    int size = action->property(kImageSizeProperty).toInt();
    if (size <= 0)
        size = button.property("Tag").toInt();
    const std::optional<QPixmap> normal = pictureIfExists(ButtonPictureFile(folder, size, index, true));
    const std::optional<QPixmap> disabled = pictureIfExists(ButtonPictureFile(folder, size, index, false));
    if (!normal && !disabled)
        return;
    // The action carries the pictures: its button takes the action's icon whenever it changes.
    QIcon icon = action->icon();
    // The icon starts as the action's present one, so a state without a file keeps the look it
    // had.
    if (normal)
        icon.addPixmap(*normal, QIcon::Normal);
    if (disabled)
        icon.addPixmap(*disabled, QIcon::Disabled);
    action->setIcon(icon);
    // Only the normal picture sets the size; with just a disabled one the button keeps its icon
    // size.
    if (normal)
        button.setIconSize(normal->size());
}

} // namespace

// The folder is joined as it is, so it must end with '/'. Folder "skin/", size 24, index 7 and
// active give "skin/Icon24007_activ.png".
QString ButtonPictureFile(const QString &folder, int size, int imageIndex, bool active)
{
    return QStringLiteral("%1Icon%2%3%4")
        .arg(folder)
        .arg(size, 2, 10, QChar(u'0'))
        .arg(imageIndex, 3, 10, QChar(u'0'))
        .arg(active ? QStringLiteral("_activ.png") : QStringLiteral("_noactiv.png"));
}

// The index is padded with zeros: prefix "Tab" and index 12 give "Images/Tab012.png" under the
// program folder.
QString ImageListFile(const QString &programDir, const QString &prefix, int index)
{
    return QStringLiteral("%1Images/%2%3.png").arg(programDir, prefix).arg(index, 3, 10, QChar(u'0'));
}

void LoadSkinImages(QWidget &window, QLabel *logo, const SkinFolders &folders)
{
    try {
        const QString icon = folders.ProgramDir + QStringLiteral("Zorvintelle2.ico");
        if (imaging::pictureFileExists(icon)) {
            const imaging::CursorPicture picture = imaging::loadCursorFile(icon);
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(picture.Image)));
        }
        // The rotate cursor belongs to the canvas, which loads it with its hot spot.
        if (const std::optional<QPixmap> separator = pictureIfExists(folders.imagesDir() + QStringLiteral("Separator50.png"))) {
            for (QWidget *w : window.findChildren<QWidget *>()) {
                if (!w->objectName().startsWith(QStringLiteral("aoiSeparator50px")))
                    continue;
                if (auto *label = qobject_cast<QLabel *>(w)) {
                    label->setPixmap(*separator);
                } else {
                    if (auto *frame = qobject_cast<QFrame *>(w))
                        frame->setFrameShape(QFrame::NoFrame);
                    // A widget that is not a label shows the picture as its background brush,
                    // which repeats over its area. A child widget fills itself with that brush
                    // only when auto fill is on, so both settings are needed.
                    QPalette palette = w->palette();
                    palette.setBrush(QPalette::Window, QBrush(*separator));
                    w->setPalette(palette);
                    w->setAutoFillBackground(true);
                }
                w->setFixedWidth(separator->width());
            }
        }
        if (logo) {
            if (const std::optional<QPixmap> picture = pictureIfExists(folders.DataDir + QStringLiteral("Images/Logo.png")))
                logo->setPixmap(*picture);
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.WG.1036"), e.message());
    }
}

// Handles the object itself and then its whole subtree, depth first. An exception ends the walk at
// once, and buttons reached before it keep their new pictures.
void SkinComponentImages(QObject &root, const QString &folder)
{
    if (auto *button = qobject_cast<QToolButton *>(&root))
        skinButton(*button, folder);
    for (QObject *child : root.children())
        SkinComponentImages(*child, folder);
}

void SkinAllForms(const QString &folder)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && !(w->windowFlags() & Qt::Popup))
            SkinComponentImages(*w, folder);
    }
}

void LoadImageListPngs(QList<QImage> &list, const QString &programDir, const QString &prefix)
{
    try {
        // The list's length decides which files are tried: three entries look for 000 to 002.
        // Entries replaced before a failure stay replaced.
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (std::optional<QImage> image = imaging::loadImageFileIfExists(ImageListFile(programDir, prefix, int(i))))
                list[i] = std::move(*image);
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.WGDIL.496"), e.message());
    }
}

} // namespace zv::app
