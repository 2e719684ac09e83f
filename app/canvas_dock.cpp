/*
 * Connects the canvas window with the main window in both directions: the main window's requests
 * go on to the canvas's work space, and the canvas's requests and commands go back to the main
 * window. Object dialogs are made on first use by WindowEditors, which gets their host and the
 * calendar renderer through callbacks. That host is a port built on the work space, so dialogs,
 * port and canvas have to be taken down in that order.
 */
#include "app/canvas_dock.h"

#include "app/form_app_zr8.h"
#include "document/lang_text.h"
#include "document/obj.h"
#include "editors/form_obj_calendar.h"
#include "editors/form_obj_photo.h"
#include "editors/form_obj_text.h"
#include "editors/form_opacity.h"
#include "editors/form_photo_frame.h"
#include "editors/form_shadow.h"
#include "render/gen_arkusz_render.h"
#include "workspace/canvas/object_dialog_port.h"
#include "workspace/common/dialog_service.h"
#include "workspace/skin/skin_engine.h"

#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace zv::app {

namespace {

} // namespace

void WindowEditors::unavailable()
{
    ws::DialogService::information(doc::LangTextOr(1000, QStringLiteral("Zorvintelle")),
                                   doc::LangTextOr(1011, QStringLiteral("This function is not available yet.")));
}

// The callbacks are only stored here and first run when a dialog is needed, so neither the dialog
// port nor the calendar renderer has to exist yet.
WindowEditors::WindowEditors(std::function<ed::ObjectDialogHost &()> host,
                             std::function<cal::TForm_ObjCalendar &()> calendars, QWidget *parent)
    : m_host(std::move(host)), m_calendars(std::move(calendars)), m_parent(parent)
{
}

ed::TForm_ObjCalendar &WindowEditors::calendarEditor()
{
    // The renderer is asked for only on the first call; the file box and the skin are set once
    // too, because the same dialog serves every later edit.
    if (!m_calendar) {
        cal::TForm_ObjCalendar &renderer = m_calendars();
        m_calendar = std::make_unique<ed::TForm_ObjCalendar>(renderer.names(), renderer.folders(), m_parent);
        m_calendar->setOpenFile([](const QString &caption, const QString &start, const QStringList &filters) {
            return ws::DialogService::openFile(caption, start, filters);
        });
        m_calendar->setSkin(&ws::GUI());
    }
    return *m_calendar;
}

// The object is ignored: the dialog works on the values alone, so the caller fills them
// beforehand. True means the dialog was accepted.
bool WindowEditors::EditCalendar(const doc::TObj &, cal::CalendarEditValues &values)
{
    return calendarEditor().Execute(values) == QDialog::Accepted;
}

// Defined here because destroying the unique_ptr members needs the complete dialog types, which
// the header only forward-declares.
WindowEditors::~WindowEditors() = default;

void WindowEditors::EditText(doc::TObj &obj)
{
    if (!m_text)
        m_text = std::make_unique<ed::TForm_ObjText>(m_host(), m_parent);
    m_text->Execute(obj);
}

void WindowEditors::EditPhoto(doc::TObj &obj)
{
    // Other object types are dropped without a word, before any dialog is made.
    if (obj.TYP != u"FOTKA" && obj.TYP != u"XFOTKA")
        return;
    if (!m_photo) {
        m_photo = std::make_unique<ed::TForm_ObjPhoto>(m_host(), m_parent);
        // The switches may have arrived before the dialog existed, so the stored copy is applied
        // as soon as it is made.
        m_photo->ApplyPhotoFeatureSwitches(m_photoSwitches);
    }
    m_photo->Execute(obj);
}

void WindowEditors::setPhotoEditorSwitches(const QMap<QString, bool> &visible)
{
    // Kept even when the dialog already exists. Together with EditPhoto this covers both orders:
    // switches first and dialog later, or the reverse.
    m_photoSwitches = visible;
    if (m_photo)
        m_photo->ApplyPhotoFeatureSwitches(visible);
}

// True means a dialog was run, not that the user accepted it; false means an unknown action or,
// for the photo and text editors, an object of the wrong type. Opacity, shadow and frame check no
// type here, so their dialogs open for whatever object is passed.
bool WindowEditors::EditWithAction(const QString &action, doc::TObj &obj)
{
    if (action == u"aPhotoEdit") {
        // EditPhoto makes the same test but returns nothing, so it is repeated here to report the
        // refusal as false.
        if (obj.TYP != u"FOTKA" && obj.TYP != u"XFOTKA")
            return false;
        EditPhoto(obj);
    } else if (action == u"aTextEdit") {
        if (obj.TYP != u"TEKST")
            return false;
        EditText(obj);
    } else if (action == u"aOpacity") {
        if (!m_opacity)
            m_opacity = std::make_unique<ed::TForm_Opacity>(m_host(), m_parent);
        m_opacity->Execute(obj);
    } else if (action == u"aShadow") {
        if (!m_shadow)
            m_shadow = std::make_unique<ed::TForm_Shadow>(m_host(), m_parent);
        m_shadow->Execute(obj);
    } else if (action == u"aPhotoFrame") {
        if (!m_frame)
            m_frame = std::make_unique<ed::TForm_PhotoFrame>(m_host(), m_parent);
        m_frame->Execute(obj);
    } else {
        return false;
    }
    return true;
}

CanvasDock::CanvasDock(TFormAppZR8 &window, QWidget *parent) : m_app(window)
{
    // The dock is passed twice, once as the canvas's host and once as its commands. The window is
    // also a child of the parent widget, so the dock must be destroyed before that parent, or both
    // would delete it.
    m_window = std::make_unique<ws::CanvasWindow>(*this, *this, parent);
    // Both callbacks capture the dock and are called later; dialogHost() reads m_window, which is
    // why the window is made first. The dialogs get the main window as their parent, not the work
    // panel.
    m_editors = std::make_unique<WindowEditors>([this]() -> ed::ObjectDialogHost & { return dialogHost(); },
                                                [this]() -> cal::TForm_ObjCalendar & { return m_app.Calendars(); },
                                                &window);
}

CanvasDock::~CanvasDock()
{
    // The dialogs go before the canvas they preview on.
    m_editors.reset();
    // The port goes after the dialogs that were given it and before m_window, whose work space it
    // was built on; m_window itself is freed with the remaining members.
    m_port.reset();
}

// Built on the first request and then kept, so all dialogs share one port.
ed::ObjectDialogHost &CanvasDock::dialogHost()
{
    if (!m_port)
        m_port = std::make_unique<ws::CanvasDialogPort>(*this, m_window->workSpace(), m_app.folders());
    return *m_port;
}

// --- WorkSpaceCanvas ------------------------------------------------------------------------------

bool CanvasDock::contextReady() const
{
    return m_window->workSpace().glReady();
}

QWidget *CanvasDock::widget()
{
    return m_window.get();
}
QAction *CanvasDock::aPagePrevious()
{
    return m_window->action(QStringLiteral("aPagePrevious"));
}
QAction *CanvasDock::aPageNext()
{
    return m_window->action(QStringLiteral("aPageNext"));
}
QAction *CanvasDock::aZoomIn()
{
    return m_window->action(QStringLiteral("aZoomIn"));
}
QAction *CanvasDock::aZoomOut()
{
    return m_window->action(QStringLiteral("aZoomOut"));
}
QAction *CanvasDock::aZoomFit()
{
    return m_window->action(QStringLiteral("aZoomFit"));
}

void CanvasDock::HandleCanvasWheel(bool forward, Qt::KeyboardModifiers modifiers)
{
    m_window->workSpace().HandleCanvasWheel(forward, modifiers);
}

void CanvasDock::UpdateCanvasActions()
{
    // Besides the canvas's own actions this refreshes the main window's calendar frame actions;
    // the lower-case updateCanvasActions() below refreshes the canvas window alone.
    m_window->UpdateCanvasActions();
    m_app.UpdateCalendarFrameActions();
}

const doc::TObj *CanvasDock::selectedObject() const
{
    return m_window->workSpace().SelectedObject();
}

int CanvasDock::sceneObjectCount() const
{
    return int(m_window->workSpace().editor().Scene.SceneObjects.size());
}

void CanvasDock::dropSelection()
{
    m_window->editor().SelectObject(nullptr, true);
}

void CanvasDock::loadSheetIntoScene()
{
    // Without a current sheet the scene is emptied, so objects of the previous sheet do not stay
    // on screen.
    if (const render::TArkusz *g = m_app.GenArkusz().Current())
        m_window->workSpace().LoadSheetIntoScene(*g);
    else
        m_window->workSpace().ClearScene();
    // Needed on both paths, as the page and zoom actions depend on what was just loaded or
    // cleared.
    m_window->UpdateCanvasActions();
}

void CanvasDock::clearScene()
{
    m_window->workSpace().ClearScene();
}

void CanvasDock::redrawScene()
{
    m_window->workSpace().RedrawScene();
}

// --- CanvasHost --------------------------------------------------------------------------------

doc::Album *CanvasDock::album()
{
    // Connected is enough: the open itself loads the first sheet before it sets AlbumOpen.
    doc::Album &a = m_app.album();
    return a.IBDatabaseAlbum().connected() ? &a : nullptr;
}

const render::TGenArkusz &CanvasDock::genArkusz() const
{
    return m_app.GenArkusz();
}

void CanvasDock::storeObjectImages(const doc::TObj &obj, const QImage *fullImage, const QImage *texture,
                                   const QImage *shadow)
{
    m_app.StoreObjectImages(obj, fullImage, texture, shadow);
}

void CanvasDock::locateObject(const doc::TObj &obj)
{
    m_app.LocateObject(obj.ID);
}

std::optional<QImage> CanvasDock::renderObjectBitmap(const doc::TObj &obj, int mode)
{
    QImage image = m_app.renderers().RenderObjectBitmap(obj, mode);
    // A null image means nothing was rendered; turning it into an empty optional gives the canvas
    // one test for failure.
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> CanvasDock::renderObjectFrom(const doc::TObj &obj, const QImage &source)
{
    QImage image = m_app.renderers().RenderObjectBitmap(obj, 1, &source);
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> CanvasDock::renderPouchCover(const QStringList &sheetParams)
{
    // The renderer takes a parameter object rather than plain lines, so the sheet's lines are
    // wrapped in one first.
    doc::ParamsText params;
    params.setLines(sheetParams);
    QImage image = m_app.renderers().sheets().RenderPouchCover(params, 1);
    if (image.isNull())
        return std::nullopt;
    // The caller always gets 512 by 512 pixels. The aspect ratio is given up for that: a 1024 by
    // 768 picture is halved in width but only reduced to two thirds in height.
    if (image.size() != QSize(512, 512))
        image = image.scaled(512, 512, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QString CanvasDock::imagesDir() const
{
    return m_app.folders().ProgramDir + QStringLiteral("Images/");
}

void CanvasDock::replacePhoto(doc::TObj &target, const QString &file)
{
    m_app.ReplacePhoto(target, file);
}

void CanvasDock::addImageObject(QPoint at, const QString &kind, const QString &file)
{
    m_app.AddImageObject(at.x(), at.y(), kind, file);
}

void CanvasDock::applyCalendarFile(doc::TObj &target, const QString &file)
{
    m_app.ApplyCalendarFile(target, file);
}

void CanvasDock::addContentObject(QPoint at, const QString &kind, const QString &file)
{
    m_app.AddContentObject(at.x(), at.y(), kind, file);
}

void CanvasDock::applyLibraryItem(doc::TObj &target, const QString &kind, const QString &file)
{
    m_app.ApplyLibraryItem(target, kind, file);
}

void CanvasDock::applyLayoutFile(const QString &file)
{
    m_app.ApplyLayoutFile(file);
}

void CanvasDock::swapPhotos(int sourceId, int targetId)
{
    m_app.SwapPhotos(sourceId, targetId);
}

void CanvasDock::startDragImage(const QString &kind, const QString &file, const QImage &bitmap)
{
    // The platform's drag with this program's type; its picture under the mouse. The strip
    // switches sheets while it hovers over a thumbnail, and the canvas takes the drop.
    auto *drag = new QDrag(&m_window->workSpace());
    // The drag object is never deleted here, because Qt disposes of it once the drag is over.
    drag->setMimeData(ws::makeDragMimeData(kind, file));
    if (!bitmap.isNull()) {
        drag->setPixmap(QPixmap::fromImage(bitmap));
        // The hot spot is the picture's middle: a 200 by 100 bitmap is held at (100, 50). Without
        // a bitmap the platform's default drag picture is used.
        drag->setHotSpot(QPoint(bitmap.width() / 2, bitmap.height() / 2));
    }
    // This call returns only when the drag is over. Its result is not looked at, so DragEnded()
    // runs after a drop and after a cancelled drag alike.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    m_window->DragEnded();
}

void CanvasDock::editBackground(int side)
{
    m_app.EditBackground(side);
}

void CanvasDock::updateActions()
{
    m_app.UpdateActions();
}

void CanvasDock::updateCanvasActions()
{
    m_window->UpdateCanvasActions();
}

void CanvasDock::showQualityHint(const QString &text)
{
    // Shown once as the mouse comes onto the icon; an empty text (off the icon) takes it away.
    if (text == m_hint)
        return;
    // Remembering the empty text as well lets the same hint come back: after "A", "A", "", "A" the
    // tooltip is shown, left alone, hidden and shown again.
    m_hint = text;
    QToolTip::showText(QCursor::pos(), text, m_window.get());
}

// --- CanvasCommands ----------------------------------------------------------------------------

QAction *CanvasDock::mainAction(const QString &name)
{
    return m_app.action(name);
}

bool CanvasDock::editObjectEnabled()
{
    return m_app.actionEnabled(QStringLiteral("aEditObject"));
}

void CanvasDock::RotateFlipObject(doc::TObj &obj, const QString &mode)
{
    m_app.RotateFlipObject(obj, mode);
}

void CanvasDock::ApplyParamsToSheet(const doc::ParamKeys &keys, const QStringList &content, const QString &kind)
{
    m_app.ApplyParamsToSheet(keys, content, kind);
}

void CanvasDock::ApplyParamsToAllSheets(const doc::ParamKeys &keys, const QStringList &content, const QString &kind)
{
    m_app.ApplyParamsToAllSheets(keys, content, kind);
}

void CanvasDock::BackgroundToAllSheets()
{
    m_app.BackgroundToAllSheets();
}

void CanvasDock::ApplyBackgroundFile(const QString &path, int side)
{
    m_app.ApplyBackgroundFile(path, side);
}

ws::ObjectEditors &CanvasDock::editors()
{
    // An override from setEditors() wins until it is set back to null. It is not owned, so it must
    // live as long as it is set; windowEditors() still returns the dock's own editors meanwhile.
    return m_editorsOverride ? *m_editorsOverride : *m_editors;
}

QString CanvasDock::tempDir() const
{
    return m_app.folders().TempDir;
}

QString CanvasDock::text(int number, const QString &fallback) const
{
    return doc::LangTextOr(number, fallback);
}

QWidget *CanvasDock::callerWindow()
{
    return &m_app;
}

void CanvasDock::drawSpineOverlay(QPainter &painter, int width, int height, int sheetNumber)
{
    m_app.renderers().sheets().DrawSpineOverlayOnGraphics(painter, width, height, sheetNumber);
}

} // namespace zv::app
