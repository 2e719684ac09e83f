// The heavy job of the program as a user waits for it: one print sheet of the largest demo product
// (a 30 x 30 cm spread at 300 dpi) with six 24-megapixel photos, two texts and a clipart, rendered
// for print, encoded as JPEG and written to a file, each time by a fresh process: the job is that
// process's whole life, from its start (the toolkit, the database engine, opening the album) to its
// end, as a user waits for it. The photos come as albums hold them: an added photo is stored
// re-encoded at the encoder's default quality; with --camera also a generated album that keeps the
// camera file's bytes (quality 92 here, about 3 bits a pixel). Every job runs once on one processor
// and once on all of them, at the edition's export quality and at 95; paired with each, in the same
// round and on the same processors, the floors of libjpeg-turbo's own programs on the same files
// (each a whole process too, writing its file):
//   scaled:   djpeg of each photo at the DCT scale the render decodes it at, one after the other,
//             then cjpeg of the rendered sheet (a PPM) at the same quality (the one-processor floor);
//   parallel: those decodes all at once, then the same cjpeg (the all-processor floor);
// and ImageMagick composing the same sheet (background, the six photos cropped and area-averaged
// into their frames, the clipart; no texts) at the same quality and sampling, on all processors.
// The job's peak memory is the whole process's (Qt, the database engine and the open album
// included), against the sheet bitmap. The album is opened as the program opens it, its check run
// by the program's checker in a process of its own.
//
// Usage: bench_render [--rounds R] [--mode one|all|both] [--quality Q] [--camera] [--save sheet.jpg]
//   --rounds R: paired rounds (5 by default); medians and ranges are printed
//   --mode: one processor, all of them, or both (the default)
//   --quality Q: only this export quality (default: the edition's quality_jpg and 95)
//   --camera: the generated album (camera files) too
//   --no-magick: leave ImageMagick out (it takes seconds a round)
//   --save: keep the encoded sheet of the first job, to look at
//   --render-only N: build the albums, then only render the sheet N times (for a profiler)
//   --keep: leave the albums and photos in the temporary folder (its name is printed), to run a
//           job alone: bench_render --job <album> <quality> <output> with the same environment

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
#include "platform/imaging/jpeg_area.h"
#include "render/arkusz.h"
#include "render/background.h"
#include "render/calendar_object.h"
#include "render/gen_arkusz.h"
#include "render/geometry_params.h"
#include "render/photo_object.h"
#include "render/sheet_objects.h"
#include "render/sheet_renderer.h"
#include "render/text_object.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace zv;

namespace {

using bench::cropParams;
using bench::cropRect;
using bench::kPhotoCount;
using bench::kPhotoHeight;
using bench::kPhotoWidth;
using bench::Layout;
using bench::kCredentials;
using bench::programFolder;
using bench::sheetLayout;

constexpr int kSheetId = 11;
// The demo edition's album/quality_jpg, the quality every print file is written at.
constexpr int kEditionQuality = 90;
// A camera's own file, as a generated album stores it.
constexpr int kCameraQuality = 92;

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
    explicit AlbumWriter(const QString &path) : m_album(path) {}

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

    void finish() { m_album.finish(); }

private:
    static QVariant blob(const QByteArray &b) { return b.isEmpty() ? QVariant() : QVariant(b); }
    void exec(const char *sql, const QVariantMap &binds) { m_album.exec(sql, binds); }

    bench::AlbumFile m_album;
};

constexpr int kClipartSize = 700;

// The clipart's place: over the lower right corner of the right page's wide photo.
QRect clipartRect(const Layout &layout)
{
    const QRect wideRight = layout.photos[3];
    const int c = kClipartSize;
    return QRect(wideRight.right() - c - c / 4, wideRight.bottom() - c / 2, c, c);
}

// A round badge with a soft edge and a transparent surround, as a clipart PNG.
QByteArray badgePng(int size)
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

// Builds the album around photo files already written (their bytes become FULLBIN, as the
// program stores them); returns the album's path.
QString buildAlbum(const QString &path, const QStringList &photoFiles, const std::vector<QByteArray> &views,
                   const QByteArray &clipartPng, int page)
{
    AlbumWriter w(path);
    w.sheet(kSheetId, 1, QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=F4F0E8\r\nTyp2=KOLOR\r\nKolorA2=E8F0F4"));
    const Layout layout = sheetLayout(page);
    int kolej = 0;
    for (int i = 0; i < kPhotoCount; ++i) {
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
        o.view = views[size_t(i)];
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
    clipart.rect = clipartRect(layout);
    clipart.plik = QStringLiteral("badge.png");
    clipart.params = QStringLiteral("PngSzer=%1\r\nPngWys=%1").arg(kClipartSize);
    clipart.full = clipartPng;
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

// A system-wide clock, so that a job's stamps and its parent's agree.
qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

double toMs(qint64 ns)
{
    return double(ns) / 1e6;
}

// The job in this (fresh) process: open the album, render the sheet for print, encode it, write
// it. Prints one line the parent reads: the clock when main began, when the toolkit was up, the
// album open, the sheet rendered, encoded and written; the sheet's size and bitmap bytes, the
// file's bytes. mainNs: the clock as main began.
int runJob(qint64 mainNs, qint64 appNs, const QString &albumPath, int quality, const QString &outPath,
           const QString &ppmPath)
{
    const QString log = QDir::tempPath() + QStringLiteral("/zv-bench-job-%1.log").arg(::getpid());
    doc::ErrorLog::open(log);
    // The album is checked as the program checks it, by its checker in a process of its own.
    db::Database::setCheckerProgram(programFolder() + QStringLiteral("zorvintelle-check"));
    int rc = 0;
    {
        Rig rig(albumPath);
        const qint64 openNs = nowNs();
        QImage sheet = rig.renderer.RenderCurrentSheet(render::rmPrint, render::sideWhole, *rig.source);
        const qint64 renderNs = nowNs();
        if (sheet.isNull()) {
            std::fprintf(stderr, "The sheet did not render (see %s)\n", qPrintable(log));
            return 1;
        }
        const QByteArray bytes = imaging::encodeImage(sheet, QStringLiteral("image/jpeg"), quality);
        const qint64 encodeNs = nowNs();
        QFile out(outPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush()) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(outPath));
            rc = 1;
        }
        out.close();
        const qint64 writeNs = nowNs();
        std::printf("JOB %lld %lld %lld %lld %lld %lld %d %d %lld %lld\n", mainNs, appNs, openNs, renderNs, encodeNs,
                    writeNs, sheet.width(), sheet.height(), qint64(sheet.bytesPerLine()) * sheet.height(),
                    qint64(bytes.size()));
        std::fflush(stdout);
        if (!ppmPath.isEmpty()) {
            // The sheet as cjpeg reads it, for the floor.
            QImage rgb = sheet.convertToFormat(QImage::Format_RGB888);
            QFile ppm(ppmPath);
            const QByteArray header = QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
            bool ok = ppm.open(QIODevice::WriteOnly) && ppm.write(header) == header.size();
            for (int y = 0; ok && y < rgb.height(); ++y)
                ok = ppm.write(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3) == rgb.width() * 3;
            if (!ok) {
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(ppmPath));
                rc = 1;
            }
        }
    }
    doc::ErrorLog::close();
    // Anything the render logged (a missing font, an undecodable picture) makes the numbers suspect.
    QFile logged(log);
    if (logged.open(QIODevice::ReadOnly) && logged.size() > 0)
        std::fprintf(stderr, "The render logged:\n%s", logged.readAll().constData());
    logged.remove();
    return rc;
}

// The processors a process runs on: the first one, or all that this run may use.
struct Processors {
    cpu_set_t all{}, one{};
    int count = 0;

    Processors()
    {
        CPU_ZERO(&all);
        CPU_ZERO(&one);
        if (sched_getaffinity(0, sizeof all, &all) != 0)
            std::perror("sched_getaffinity");
        count = CPU_COUNT(&all);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
    }
};

// Processes of the run, started with posix_spawn (no copy of this process's memory) on the given
// processors: the child takes the mask of the thread that starts it.
struct Child {
    pid_t pid = -1;
    int out = -1;         // the read end of its standard output, when captured
    qint64 startNs = 0;   // the clock just before it was started
    qint64 endNs = 0;     // when it was reaped
    double peakKb = 0;    // its peak resident size
};

Child spawn(const QStringList &argv, bool capture, const cpu_set_t &cpus)
{
    std::vector<QByteArray> bytes;
    for (const QString &a : argv)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> args;
    for (QByteArray &b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (capture && pipe(pipeFds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    cpu_set_t mine;
    sched_getaffinity(0, sizeof mine, &mine);
    sched_setaffinity(0, sizeof cpus, &cpus);
    Child c;
    c.startNs = nowNs();
    if (posix_spawn(&c.pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        c.pid = -1;
    sched_setaffinity(0, sizeof mine, &mine);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0)
        ::close(pipeFds[1]);
    c.out = pipeFds[0];
    return c;
}

bool finish(Child &c, QByteArray *output = nullptr)
{
    if (c.out >= 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(c.out, buffer, sizeof buffer)) > 0) {
            if (output)
                output->append(buffer, qsizetype(n));
        }
        ::close(c.out);
        c.out = -1;
    }
    int status = 0;
    rusage usage{};
    if (c.pid <= 0 || wait4(c.pid, &status, 0, &usage) != c.pid)
        return false;
    c.endNs = nowNs();
    c.peakKb = double(usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The wall time of programs run one after the other (-1 when one fails).
double runSerial(const std::vector<QStringList> &commands, const cpu_set_t &cpus)
{
    const qint64 start = nowNs();
    for (const QStringList &c : commands) {
        Child child = spawn(c, false, cpus);
        if (!finish(child))
            return -1;
    }
    return toMs(nowNs() - start);
}

// The wall time of programs run all at once.
double runTogether(const std::vector<QStringList> &commands, const cpu_set_t &cpus)
{
    const qint64 start = nowNs();
    std::vector<Child> children;
    for (const QStringList &c : commands)
        children.push_back(spawn(c, false, cpus));
    bool ok = true;
    for (Child &c : children)
        ok = finish(c) && ok;
    return ok ? toMs(nowNs() - start) : -1;
}

struct JobResult {
    double wholeMs = 0;                 // the process's life
    double startMs = 0;                 // to main (loading, linking, static set-up)
    double appMs = 0;                   // the toolkit
    double openMs = 0, renderMs = 0, encodeMs = 0, writeMs = 0;
    double exitMs = 0;                  // closing the album and ending the process
    double peakKb = 0;
    int width = 0, height = 0;
    double bitmapBytes = 0, jpegBytes = 0;
    bool ok = false;
};

JobResult runJobProcess(const QString &self, const QString &album, int quality, const QString &out,
                        const QString &ppm, const cpu_set_t &cpus)
{
    QStringList argv{self, QStringLiteral("--job"), album, QString::number(quality), out};
    if (!ppm.isEmpty())
        argv << QStringLiteral("--ppm") << ppm;
    Child c = spawn(argv, true, cpus);
    QByteArray output;
    const bool ok = finish(c, &output);
    JobResult r;
    for (const QByteArray &line : output.split('\n')) {
        if (!line.startsWith("JOB "))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 11)
            break;
        std::vector<qint64> t;
        for (int i = 1; i <= 6; ++i)
            t.push_back(f[i].toLongLong());
        r.wholeMs = toMs(c.endNs - c.startNs);
        r.startMs = toMs(t[0] - c.startNs);
        r.appMs = toMs(t[1] - t[0]);
        r.openMs = toMs(t[2] - t[1]);
        r.renderMs = toMs(t[3] - t[2]);
        r.encodeMs = toMs(t[4] - t[3]);
        r.writeMs = toMs(t[5] - t[4]);
        r.exitMs = toMs(c.endNs - t[5]);
        r.width = f[7].toInt();
        r.height = f[8].toInt();
        r.bitmapBytes = f[9].toDouble();
        r.jpegBytes = f[10].toDouble();
        r.peakKb = c.peakKb;
        r.ok = ok;
    }
    return r;
}

// Median and range of a series.
struct Series {
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double median() const
    {
        if (v.empty())
            return 0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
    double lo() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    double hi() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

void printSeries(const char *name, const Series &s, const char *unit = "ms")
{
    if (s.v.empty())
        return;
    std::printf("  %-50s %8.1f %s  [%.1f - %.1f]\n", name, s.median(), unit, s.lo(), s.hi());
}

void printRatio(const char *name, const Series &s, double target)
{
    if (s.v.empty())
        return;
    const double m = s.median();
    std::printf("  %-50s %8.2f x   [%.2f - %.2f]", name, m, s.lo(), s.hi());
    if (target > 0)
        std::printf("  target <= %.1f: %s", target, m <= target ? "PASS" : "FAIL");
    std::printf("\n");
}

// The DCT scale (in eighths) the print render decodes a photo of the frame at.
int renderEighths(QSize frame)
{
    return imaging::fastDctEighths(QSizeF(cropRect(frame).size()), frame);
}

struct Kind {
    Kind(const char *n, const QString &t) : name(n), tag(t) {}
    const char *name;
    QString tag;
    QStringList photos;
    QString album;
    QString ppm;
};

// What one configuration (album kind, processors, quality) measured over the rounds.
struct Results {
    Series whole, start, app, open, render, encode, write, exit, peak;
    Series scaled, parallel, magick, magickPeak;
    Series ratioScaled, ratioParallel, ratioMagick, ratioPeak;
    JobResult last;
};

// ImageMagick composing the sheet the job renders: the background halves, each photo decoded at
// the DCT scale the render takes (its own size hint), cropped and area-averaged into its frame, and
// the clipart; written at the same quality with the same 2 x 2 chroma sampling. Its memory limits
// are raised so that it never falls back to a pixel cache on disk.
QStringList magickCommand(const QString &magick, const Kind &k, const Layout &layout, QSize sheet, int page,
                          const QString &clipartFile, int quality, const QString &out)
{
    const int e = (sheet.width() - 2 * page) / 2; // bleed and wrap round each page
    const int half = sheet.width() / 2;
    QStringList c{magick, QStringLiteral("-limit"), QStringLiteral("memory"), QStringLiteral("8GiB"),
                  QStringLiteral("-limit"), QStringLiteral("map"), QStringLiteral("8GiB"),
                  QStringLiteral("-size"), QStringLiteral("%1x%2").arg(half).arg(sheet.height()),
                  QStringLiteral("xc:#F4F0E8"), QStringLiteral("xc:#E8F0F4"), QStringLiteral("+append")};
    for (int i = 0; i < kPhotoCount; ++i) {
        const QRect frame = layout.photos[size_t(i)];
        const int eighths = renderEighths(frame.size());
        const QRect crop = cropRect(frame.size());
        auto s = [&](int v) { return v * eighths / 8; };
        c << QStringLiteral("(") << QStringLiteral("-define")
          << QStringLiteral("jpeg:size=%1x%2").arg(s(kPhotoWidth)).arg(s(kPhotoHeight)) << k.photos[i]
          << QStringLiteral("-crop")
          << QStringLiteral("%1x%2+%3+%4").arg(s(crop.width())).arg(s(crop.height())).arg(s(crop.x())).arg(s(crop.y()))
          << QStringLiteral("+repage") << QStringLiteral("-scale")
          << QStringLiteral("%1x%2!").arg(frame.width()).arg(frame.height()) << QStringLiteral(")")
          << QStringLiteral("-geometry") << QStringLiteral("+%1+%2").arg(frame.x() + e).arg(frame.y() + e)
          << QStringLiteral("-composite");
    }
    const QRect clip = clipartRect(layout);
    c << clipartFile << QStringLiteral("-geometry") << QStringLiteral("+%1+%2").arg(clip.x() + e).arg(clip.y() + e)
      << QStringLiteral("-composite") << QStringLiteral("-sampling-factor") << QStringLiteral("2x2")
      << QStringLiteral("-quality") << QString::number(quality) << out;
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 mainNs = nowNs();
    int rounds = 5;
    bool oneCore = true, allCores = true;
    std::vector<int> qualities{kEditionQuality, 95};
    bool withCamera = false, withMagick = true;
    QString savePath;
    int renderOnly = 0;
    bool keep = false;
    QString jobAlbum, jobOut, ppmPath;
    int jobQuality = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
            const char *m = argv[++i];
            oneCore = std::strcmp(m, "all") != 0;
            allCores = std::strcmp(m, "one") != 0;
        } else if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc) {
            qualities = {std::clamp(std::atoi(argv[++i]), 1, 100)};
        } else if (std::strcmp(argv[i], "--camera") == 0) {
            withCamera = true;
        } else if (std::strcmp(argv[i], "--no-magick") == 0) {
            withMagick = false;
        } else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) {
            savePath = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--ppm") == 0 && i + 1 < argc) {
            ppmPath = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--render-only") == 0 && i + 1 < argc) {
            renderOnly = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else if (std::strcmp(argv[i], "--job") == 0 && i + 3 < argc) {
            jobAlbum = QString::fromLocal8Bit(argv[++i]);
            jobQuality = std::atoi(argv[++i]);
            jobOut = QString::fromLocal8Bit(argv[++i]);
        }
    }
    if (!jobAlbum.isEmpty()) {
        // A job process: the parent set up the environment and the processors.
        QGuiApplication app(argc, argv);
        return runJob(mainNs, nowNs(), jobAlbum, jobQuality, jobOut, ppmPath);
    }

    const Processors cpus;
    // A private data, lock and runtime folder, so the run touches none of the user's files.
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    root.setAutoRemove(!keep);
    const QString base = withTrailingSlash(root.path());
    QDir().mkpath(base + QStringLiteral("data"));
    QDir().mkpath(base + QStringLiteral("fblock"));
    qputenv("ZORVINTELLE_DATA_DIR", (base + QStringLiteral("data")).toLocal8Bit());
    qputenv("FIREBIRD_LOCK", (base + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    if (djpeg.isEmpty() || cjpeg.isEmpty()) {
        std::fprintf(stderr, "djpeg and cjpeg (libjpeg-turbo-progs) are needed for the floors\n");
        return 1;
    }
    // The real ImageMagick binary, not a wrapper that a shell may put in front of it.
    QString magick;
    for (const char *name : {"convert-im6.q16", "convert"}) {
        if (magick.isEmpty() && withMagick)
            magick = QStandardPaths::findExecutable(QLatin1String(name));
    }

    const int page = doc::mmToPixels(300, 300);
    const Layout layout = sheetLayout(page);
    std::vector<Kind> kinds{{"added photos (stored as the program stores an added photo)", QStringLiteral("added")}};
    if (withCamera)
        kinds.push_back({"generated album (camera files, quality 92)", QStringLiteral("camera")});
    if (keep)
        std::printf("Keeping %s\n", qPrintable(base));
    std::printf("Building the albums (six %d x %d photos)...\n", kPhotoWidth, kPhotoHeight);
    const QString clipartFile = base + QStringLiteral("badge.png");
    {
        std::vector<QByteArray> views;
        const imaging::Encoder jpeg = imaging::encoderFor(QStringLiteral("image/jpeg"));
        const QByteArray badge = badgePng(kClipartSize);
        QFile clip(clipartFile);
        if (!clip.open(QIODevice::WriteOnly) || clip.write(badge) != badge.size())
            return 1;
        clip.close();
        for (int i = 0; i < kPhotoCount; ++i) {
            const QImage picture = bench::photoLikeImage(kPhotoWidth, kPhotoHeight, 11 + unsigned(i) * 13);
            for (Kind &k : kinds) {
                k.photos << base + QStringLiteral("%1%2.jpg").arg(k.tag).arg(i + 1);
                imaging::saveImageFile(picture, k.photos.last(), jpeg, k.tag == u"camera" ? kCameraQuality : -1);
            }
            views.push_back(imaging::encodeImage(
                imaging::smoothScaled(picture, QSize(kPhotoWidth * 3 / 10, kPhotoHeight * 3 / 10)), jpeg));
        }
        doc::ErrorLog::open(base + QStringLiteral("build.log"));
        for (Kind &k : kinds)
            k.album = buildAlbum(base + k.tag + QStringLiteral(".kdv2"), k.photos, views, badge, page);
        doc::ErrorLog::close();
    }
    if (renderOnly > 0) {
        // For a profiler: only the render, that many times, after a line that says it starts.
        Rig rig(kinds.front().album);
        std::printf("Rendering %d times\n", renderOnly);
        std::fflush(stdout);
        for (int i = 0; i < renderOnly; ++i)
            rig.renderer.RenderCurrentSheet(render::rmPrint, render::sideWhole, *rig.source);
        return 0;
    }

    QSize sheet;
    for (Kind &k : kinds) {
        k.ppm = base + k.tag + QStringLiteral(".ppm");
        // Untimed: writes the sheet for cjpeg, and brings the album and the programs into the page cache.
        const JobResult j = runJobProcess(self, k.album, qualities.front(), base + QStringLiteral("warm.jpg"), k.ppm, cpus.all);
        if (!j.ok) {
            std::fprintf(stderr, "The job failed for the %s\n", k.name);
            return 1;
        }
        sheet = QSize(j.width, j.height);
    }

    auto djpegAt = [&](const QString &file, int eighths) {
        QStringList c{djpeg};
        if (eighths != 8)
            c << QStringLiteral("-scale") << QStringLiteral("%1/8").arg(eighths);
        return c << QStringLiteral("-outfile") << base + QStringLiteral("floor.ppm") << file;
    };
    struct Mode {
        const char *name;
        const cpu_set_t *cpus;
        bool one;
    };
    std::vector<Mode> modes;
    if (oneCore)
        modes.push_back({"one processor", &cpus.one, true});
    if (allCores)
        modes.push_back({"all processors", &cpus.all, false});
    // Results by kind, mode and quality.
    std::map<std::tuple<size_t, size_t, int>, Results> results;

    std::printf("Running %d paired rounds...\n", rounds);
    std::fflush(stdout);
    for (int round = 0; round < rounds; ++round) {
        for (size_t mi = 0; mi < modes.size(); ++mi) {
            const Mode &mode = modes[mi];
            for (size_t ki = 0; ki < kinds.size(); ++ki) {
                const Kind &k = kinds[ki];
                std::vector<QStringList> decodes;
                for (int i = 0; i < kPhotoCount; ++i)
                    decodes.push_back(djpegAt(k.photos[i], renderEighths(layout.photos[size_t(i)].size())));
                for (int quality : qualities) {
                    Results &r = results[{ki, mi, quality}];
                    const QString out = round == 0 && !savePath.isEmpty() && mi == 0 && ki == 0 && quality == qualities.front()
                                            ? savePath : base + QStringLiteral("job.jpg");
                    const JobResult j = runJobProcess(self, k.album, quality, out, QString(), *mode.cpus);
                    if (!j.ok) {
                        std::fprintf(stderr, "The job failed for the %s\n", k.name);
                        return 1;
                    }
                    r.last = j;
                    r.whole.add(j.wholeMs);
                    r.start.add(j.startMs);
                    r.app.add(j.appMs);
                    r.open.add(j.openMs);
                    r.render.add(j.renderMs);
                    r.encode.add(j.encodeMs);
                    r.write.add(j.writeMs);
                    r.exit.add(j.exitMs);
                    r.peak.add(j.peakKb / 1024.0);
                    r.ratioPeak.add(j.peakKb * 1024.0 / j.bitmapBytes);

                    const QStringList encode{cjpeg, QStringLiteral("-quality"), QString::number(quality),
                                             QStringLiteral("-outfile"), base + QStringLiteral("floor.jpg"), k.ppm};
                    const double encodeMs = runSerial({encode}, *mode.cpus);
                    const double decodeMs = mode.one ? runSerial(decodes, *mode.cpus) : runTogether(decodes, *mode.cpus);
                    if (encodeMs < 0 || decodeMs < 0) {
                        std::fprintf(stderr, "A floor program failed\n");
                        return 1;
                    }
                    const double floorMs = decodeMs + encodeMs;
                    if (mode.one) {
                        r.scaled.add(floorMs);
                        r.ratioScaled.add(j.wholeMs / floorMs);
                    } else {
                        r.parallel.add(floorMs);
                        r.ratioParallel.add(j.wholeMs / floorMs);
                        if (!magick.isEmpty()) {
                            Child c = spawn(magickCommand(magick, k, layout, sheet, page, clipartFile, quality,
                                                          base + QStringLiteral("magick.jpg")),
                                            false, *mode.cpus);
                            if (!finish(c)) {
                                std::fprintf(stderr, "ImageMagick failed\n");
                                return 1;
                            }
                            const double ms = toMs(c.endNs - c.startNs);
                            r.magick.add(ms);
                            r.magickPeak.add(c.peakKb / 1024.0);
                            r.ratioMagick.add(j.wholeMs / ms);
                        }
                    }
                }
            }
        }
    }

    const JobResult &s = results.begin()->second.last;
    std::printf("\nSheet: %d x %d pixels (%.1f megapixels), bitmap %.1f MB (%.1f MiB)\n", s.width, s.height,
                s.width * double(s.height) / 1e6, s.bitmapBytes / 1e6, s.bitmapBytes / 1048576.0);
    std::printf("Processors: %d; DCT scales of the render (eighths):", cpus.count);
    for (const QRect &r : layout.photos)
        std::printf(" %d", renderEighths(r.size()));
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("; load average at the end %.1f %.1f %.1f", load[0], load[1], load[2]);
    std::printf("\n");
    for (size_t ki = 0; ki < kinds.size(); ++ki) {
        const Kind &k = kinds[ki];
        qint64 bytes = 0;
        for (const QString &f : k.photos)
            bytes += QFile(f).size();
        std::printf("\n%s: photos %.1f MB of JPEG (%.2f bits a pixel)\n", k.name, bytes / 1e6,
                    bytes * 8.0 / (double(kPhotoWidth) * kPhotoHeight * kPhotoCount));
        for (size_t mi = 0; mi < modes.size(); ++mi) {
            for (int quality : qualities) {
                const Results &r = results[{ki, mi, quality}];
                std::printf("\n %s, quality %d (sheet JPEG %.1f MB); median of %d fresh processes [range]:\n",
                            modes[mi].name, quality, r.last.jpegBytes / 1e6, rounds);
                printSeries("job: the whole process", r.whole);
                printSeries("  start (to main)", r.start);
                printSeries("  toolkit", r.app);
                printSeries("  album open", r.open);
                printSeries("  render (print, whole sheet)", r.render);
                printSeries("  encode", r.encode);
                printSeries("  write", r.write);
                printSeries("  album close and exit", r.exit);
                printSeries("peak memory of the job's process", r.peak, "MB");
                printSeries("floor: scaled decodes one after another + cjpeg", r.scaled);
                printSeries("floor: scaled decodes at once + cjpeg", r.parallel);
                printSeries("ImageMagick composing the sheet", r.magick);
                printSeries("  its peak memory", r.magickPeak, "MB");
                std::printf("  ratios, paired by round:\n");
                printRatio("job / scaled floor", r.ratioScaled, 1.2);
                printRatio("job / parallel floor", r.ratioParallel, 1.3);
                printRatio("job / ImageMagick", r.ratioMagick, 0.2);
                printRatio("peak memory / sheet bitmap", r.ratioPeak, 2.0);
            }
        }
    }
    return 0;
}
