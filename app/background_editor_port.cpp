/*
 * Answers the background editor's requests by passing each one to the main window or to an object
 * reached through it. The port holds only a reference to the window, so every answer reflects the
 * window's state at the time of the call, and the window has to outlive the port. Cover materials
 * are the one request with logic of its own, since they need a database that may be absent.
 */
#include "app/background_editor_port.h"

#include "app/form_app_zr8.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "platform/core/error.h"
#include "wizard/product_catalogue.h"
#include "workspace/common/dialog_service.h"

namespace zv::app {

QString BackgroundEditorPort::sheetParams()
{
    return m_window.album().sqlArkusze().asString(QStringLiteral("PARAMS"));
}

QByteArray BackgroundEditorPort::sheetPicture(const QString &column)
{
    return m_window.album().sqlArkuszeBin().asBlob(column);
}

const render::TGenArkusz &BackgroundEditorPort::genArkusz()
{
    return m_window.GenArkusz();
}

render::BackgroundService &BackgroundEditorPort::backgrounds()
{
    return m_window.renderers().background();
}

QList<wizard::CoverMaterial> BackgroundEditorPort::productMaterials()
{
    doc::MasterDatabase &master = m_window.master();
    // Without a master database the list is simply empty and nothing is logged.
    if (!master.connected())
        return {};
    try {
        db::Transaction &tr = master.IBTransactionMaster();
        // The inner call finds the material ids for the current template and the outer one loads
        // those materials, both in the same transaction.
        return wizard::LoadCoverMaterials(tr, wizard::ProductMaterialIds(tr, m_window.GenArkusz().TemplateId()));
    } catch (const Exception &e) {
        // A failed read is logged and also gives an empty list, so the editor cannot tell it from
        // a product without materials.
        doc::LogError(QStringLiteral("UBE.FMS.2"), e.message());
        return {};
    }
}

QString BackgroundEditorPort::albumParam(const QString &section, const QString &name, const QString &def)
{
    return m_window.album().params().AlbumParam(section, name, def);
}

void BackgroundEditorPort::setAlbumParam(const QString &section, const QString &name, const QString &value)
{
    m_window.album().params().SetAlbumParam(section, name, value);
}

QString BackgroundEditorPort::imagesDir()
{
    // The folder name is appended without a separator, so ProgramDir must already end in one.
    return m_window.folders().ProgramDir + QStringLiteral("Images/");
}

void BackgroundEditorPort::CommitAlbum()
{
    m_window.CommitAlbum();
}

void BackgroundEditorPort::SetSheetBackground(const QString &kind, const QString &path, int half,
                                              const doc::ParamsText &lines, const QImage *picture)
{
    m_window.SetSheetBackground(kind, path, half, lines, picture);
}

void BackgroundEditorPort::UpdateActions()
{
    m_window.UpdateActions();
}

bool BackgroundEditorPort::actionVisible(const QString &name)
{
    // An action the switches do not mention counts as visible; only a stored false hides it.
    return m_window.featureSwitches().backgroundEditor.visible.value(name, true);
}

QString BackgroundEditorPort::text(int number, const QString &fallback)
{
    return doc::LangTextOr(number, fallback);
}

BackgroundEditorPort::Answer BackgroundEditorPort::askYesNoCancel(const QString &caption, const QString &text)
{
    // Any answer other than Yes or No becomes Cancel, so an unexpected result never passes for a
    // decision.
    switch (ws::DialogService::questionYesNoCancel(caption, text)) {
    case ws::DialogService::Answer::Yes:
        return Answer::Yes;
    case ws::DialogService::Answer::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void BackgroundEditorPort::showMessage(const QString &caption, const QString &text)
{
    ws::DialogService::information(caption, text);
}

} // namespace zv::app
