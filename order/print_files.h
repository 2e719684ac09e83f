#pragma once

// The print files of an order: every chosen sheet rendered at print size, split into the images
// the lab needs by its cover and binding kind, marked, encoded and written into one export file
// in the temporary folder; the page grid's rows keep what was generated. Runs on the caller's
// thread; every progress step goes to the host, which repaints and pumps events, so Stop can be
// pressed between sheets.

#include "order/export_container.h"
#include "order/page_grid_model.h"
#include "order/print_marks.h"
#include "render/render_progress.h"

#include <QImage>
#include <QString>

namespace zv::doc {
class Album;
class MasterParamSource;
} // namespace zv::doc
namespace zv::render {
class GenArkuszRender;
}

namespace zv::order {

// Read every time the grid is filled: master album/export_format (default "JPG") and
// album/quality_jpg (default "85"; 85 when it is no integer).
struct ExportSettings {
    QString Format = QStringLiteral("JPG");
    int Quality = 85;
    // Exactly "JPG" selects JPEG with the quality; any other text PNG (named with that text).
    bool isJpeg() const { return Format == u"JPG"; }
    bool operator==(const ExportSettings &) const = default;
};
ExportSettings ReadExportSettings(const doc::MasterParamSource &master);

// The expected progress steps of one sheet's complete run: n its object rows, bound a binding
// width above 0, szyk and typ1 the current geometry's.
int ExportProgressMax(int n, bool bound, const QString &szyk, const QString &typ1);

// What the wizard's form does for a run: repaint a row, show a preview, pump events.
class PrintFilesHost {
public:
    virtual ~PrintFilesHost() = default;
    // A row's cells changed (its bar moved, its state or box changed); the form repaints it and
    // pumps events (Stop may be pressed here).
    virtual void rowChanged(int row) = 0;
    // The whole run's progress: finished sheets of all, and the current sheet's steps.
    virtual void runProgress(int sheetsDone, int sheetsTotal) = 0;
    // The preview panel's text (rich text) and picture: the image less trim on every side; a
    // null image clears the picture.
    virtual void previewText(const QString &html) = 0;
    virtual void previewImage(const QImage &image, int trim) = 0;
    // The cover-photo buttons: none below 2; shown is the one pressed.
    virtual void coverPhotoButtons(int count, int shown) = 0;
};

// The wizard's sheet-change hook: the sheet's image row, its objects (all fetched), then the
// image rows refreshed. No commit, no canvas, no strip.
void OrderSheetAfterScroll(doc::Album &album);

class PrintFiles : private render::RenderProgress {
public:
    struct Config {
        QString TempDir;   // ends with '/'
        QString CompanyId;
    };

    PrintFiles(doc::Album &album, render::GenArkuszRender &render, PageGridModel &grid, Config config,
               PrintFilesHost *host = nullptr);
    ~PrintFiles() override;
    PrintFiles(const PrintFiles &) = delete;
    PrintFiles &operator=(const PrintFiles &) = delete;

    // The rows from the album's sheets (a plain material cover gets none) and the export settings.
    void FillPageGrid(const doc::MasterParamSource &master);
    void setSettings(const ExportSettings &settings) { m_settings = settings; }
    const ExportSettings &settings() const { return m_settings; }

    // "Generate page": the row, ticked or not (it is ticked once its file is saved).
    void aGenPageExecute(int row);
    // "Generate all selected pages": every ticked row in order; Stop ends the run after the sheet
    // in hand.
    void aGenAllPagesExecute();
    // One sheet into one export file.
    void GenerateSheetExport(int row);
    // Reads a row's export file back into the preview (photo is 1-based for covers with photo
    // windows).
    void PreviewExport(int row, int photo);

    // A click on a grid row: previews it when nothing runs, the row is not the one clicked last,
    // its sheet id is not 0 and the preview is visible. True when the form should beep instead
    // (a row being uploaded). The row becomes the last clicked one either way.
    bool SG2Click(int row, bool previewVisible);

    // The run flag: on while a generation or preview runs; Stop clears it.
    bool running() const { return m_running; }
    void Stop() { m_running = false; }

    // One step of the current progress row.
    void TickExportProgress();

    ExportRandom &random() { return m_random; }

private:
    void TickRenderProgress() override { TickExportProgress(); }
    bool locateSheet(int id);
    bool selectSheetGeometry();
    void ExportCoverPhotos(ExportStreamWriter &stream, int row);
    void ExportPouchPages(ExportStreamWriter &stream, int row);
    void ExportSheetSides(ExportStreamWriter &stream, int row);
    void WriteExportRecord(ExportStreamWriter &stream, QImage &image, int half, int row, int photo);
    void ShowPreviewImage(const QImage &image, int row);
    QImage ReadPreview(const QString &path, int photo);
    int trim() const;
    void changed(int row);

    doc::Album &m_album;
    render::GenArkuszRender &m_render;
    PageGridModel &m_grid;
    Config m_config;
    PrintFilesHost *m_host;
    ExportSettings m_settings;
    ExportRandom m_random;
    bool m_running = false;
    bool m_sheetIncomplete = false; // a writer stopped short of what the lab expects
    int m_sheetsDone = 0;
    int m_sheetsTotal = 0;
};

} // namespace zv::order
