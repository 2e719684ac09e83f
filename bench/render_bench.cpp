// The heavy job of the program: one print sheet of the largest demo product (a 30 x 30 cm spread
// at 300 dpi) with six 24-megapixel photos, two texts and a clipart, rendered for print and
// encoded as JPEG. In the same run it measures the floor the job cannot go below: decoding the
// six photos in full, one after the other, and encoding one image of the sheet's size with the
// same encoder. Prints the time (best of three) and the peak memory of every phase and checks
// the targets: total at most 1.5 times the floor, peak memory at most 4 times the sheet bitmap.
//
// Usage: bench_render [--cores N] [--save sheet.jpg]
//   --cores N: run on the first N processors only (all by default)
//   --save: keep the encoded sheet, to look at
//   --render-only N: build the album, then only render the sheet N times (for a profiler)

#include "bench/bench_album.h"
#include "bench/bench_support.h"
#include "document/album.h"
#include "document/album_view.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/units.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "render/arkusz.h"
#include "render/background.h"
#include "render/calendar_object.h"
#include "render/gen_arkusz.h"
#include "render/geometry_params.h"
#include "render/photo_object.h"
#include "render/sheet_objects.h"
#include "render/sheet_renderer.h"
#include "render/text_object.h"
#include "tools/demo_product.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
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

namespace {

const doc::DbCredentials kCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

using bench::cropParams;
using bench::cropRect;
using bench::kPhotoCount;
using bench::kPhotoHeight;
using bench::kPhotoWidth;
using bench::Layout;
using bench::sheetLayout;

QString programFolder()
{
    return withTrailingSlash(QStringLiteral(ZV_PROGRAM_DIR));
}

constexpr int kSheetId = 11;

struct ObjectRow {
    int id = 0;
    int kolej = 0;
    QString typ;
    QRect rect;
    QString plik;
    QString params;
    QByteArray full, view;
    QString tresc;
};

// Writes the sheet and its objects into a copy of the empty album, as the program stores them.
class AlbumWriter {
public:
    explicit AlbumWriter(const QString &path)
    {
        m_db.connect({path, kCredentials.user, kCredentials.password});
        m_tr = std::make_unique<db::Transaction>(m_db);
        int id = 900;
        for (const auto &p : tools::kClassicBook30Params)
            exec("insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (:id, :s, :n, :v)",
                 {{"id", ++id}, {"s", p[0]}, {"n", p[1]}, {"v", p[2]}});
    }

    void sheet(int id, int kolej, const QString &params)
    {
        exec("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (:id, :k, :u, :p)",
             {{"id", id}, {"k", kolej}, {"u", QStringLiteral("LR")}, {"p", params}});
        exec("insert into ARKUSZEBIN (ID, ARKUSZID) values (:id, :s)", {{"id", id + 5000}, {"s", id}});
    }

    void object(const ObjectRow &o)
    {
        exec("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS) "
             "values (:id, :s, :k, :t, :x, :y, :w, :h, 0, 100, :f, :p)",
             {{"id", o.id}, {"s", kSheetId}, {"k", o.kolej}, {"t", o.typ}, {"x", o.rect.x()}, {"y", o.rect.y()},
              {"w", o.rect.width()}, {"h", o.rect.height()}, {"f", o.plik}, {"p", o.params}});
        exec("insert into OBIEKTYBIN (ID, OBIEKTID, FULLBIN, VIEWBIN, TRESC) values (:id, :o, :f, :v, :r)",
             {{"id", o.id + 5000}, {"o", o.id}, {"f", blob(o.full)}, {"v", blob(o.view)},
              {"r", o.tresc.isEmpty() ? QVariant() : QVariant(o.tresc.toUtf8())}});
    }

    void finish()
    {
        m_tr->commit();
        m_tr.reset();
        m_db.disconnect();
    }

private:
    static QVariant blob(const QByteArray &b) { return b.isEmpty() ? QVariant() : QVariant(b); }
    void exec(const char *sql, const QVariantMap &binds)
    {
        db::execute(*m_tr, QString::fromLatin1(sql), binds);
    }

    db::Database m_db;
    std::unique_ptr<db::Transaction> m_tr;
};

// A round badge with a soft edge and a transparent surround, as a clipart PNG.
QByteArray clipartPng(int size)
{
    QImage image = imaging::newBitmap(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size / 2.0, size / 2.0, size / 2.0);
    g.setColorAt(0, QColor(255, 220, 60, 255));
    g.setColorAt(0.8, QColor(230, 120, 20, 230));
    g.setColorAt(1, QColor(230, 120, 20, 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0, 0, size, size));
    p.end();
    return imaging::encodeImage(image, QStringLiteral("image/png"));
}

// Writes the test photos as JPEG files (at the encoder's default quality, the way the program
// stores FULLBIN) and builds the album around them; returns the album's path.
QString buildAlbum(const QString &folder, const QStringList &photoFiles, int page)
{
    const QString path = folder + QStringLiteral("bench.kdv2");
    QFile::copy(programFolder() + QStringLiteral("NewAlbum.fdot"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    AlbumWriter w(path);
    w.sheet(kSheetId, 1, QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=F4F0E8\r\nTyp2=KOLOR\r\nKolorA2=E8F0F4"));
    const Layout layout = sheetLayout(page);
    int kolej = 0;
    for (int i = 0; i < kPhotoCount; ++i) {
        const QImage picture = bench::photoLikeImage(kPhotoWidth, kPhotoHeight, 11 + unsigned(i) * 13);
        imaging::saveImageFile(picture, photoFiles[i], imaging::encoderFor(QStringLiteral("image/jpeg")));
        QFile f(photoFiles[i]);
        f.open(QIODevice::ReadOnly);
        ObjectRow o;
        o.id = 100 + i;
        o.kolej = ++kolej;
        o.typ = QStringLiteral("FOTKA");
        o.rect = layout.photos[size_t(i)];
        o.plik = QStringLiteral("photo%1.jpg").arg(i + 1);
        o.params = cropParams(o.rect.size());
        o.full = f.readAll();
        o.view = imaging::encodeImage(imaging::smoothScaled(picture, QSize(kPhotoWidth * 3 / 10, kPhotoHeight * 3 / 10)),
                                      QStringLiteral("image/jpeg"));
        w.object(o);
    }
    const QRect wideRight = layout.photos[3];
    const QRect smallLeft = layout.photos[1];
    ObjectRow caption;
    caption.id = 200;
    caption.kolej = ++kolej;
    caption.typ = QStringLiteral("TEKST");
    caption.rect = QRect(smallLeft.x(), smallLeft.bottom() + 20, page - 2 * smallLeft.x(), page - smallLeft.bottom() - 40);
    caption.params = QStringLiteral("Font=Tahoma;24;0\r\nAlign=LC\r\nFontKolorA=303030FF");
    caption.tresc = QStringLiteral("Summer at the lake, August 2026");
    w.object(caption);
    ObjectRow title = caption;
    title.id = 201;
    title.kolej = ++kolej;
    title.rect = QRect(wideRight.x() + 200, wideRight.y() + 150, wideRight.width() - 400, 500);
    title.params = QStringLiteral("Font=Tahoma;60;1\r\nAlign=CC\r\nFontKolorA=FFFFFFFF\r\nTloKolorA=00000060");
    title.tresc = QStringLiteral("Holidays");
    w.object(title);
    ObjectRow clipart;
    clipart.id = 300;
    clipart.kolej = ++kolej;
    clipart.typ = QStringLiteral("KLIPART");
    const int c = 700;
    clipart.rect = QRect(wideRight.right() - c - c / 4, wideRight.bottom() - c / 2, c, c);
    clipart.plik = QStringLiteral("badge.png");
    clipart.params = QStringLiteral("PngSzer=%1\r\nPngWys=%1").arg(c);
    clipart.full = clipartPng(c);
    clipart.view = clipart.full;
    w.object(clipart);
    w.finish();
    return path;
}

// An open album and the renderer of the program around it.
struct Rig {
    doc::AlbumView view;
    doc::AlbumGeometry albumGeometry;
    std::unique_ptr<doc::Album> album;
    render::TGenArkusz geometry;
    render::BackgroundService background;
    render::PhotoRenderer photos;
    render::TextRenderer texts;
    render::PlaceholderCalendarRenderer calendars;
    render::SheetRenderer renderer;
    std::unique_ptr<render::AlbumSheetSource> source;

    explicit Rig(const QString &path)
        : album(std::make_unique<doc::Album>(view, albumGeometry, kCredentials)),
          geometry(programFolder() + QStringLiteral("Images/")),
          background(geometry, programFolder() + QStringLiteral("Images/")),
          photos(geometry, programFolder() + QStringLiteral("Images/")), texts(geometry),
          calendars(programFolder() + QStringLiteral("Images/")), renderer(geometry, background, photos, texts, calendars)
    {
        album->OpenAlbum(path);
        geometry.SetupAlbumGeometry(render::AlbumGeometryParams(album->params(), nullptr));
        source = std::make_unique<render::AlbumSheetSource>(
            *album, doc::QualityThresholds{geometry.Dpi(), geometry.LowRes1(), geometry.LowRes2()});
        album->sqlArkusze().locate(QStringLiteral("ID"), kSheetId);
    }
    ~Rig()
    {
        source.reset();
        album->CloseAlbum();
    }
};

double elapsedMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double mb(double kb)
{
    return kb / 1024.0;
}

struct Phase {
    const char *name;
    double ms = 1e300;
    double peakMb = 0;  // the whole process
    double addedMb = 0; // above the resident memory before the phase
};

void printPhase(const Phase &p)
{
    std::printf("%-40s %9.1f %10.1f %10.1f\n", p.name, p.ms, p.peakMb, p.addedMb);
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

} // namespace

int main(int argc, char **argv)
{
    int cores = 0;
    QString savePath;
    int renderOnly = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cores") == 0 && i + 1 < argc)
            cores = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            savePath = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--render-only") == 0 && i + 1 < argc)
            renderOnly = std::max(1, std::atoi(argv[++i]));
    }
    const int processors = QThread::idealThreadCount();
    // Before any thread exists, so that every thread of the run inherits the limit.
    if (cores > 0)
        limitToCores(cores);

    // A private data, lock and runtime folder, so the run touches none of the user's files.
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    const QString base = withTrailingSlash(root.path());
    QDir().mkpath(base + QStringLiteral("data"));
    QDir().mkpath(base + QStringLiteral("fblock"));
    qputenv("ZORVINTELLE_DATA_DIR", (base + QStringLiteral("data")).toLocal8Bit());
    qputenv("FIREBIRD_LOCK", (base + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    doc::ErrorLog::open(base + QStringLiteral("bench.log"));

    const int page = doc::mmToPixels(300, 300);
    QStringList photoFiles;
    for (int i = 0; i < kPhotoCount; ++i)
        photoFiles << base + QStringLiteral("photo%1.jpg").arg(i + 1);
    std::printf("Building the album (six %d x %d photos)...\n", kPhotoWidth, kPhotoHeight);
    const QString albumPath = buildAlbum(base, photoFiles, page);
    qint64 photoBytes = 0;
    for (const QString &f : photoFiles)
        photoBytes += QFile(f).size();

    const imaging::Encoder jpeg = imaging::encoderFor(QStringLiteral("image/jpeg"));
    Rig rig(albumPath);

    if (renderOnly > 0) {
        // For a profiler: only the render, that many times, after a line that says it starts.
        std::printf("Rendering %d times\n", renderOnly);
        std::fflush(stdout);
        for (int i = 0; i < renderOnly; ++i)
            rig.renderer.RenderCurrentSheet(render::rmPrint, render::sideWhole, *rig.source);
        return 0;
    }

    // The job: render for print, encode. Three runs; the peak of the first.
    Phase render{"render sheet (print, side 0)"};
    Phase encode{"encode sheet JPEG"};
    Phase total{"total (render + encode)"};
    QImage sheet;
    QByteArray sheetJpeg;
    for (int run = 0; run < 3; ++run) {
        sheet = QImage();
        sheetJpeg.clear();
        const double before = bench::readStatusKb("VmRSS:");
        bench::resetPeak();
        QElapsedTimer t;
        t.start();
        sheet = rig.renderer.RenderCurrentSheet(render::rmPrint, render::sideWhole, *rig.source);
        const double renderMs = elapsedMs(t);
        const double renderPeak = bench::readStatusKb("VmHWM:");
        const double beforeEncode = bench::readStatusKb("VmRSS:");
        bench::resetPeak();
        t.restart();
        sheetJpeg = imaging::encodeImage(sheet, jpeg);
        const double encodeMs = elapsedMs(t);
        const double encodePeak = bench::readStatusKb("VmHWM:");
        render.ms = std::min(render.ms, renderMs);
        encode.ms = std::min(encode.ms, encodeMs);
        total.ms = std::min(total.ms, renderMs + encodeMs);
        if (run == 0) {
            render.peakMb = mb(renderPeak);
            render.addedMb = mb(std::max(0.0, renderPeak - before));
            encode.peakMb = mb(encodePeak);
            encode.addedMb = mb(std::max(0.0, encodePeak - beforeEncode));
            total.peakMb = std::max(render.peakMb, encode.peakMb);
            total.addedMb = mb(std::max(0.0, std::max(renderPeak, encodePeak) - before));
        }
    }
    if (sheet.isNull()) {
        std::fprintf(stderr, "The sheet did not render (see %s)\n", qPrintable(base + QStringLiteral("bench.log")));
        return 1;
    }
    if (!savePath.isEmpty()) {
        QFile out(savePath);
        if (!out.open(QIODevice::WriteOnly) || out.write(sheetJpeg) != sheetJpeg.size())
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(savePath));
    }
    const QSize sheetSize = sheet.size();
    const double bitmapMb = double(sheet.bytesPerLine()) * sheet.height() / (1024.0 * 1024.0);

    // The floor: the six photos decoded in full, one at a time, with the same decoder, and one
    // image of the sheet's size (the rendered sheet) encoded with the same encoder.
    Phase floorDecode{"floor: decode six photos in full"};
    Phase floorEncode{"floor: encode one sheet-size JPEG"};
    Phase floorTotal{"floor total"};
    const bench::Measure d = bench::measureStep([&] {
        for (const QString &f : photoFiles) {
            const QImage photo = imaging::loadImageFile(f);
            if (photo.size() != QSize(kPhotoWidth, kPhotoHeight))
                std::fprintf(stderr, "Unexpected photo size\n");
        }
    });
    floorDecode.ms = d.ms;
    floorDecode.peakMb = d.peakMb;
    floorDecode.addedMb = d.addedMb;
    QByteArray floorJpeg;
    const bench::Measure e = bench::measureStep([&] { floorJpeg = imaging::encodeImage(sheet, jpeg); });
    floorEncode.ms = e.ms;
    floorEncode.peakMb = e.peakMb;
    floorEncode.addedMb = e.addedMb;
    floorTotal.ms = floorDecode.ms + floorEncode.ms;

    // Where the render's time goes: the same six decodes straight to the sizes the sheet needs,
    // one at a time, as the renderer makes them (in parallel there).
    Phase toSize{"the render's decodes, one at a time"};
    {
        std::vector<QByteArray> bytes;
        for (const QString &f : photoFiles) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            bytes.push_back(file.readAll());
        }
        const Layout layout = sheetLayout(page);
        const bench::Measure m = bench::measureStep([&] {
            for (int i = 0; i < kPhotoCount; ++i) {
                const QSize target = layout.photos[size_t(i)].size();
                render::DecodeForArea(bytes[size_t(i)], QRectF(cropRect(target)), target, QStringLiteral("Photo"));
            }
        });
        toSize.ms = m.ms;
        toSize.peakMb = m.peakMb;
        toSize.addedMb = m.addedMb;
    }
    floorTotal.peakMb = std::max(floorDecode.peakMb, floorEncode.peakMb);
    floorTotal.addedMb = std::max(floorDecode.addedMb, floorEncode.addedMb);

    std::printf("\nSheet: %d x %d pixels (%.1f megapixels), bitmap %.1f MB, JPEG %.1f MB; photos %.1f MB of JPEG\n",
                sheetSize.width(), sheetSize.height(), sheetSize.width() * double(sheetSize.height()) / 1e6, bitmapMb,
                sheetJpeg.size() / 1048576.0, photoBytes / 1048576.0);
    std::printf("Processors used: %d of %d\n\n", QThread::idealThreadCount(), processors);
    std::printf("Peak: the resident memory of the whole process during the phase (the open album, Qt and\n"
                "the database engine included); added: above the resident memory before the phase.\n\n");
    std::printf("%-40s %9s %10s %10s\n", "phase", "ms best/3", "peak MB", "added MB");
    printPhase(render);
    printPhase(encode);
    printPhase(total);
    printPhase(floorDecode);
    printPhase(floorEncode);
    printPhase(floorTotal);
    std::printf("\nWhere the render's time goes: its six decodes alone (straight to the sizes the sheet\n"
                "needs, as the renderer makes them in parallel), one after the other:\n");
    printPhase(toSize);

    // Anything the render logged (a missing font, an undecodable picture) makes the numbers suspect.
    doc::ErrorLog::close();
    QFile log(base + QStringLiteral("bench.log"));
    if (log.open(QIODevice::ReadOnly) && log.size() > 0)
        std::printf("\nThe render logged:\n%s", log.readAll().constData());

    const double timeRatio = total.ms / floorTotal.ms;
    const double memoryRatio = total.addedMb / bitmapMb;
    std::printf("\ntime:   total / floor          = %5.2f  (target <= 1.5)  %s\n", timeRatio,
                timeRatio <= 1.5 ? "PASS" : "FAIL");
    std::printf("memory: added peak / bitmap    = %5.2f  (target <= 4)    %s\n", memoryRatio,
                memoryRatio <= 4.0 ? "PASS" : "FAIL");
    std::printf("        (whole process peak / bitmap = %.2f)\n", total.peakMb / bitmapMb);
    return timeRatio <= 1.5 && memoryRatio <= 4.0 ? 0 : 2;
}
