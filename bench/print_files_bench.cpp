// All the print files of an order: a 20-spread album of the largest demo product (30 x 30 cm
// pages at 300 dpi) with six 24-megapixel photos on every spread, every sheet rendered for print,
// marked, encoded as JPEG and written into its export file by the order's print files, as the
// order wizard's "Generate all selected pages" runs it. In the same run it measures the floor the
// job cannot go below: every photo of the album decoded once in full, one after the other, and
// every sheet encoded once with the same encoder and quality. Prints the time and the peak memory
// of each phase and checks the targets: job at most 1.3 times the floor, and the memory the job
// adds at most 4 times one sheet bitmap, however many sheets there are.
//
// Usage: bench_print_files [--cores N] [--sheets N]
//   --cores N: run on the first N processors only (all by default)
//   --sheets N: spreads in the album (20 by default)

#include "bench/bench_album.h"
#include "bench/bench_support.h"
#include "document/album.h"
#include "document/album_view.h"
#include "document/log.h"
#include "document/params.h"
#include "document/units.h"
#include "order/export_container.h"
#include "order/page_grid_model.h"
#include "order/print_files.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sched.h>
#include <vector>

using namespace zv;
using bench::kPhotoCount;
using bench::kPhotoHeight;
using bench::kPhotoWidth;

namespace {

using bench::kCredentials;
using bench::programFolder;

// The album: the product's parameters, then the spreads, each with the six photos in its frames
// (every photo row holds its own copy of the picture, as the program stores it).
QString buildAlbum(const QString &folder, const std::vector<QByteArray> &photos, int sheets, int page)
{
    const QString path = folder + QStringLiteral("bench.kdv2");
    bench::AlbumFile album(path);
    const auto exec = [&](const char *sql, const QVariantMap &binds) { album.exec(sql, binds); };
    const bench::Layout layout = bench::sheetLayout(page);
    const QByteArray view = imaging::encodeImage(
        imaging::smoothScaled(imaging::decodeImage(photos[0]), QSize(kPhotoWidth * 3 / 10, kPhotoHeight * 3 / 10)),
        QStringLiteral("image/jpeg"));
    for (int s = 0; s < sheets; ++s) {
        const int sheetId = 100 + s;
        exec("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (:id, :k, 'LR', :p)",
             {{"id", sheetId}, {"k", s + 1},
              {"p", QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=F4F0E8\r\nTyp2=KOLOR\r\nKolorA2=E8F0F4")}});
        exec("insert into ARKUSZEBIN (ID, ARKUSZID) values (:id, :s)", {{"id", sheetId + 5000}, {"s", sheetId}});
        for (int i = 0; i < kPhotoCount; ++i) {
            const int objectId = 10000 + s * 10 + i;
            const QRect r = layout.photos[size_t(i)];
            exec("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS) "
                 "values (:id, :s, :k, 'FOTKA', :x, :y, :w, :h, 0, 100, :f, :p)",
                 {{"id", objectId}, {"s", sheetId}, {"k", i + 1}, {"x", r.x()}, {"y", r.y()}, {"w", r.width()},
                  {"h", r.height()}, {"f", QStringLiteral("photo%1.jpg").arg(i + 1)},
                  {"p", bench::cropParams(r.size())}});
            exec("insert into OBIEKTYBIN (ID, OBIEKTID, FULLBIN, VIEWBIN) values (:id, :o, :f, :v)",
                 {{"id", objectId + 50000}, {"o", objectId}, {"f", photos[size_t(i)]}, {"v", view}});
        }
    }
    album.finish();
    return path;
}

double mb(double kb)
{
    return kb / 1024.0;
}

void limitToCores(int cores)
{
    cpu_set_t allowed, set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &set);
            ++taken;
        }
    }
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        std::perror("sched_setaffinity");
}

struct NoMaster : doc::MasterParamSource {
    QString MasterParam(const QString &, const QString &, const QString &def) const override { return def; }
};

} // namespace

int main(int argc, char **argv)
{
    int cores = 0;
    int sheets = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cores") == 0 && i + 1 < argc)
            cores = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--sheets") == 0 && i + 1 < argc)
            sheets = std::max(1, std::atoi(argv[++i]));
    }
    const int processors = QThread::idealThreadCount();
    if (cores > 0)
        limitToCores(cores);

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    const QString base = withTrailingSlash(root.path());
    QDir().mkpath(base + QStringLiteral("data"));
    QDir().mkpath(base + QStringLiteral("fblock"));
    QDir().mkpath(base + QStringLiteral("export"));
    qputenv("ZORVINTELLE_DATA_DIR", (base + QStringLiteral("data")).toLocal8Bit());
    qputenv("FIREBIRD_LOCK", (base + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    doc::ErrorLog::open(base + QStringLiteral("bench.log"));

    const int page = doc::mmToPixels(300, 300);
    std::printf("Building the album (%d spreads, six %d x %d photos each)...\n", sheets, kPhotoWidth, kPhotoHeight);
    std::fflush(stdout);
    std::vector<QByteArray> photos;
    for (int i = 0; i < kPhotoCount; ++i)
        photos.push_back(imaging::encodeImage(bench::photoLikeImage(kPhotoWidth, kPhotoHeight, 11 + unsigned(i) * 13),
                                              QStringLiteral("image/jpeg")));
    const QString albumPath = buildAlbum(base, photos, sheets, page);

    doc::AlbumView view;
    render::TGenArkusz geometry(programFolder() + QStringLiteral("Images/"));
    doc::Album album(view, geometry, kCredentials);
    album.OpenAlbum(albumPath);
    render::GenArkuszRender renderers(album, geometry, programFolder() + QStringLiteral("Images/"));
    order::PageGridModel grid;
    order::PrintFiles files(album, renderers, grid, {base + QStringLiteral("export/"), QStringLiteral("BENCH")});
    const NoMaster master;
    files.FillPageGrid(master);

    // The job, once: every sheet into its export file.
    const double before = bench::readStatusKb("VmRSS:");
    bench::resetPeak();
    QElapsedTimer t;
    t.start();
    files.aGenAllPagesExecute();
    const double jobMs = double(t.nsecsElapsed()) / 1e6;
    const double jobPeak = bench::readStatusKb("VmHWM:");
    const double jobAdded = mb(std::max(0.0, jobPeak - before));

    int complete = 0;
    qint64 exportBytes = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        complete += grid.row(r).State == u"1";
        exportBytes += QFile(grid.row(r).FilePath).size();
    }
    // One sheet as the lab gets it: its size, and the picture the floor encodes.
    const auto contents = order::ReadExportFile(grid.row(1).FilePath, "BENCH");
    if (!contents || contents->Records.isEmpty()) {
        std::fprintf(stderr, "No print file was written (see %s)\n", qPrintable(base + QStringLiteral("bench.log")));
        return 1;
    }
    const QImage sheet = imaging::decodeImage(contents->Records[0].Bytes);
    const double bitmapMb = double(sheet.width()) * sheet.height() * 4 / (1024.0 * 1024.0);

    // The floor: every photo of the album decoded in full, one after the other, and every sheet
    // encoded once at the job's quality.
    const bench::Measure decode = bench::measureStep(
        [&] {
            for (int s = 0; s < sheets; ++s)
                for (const QByteArray &photo : photos)
                    if (imaging::decodeImage(photo).size() != QSize(kPhotoWidth, kPhotoHeight))
                        std::fprintf(stderr, "Unexpected photo size\n");
        },
        1);
    const imaging::Encoder jpeg = imaging::encoderFor(QStringLiteral("image/jpeg"));
    const QImage sheetArgb = sheet.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bench::Measure encode = bench::measureStep(
        [&] {
            for (int s = 0; s < sheets; ++s)
                imaging::encodeImage(sheetArgb, jpeg, files.settings().Quality);
        },
        1);
    const double floorMs = decode.ms + encode.ms;

    std::printf("\nSheets: %d of %d complete, each %d x %d pixels (a %.1f MB bitmap); export files %.1f MB\n",
                complete, grid.rowCount() - 1, sheet.width(), sheet.height(), bitmapMb, exportBytes / 1048576.0);
    std::printf("Processors used: %d of %d\n\n", QThread::idealThreadCount(), processors);
    std::printf("%-44s %10s %10s\n", "phase", "ms", "added MB");
    std::printf("%-44s %10.0f %10.1f\n", "job: every sheet into its export file", jobMs, jobAdded);
    std::printf("%-44s %10.0f %10.1f\n", "floor: every photo decoded in full", decode.ms, decode.addedMb);
    std::printf("%-44s %10.0f %10.1f\n", "floor: every sheet encoded once", encode.ms, encode.addedMb);
    std::printf("%-44s %10.0f\n", "floor total", floorMs);

    doc::ErrorLog::close();
    QFile log(base + QStringLiteral("bench.log"));
    if (log.open(QIODevice::ReadOnly) && log.size() > 0)
        std::printf("\nThe job logged:\n%s", log.readAll().constData());

    const double timeRatio = jobMs / floorMs;
    const double memoryRatio = jobAdded / bitmapMb;
    const bool ok = complete == sheets && timeRatio <= 1.3 && memoryRatio <= 4.0;
    std::printf("\ntime:   job / floor            = %5.2f  (target <= 1.3)  %s\n", timeRatio,
                timeRatio <= 1.3 ? "PASS" : "FAIL");
    std::printf("memory: added peak / bitmap    = %5.2f  (target <= 4)    %s\n", memoryRatio,
                memoryRatio <= 4.0 ? "PASS" : "FAIL");
    album.CloseAlbum();
    return ok ? 0 : 2;
}
