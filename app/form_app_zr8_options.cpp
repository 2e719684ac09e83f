// The main window's options panel (the album's editor options in the property grid) and the
// program's colour picker: its palettes folder, file dialogs and settings.
#include "app/form_app_zr8.h"

#include "document/album.h"
#include "document/folders.h"
#include "document/log.h"
#include "document/settings_file.h"
#include "editors/form_color.h"
#include "editors/form_color_filter.h"
#include "editors/frame_tabela.h"
#include "platform/core/error.h"
#include "render/gen_arkusz_render.h"
#include "workspace/common/dialog_service.h"

namespace zv::app {

// Fills the grid in a fixed order: the album's own table, then two rows that do not come from it,
// then the translation.
void TFormAppZR8::bindOptionsFrame(doc::Album &album)
{
    if (!FOpcje)
        return;
    // An album without readable options still opens; its panel stays empty.
    try {
        FOpcje->BindPropertyTable(
            album.IBTransactionAlbum(), QStringLiteral("OPCJE"), true, Qt::AlignRight,
            [this](const QString &group, const QString &name, const QString &value) { OptionChanged(group, name, value); },
            true);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.OA.1110"), e.message());
        // Leaves before the extra rows and the translation as well, so a failed table does not end
        // up as a half-filled grid.
        return;
    }
    // Without renderers the option shows as off. A set flag puts "1" in the row's value, a cleared
    // one "0".
    const bool def34 = m_renderers && m_renderers->photos().DefFrame34;
    // The group row goes in before its check box.
    FOpcje->AddPropertyRow(QStringLiteral("NewPhoto"), QString(), QStringLiteral("0"), QStringLiteral("Group"),
                           QString(), QString(), QString(), QStringLiteral("NewPhoto"));
    FOpcje->AddPropertyRow(QStringLiteral("DefFrame34"), def34 ? QStringLiteral("1") : QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("CheckBox"), QString(), QString(), QString(),
                           QStringLiteral("DefFrame34"));
    // Comes last so that the two added rows are there to be translated. ProgramDir must end with a
    // separator, because the file name is joined on directly.
    FOpcje->TranslatePropertyTable(m_folders->ProgramDir + QStringLiteral("Lang/Options.txt"));
}

void TFormAppZR8::clearOptionsFrame()
{
    // FOpcje is null again once FreeSideFrames has run.
    if (FOpcje)
        FOpcje->ClearGrid();
}

void TFormAppZR8::SetupColorPicker()
{
    // Form_Color() hands out a reference to one shared picker; the settings methods below reach
    // the same picker, so nothing is stored in the window.
    ed::TForm_Color &picker = ed::Form_Color();
    picker.setPalettesDir(m_folders->PalettesDir);
    // The picker's filter is passed on whole, as a list with one entry. The colour filter's
    // dialogs below split theirs instead.
    picker.setFileDialogs({[](const QString &caption, const QString &folder, const QString &filter) {
                               return ws::DialogService::openFile(caption, folder, {filter});
                           },
                           [](const QString &caption, const QString &folder, const QString &filter) {
                               return ws::DialogService::saveFile(caption, folder, {filter});
                           }});
    // The colour filter's matrix files live in the data folder and open through the same dialogs.
    ed::TForm_ColorFilter &filter = ed::Form_ColorFilter();
    filter.setMatrixDir(m_folders->DataDir + QStringLiteral("ColorMatrix/"));
    filter.setFileDialogs({[](const QString &caption, const QString &folder, const QString &filters) {
                               // The filters arrive in one string joined by ";;", while
                               // DialogService takes a list: "A;;B" becomes the two entries "A"
                               // and "B".
                               return ws::DialogService::openFile(caption, folder, filters.split(QStringLiteral(";;")));
                           },
                           [](const QString &caption, const QString &folder, const QString &filters) {
                               return ws::DialogService::saveFile(caption, folder, filters.split(QStringLiteral(";;")));
                           }});
}

void TFormAppZR8::LoadColorPickerSettings(doc::SettingsFile &file)
{
    // Two fallbacks lead to tab 0: a missing parameter yields the text "0", and a text that is no
    // number yields 0. A value of "2" gives tab 2.
    const int defaultTab =
        strToIntDef(m_master.params().MasterParam(QStringLiteral("inne_color"), QStringLiteral("default_tab"),
                                                  QStringLiteral("0")),
                    0);
    ed::Form_Color().LoadColorPickerSettings(file, defaultTab);
}

// An Exception is logged and goes no further, so the caller can carry on with whatever it saves
// next. Loading has no such guard and lets it through.
void TFormAppZR8::SaveColorPickerSettings(doc::SettingsFile &file)
{
    try {
        ed::Form_Color().SaveColorPickerSettings(file);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.ZINI.316"), e.message());
    }
}

} // namespace zv::app
