/*
 * Turns grid rows into export files and reads those files back for the preview. For a row, the
 * album's sheet cursor is moved, the geometry chosen from that record, the sheet rendered and cut
 * by its kind, and its images marked, encoded and saved as one file. The order is fixed, since
 * geometry and objects follow the current sheet. Finished steps tick a counter in the grid, and a
 * row counts as generated only when the counter meets the total worked out beforehand. m_running
 * keeps a second generation or preview from starting and is also how Stop reaches the loop.
 */
#include "order/print_files.h"

#include "document/album.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/params.h"
#include "document/params_text.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/core/memory.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"

#include <QFileInfo>

#include <cmath>

namespace zv::order {

namespace {

const QString kTag = QStringLiteral("USO.GEN.1101");

QString centred(int text)
{
    return QStringLiteral("<P align=\"center\">") + doc::LangText(text) + QStringLiteral("</P>");
}

// Holds the album's sheet hook off while the print files move the sheet cursor, and puts it back.
class SheetHookOff {
public:
    // Remembers whether the hook was attached, so a guard made while it is already off leaves it
    // off at its end.
    explicit SheetHookOff(doc::Album &album) : m_album(album), m_attached(album.sheetHookAttached())
    {
        m_album.detachSheetHook();
    }
    ~SheetHookOff()
    {
        if (m_attached)
            m_album.attachSheetHook();
    }
    SheetHookOff(const SheetHookOff &) = delete;
    SheetHookOff &operator=(const SheetHookOff &) = delete;

private:
    doc::Album &m_album;
    bool m_attached;
};

// The run flag on for a scope; a flag cleared by Stop stays cleared.
class RunScope {
public:
    explicit RunScope(bool &flag) : m_flag(flag) { m_flag = true; }
    // Clears the flag whatever it was before, so scopes must not be nested: the inner one's end
    // would make the outer run look stopped.
    ~RunScope() { m_flag = false; }
    RunScope(const RunScope &) = delete;
    RunScope &operator=(const RunScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

ExportSettings ReadExportSettings(const doc::MasterParamSource &master)
{
    ExportSettings s;
    s.Format = master.MasterParam(QStringLiteral("album"), QStringLiteral("export_format"), QStringLiteral("JPG"));
    s.Quality = strToIntDef(master.MasterParam(QStringLiteral("album"), QStringLiteral("quality_jpg"), QStringLiteral("85")), 85);
    return s;
}

// Later cases override earlier ones, so Typ1 wins over binding and SZYK. The general totals allow
// n + 1 steps for a render, one for a record written, one after bound halves are joined and one
// after saving. With n = 10 a loose sheet gives 11 + 1 + 1 = 13, a bound one 22 + 2 + 1 + 1 = 26,
// bound CC 11 + 2 + 1 + 1 = 15. A formula must change together with the ticks it counts, or
// complete sheets stay at state "0".
int ExportProgressMax(int n, bool bound, const QString &szyk, const QString &typ1)
{
    int steps = bound ? (n + 3) * 2 : n + 3;
    if (szyk == u"XR" || szyk == u"LX")
        steps = bound ? n + 4 : n + 3;
    if (bound && szyk == u"CC")
        steps = n + 5;
    if (typ1 == u"OPouchFOTO")
        steps = 2 * n + 5;
    // Three ticks for a photo, two in ExportCoverPhotos and one in WriteExportRecord, and one
    // after saving: 4 photos give 13.
    if (typ1 == u"SKORA+FOTKA")
        steps = 3 * n + 1;
    return steps;
}

void OrderSheetAfterScroll(doc::Album &album)
{
    album.SelectSheetObjects(album.currentSheetId());
    album.RefreshBinDatasets(true, true);
}

PrintFiles::PrintFiles(doc::Album &album, render::GenArkuszRender &render, PageGridModel &grid, Config config,
                       PrintFilesHost *host)
    : m_album(album), m_render(render), m_grid(grid), m_config(std::move(config)), m_host(host)
{
}

PrintFiles::~PrintFiles() = default;

void PrintFiles::changed(int row)
{
    if (m_host)
        m_host->rowChanged(row);
}

void PrintFiles::FillPageGrid(const doc::MasterParamSource &master)
{
    RunScope run(m_running);
    m_grid.ResetPageGrid(true);
    std::vector<SheetEntry> sheets;
    bool plainMaterialCover = false;
    db::DataSet &ds = m_album.sqlArkusze();
    if (ds.isOpen() && !ds.isEmpty()) {
        // Walked without the sheet hook, and left where it was.
        const int current = ds.recNo();
        for (int r = 1; r <= ds.recordCount(); ++r) {
            ds.setRecNoSilently(r);
            const int kolej = ds.asInt(QStringLiteral("KOLEJ"));
            sheets.push_back({kolej, ds.asInt(QStringLiteral("ID"))});
            // Only a first sheet with KOLEJ 0 can lose its row, and only when Typ1 is exactly
            // SKORA. If its PARAMS cannot be read, the error is logged and the row stays.
            if (r == 1 && kolej == 0 && m_render.geometry().Cover()) {
                try {
                    plainMaterialCover =
                        doc::ParamsText(ds.asString(QStringLiteral("PARAMS"))).value(QStringLiteral("Typ1")) == u"SKORA";
                } catch (const Exception &e) {
                    doc::LogError(kTag, e.message());
                }
            }
        }
        ds.setRecNoSilently(current);
    }
    m_grid.Fill(sheets, plainMaterialCover);
    m_settings = ReadExportSettings(master);
}

bool PrintFiles::locateSheet(int id)
{
    // The hook stays off until this method returns, so the move does not fire it;
    // OrderSheetAfterScroll below does the reloading instead.
    SheetHookOff off(m_album);
    if (!m_album.sqlArkusze().isOpen() || !m_album.sqlArkusze().locate(QStringLiteral("ID"), id)) {
        doc::LogError(kTag, QStringLiteral("Sheet %1 is not in the album").arg(id));
        return false;
    }
    // After every locate, the sheet that was current already included: its own objects.
    OrderSheetAfterScroll(m_album);
    return true;
}

bool PrintFiles::selectSheetGeometry()
{
    // Reads the current sheet record, so locateSheet must have succeeded first. On false,
    // Current() is null and must not be dereferenced.
    m_render.geometry().SelectCurrentGeometry(m_album.sqlArkusze());
    return m_render.geometry().Current() != nullptr;
}

int PrintFiles::trim() const
{
    const render::TArkusz *g = m_render.geometry().Current();
    return g ? g->Bleed + g->Wrap : 0;
}

// Called by the writers here and, through TickRenderProgress, by the renderer. The step goes to
// ProgressRow, which GenerateSheetExport must set before rendering; 0 is the header and is
// ignored.
void PrintFiles::TickExportProgress()
{
    const int r = m_grid.ProgressRow;
    if (!m_grid.isDataRow(r))
        return;
    m_grid.row(r).Generate.Position += 1;
    changed(r);
}

void PrintFiles::aGenPageExecute(int row)
{
    if (m_running || !m_grid.isDataRow(row))
        return;
    RunScope run(m_running);
    keepLargeBlocksOutOfHeap();
    m_grid.ResetPageRow(row, false);
    changed(row);
    m_sheetsDone = 0;
    m_sheetsTotal = 1;
    if (m_host)
        m_host->runProgress(0, 1);
    GenerateSheetExport(row);
    if (m_host)
        m_host->runProgress(1, 1);
    m_grid.GeneratedCount = m_grid.CountGeneratedRows();
}

void PrintFiles::aGenAllPagesExecute()
{
    if (m_running)
        return;
    RunScope run(m_running);
    // So that the run holds one sheet's pictures at a time however many sheets it writes.
    keepLargeBlocksOutOfHeap();
    m_sheetsDone = 0;
    m_sheetsTotal = 0;
    for (int r = 1; r < m_grid.rowCount(); ++r)
        m_sheetsTotal += m_grid.row(r).Checked;
    if (m_host)
        m_host->runProgress(0, m_sheetsTotal);
    for (int r = 1; r < m_grid.rowCount(); ++r) {
        if (m_grid.row(r).Checked) {
            GenerateSheetExport(r);
            ++m_sheetsDone;
            if (m_host)
                m_host->runProgress(m_sheetsDone, m_sheetsTotal);
        }
        // Stop, pressed while the host pumps events, clears the flag. The sheet in hand has been
        // dealt with by then, and later rows keep their old state.
        if (!m_running)
            break;
    }
    m_grid.GeneratedCount = m_grid.CountGeneratedRows();
}

void PrintFiles::GenerateSheetExport(int row)
{
    if (!m_grid.isDataRow(row))
        return;
    ExportStreamWriter stream(CompanyIdBytes(m_config.CompanyId), m_random);
    // Returning here or at the geometry check leaves the row as it was, for this method has reset
    // nothing yet.
    if (!locateSheet(m_grid.row(row).id()))
        return;
    if (m_host)
        m_host->previewText(centred(19018));
    if (!selectSheetGeometry())
        return;
    const render::TArkusz &g = *m_render.geometry().Current();

    m_grid.ResetPageRow(row, false);
    const int n = m_album.sqlObiekty().isOpen() ? m_album.sqlObiekty().recordCount() : 0;
    const int expected = ExportProgressMax(n, g.Bind > 0, g.SZYK, g.Typ1);
    PageRow &r = m_grid.row(row);
    r.Generate = {true, 0, expected};
    r.Expected = expected;
    m_grid.ProgressRow = row;
    changed(row);

    render::RenderProgress *before = m_render.progress();
    m_render.setProgress(this);
    // Puts the former progress receiver back on every way out, including the return after a failed
    // save.
    struct Restore {
        render::GenArkuszRender &render;
        render::RenderProgress *progress;
        ~Restore() { render.setProgress(progress); }
    } restore{m_render, before};

    // ReadPreview relies on this order: company id, image count, then the records. The writers
    // below therefore start with the count.
    stream.WriteCompanyId();
    m_sheetIncomplete = false;
    try {
        if (g.Typ1 == u"SKORA+FOTKA")
            ExportCoverPhotos(stream, row);
        else if (g.Typ1.contains(u"OPouch"))
            ExportPouchPages(stream, row);
        else
            ExportSheetSides(stream, row);
    } catch (const Exception &e) {
        // A dataset that fails mid-sheet: what was written is kept; the row stays incomplete.
        m_sheetIncomplete = true;
        doc::LogError(kTag, e.message());
    }

    const QString path = ExportFileName(m_config.TempDir, m_grid.row(row).sheetNumber());
    try {
        ensureTempFolder(m_config.TempDir);
        SaveExportFile(stream.data(), path);
    } catch (const Exception &e) {
        doc::LogError(kTag, e.message(), true);
        m_grid.ResetPageRow(row, false);
        changed(row);
        return;
    }
    // Looked up again, since host callbacks ran in between and a reference into the rows would not
    // survive the vector being reallocated.
    PageRow &saved = m_grid.row(row);
    saved.Checked = true;
    saved.HasCheckBox = true;
    saved.FontBlack = true;
    // The tick for the saved file comes just below, so a complete sheet stands one short here:
    // with 13 expected, Position must be 12. An expected record that was not written has missed
    // its tick; the row then keeps its file and check mark but has state "0", and
    // CountGeneratedRows leaves it out.
    const bool complete = !m_sheetIncomplete && saved.Expected == saved.Generate.Position + 1;
    saved.State = complete ? QStringLiteral("1") : QStringLiteral("0");
    saved.FilePath = path;
    TickExportProgress();
    m_grid.LastClickedRow = row;
    changed(row);
}

void PrintFiles::WriteExportRecord(ExportStreamWriter &stream, QImage &image, int half, int row, int photo)
{
    // No record and no tick. The totals for bound XR and LX already leave out their absent side;
    // elsewhere a null image makes the sheet incomplete.
    if (image.isNull())
        return;
    try {
        // Marks and resolution go into the caller's own image, so the preview made from it
        // afterwards shows the marks too.
        DrawPrintMarks(image, ReadPrintMarkSettings(m_album.params(), m_render.geometry()));
        // Dots per inch to dots per metre: 300 / 0.0254 rounds to 11811.
        const int dotsPerMeter = int(std::lround(m_render.geometry().Dpi() / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        const QByteArray bytes = m_settings.isJpeg()
                                     ? imaging::encodeImage(image, QStringLiteral("image/jpeg"), m_settings.Quality)
                                     : imaging::encodeImage(image, QStringLiteral("image/png"));
        stream.WriteRecord(ExportRecordName(m_grid.row(row).sheetNumber(), photo, half, m_settings.Format), bytes);
    } catch (const Exception &e) {
        doc::LogError(kTag, e.message());
        return;
    }
    TickExportProgress();
}

void PrintFiles::ShowPreviewImage(const QImage &image, int row)
{
    if (!m_grid.isDataRow(row))
        return;
    if (m_host)
        m_host->previewImage({}, 0);
    if (!image.isNull()) {
        if (m_host)
            m_host->previewImage(image, trim());
        return;
    }
    if (m_host)
        m_host->previewText(centred(19020));
    // This also sets Expected to 0, which Position + 1 can never equal, so a sheet whose preview
    // failed during generation cannot end as complete.
    m_grid.ResetPageRow(row, false);
    m_grid.row(row).Checked = false;
    m_grid.row(row).FontBlack = false;
    changed(row);
}

void PrintFiles::ExportCoverPhotos(ExportStreamWriter &stream, int row)
{
    const int k = m_album.params().AlbumParamInt(QStringLiteral("okladka"), QStringLiteral("FotkaIlosc"), 0);
    stream.WriteImageCount(k);
    db::DataSet &objects = m_album.sqlObiekty();
    const doc::QualityThresholds thresholds{m_render.geometry().Dpi(), m_render.geometry().LowRes1(),
                                            m_render.geometry().LowRes2()};
    for (int i = 1; i <= k; ++i) {
        // Objects are taken from where the cursor stands, one for a photo. With k = 4 and three
        // objects the fourth pass finds the end: the file says 4 but holds at most 3 records, so
        // ReadPreview checks what remains before reading.
        if (objects.isEmpty() || objects.eof()) {
            // The lab expects k photos: the sheet is not complete.
            m_sheetIncomplete = true;
            doc::LogError(kTag, QStringLiteral("The cover has %1 photo windows of the %2 its product names")
                                    .arg(objects.recordCount())
                                    .arg(k));
            break;
        }
        const doc::TObj obj(objects, m_album.sqlObiektyBin(), thresholds);
        TickExportProgress();
        QImage photo = m_render.RenderObjectBitmap(obj, render::rmPrint);
        TickExportProgress();
        WriteExportRecord(stream, photo, 0, row, i);
        ShowPreviewImage(photo, row);
        objects.next();
    }
}

void PrintFiles::ExportPouchPages(ExportStreamWriter &stream, int row)
{
    // Both sides are rendered before anything is written, since the count comes first in the
    // stream and depends on them.
    QImage left = m_render.RenderCurrentSheet(render::rmPrint, render::sideLeft);
    QImage right = m_render.RenderCurrentSheet(render::rmPrint, render::sideRight);
    stream.WriteImageCount(!left.isNull() && !right.isNull() ? 2 : 1);
    WriteExportRecord(stream, left, 1, row, 0);
    WriteExportRecord(stream, right, 2, row, 0);
    const QImage preview = render::SheetRenderer::JoinPageImages(left, right, 50);
    left = {};
    right = {};
    ShowPreviewImage(preview, row);
}

void PrintFiles::ExportSheetSides(ExportStreamWriter &stream, int row)
{
    const render::TArkusz &g = *m_render.geometry().Current();
    const QString szyk = g.SZYK;
    const doc::ParamsText params(m_album.sqlArkusze().asString(QStringLiteral("PARAMS")));
    const int edge = g.Bleed + g.Wrap;
    if (g.Bind > 0) {
        stream.WriteImageCount(szyk.contains(u'X') ? 1 : 2);
        QImage left, right;
        if (szyk == u"CC") {
            QImage whole = m_render.RenderSheet(render::rmPrint, render::sideWhole, params);
            if (!whole.isNull()) {
                const int R = whole.width();
                // Each half runs past the middle by Bind + edge. With R = 2000, Bind = 40 and edge
                // = 60, h is 1100: left takes columns 0 to 1099, right 900 to 1999, and the 200 in
                // the middle are in both.
                const int h = g.Bind + R / 2 + edge;
                left = whole.copy(0, 0, h, whole.height()).convertToFormat(QImage::Format_ARGB32);
                right = whole.copy(R - h, 0, h, whole.height()).convertToFormat(QImage::Format_ARGB32);
            }
        } else {
            if (szyk != u"XR")
                left = m_render.RenderSheet(render::rmPrint, render::sideLeft, params);
            if (szyk != u"LX")
                right = m_render.RenderSheet(render::rmPrint, render::sideRight, params);
        }
        WriteExportRecord(stream, left, 1, row, 0);
        WriteExportRecord(stream, right, 2, row, 0);
        const QImage preview =
            render::SheetRenderer::JoinSheetHalves(left, right, edge, g.Bind, m_render.geometry().Uklad());
        left = {};
        right = {};
        TickExportProgress();
        ShowPreviewImage(preview, row);
        return;
    }
    stream.WriteImageCount(1);
    // CC and LR are rendered whole and LX as its left side; XR and any other value fall to the
    // right side.
    const int side = szyk == u"CC" || szyk == u"LR" ? render::sideWhole
                     : szyk == u"LX"                ? render::sideLeft
                                                    : render::sideRight;
    QImage image = m_render.RenderSheet(render::rmPrint, side, params);
    WriteExportRecord(stream, image, 0, row, 0);
    ShowPreviewImage(image, row);
}

// Needs a current geometry, which PreviewExport selects first. Fields must be read in the order
// they were written, since each read moves the reader on. A file that cannot be loaded gives a
// null image.
QImage PrintFiles::ReadPreview(const QString &path, int photo)
{
    std::optional<ExportStreamReader> reader =
        ExportStreamReader::LoadExportStream(path, CompanyIdBytes(m_config.CompanyId));
    if (!reader)
        return {};
    reader->ReadExportField(kCompanyIdWidth);
    const int count = reader->ReadExportInt(kImageCountWidth);
    const render::TArkusz &g = *m_render.geometry().Current();
    if (g.Typ1 == u"SKORA+FOTKA") {
        // photo is 1-based: photo 3 skips two records. If the file ends sooner, the image stays
        // null.
        for (int i = 1; i < photo; ++i)
            if (!reader->SkipRecord())
                break;
        QImage image;
        if (reader->remaining() >= kRecordNameWidth) {
            reader->ReadExportField(kRecordNameWidth);
            image = reader->ReadRecordImage();
        }
        if (m_host)
            m_host->coverPhotoButtons(count, photo);
        return image;
    }
    if (m_host)
        m_host->coverPhotoButtons(0, 0);
    QImage first, second;
    if (count != 0 && reader->remaining() > 0) {
        reader->ReadExportField(kRecordNameWidth);
        first = reader->ReadRecordImage();
    }
    if (count == 2 && reader->remaining() > 0) {
        reader->ReadExportField(kRecordNameWidth);
        second = reader->ReadRecordImage();
    }
    if (g.Typ1 == u"OPouchFOTO")
        return render::SheetRenderer::JoinPageImages(first, second, 50);
    return render::SheetRenderer::JoinSheetHalves(first, second, g.Bleed + g.Wrap, g.Bind, m_render.geometry().Uklad());
}

bool PrintFiles::SG2Click(int row, bool previewVisible)
{
    bool beep = false;
    if (!m_running && row != m_grid.LastClickedRow && m_grid.isDataRow(row) && m_grid.row(row).id() != 0 &&
        previewVisible)
        PreviewExport(row, 1);
    else if (m_grid.isDataRow(row) && m_grid.row(row).Send.Shown)
        beep = true;
    // Set last, because the test above compares the row with the previous click.
    m_grid.LastClickedRow = row;
    return beep;
}

void PrintFiles::PreviewExport(int row, int photo)
{
    // The header row has no sheet: nothing to preview and nothing to reset.
    if (!m_grid.isDataRow(row) || m_running)
        return;
    if (!locateSheet(m_grid.row(row).id()) || !selectSheetGeometry()) {
        ShowPreviewImage({}, row);
        return;
    }
    if (m_host)
        m_host->previewImage({}, 0);
    QImage image;
    const QString path = m_grid.row(row).FilePath;
    // With no file on disk the image stays null, and ShowPreviewImage then shows text 19020,
    // resets the row and unticks it.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        if (m_host)
            m_host->previewText(centred(19019));
        // On only while the file is read; it is off again before ShowPreviewImage runs.
        RunScope run(m_running);
        image = ReadPreview(path, photo);
    }
    ShowPreviewImage(image, row);
}

} // namespace zv::order
