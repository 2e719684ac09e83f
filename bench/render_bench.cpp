// The heavy job of the program as a user waits for it: one print sheet of the largest demo product
// (a 30 x 30 cm spread at 300 dpi) with six 24-megapixel photos, two texts and a clipart, rendered
// for print and encoded as JPEG at the edition's export quality, each time in a fresh process (the
// first render, not the best of several in a warm one). The photos come as albums hold them: an
// added photo is stored re-encoded at the encoder's default quality, a generated album keeps the
// camera file's bytes (quality 92 here, about 3 bits a pixel). Paired with every job, in the same
// round, the floors of libjpeg-turbo's own programs on the same files:
//   full:     djpeg of the six photos in full, one after the other, then cjpeg of the sheet;
//   scaled:   djpeg of each photo at the DCT scale its frame needs (or the next larger scale when
//             that measured faster in the round), one after the other, then cjpeg of the sheet;
//   parallel: the scaled decodes all at once, then cjpeg of the sheet.
// The job's peak memory is the whole process's (Qt, the database engine and the open album
// included), against the sheet bitmap.
//
// Usage: bench_render [--cores N] [--rounds R] [--quality Q] [--save sheet.jpg]
//   --cores N: the whole run (every job and floor process) on the first N processors only
//   --rounds R: paired rounds (5 by default); medians and ranges are printed
//   --quality Q: the export quality (default: the demo edition's quality_jpg)
//   --save: keep the encoded sheet of the camera album, to look at
//   --render-only N: build the albums, then only render the camera sheet N times (for a profiler)
//   --keep: leave the albums and photos in the temporary folder (its name is printed), to run a
//           job alone: bench_render --job <album> <quality> with the same environment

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

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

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

// Builds the album around photo files already written (their bytes become FULLBIN, as the
// program stores them); returns the album's path.
QString buildAlbum(const QString &path, const QStringList &photoFiles, const std::vector<QByteArray> &views, int page)
{
    QFile::copy(programFolder() + QStringLiteral("NewAlbum.fdot"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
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

// The job in this (fresh) process: open the album, render the sheet for print, encode it. Prints
// one line the parent reads: render ms, encode ms, the process's peak and its size before the
// render (kB), the sheet's size and bitmap bytes.
int runJob(const QString &albumPath, int quality, const QString &savePath, const QString &ppmPath)
{
    const QString log = QDir::tempPath() + QStringLiteral("/zv-bench-job-%1.log").arg(::getpid());
    doc::ErrorLog::open(log);
    const imaging::Encoder jpeg = imaging::encoderFor(QStringLiteral("image/jpeg"));
    int rc = 0;
    {
        Rig rig(albumPath);
        const double before = bench::readStatusKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        QImage sheet = rig.renderer.RenderCurrentSheet(render::rmPrint, render::sideWhole, *rig.source);
        const double renderMs = elapsedMs(t);
        if (sheet.isNull()) {
            std::fprintf(stderr, "The sheet did not render (see %s)\n", qPrintable(log));
            return 1;
        }
        t.restart();
        const QByteArray bytes = imaging::encodeImage(sheet, jpeg, quality);
        const double encodeMs = elapsedMs(t);
        const double peak = bench::readStatusKb("VmHWM:");
        std::printf("JOB %.3f %.3f %.0f %.0f %d %d %lld %lld\n", renderMs, encodeMs, peak, before, sheet.width(),
                    sheet.height(), qint64(sheet.bytesPerLine()) * sheet.height(), qint64(bytes.size()));
        if (!savePath.isEmpty()) {
            QFile out(savePath);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(savePath));
        }
        if (!ppmPath.isEmpty()) {
            // The sheet as cjpeg reads it, for the floor.
            QImage rgb = sheet.convertToFormat(QImage::Format_RGB888);
            QFile out(ppmPath);
            const QByteArray header = QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
            bool ok = out.open(QIODevice::WriteOnly) && out.write(header) == header.size();
            for (int y = 0; ok && y < rgb.height(); ++y)
                ok = out.write(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3) == rgb.width() * 3;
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

// Processes of the run, started with posix_spawn (no copy of this process's memory).
struct Child {
    pid_t pid = -1;
    int out = -1; // the read end of its standard output, when captured
};

Child spawn(const QStringList &argv, bool capture)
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
    Child c;
    if (posix_spawn(&c.pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        c.pid = -1;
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
    if (c.pid <= 0 || waitpid(c.pid, &status, 0) != c.pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The wall time of programs run one after the other (-1 when one fails).
double runSerial(const std::vector<QStringList> &commands)
{
    QElapsedTimer t;
    t.start();
    for (const QStringList &c : commands) {
        Child child = spawn(c, false);
        if (!finish(child))
            return -1;
    }
    return elapsedMs(t);
}

// The wall time of programs run all at once.
double runTogether(const std::vector<QStringList> &commands)
{
    QElapsedTimer t;
    t.start();
    std::vector<Child> children;
    for (const QStringList &c : commands)
        children.push_back(spawn(c, false));
    bool ok = true;
    for (Child &c : children)
        ok = finish(c) && ok;
    return ok ? elapsedMs(t) : -1;
}

struct JobResult {
    double renderMs = 0, encodeMs = 0, peakKb = 0, beforeKb = 0;
    int width = 0, height = 0;
    double bitmapBytes = 0, jpegBytes = 0;
    bool ok = false;
};

JobResult runJobProcess(const QString &self, const QString &album, int quality, const QString &save, const QString &ppm)
{
    QStringList argv{self, QStringLiteral("--job"), album, QString::number(quality)};
    if (!save.isEmpty())
        argv << QStringLiteral("--save") << save;
    if (!ppm.isEmpty())
        argv << QStringLiteral("--ppm") << ppm;
    Child c = spawn(argv, true);
    QByteArray out;
    const bool ok = finish(c, &out);
    JobResult r;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.startsWith("JOB "))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 9)
            break;
        r.renderMs = f[1].toDouble();
        r.encodeMs = f[2].toDouble();
        r.peakKb = f[3].toDouble();
        r.beforeKb = f[4].toDouble();
        r.width = f[5].toInt();
        r.height = f[6].toInt();
        r.bitmapBytes = f[7].toDouble();
        r.jpegBytes = f[8].toDouble();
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
    std::printf("  %-46s %8.1f %s  [%.1f - %.1f]\n", name, s.median(), unit, s.lo(), s.hi());
}

void printRatio(const char *name, const Series &s, double target)
{
    const double m = s.median();
    std::printf("  %-46s %8.2f x   [%.2f - %.2f]", name, m, s.lo(), s.hi());
    if (target > 0)
        std::printf("  target <= %.1f: %s", target, m <= target ? "PASS" : "FAIL");
    std::printf("\n");
}

// The DCT scale (in eighths) libjpeg needs so that the photo's crop keeps at least its frame's
// pixels, and the next of the scales libjpeg-turbo decodes on its fast path (1, 2, 4, 8).
int neededEighths(QSize frame)
{
    const QRect crop = cropRect(frame);
    const double f = std::max(double(frame.width()) / crop.width(), double(frame.height()) / crop.height());
    return std::clamp(int(std::ceil(f * 8 - 1e-9)), 1, 8);
}

int fastEighths(int eighths)
{
    for (int s : {1, 2, 4, 8})
        if (s >= eighths)
            return s;
    return 8;
}

struct Kind {
    const char *name;
    QStringList photos;
    QString album;
    QString ppm;
    Series render, encode, job, peak, full, scaled, parallel;
    Series ratioFull, ratioScaled, ratioParallel, ratioPeak;
    JobResult last;
};

} // namespace

int main(int argc, char **argv)
{
    int cores = 0;
    int rounds = 5;
    int quality = kEditionQuality;
    QString savePath;
    int renderOnly = 0;
    bool keep = false;
    QString jobAlbum, ppmPath;
    int jobQuality = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cores") == 0 && i + 1 < argc)
            cores = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc)
            quality = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            savePath = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--ppm") == 0 && i + 1 < argc)
            ppmPath = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--render-only") == 0 && i + 1 < argc)
            renderOnly = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0)
            keep = true;
        else if (std::strcmp(argv[i], "--job") == 0 && i + 2 < argc) {
            jobAlbum = QString::fromLocal8Bit(argv[++i]);
            jobQuality = std::atoi(argv[++i]);
        }
    }
    if (!jobAlbum.isEmpty()) {
        // A job process: the parent set up the environment and the limits.
        QGuiApplication app(argc, argv);
        return runJob(jobAlbum, jobQuality, savePath, ppmPath);
    }

    const int processors = QThread::idealThreadCount();
    // Before any thread or process exists, so that every one of the run inherits the limit.
    if (cores > 0)
        limitToCores(cores);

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

    const int page = doc::mmToPixels(300, 300);
    const Layout layout = sheetLayout(page);
    Kind added{"added photos (re-encoded at the default quality)"};
    Kind camera{"generated album (camera files, quality 92)"};
    if (keep)
        std::printf("Keeping %s\n", qPrintable(base));
    std::printf("Building the albums (six %d x %d photos)...\n", kPhotoWidth, kPhotoHeight);
    {
        std::vector<QByteArray> views;
        const imaging::Encoder jpeg = imaging::encoderFor(QStringLiteral("image/jpeg"));
        for (int i = 0; i < kPhotoCount; ++i) {
            const QImage picture = bench::photoLikeImage(kPhotoWidth, kPhotoHeight, 11 + unsigned(i) * 13);
            added.photos << base + QStringLiteral("added%1.jpg").arg(i + 1);
            camera.photos << base + QStringLiteral("camera%1.jpg").arg(i + 1);
            imaging::saveImageFile(picture, added.photos.last(), jpeg);
            imaging::saveImageFile(picture, camera.photos.last(), jpeg, kCameraQuality);
            views.push_back(imaging::encodeImage(
                imaging::smoothScaled(picture, QSize(kPhotoWidth * 3 / 10, kPhotoHeight * 3 / 10)), jpeg));
        }
        doc::ErrorLog::open(base + QStringLiteral("build.log"));
        added.album = buildAlbum(base + QStringLiteral("added.kdv2"), added.photos, views, page);
        camera.album = buildAlbum(base + QStringLiteral("camera.kdv2"), camera.photos, views, page);
        doc::ErrorLog::close();
    }
    if (renderOnly > 0) {
        // For a profiler: only the render, that many times, after a line that says it starts.
        Rig rig(camera.album);
        std::printf("Rendering %d times\n", renderOnly);
        std::fflush(stdout);
        for (int i = 0; i < renderOnly; ++i)
            rig.renderer.RenderCurrentSheet(render::rmPrint, render::sideWhole, *rig.source);
        return 0;
    }

    std::vector<int> needed, chosen;
    for (const QRect &r : layout.photos)
        needed.push_back(neededEighths(r.size()));
    Kind *kinds[] = {&added, &camera};
    for (Kind *k : kinds) {
        k->ppm = base + QStringLiteral("%1.ppm").arg(k == &added ? QStringLiteral("added") : QStringLiteral("camera"));
        // Untimed: writes the sheet for cjpeg, and brings the album and the program into the page cache.
        k->last = runJobProcess(self, k->album, quality, QString(), k->ppm);
        if (!k->last.ok) {
            std::fprintf(stderr, "The job failed for the %s\n", k->name);
            return 1;
        }
    }

    auto djpegAt = [&](const QString &file, int eighths) {
        QStringList c{djpeg};
        if (eighths != 8)
            c << QStringLiteral("-scale") << QStringLiteral("%1/8").arg(eighths);
        return c << QStringLiteral("-outfile") << QStringLiteral("/dev/null") << file;
    };
    const QStringList encodeSheet = [&] {
        return QStringList{cjpeg, QStringLiteral("-quality"), QString::number(quality), QStringLiteral("-outfile"),
                           QStringLiteral("/dev/null")};
    }();

    std::printf("Running %d paired rounds...\n", rounds);
    for (int round = 0; round < rounds; ++round) {
        for (Kind *k : kinds) {
            const JobResult j = runJobProcess(self, k->album, quality, k == &camera && round == 0 ? savePath : QString(), QString());
            if (!j.ok) {
                std::fprintf(stderr, "The job failed for the %s\n", k->name);
                return 1;
            }
            k->last = j;
            const double jobMs = j.renderMs + j.encodeMs;
            k->render.add(j.renderMs);
            k->encode.add(j.encodeMs);
            k->job.add(jobMs);
            k->peak.add(j.peakKb / 1024.0);
            k->ratioPeak.add(j.peakKb * 1024.0 / j.bitmapBytes);

            const double encodeFloor = runSerial({encodeSheet + QStringList{k->ppm}});
            std::vector<QStringList> full, atNeeded, atFast;
            for (int i = 0; i < kPhotoCount; ++i) {
                full.push_back(djpegAt(k->photos[i], 8));
                atNeeded.push_back(djpegAt(k->photos[i], needed[size_t(i)]));
                atFast.push_back(djpegAt(k->photos[i], fastEighths(needed[size_t(i)])));
            }
            const double fullMs = runSerial(full);
            // Each photo at the cheaper of its two valid scales, measured in this round.
            double scaledMs = 0;
            std::vector<QStringList> best;
            for (int i = 0; i < kPhotoCount; ++i) {
                const double a = runSerial({atNeeded[size_t(i)]});
                const double b = atFast[size_t(i)] == atNeeded[size_t(i)] ? a : runSerial({atFast[size_t(i)]});
                scaledMs += std::min(a, b);
                best.push_back(a <= b ? atNeeded[size_t(i)] : atFast[size_t(i)]);
            }
            const double parallelMs = runTogether(best);
            if (encodeFloor < 0 || fullMs < 0 || parallelMs < 0) {
                std::fprintf(stderr, "A floor program failed\n");
                return 1;
            }
            k->full.add(fullMs + encodeFloor);
            k->scaled.add(scaledMs + encodeFloor);
            k->parallel.add(parallelMs + encodeFloor);
            k->ratioFull.add(jobMs / (fullMs + encodeFloor));
            k->ratioScaled.add(jobMs / (scaledMs + encodeFloor));
            k->ratioParallel.add(jobMs / (parallelMs + encodeFloor));
        }
    }

    const JobResult &s = camera.last;
    std::printf("\nSheet: %d x %d pixels (%.1f megapixels), bitmap %.1f MB; export quality %d\n", s.width, s.height,
                s.width * double(s.height) / 1e6, s.bitmapBytes / 1048576.0, quality);
    std::printf("Processors used: %d of %d; DCT scales the frames need (eighths):", QThread::idealThreadCount(), processors);
    for (int n : needed)
        std::printf(" %d", n);
    std::printf("\n");
    for (Kind *k : kinds) {
        qint64 bytes = 0;
        for (const QString &f : k->photos)
            bytes += QFile(f).size();
        std::printf("\n%s: photos %.1f MB of JPEG (%.2f bits a pixel), sheet JPEG %.1f MB\n", k->name,
                    bytes / 1048576.0, bytes * 8.0 / (double(kPhotoWidth) * kPhotoHeight * kPhotoCount),
                    k->last.jpegBytes / 1048576.0);
        std::printf("  median of %d fresh processes [range]:\n", rounds);
        printSeries("render (print, whole sheet)", k->render);
        printSeries("encode", k->encode);
        printSeries("job: render + encode", k->job);
        printSeries("peak memory of the job's process", k->peak, "MB");
        printSeries("floor: full decodes + cjpeg", k->full);
        printSeries("floor: scaled decodes + cjpeg", k->scaled);
        printSeries("floor: scaled decodes at once + cjpeg", k->parallel);
        std::printf("  ratios, paired by round:\n");
        printRatio("job / full floor", k->ratioFull, 0);
        const bool oneCore = QThread::idealThreadCount() == 1;
        printRatio("job / scaled floor", k->ratioScaled, oneCore ? 1.2 : 0);
        printRatio("job / parallel floor", k->ratioParallel, oneCore ? 0 : 1.3);
        printRatio("peak memory / sheet bitmap", k->ratioPeak, 2.0);
    }
    return 0;
}
