/*
 * Turns the current sheet into the keys of a layout file. The writer walks the object dataset,
 * drops the kinds the options exclude and has LayoutObjectKeys express each remaining object
 * relative to the page area. The keys gather in one settings file, the background's keys come
 * last, and a single flush at the end writes them out.
 */
#include "wizard/layout_save.h"

#include "document/album.h"
#include "document/file_helpers.h"
#include "document/folders.h"
#include "document/obj.h"
#include "document/operation_services.h"
#include "document/params_text.h"
#include "document/settings_file.h"
#include "platform/db/database.h"
#include "wizard/page_layout_file.h"

namespace zv::wizard {

QString NewLayoutPath(const QString &folder, const QString &nameSuffix)
{
    return doc::NextFreeNumberedName(folder, QStringLiteral("Own"), nameSuffix);
}

namespace {

// Decides by the TYP of a row. Photo places pass whatever the options say; a kind not named here,
// such as XFOTKA, is left out of the layout.
bool kept(const QString &kind, const SaveLayoutOptions &o)
{
    if (kind == u"FOTKA")
        return true;
    if (kind == u"TEKST")
        return o.Texts;
    if (kind == u"KLIPART")
        return o.Cliparts;
    if (kind == u"KALENDARZ")
        return o.Calendars;
    return false;
}

void write(doc::SettingsFile &file, const QList<LayoutKey> &keys)
{
    for (const LayoutKey &k : keys)
        file.writeString(k.Section, k.Name, k.Value);
}

} // namespace

SaveLayoutResult SavePageLayout(doc::Album &album, const doc::SheetServices &sheets, const doc::Folders &folders,
                                const SaveLayoutOptions &options, const QString &uklad, const QString &path)
{
    SaveLayoutResult result;
    const std::optional<doc::PageGeometry> g = sheets.currentGeometry();
    // Without a current sheet geometry the area is worked out from 0 by 0.
    const PageArea area = PageAreaFor(g ? g->Width : 0, g ? g->Height : 0, uklad);
    doc::SettingsFile file(path, doc::SettingsFile::Writes::OnFlush, doc::SettingsFile::LineEnd::CRLF);
    file.clear();

    db::DataSet &objects = album.sqlObiekty();
    if (!objects.isEmpty()) {
        const doc::QualityThresholds thresholds = sheets.qualityThresholds();
        objects.first();
        while (!objects.eof()) {
            const doc::TObj obj(objects, album.sqlObiektyBin(), thresholds);
            if (kept(obj.TYP, options)) {
                const QList<LayoutKey> keys =
                    LayoutObjectKeys(obj, area, folders, options.Decorations && obj.TYP == u"FOTKA", options.Shadows);
                write(file, keys);
                // An object that yields no keys is not counted, so Objects can be smaller than the
                // number of rows that passed the filter.
                if (!keys.isEmpty())
                    ++result.Objects;
            }
            // A next() that leaves the record number unchanged ends the walk, so a cursor that
            // stays on the last row without reporting eof cannot loop forever.
            const int before = objects.recNo();
            objects.next();
            if (objects.recNo() == before)
                break;
        }
    }
    if (options.Background) {
        const doc::ParamsText params(album.sqlArkusze().asString(QStringLiteral("PARAMS")));
        write(file, LayoutBackgroundKeys(params, area.Side, folders, &result.BackgroundOutsideLibrary));
    }
    file.flush();
    return result;
}

} // namespace zv::wizard
