#pragma once

// What the object dialogs need of the canvas and the album: the canvas window implements it over
// its scene and its host (the main window's one write path), tests may fake it.

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::doc {
class TObj;
}
namespace zv::render {
class TGenArkusz;
}

namespace zv::ed {

class ObjectDialogHost {
public:
    virtual ~ObjectDialogHost() = default;

    // Puts the object cursor (and the image cursor with it) on the object's row.
    virtual void locateObject(const doc::TObj &obj) = 0;
    // The stored texture of the object's image row (TEXTURA), transparent when there is none.
    virtual QImage storedTexture(const doc::TObj &obj) = 0;
    // A new mode-1 render of the object (opacity applied); none when it cannot be made.
    virtual std::optional<QImage> renderObjectBitmap(const doc::TObj &obj) = 0;
    // Whether the canvas currently shows a shadow texture for the object.
    virtual bool hasShadowTexture(const doc::TObj &obj) = 0;
    virtual void dropShadowTexture(doc::TObj &obj) = 0;
    // The preview: the object's textures on the canvas replaced by those given, then a redraw.
    virtual void previewObject(doc::TObj &obj, const QImage *texture, const QImage *shadow) = 0;
    // The one write path (one undo step): the row and the textures given.
    virtual void storeObjectImages(const doc::TObj &obj, const QImage *texture, const QImage *shadow) = 0;
    // The photo editor's pictures and store: a picture column ("VIEWBIN", "FULLBIN") of the
    // object's image row, decoded (throws imaging::ImageError when it is empty or no picture); a
    // mode-1 render drawn from the given picture (the photo's 0.3 view) instead of the stored
    // one; the one write path with a new full-size photo, from which FULLBIN and VIEWBIN are
    // encoded again (none: both stay).
    virtual QImage storedPicture(const doc::TObj &obj, const QString &column) = 0;
    virtual std::optional<QImage> renderObjectFrom(const doc::TObj &obj, const QImage &source) = 0;
    virtual void storePhotoImages(const doc::TObj &obj, const QImage *fullImage, const QImage *texture,
                                  const QImage *shadow) = 0;
    // A question with Yes, No and Cancel (Cancel also when the box is closed).
    enum class Reply { Yes, No, Cancel };
    virtual Reply askYesNoCancel(const QString &caption, const QString &text) = 0;

    // The sheet geometry (the text editor's font sizes).
    virtual const render::TGenArkusz &geometry() const = 0;

    // The library folders of ".frame" and ".shadow" files, ending with '/'.
    virtual QString framesFolder() const = 0;
    virtual QString effectsFolder() const = 0;
    // File dialogs; "" when nothing was chosen.
    virtual QString openFile(const QString &caption, const QString &folder, const QStringList &filters) = 0;
    virtual QString saveFile(const QString &caption, const QString &folder, const QStringList &filters) = 0;
    // A numbered text of the language file, or the fallback.
    virtual QString text(int number, const QString &fallback) const = 0;
};

} // namespace zv::ed
