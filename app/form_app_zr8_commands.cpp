// The main window's action handlers (new, open, undo, full view, objects, order, info, help)
// and its album doors (open, leave, close, commit, undo to the last commit).

#include "app/form_app_zr8.h"

#include "app/full_view_dock.h"
#include "workspace/about/info_about.h"
#include "app/canvas_dock.h"
#include "document/lang_text.h"
#include "document/object_operations.h"
#include "workspace/common/dialog_service.h"
#include "workspace/library/photo_picker.h"
#include "workspace/library/photo_view.h"
#include "workspace/library/wizard_scenarios.h"
#include "workspace/send_order/form_send_order.h"
#include "workspace/skin/skin_engine.h"

#include <QApplication>
#include <QFileInfo>

namespace zv::app {

// --- Action handlers -----------------------------------------------------------------------------

void TFormAppZR8::featureUnavailable()
{
    // The answer for commands that need the OpenGL canvas while it is not in use. The English text
    // appears when the language file has no entry 1011.
    ws::DialogService::information(captionText(), doc::LangTextOr(1011, QStringLiteral("This function is not available yet.")));
}

void TFormAppZR8::aNewAlbumExecute()
{
    // The open album stays open behind the wizard, committed; a generated album replaces it.
    // A failed commit asks as closing does.
    if (!MayLeaveAlbum()) {
        // The album stays open after a refusal, but the commit was attempted, so the actions are
        // computed afresh.
        UpdateActions();
        return;
    }
    // The wizard is reused between runs, while its context is filled anew each time, so it sees
    // the current credentials, company and last folder.
    ws::TForm_AlbumWizard *wizard = albumWizard();
    if (m_masterParams.SkipPhotosStep)
        wizard->SkipPhotosStep();
    ws::TForm_AlbumWizard::GenerationContext context;
    context.folders = *m_folders;
    context.credentials = m_credentials;
    context.companyId = CompanyId;
    context.lastAlbumDir = m_album->LastAlbumDir;
    context.calendars = &Calendars();
    // Called with the path of the album to open. The old album is closed only here, so a wizard
    // that never calls this leaves it open. Closing before OpenAlbum also means that its
    // MayLeaveAlbum has no connected database to commit or ask about.
    context.openAlbum = [this](const QString &path) {
        // absolutePath gives no trailing slash, so one is added: /a/b/x.kdv2 is remembered as
        // /a/b/.
        m_album->LastAlbumDir = QFileInfo(path).absolutePath() + u'/';
        if (m_album->IBDatabaseAlbum().connected())
            CloseAlbum();
        OpenAlbum(path);
    };
    wizard->setGenerationContext(std::move(context));
    wizard->exec();
    UpdateActions();
}

ws::TForm_SendOrder *TFormAppZR8::sendOrderWizard()
{
    // Made on first use and then kept, with the window as its parent. The context is filled once,
    // at that moment.
    if (!Form_SendOrder) {
        ws::SendOrderContext context{*m_album, *m_renderers, m_master.params()};
        // Null tells the wizard that there was no master connection when it was made.
        context.masterTransaction = m_master.connected() ? &m_master.IBTransactionMaster() : nullptr;
        context.programDir = m_folders->ProgramDir;
        context.dataDir = m_folders->DataDir;
        context.tempDir = m_folders->TempDir;
        context.companyId = CompanyId;
        context.applicationTitle = QApplication::applicationDisplayName();
        // Passed by address, not by value, so the wizard works on the setting itself; m_settings
        // has to outlive it.
        context.lastExportDir = &m_settings->LastExportDir;
        Form_SendOrder = new ws::TForm_SendOrder(std::move(context), this);
        ws::GUI().SkinLateWindow(*Form_SendOrder);
    }
    return Form_SendOrder;
}

ws::TForm_AlbumWizard *TFormAppZR8::albumWizard()
{
    // Made on first use and then reused; the photo picker is wired in once, together with it.
    if (!Form_AlbumWizard) {
        Form_AlbumWizard = new ws::TForm_AlbumWizard(m_master, m_folders->DataDir, m_folders->ProgramDir, this);
        Form_AlbumWizard->setScenarioSource(library::MakeWizardScenarioSource());
        // The photo step's folder tree and photo list.
        auto *picker = new library::TFrmDirsFiles;
        picker->setObjectName(QStringLiteral("FPliki"));
        ws::TForm_AlbumWizard *wizard = Form_AlbumWizard;
        picker->SetOwnerCallbacks(nullptr, 0, [wizard](const QString &path) { wizard->PhotoListDoubleClicked(path); });
        // The wizard reaches the picker only through this set of functions. They hold a plain
        // pointer, so the picker must live as long as the wizard may call them.
        ws::TForm_AlbumWizard::PhotoSource source;
        source.widget = picker;
        source.selectedPaths = [picker] { return picker->FrmFiles1->selectedPaths(); };
        source.currentFolder = [picker] { return picker->CurrentFolder(); };
        source.showPreview = [](const QString &path, QWidget *anchor) {
            library::TForm_PhotoView::instance().ShowImagePreview(path, anchor, false);
        };
        source.markAdded = [picker](const QSet<QString> &added) { picker->FrmFiles1->setAddedPhotos(added); };
        source.startBrowsing = [picker] {
            picker->StartBrowsing(QStringLiteral("PLIKG"), QString(),
                                  QStringLiteral("*.jpeg;*.jpg;*.png;*.gif;*.tiff;*.tif;*.bmp"));
        };
        source.stopBrowsing = [picker] { picker->StopBrowsing(); };
        source.loadSettings = [picker](const QString &section, const doc::SettingsFile &file) {
            picker->LoadSettings(section, file);
        };
        source.saveSettings = [picker](const QString &section, doc::SettingsFile &file) {
            picker->SaveSettings(section, file);
        };
        Form_AlbumWizard->setPhotoSource(std::move(source));
        // The panel is found by its object name; without it no anchor is set.
        if (QWidget *area = Form_AlbumWizard->findChild<QWidget *>(QStringLiteral("AdvPanel5")))
            picker->FrmFiles1->setPreviewAnchor(area);
        ws::GUI().SkinLateWindow(*Form_AlbumWizard);
    }
    return Form_AlbumWizard;
}

void TFormAppZR8::aOpenAlbumExecute()
{
    // Starts in the folder used last, or in the standard albums folder while none is remembered.
    const QString path = ws::DialogService::openFile(
        captionText(), m_album->LastAlbumDir.isEmpty() ? m_folders->AlbumsDir() : m_album->LastAlbumDir,
        {doc::LangTextOr(1003, QStringLiteral("Albums")) + QStringLiteral(" (*.kdv2 *.fdb)"),
         doc::LangTextOr(1004, QStringLiteral("All files")) + QStringLiteral(" (*)")});
    // The file is chosen first, so a cancelled dialog neither commits nor asks. The album is then
    // opened directly, because this window's OpenAlbum would go through MayLeaveAlbum a second
    // time.
    if (!path.isEmpty() && MayLeaveAlbum()) {
        doc::BusyCursor busy(*this);
        m_album->OpenAlbum(path);
    }
    UpdateActions();
}

void TFormAppZR8::aUndoExecute()
{
    // Undo has no single steps: it returns to the last commit. The thumbnail is refreshed
    // afterwards, from the restored sheet.
    UndoToLastCommit();
    UpdateSheetThumbnail();
}

void TFormAppZR8::aFullViewExecute()
{
    if (!m_album->AlbumOpen)
        return;
    // Kept for comparison, because the view can move to another sheet of the same album.
    const int sheetId = m_album->currentSheetId();
    m_album->CommitAlbum();
    {
        // The host is declared before the view that uses it, so it is destroyed after it. The
        // block ends both before the main hook is attached again.
        FullViewDock host(*this);
        ws::TForm_FullView view(host, this);
        view.setWindowState(Qt::WindowMaximized);
        view.exec();
    }
    // The main hook again; the editor follows the sheet the view was closed on.
    m_album->setSheetHook({});
    m_album->attachSheetHook();
    // The editor is reloaded only after a real change, as when the view was opened on sheet 12 and
    // closed on 15.
    if (m_album->currentSheetId() != sheetId)
        m_album->sqlArkuszeAfterScroll();
    UpdateActions();
}

void TFormAppZR8::aAddPhotoExecute()
{
    // Both cases are listed because file patterns are case-sensitive on some platforms.
    const QStringList filters = {
        doc::LangTextOr(1005, QStringLiteral("All pictures")) + QStringLiteral(" (*.jpeg *.jpg *.png *.gif *.tiff *.tif *.bmp "
                                                                      "*.JPEG *.JPG *.PNG *.GIF *.TIFF *.TIF *.BMP)"),
        doc::LangTextOr(1006, QStringLiteral("JPEG pictures")) + QStringLiteral(" (*.jpeg *.jpg *.JPEG *.JPG)"),
        doc::LangTextOr(1007, QStringLiteral("PNG pictures")) + QStringLiteral(" (*.png *.PNG)"),
        doc::LangTextOr(1008, QStringLiteral("GIF pictures")) + QStringLiteral(" (*.gif *.GIF)"),
        doc::LangTextOr(1009, QStringLiteral("TIFF pictures")) + QStringLiteral(" (*.tiff *.tif *.TIFF *.TIF)"),
        doc::LangTextOr(1010, QStringLiteral("Bitmap pictures")) + QStringLiteral(" (*.bmp *.BMP)"),
        doc::LangTextOr(1004, QStringLiteral("All files")) + QStringLiteral(" (*)")};
    const QString path = ws::DialogService::openFile(captionText(), m_settings->LastImageDir, filters);
    if (!path.isEmpty()) {
        // Lets the closed dialog vanish from the screen before the loading keeps the window busy.
        QCoreApplication::processEvents();
        doc::BusyCursor busy(*this);
        AddImageObject(0, 0, QStringLiteral("FOTKA"), path);
    }
    // The focus is one of the inputs to the enabling rules, so it is set before UpdateActions. It
    // returns to the canvas panel after a cancelled dialog too.
    Panel2->setFocus();
    UpdateActions();
}

void TFormAppZR8::pictureNotRead(const QString &path)
{
    ws::DialogService::warning(captionText(),
                               doc::LangTextOr(1012, QStringLiteral("This picture cannot be read, so it was not placed:"))
                                   + u'\n' + path);
}

void TFormAppZR8::aAddTextExecute()
{
    AddContentObject(0, 0, QStringLiteral("TEKST"), QString());
    // The text editor opens on the new text.
    ws::CanvasWindow *cw = canvasWindow();
    // The new text is reached through the selection. The type test keeps the editor from opening
    // on some other object if the text was not added or not selected. A selected record implies
    // the OpenGL canvas, so canvasDock can be used here.
    if (doc::TObj *selected = cw ? cw->workSpace().SelectedObject() : nullptr; selected && selected->TYP == u"TEKST")
        canvasDock()->windowEditors().EditText(*selected);
    UpdateActions();
}

void TFormAppZR8::aEditBackgroundExecute()
{
    // Without an album or a current sheet there is no background to edit.
    if (!m_album || !m_album->AlbumOpen)
        return;
    const render::TArkusz *g = GenArkusz().Current();
    if (!g)
        return;
    // A one-sided sheet edits its only page; every other sheet starts from half 0.
    const int half = g->SZYK == u"XR" ? 2 : g->SZYK == u"LX" ? 1 : 0;
    // SZYK "XR" has given half 2 and "LX" half 1. The same half is checked here and then edited,
    // so the two calls must not drift apart.
    bool editable = false;
    if (ws::CanvasWindow *cw = canvasWindow()) {
        editable = cw->workSpace().CheckBackgroundEditable(half, true);
    } else {
        // The placeholder has no workspace to ask, so the answer comes from the PARAMS of the
        // current sheet's record, and the refusal is reported here.
        editable = ws::BackgroundHalfEditable(m_album->sqlArkusze().asString(QStringLiteral("PARAMS")), half);
        if (!editable)
            ws::DialogService::information(captionText(), doc::LangText(6017));
    }
    if (editable)
        EditBackground(half);
    UpdateActions();
}

void TFormAppZR8::aEditObjectExecute()
{
    // The canvas's double-click editor of the selected object.
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->EditSelectedObject();
    else
        featureUnavailable();
    UpdateActions();
}

void TFormAppZR8::aDeleteObjectExecute()
{
    if (!m_canvas->selectedObject())
        return;
    {
        // The inner block ends the busy cursor before the actions are updated; the handlers below
        // do the same.
        doc::BusyCursor busy(*this);
        DeleteObject(m_canvas->selectedObject()->ID);
    }
    UpdateActions();
}

void TFormAppZR8::aSetObjectOrderExecute(int position)
{
    // The raise and lower actions all end here with an absolute position, not a step. Without a
    // selection nothing happens.
    if (!m_canvas->selectedObject())
        return;
    {
        doc::BusyCursor busy(*this);
        // Works on a copy, so the record in hand stays valid while the canvas's own list is being
        // reordered.
        doc::TObj obj = *m_canvas->selectedObject();
        SetObjectOrder(obj, position);
    }
    UpdateActions();
}

void TFormAppZR8::aSendOrderExecute()
{
    if (!m_album->AlbumOpen)
        return;
    // Remembers where the user was, to return there after the wizard. Object id 0 means that
    // nothing was selected.
    int sheetId = m_album->currentSheetId();
    int objectId = m_canvas->selectedObject() ? m_canvas->selectedObject()->ID : 0;
    {
        // The order wizard walks the sheets with its own hook; ours comes back however it ends.
        struct Reattach {
            doc::Album &a;
            ~Reattach() { a.attachSheetHook(); }
        } reattach{*m_album};
        // Detached after the guard is set up, so the hook comes back even if something below
        // throws.
        m_album->detachSheetHook();
        m_album->CommitAlbum();
        ws::TForm_SendOrder *wizard = sendOrderWizard();
        // The wizard can send the user to a faulty place instead: its sheet and object then
        // replace the remembered ones.
        if (wizard->exec() == ws::TForm_SendOrder::kShowProblem) {
            sheetId = wizard->problemSheetId();
            objectId = wizard->problemObjectId();
        }
        // The wizard's hook is removed before locate, so that moving to the sheet sets off no
        // hook. Ours returns when the block ends, after the move.
        m_album->setSheetHook({});
        m_album->detachSheetHook();
        m_album->sqlArkusze().locate(QStringLiteral("ID"), sheetId);
    }
    // The move ran without a hook, so the sheet is loaded by hand, once. This must precede
    // selectObjectById, which needs the sheet's objects in the scene.
    m_album->sqlArkuszeAfterScroll();
    if (objectId != 0)
        selectObjectById(objectId, true);
    UpdateActions();
}

void TFormAppZR8::aInfoExecute()
{
    // Made on first use. The callback looks the canvas up at each call, so it stays valid when the
    // placeholder takes over.
    if (!m_about) {
        m_about = std::make_unique<ws::TInfoAbout>([this](bool frozen) {
            if (ws::CanvasWindow *cw = canvasWindow())
                cw->workSpace().FreezeCanvas(frozen);
        });
    }
    m_about->ShowAbout(m_folders->DataDir + QStringLiteral("Images/InfoAbout.png"));
}

void TFormAppZR8::aHelpExecute()
{
    // The same parameter decides in UpdateOptionalButtons whether the Help button is shown. It is
    // read only while connected; otherwise the address is empty.
    const QString address = m_master.connected()
                                ? m_master.params().MasterParam(QStringLiteral("internet"), QStringLiteral("pomoc"), {})
                                : QString();
    ws::DialogService::openExternalAddress(address, QStringLiteral("U1.aH.1"));
}

void TFormAppZR8::aObjectDialogExecute(const QString &action)
{
    if (!m_canvas->selectedObject())
        return;
    // The dialog edits the canvas's own record of the object in place.
    ws::CanvasWindow *cw = canvasWindow();
    // The test above can pass on the placeholder, which has a selection too, while this record is
    // null there; the command then ends in featureUnavailable.
    doc::TObj *selected = cw ? cw->workSpace().SelectedObject() : nullptr;
    if (selected && action == u"aCalendarEdit") {
        // The canvas opens the editor and stores its result.
        cw->EditSelectedCalendar();
    } else if (!selected || !canvasDock()->windowEditors().EditWithAction(action, *selected)) {
        // Reached without an OpenGL canvas record, or when EditWithAction returns false for this
        // action.
        featureUnavailable();
    }
    UpdateActions();
}

void TFormAppZR8::aDeleteMaskFrameObjectExecute()
{
    if (!m_canvas->selectedObject())
        return;
    {
        doc::BusyCursor busy(*this);
        // A copy again, because the operation may remove the canvas's record of the object.
        doc::TObj obj = *m_canvas->selectedObject();
        doc::ObjectOperations(*m_operations).DeleteKey(obj);
    }
    UpdateActions();
}

void TFormAppZR8::aQuitObjectExecute()
{
    if (!m_canvas->selectedObject())
        return;
    // Goes through m_canvas and not canvasWindow, so it serves the placeholder as well.
    m_canvas->dropSelection();
    m_canvas->redrawScene();
}

void TFormAppZR8::aMonitorCalibrationExecute()
{
    // Here the user asked for the window, hence true; the parameter lets another caller leave the
    // decision to the form.
    ShowCalibration(true);
}

void TFormAppZR8::ShowCalibration(bool always)
{
    ws::TForm_Calibration calibration(m_settings->CalibrationAtStart, this);
    calibration.ShowCalibration(always, m_folders->DataDir + QStringLiteral("Images/Calibration.png"));
}

// --- Album doors -------------------------------------------------------------------------------

void TFormAppZR8::OpenAlbum(const QString &path)
{
    // If the user refuses to lose unsaved changes, the current album stays open and the path is
    // dropped.
    if (MayLeaveAlbum())
        m_album->OpenAlbum(path);
    UpdateActions();
}

bool TFormAppZR8::MayLeaveAlbum()
{
    // The order of the tests matters. Without an album or a connected database there is nothing to
    // save and the answer is yes; otherwise the commit is really carried out, and only its failure
    // leads to the question. Calling this is therefore a save and not just a query.
    if (!m_album || !m_album->IBDatabaseAlbum().connected() || m_album->CommitAlbum())
        return true;
    return ws::DialogService::question(
        kTitle, doc::LangText(1050).isEmpty()
                    ? QStringLiteral("The album could not be saved. Close anyway and lose the changes since the "
                                     "last save?")
                    : doc::LangText(1050));
}

void TFormAppZR8::CloseAlbum()
{
    // Asks nothing. The path from the album wizard has already been through MayLeaveAlbum before
    // it gets here.
    m_album->CloseAlbum();
    UpdateActions();
}

bool TFormAppZR8::CommitAlbum()
{
    return m_album->CommitAlbum();
}

void TFormAppZR8::UndoToLastCommit()
{
    // The sheet is reloaded after the rollback, so that the editor shows the restored data and not
    // the discarded changes.
    m_album->UndoToLastCommit();
    m_album->sqlArkuszeAfterScroll();
}

} // namespace zv::app
