/*
 * Carries out the object dialogs' requests by passing them to the canvas host, the canvas widget,
 * the folder settings or DialogService. Previews change the scene's own record, while reads and
 * writes of stored pictures go through the host. A stored read first makes the object current and
 * then takes the blob from the album's object data.
 */
#include "workspace/canvas/object_dialog_port.h"

#include "document/album.h"
#include "document/folders.h"
#include "document/image_blob.h"
#include "document/lang_text.h"
#include "document/obj.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/texture.h"
#include "workspace/canvas/canvas_host.h"
#include "workspace/canvas/form_workspace.h"
#include "workspace/common/dialog_service.h"

namespace zv::ws {

void CanvasDialogPort::locateObject(const doc::TObj &obj)
{
    m_host.locateObject(obj);
}

// Without an album the answer is the texture made from empty bytes. locateObject has to come
// before the read, because BlobToTexture is given no ID and depends on the current row.
QImage CanvasDialogPort::storedTexture(const doc::TObj &obj)
{
    doc::Album *album = m_host.album();
    if (!album)
        return imaging::textureFromBytes({});
    m_host.locateObject(obj);
    return doc::BlobToTexture(album->sqlObiektyBin(), QStringLiteral("TEXTURA"));
}

std::optional<QImage> CanvasDialogPort::renderObjectBitmap(const doc::TObj &obj)
{
    return m_host.renderObjectBitmap(obj, 1);
}

bool CanvasDialogPort::hasShadowTexture(const doc::TObj &obj)
{
    const doc::TObj *rec = m_canvas.FindSceneObject(obj.ID);
    // An object that is not in the scene counts as having no shadow.
    return rec && rec->ShadowTexture != 0;
}

// The texture belongs to the scene's record, so the dialog's obj serves just for its ID.
void CanvasDialogPort::dropShadowTexture(doc::TObj &obj)
{
    if (doc::TObj *rec = m_canvas.FindSceneObject(obj.ID))
        m_canvas.DropShadowTexture(*rec);
}

void CanvasDialogPort::previewObject(doc::TObj &obj, const QImage *texture, const QImage *shadow)
{
    if (m_canvas.UpdateSceneObject(obj, texture, shadow))
        m_canvas.RedrawScene();
}

void CanvasDialogPort::storeObjectImages(const doc::TObj &obj, const QImage *texture, const QImage *shadow)
{
    // The null stands in the place of the full picture, which this path does not supply;
    // storePhotoImages does.
    m_host.storeObjectImages(obj, nullptr, texture, shadow);
}

// Unlike storedTexture this throws when no album is open, so callers must expect
// imaging::ImageError.
QImage CanvasDialogPort::storedPicture(const doc::TObj &obj, const QString &column)
{
    doc::Album *album = m_host.album();
    if (!album)
        throw imaging::ImageError(QStringLiteral("No album is open"));
    m_host.locateObject(obj);
    return doc::BlobToBitmap(album->sqlObiektyBin(), column);
}

std::optional<QImage> CanvasDialogPort::renderObjectFrom(const doc::TObj &obj, const QImage &source)
{
    return m_host.renderObjectFrom(obj, source);
}

void CanvasDialogPort::storePhotoImages(const doc::TObj &obj, const QImage *fullImage, const QImage *texture,
                                        const QImage *shadow)
{
    m_host.storeObjectImages(obj, fullImage, texture, shadow);
    // The editor is also opened by a double click, which leaves the actions as they were.
    m_host.updateActions();
}

ed::ObjectDialogHost::Reply CanvasDialogPort::askYesNoCancel(const QString &caption, const QString &text)
{
    // Any answer but Yes and No counts as Cancel.
    switch (DialogService::questionYesNoCancel(caption, text)) {
    case DialogService::Answer::Yes: return Reply::Yes;
    case DialogService::Answer::No: return Reply::No;
    default: return Reply::Cancel;
    }
}

const render::TGenArkusz &CanvasDialogPort::geometry() const
{
    return m_host.genArkusz();
}

QString CanvasDialogPort::framesFolder() const
{
    return m_folders.FramesDir();
}

QString CanvasDialogPort::effectsFolder() const
{
    return m_folders.EffectsDir();
}

QString CanvasDialogPort::openFile(const QString &caption, const QString &folder, const QStringList &filters)
{
    return DialogService::openFile(caption, folder, filters);
}

QString CanvasDialogPort::saveFile(const QString &caption, const QString &folder, const QStringList &filters)
{
    return DialogService::saveFile(caption, folder, filters);
}

QString CanvasDialogPort::text(int number, const QString &fallback) const
{
    const QString t = doc::LangText(number);
    return t.isEmpty() ? fallback : t;
}

} // namespace zv::ws
