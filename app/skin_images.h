#pragma once

// The program's look from picture files: the application icon, the separators, the logo, the
// normal and disabled pictures of the buttons bound to an action with an image, and the entries
// of image lists. Every picture is optional: a missing file leaves the built-in look. Pictures go
// through the checked loader of platform/imaging.

#include <QImage>
#include <QList>
#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace zv::app {

// The property of an action that holds its picture's index in its image list (-1: none), and of
// the action the height of that list's pictures (0: the list has none; the button's "Tag" then
// gives the size).
inline constexpr const char *kImageIndexProperty = "ImageIndex";
inline constexpr const char *kImageSizeProperty = "ImageSize";

// folder + "Icon" + size (two digits) + index (three digits) + "_activ.png" or "_noactiv.png".
QString ButtonPictureFile(const QString &folder, int size, int imageIndex, bool active);
// programDir + "Images/" + prefix + index (three digits) + ".png".
QString ImageListFile(const QString &programDir, const QString &prefix, int index);

struct SkinFolders {
    QString ProgramDir; // ending with '/'
    QString DataDir;    // ending with '/'
    QString imagesDir() const { return ProgramDir + QStringLiteral("Images/"); }
};

// The icon of the application, the pictures of the separators (every component of the window
// whose name begins with "aoiSeparator50px", which takes the picture's width) and the logo. In
// one guarded block: the first picture that exists but cannot be loaded ends it, logged under
// "U1.WG.1036".
void LoadSkinImages(QWidget &window, QLabel *logo, const SkinFolders &folders);

// The buttons of a component tree: a tool button whose action has an image index of 0 or more
// takes the "_activ" picture as its normal and the "_noactiv" picture as its disabled picture,
// each when the file exists. A file that exists but cannot be loaded throws ImageError.
void SkinComponentImages(QObject &root, const QString &folder);
// SkinComponentImages over every top-level window of the application.
void SkinAllForms(const QString &folder);

// Replaces each entry of the list that has a picture file; the others keep theirs. Guarded: the
// first failure is logged under "U1.WGDIL.496" and ends it.
void LoadImageListPngs(QList<QImage> &list, const QString &programDir, const QString &prefix);

} // namespace zv::app
