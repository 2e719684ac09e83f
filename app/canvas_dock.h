#pragma once

// The OpenGL canvas window docked into the main window: what the main window uses of it
// (WorkSpaceCanvas), what the canvas needs of the main window (CanvasHost) and what the canvas
// window's commands run there (CanvasCommands). The main window cannot be the canvas's host
// itself: its album() and updateActions() already mean something else on it.

#include "app/canvas_port.h"
#include "workspace/canvas/canvas_host.h"
#include "workspace/canvas/canvas_window.h"

#include <QMap>

#include <functional>
#include <memory>

namespace zv::cal {
class TForm_ObjCalendar;
}
namespace zv::ed {
class ObjectDialogHost;
class TForm_ObjCalendar;
class TForm_ObjPhoto;
class TForm_ObjText;
class TForm_Opacity;
class TForm_PhotoFrame;
class TForm_Shadow;
} // namespace zv::ed
namespace zv::ws {
class CanvasDialogPort;
}

namespace zv::app {

class TFormAppZR8;

// The object editors of the main window, each made on first use and kept; the ones not there yet
// say so.
class WindowEditors : public ws::ObjectEditors {
public:
    WindowEditors(std::function<ed::ObjectDialogHost &()> host, std::function<cal::TForm_ObjCalendar &()> calendars,
                  QWidget *parent);
    ~WindowEditors() override;
    void EditPhoto(doc::TObj &obj) override;
    void EditText(doc::TObj &obj) override;
    bool EditCalendar(const doc::TObj &obj, cal::CalendarEditValues &values) override;
    // The dialog of a main-window action ("aPhotoEdit", "aTextEdit", "aOpacity", "aShadow", "aPhotoFrame") on
    // the object; false when that action has no dialog yet.
    bool EditWithAction(const QString &action, doc::TObj &obj);
    static void unavailable();

    ed::TForm_ObjText *textEditor() const { return m_text.get(); }
    // The calendar editor, made on first use.
    ed::TForm_ObjCalendar &calendarEditor();
    ed::TForm_ObjPhoto *photoEditor() const { return m_photo.get(); }
    // The master's switches of the photo editor's tools, kept for when it is made.
    void setPhotoEditorSwitches(const QMap<QString, bool> &visible);

private:
    std::function<ed::ObjectDialogHost &()> m_host;
    std::function<cal::TForm_ObjCalendar &()> m_calendars;
    QWidget *m_parent;
    std::unique_ptr<ed::TForm_ObjText> m_text;
    std::unique_ptr<ed::TForm_ObjPhoto> m_photo;
    QMap<QString, bool> m_photoSwitches;
    std::unique_ptr<ed::TForm_Opacity> m_opacity;
    std::unique_ptr<ed::TForm_Shadow> m_shadow;
    std::unique_ptr<ed::TForm_PhotoFrame> m_frame;
    std::unique_ptr<ed::TForm_ObjCalendar> m_calendar;
};

class CanvasDock : public WorkSpaceCanvas, public ws::CanvasHost, public ws::CanvasCommands {
public:
    CanvasDock(TFormAppZR8 &window, QWidget *parent);
    ~CanvasDock() override;

    ws::CanvasWindow &window() { return *m_window; }
    // Whether the canvas got its OpenGL context when it was first shown.
    bool contextReady() const;

    // WorkSpaceCanvas.
    QWidget *widget() override;
    QAction *aPagePrevious() override;
    QAction *aPageNext() override;
    QAction *aZoomIn() override;
    QAction *aZoomOut() override;
    QAction *aZoomFit() override;
    void HandleCanvasWheel(bool forward, Qt::KeyboardModifiers modifiers) override;
    void UpdateCanvasActions() override;
    const doc::TObj *selectedObject() const override;
    int sceneObjectCount() const override;
    void dropSelection() override;
    void loadSheetIntoScene() override;
    void clearScene() override;
    void redrawScene() override;

    // CanvasHost.
    doc::Album *album() override;
    const render::TGenArkusz &genArkusz() const override;
    void storeObjectImages(const doc::TObj &obj, const QImage *fullImage, const QImage *texture,
                           const QImage *shadow) override;
    void locateObject(const doc::TObj &obj) override;
    std::optional<QImage> renderObjectBitmap(const doc::TObj &obj, int mode) override;
    std::optional<QImage> renderObjectFrom(const doc::TObj &obj, const QImage &source) override;
    std::optional<QImage> renderPouchCover(const QStringList &sheetParams) override;
    QString imagesDir() const override;
    void replacePhoto(doc::TObj &target, const QString &file) override;
    void addImageObject(QPoint at, const QString &kind, const QString &file) override;
    void applyCalendarFile(doc::TObj &target, const QString &file) override;
    void addContentObject(QPoint at, const QString &kind, const QString &file) override;
    void applyLibraryItem(doc::TObj &target, const QString &kind, const QString &file) override;
    void applyLayoutFile(const QString &file) override;
    void swapPhotos(int sourceId, int targetId) override;
    void editBackground(int side) override;
    void startDragImage(const QString &kind, const QString &file, const QImage &bitmap) override;
    void updateActions() override;
    void updateCanvasActions() override;
    void showQualityHint(const QString &text) override;

    // CanvasCommands.
    QAction *mainAction(const QString &name) override;
    bool editObjectEnabled() override;
    void RotateFlipObject(doc::TObj &obj, const QString &mode) override;
    void ApplyParamsToSheet(const doc::ParamKeys &keys, const QStringList &content, const QString &kind) override;
    void ApplyParamsToAllSheets(const doc::ParamKeys &keys, const QStringList &content,
                                const QString &kind) override;
    void BackgroundToAllSheets() override;
    void ApplyBackgroundFile(const QString &path, int side) override;
    ws::ObjectEditors &editors() override;
    QString tempDir() const override;
    QString text(int number, const QString &fallback) const override;
    QWidget *callerWindow() override;
    void drawSpineOverlay(QPainter &painter, int width, int height, int sheetNumber) override;

    // The editors the double click reaches (tests put their own in; none: the window's).
    void setEditors(ws::ObjectEditors *editors) { m_editorsOverride = editors; }
    WindowEditors &windowEditors() { return *m_editors; }
    // What the object dialogs see of the canvas.
    ed::ObjectDialogHost &dialogHost();

private:
    TFormAppZR8 &m_app;
    ws::ObjectEditors *m_editorsOverride = nullptr;
    // A child widget of the work panel, freed with the dock (before the album it reads).
    std::unique_ptr<ws::CanvasWindow> m_window;
    std::unique_ptr<ws::CanvasDialogPort> m_port;
    std::unique_ptr<WindowEditors> m_editors;
    // The window's hint: the low-resolution text last shown over the canvas.
    QString m_hint;
};

} // namespace zv::app
