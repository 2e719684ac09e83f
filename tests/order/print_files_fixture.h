/*
 * Opens an album file and joins the program's own geometry, renderer and PrintFiles to a page
 * grid, with fakes only for the master parameters and the form. A test builds a PrintRig, sets
 * master values if it needs any, calls fill() to make the rows and then drives files. Results are
 * read from the grid, from the export files and from what host recorded.
 */
#pragma once

// An album on disk opened as the program opens it, the program's renderers around it and the
// print files over a page grid, with a host that records what the wizard's form would show.

#include "document/album.h"
#include "document/album_view.h"
#include "document/params.h"
#include "order/page_grid_model.h"
#include "order/print_files.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"
#include "tests/render/sheet_render_album.h"
#include "tests/support/test_env.h"

#include <QMap>

#include <functional>
#include <memory>

namespace zv::test {

struct FakeMaster : doc::MasterParamSource {
    QMap<QString, QString> values; // "section/name"
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override
    {
        // A name not in the map gives the caller's default, so a test sets only what it changes,
        // before fill() hands the master over.
        return values.value(section + u'/' + name, def);
    }
};

struct RecordingHost : order::PrintFilesHost {
    int rowChanges = 0;
    QList<std::pair<int, int>> runSteps;
    QString lastText;
    QImage lastImage;
    // -1 tells "never reported" apart from a reported 0.
    int lastTrim = -1;
    int previews = 0;
    std::pair<int, int> buttons{-1, -1};
    std::function<void(int row)> onRowChanged;

    void rowChanged(int row) override
    {
        ++rowChanges;
        // The hook runs in the middle of generation, so a test can call Stop() from it.
        if (onRowChanged)
            onRowChanged(row);
    }
    void runProgress(int done, int total) override { runSteps.append({done, total}); }
    void previewText(const QString &html) override { lastText = html; }
    void previewImage(const QImage &image, int trim) override
    {
        lastImage = image;
        lastTrim = trim;
        previews += !image.isNull();
    }
    void coverPhotoButtons(int count, int shown) override { buttons = {count, shown}; }
};

inline constexpr char kCompany[] = "LAB-0042";

struct PrintRig {
    doc::AlbumView view;
    render::TGenArkusz geometry;
    std::unique_ptr<doc::Album> album;
    std::unique_ptr<render::GenArkuszRender> render;
    order::PageGridModel grid;
    RecordingHost host;
    FakeMaster master;
    QString tempDir;
    std::unique_ptr<order::PrintFiles> files;

    explicit PrintRig(const QString &path, const doc::DbCredentials &credentials = kRenderCredentials)
        : geometry(programDir() + QStringLiteral("Images/")),
          album(std::make_unique<doc::Album>(view, geometry, credentials)),
          tempDir(newTempFolder(QStringLiteral("print")))
    {
        album->OpenAlbum(path);
        render = std::make_unique<render::GenArkuszRender>(*album, geometry, programDir() + QStringLiteral("Images/"));
        files = std::make_unique<order::PrintFiles>(*album, *render, grid,
                                                    order::PrintFiles::Config{tempDir, QString::fromLatin1(kCompany)},
                                                    &host);
        // A fixed seed makes runs repeatable.
        files->random() = order::ExportRandom(11);
    }
    ~PrintRig()
    {
        // PrintFiles uses the renderer and the album, and the renderer uses the album, so they go
        // in this order before the album closes.
        files.reset();
        render.reset();
        album->CloseAlbum();
    }

    void fill() { files->FillPageGrid(master); }
    // The grid row of a sheet number, or -1.
    int rowOf(int kolej) const
    {
        // Row 0 is the header. Kolej is text, so the cover is found as "0".
        for (int r = 1; r < grid.rowCount(); ++r)
            if (grid.row(r).Kolej == QString::number(kolej))
                return r;
        return -1;
    }
};

} // namespace zv::test
