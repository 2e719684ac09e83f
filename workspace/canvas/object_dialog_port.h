/*
 * Declares the adapter through which the object dialogs, knowing just ed::ObjectDialogHost, reach
 * the canvas host, the scene and the folders. It keeps no document data of its own: it holds three
 * references and passes the calls on to them or to shared helpers.
 */
#pragma once

// The object dialogs' view of the canvas: the selected object's scene record is previewed on the
// canvas, and stored through the host's one write path.

#include "editors/object_dialog_host.h"

namespace zv::doc {
struct Folders;
}

namespace zv::ws {

// Names alone are enough here because the class holds references; the .cpp includes the full
// types.
class CanvasHost;
class TForm_WorkSpace;

class CanvasDialogPort : public ed::ObjectDialogHost {
public:
    CanvasDialogPort(CanvasHost &host, TForm_WorkSpace &canvas, const doc::Folders &folders)
        : m_host(host), m_canvas(canvas), m_folders(folders)
    {
    }

    void locateObject(const doc::TObj &obj) override;
    QImage storedTexture(const doc::TObj &obj) override;
    std::optional<QImage> renderObjectBitmap(const doc::TObj &obj) override;
    bool hasShadowTexture(const doc::TObj &obj) override;
    void dropShadowTexture(doc::TObj &obj) override;
    void previewObject(doc::TObj &obj, const QImage *texture, const QImage *shadow) override;
    void storeObjectImages(const doc::TObj &obj, const QImage *texture, const QImage *shadow) override;
    // column is the name of the field the picture is read from.
    QImage storedPicture(const doc::TObj &obj, const QString &column) override;
    std::optional<QImage> renderObjectFrom(const doc::TObj &obj, const QImage &source) override;
    void storePhotoImages(const doc::TObj &obj, const QImage *fullImage, const QImage *texture,
                          const QImage *shadow) override;
    Reply askYesNoCancel(const QString &caption, const QString &text) override;
    const render::TGenArkusz &geometry() const override;
    QString framesFolder() const override;
    QString effectsFolder() const override;
    QString openFile(const QString &caption, const QString &folder, const QStringList &filters) override;
    QString saveFile(const QString &caption, const QString &folder, const QStringList &filters) override;
    QString text(int number, const QString &fallback) const override;

private:
    // Not owned: the host, the canvas and the folders must outlive the port, and the references
    // cannot be pointed elsewhere later.
    CanvasHost &m_host;
    TForm_WorkSpace &m_canvas;
    const doc::Folders &m_folders;
};

} // namespace zv::ws
