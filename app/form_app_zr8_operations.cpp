// The main window's doors to the object, background and sheet operations of document/, and the
// services they run with. Each door only builds the operation over the window's context; what
// it does and how it fails is the operation's.

#include "app/background_editor_port.h"
#include "app/canvas_port.h"
#include "app/form_app_zr8.h"

#include "document/background_operations.h"
#include "document/log.h"
#include "document/object_clipboard.h"
#include "document/object_operations.h"
#include "document/object_store.h"
#include "document/photo_swap.h"
#include "document/sheet_list.h"
#include "document/sheet_thumbnails.h"
#include "editors/form_background.h"

#include <QAction>

namespace zv::app {

// The order matters: each object takes references to the ones made before it, and the album must
// already exist because it is dereferenced at once. FreeOperations takes them down in reverse.
void TFormAppZR8::CreateOperations()
{
    render::TGenArkusz &gen = m_geometry.GenArkusz();
    m_renderers = std::make_unique<render::GenArkuszRender>(*m_album, gen, QString(), &Calendars());
    // Borrows the background and sheet renderers out of m_renderers, so it must not outlive them.
    m_sheetServices = std::make_unique<render::AlbumSheetServices>(*m_album, gen, m_renderers->background(),
                                                                   m_renderers->sheets());
    m_pageLayouts = std::make_unique<wizard::TForm_PageLayout>(*m_album, m_renderers->objects(), *m_sheetServices,
                                                               *m_folders, &m_renderers->photos());
    // Comes last because it ties together the object renderer, the sheet services and the page
    // layouts made above. Each door below dereferences this context.
    m_operations = std::make_unique<doc::OperationContext>(
        doc::OperationContext{*m_album, m_renderers->objects(), *m_sheetServices, *m_pageLayouts});
    m_systemClipboard = std::make_unique<doc::SystemClipboard>();
    // m_clipboard is a plain pointer without ownership. Calling CreateOperations again puts the
    // system clipboard back, even after setClipboard had chosen another.
    m_clipboard = m_systemClipboard.get();
}

// Made at the first call, from CreateOperations or from SetupLibraryPanels, whichever comes first.
// m_folders must be set by then, as its program and calendar folders go into the constructor.
cal::TForm_ObjCalendar &TFormAppZR8::Calendars()
{
    if (!m_calendars)
        m_calendars = std::make_unique<cal::TForm_ObjCalendar>(m_folders->ProgramDir, m_folders->CalendarsDir());
    return *m_calendars;
}

// Users are released before what they use: the context, then the layouts, then the sheet services
// and finally the renderers. The calendars and the clipboard stay. No door may be called between
// this and the next CreateOperations.
void TFormAppZR8::FreeOperations()
{
    m_operations.reset();
    m_pageLayouts.reset();
    m_sheetServices.reset();
    m_renderers.reset();
}

// Null brings back the system clipboard. Another clipboard stays the caller's property and must
// live as long as it is set here.
void TFormAppZR8::setClipboard(doc::ClipboardText *clipboard)
{
    m_clipboard = clipboard ? clipboard : m_systemClipboard.get();
}

// Empty both without a canvas and without a selection; the callers cannot tell these apart.
std::optional<int> TFormAppZR8::selectedObjectId() const
{
    if (const doc::TObj *o = m_canvas ? m_canvas->selectedObject() : nullptr)
        return o->ID;
    return std::nullopt;
}

// --- Object write path ---------------------------------------------------------------------------

bool TFormAppZR8::LocateObject(int objectId)
{
    // The ObjectStore is a temporary that lives for this one statement, as are the operation
    // objects in the other doors. Nothing is kept between calls except what the context refers to,
    // and m_operations must not be null.
    return doc::ObjectStore(*m_operations).LocateObject(objectId);
}

// The images are borrowed for the call. The pointers are passed on untested, so what a null one
// means is settled in ObjectStore.
bool TFormAppZR8::StoreObject(const doc::TObj &obj, const QImage *full, const QImage *preview,
                              const QImage *texture, const QImage *shadow)
{
    return doc::ObjectStore(*m_operations).StoreObject(obj, full, preview, texture, shadow);
}

bool TFormAppZR8::StoreObjectImages(const doc::TObj &obj, const QImage *full, const QImage *texture,
                                    const QImage *shadow)
{
    // Unlike StoreObject, this door takes no preview image.
    return doc::ObjectStore(*m_operations).StoreObjectImages(obj, full, texture, shadow);
}

bool TFormAppZR8::StoreObjectFromImage(const doc::TObj &obj, const QImage *image)
{
    return doc::ObjectStore(*m_operations).StoreObjectFromImage(obj, image);
}

// Takes no identifier: it works on the current object, so the caller has to position on it first,
// for example with LocateObject.
void TFormAppZR8::RenderCurrentObjectTextures()
{
    doc::ObjectStore(*m_operations).RenderCurrentObjectTextures();
}

// --- Object operations ---------------------------------------------------------------------------

void TFormAppZR8::AddImageObject(double x, double y, const QString &kind, const QString &path)
{
    doc::ObjectOperations(*m_operations).AddImageObject(x, y, kind, path);
}

void TFormAppZR8::AddContentObject(double x, double y, const QString &kind, const QString &path)
{
    doc::ObjectOperations(*m_operations).AddContentObject(x, y, kind, path);
}

// The object comes by non-const reference, here and in the other doors that take one this way, so
// the operation may change the caller's copy. Pass the object that is to be used afterwards, not a
// scratch copy.
void TFormAppZR8::ReplacePhoto(doc::TObj &obj, const QString &path)
{
    doc::ObjectOperations(*m_operations).ReplacePhoto(obj, path);
}

void TFormAppZR8::ApplyCalendarFile(doc::TObj &obj, const QString &path)
{
    doc::ObjectOperations(*m_operations).ApplyCalendarFile(obj, path);
}

bool TFormAppZR8::RemoveDecorations(doc::TObj &obj)
{
    return doc::ObjectOperations(*m_operations).RemoveDecorations(obj);
}

bool TFormAppZR8::ClearPhoto(doc::TObj &obj)
{
    return doc::ObjectOperations(*m_operations).ClearPhoto(obj);
}

// Takes an identifier instead of an object, so the caller needs no loaded copy.
void TFormAppZR8::DeleteObject(int objectId)
{
    doc::ObjectOperations(*m_operations).DeleteObject(objectId);
}

void TFormAppZR8::RotateFlipObject(doc::TObj &obj, const QString &mode)
{
    doc::ObjectOperations(*m_operations).RotateFlipObject(obj, mode);
}

void TFormAppZR8::SetObjectOrder(doc::TObj &obj, int position)
{
    doc::ObjectOperations(*m_operations).SetObjectOrder(obj, position);
}

void TFormAppZR8::RenumberObjects()
{
    doc::ObjectOperations(*m_operations).RenumberObjects();
}

void TFormAppZR8::ApplyLibraryItem(doc::TObj &obj, const QString &kind, const QString &path)
{
    doc::ObjectOperations(*m_operations).ApplyLibraryItem(obj, kind, path);
}

// Also feeds the photo browser's marks through the source set in SetupLibraryFrame, which tests
// the album connection first and catches an Exception from here.
QStringList TFormAppZR8::ListUsedPhotoFiles()
{
    return doc::ObjectOperations(*m_operations).ListUsedPhotoFiles();
}

void TFormAppZR8::ApplyLayoutFile(const QString &path)
{
    doc::ObjectOperations(*m_operations).ApplyLayoutFile(path);
}

// The options grid calls this through the callback given in bindOptionsFrame, with the group, name
// and new value of the edited row.
void TFormAppZR8::OptionChanged(const QString &group, const QString &name, const QString &value)
{
    doc::ObjectOperations(*m_operations).OptionChanged(group, name, value);
}

// --- Background operations -----------------------------------------------------------------------

void TFormAppZR8::ApplyBackgroundFile(const QString &path, int side)
{
    doc::BackgroundOperations(*m_operations).ApplyBackgroundFile(path, side);
}

// Unlike ApplyBackgroundFile it takes a crop and hands the operation's int result back to the
// caller.
int TFormAppZR8::SetSheetBackgroundFromFile(const QString &path, int side, const QString &crop)
{
    return doc::BackgroundOperations(*m_operations).SetSheetBackgroundFromFile(path, side, crop);
}

void TFormAppZR8::EditBackground(int half)
{
    // Needs a fully open album, unlike the library services, which also answer while one is being
    // opened.
    if (!m_album || !m_album->AlbumOpen)
        return;
    // Done at each call and not only when the editor is made, because the current sheet may have
    // changed since the last edit.
    m_album->geometry().selectCurrentGeometry(*m_album);
    if (!m_backgroundEditor) {
        // The port is made first because the editor is constructed over a reference to it. Both
        // are kept for later calls, and the port has to live at least as long as the editor.
        m_backgroundPort = std::make_unique<BackgroundEditorPort>(*this);
        m_backgroundEditor = std::make_unique<ed::TForm_Background>(*m_backgroundPort, this);
    }
    m_backgroundEditor->Execute(half);
}

void TFormAppZR8::SetSheetBackground(const QString &type, const QString &path, int side,
                                     const doc::ParamsText &lines, const QImage *picture)
{
    doc::BackgroundOperations(*m_operations).SetSheetBackground(type, path, side, lines, picture);
}

void TFormAppZR8::BackgroundToAllSheets()
{
    doc::BackgroundOperations(*m_operations).BackgroundToAllSheets();
}

// Takes the same arguments as ApplyParamsToSheet; the two differ only in how many sheets they
// reach.
void TFormAppZR8::ApplyParamsToAllSheets(const QList<std::pair<QString, QString>> &keys,
                                         const QStringList &content, const QString &kind)
{
    doc::BackgroundOperations(*m_operations).ApplyParamsToAllSheets(keys, content, kind);
}

void TFormAppZR8::ApplyParamsToSheet(const QList<std::pair<QString, QString>> &keys, const QStringList &content,
                                     const QString &kind)
{
    doc::BackgroundOperations(*m_operations).ApplyParamsToSheet(keys, content, kind);
}

// --- Sheets, thumbnails, photo swap --------------------------------------------------------------

void TFormAppZR8::InsertSheet(int position)
{
    doc::SheetList(*m_operations).InsertSheet(position);
}

// Expects a sheet's identifier, whereas InsertSheet expects a position. Both are plain ints, so
// the compiler will not notice a mix-up.
void TFormAppZR8::DeleteSheet(int sheetId)
{
    doc::SheetList(*m_operations).DeleteSheet(sheetId);
}

void TFormAppZR8::ReorderSheets(const QList<int> &sheetIds, int recNo)
{
    doc::SheetList(*m_operations).ReorderSheets(sheetIds, recNo);
}

void TFormAppZR8::UpdateSheetThumbnail()
{
    doc::SheetThumbnails(*m_operations).UpdateSheetThumbnail();
}

void TFormAppZR8::RenderSheetThumbnail()
{
    doc::SheetThumbnails(*m_operations).RenderSheetThumbnail();
}

// Names its sheet by identifier; the two thumbnail doors above take none.
void TFormAppZR8::RenderOtherSheetThumbnail(int sheetId)
{
    doc::SheetThumbnails(*m_operations).RenderOtherSheetThumbnail(sheetId);
}

void TFormAppZR8::SwapPhotos(int a, int b)
{
    doc::PhotoSwap(*m_operations).SwapPhotos(a, b);
}

// --- Object clipboard ----------------------------------------------------------------------------

// The clipboard's files live only in the private temporary folder; without one (refused at
// start) nothing is copied, so they never land in the working folder.
bool TFormAppZR8::clipboardFolderReady() const
{
    // Only the path is tested, not whether the folder exists on disk.
    if (!m_folders->TempDir.isEmpty())
        return true;
    doc::LogError(QStringLiteral("U1.CO.2470"), QStringLiteral("There is no private temporary folder for the clipboard"));
    return false;
}

void TFormAppZR8::aCutExecute()
{
    // The clipboard object is built anew for each command from the current m_clipboard, so a
    // change through setClipboard counts from the next command on. With nothing selected an empty
    // optional is passed on, and ObjectClipboard has to deal with it.
    if (clipboardFolderReady())
        doc::ObjectClipboard(*m_operations, *m_clipboard, m_folders->TempDir).aCutExecute(selectedObjectId());
}

void TFormAppZR8::aCopyExecute()
{
    if (clipboardFolderReady())
        doc::ObjectClipboard(*m_operations, *m_clipboard, m_folders->TempDir).aCopyExecute(selectedObjectId());
}

void TFormAppZR8::aPasteExecute()
{
    // Pasting needs no selection, but it needs the temporary folder just as copying does.
    if (clipboardFolderReady())
        doc::ObjectClipboard(*m_operations, *m_clipboard, m_folders->TempDir).aPasteExecute();
}

// --- Window state the operations read and set ----------------------------------------------------

bool TFormAppZR8::deleteDecorationsActionVisible() const
{
    // An action that is not registered counts as not visible.
    const QAction *a = m_actions.value(QStringLiteral("aDeleteMaskFrameObject"));
    return a && a->isVisible();
}

// The flag lives in the photo renderer and nowhere else here, so a call without renderers is lost,
// and new renderers start with their own value. bindOptionsFrame reads it back from the same
// place.
void TFormAppZR8::setDefaultFrame34(bool on)
{
    if (m_renderers)
        m_renderers->photos().DefFrame34 = on;
}

// Ignored while there are no settings.
void TFormAppZR8::setLastImageDir(const QString &dir)
{
    if (m_settings)
        m_settings->LastImageDir = dir;
}

} // namespace zv::app
