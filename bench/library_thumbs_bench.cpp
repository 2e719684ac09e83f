// Library thumbnails of a folder of mixed items, cold and then from their ".thmb" caches, next
// to the floor of decoding the same pictures straight to 200 x 160 in the same run.
//
//   build/bench/bench_library_thumbs [--items N] [--threads T] [--rounds R]
//
// The folder holds N items (default 300): 40% photos (3000 x 2000 JPEGs, a photos panel: never
// cached), 40% frame pictures (1500 x 1200 PNGs with alpha, a frames panel: composed over the
// kind background and cached), 10% shadow descriptions and 10% page layouts (their preview drawn
// by a stand-in that fills the bitmap: the layout renderer is measured elsewhere). Pictures,
// frames and shadows are made on the panel's pool (ideal threads - 1), layouts on this thread,
// as the panel does. The floor decodes the same photos and frame pictures straight to their
// thumbnail size through the checked loader on a pool of the same size. Every job runs in a
// fresh process of its own, timed as a whole from its start to its end, on files the page cache
// holds; in each of R rounds (default 5) the floor and the cold run go in alternating order, then
// the run from the caches the cold one wrote. Ratios are taken within a round.

#include "bench/bench_support.h"
#include "platform/imaging/codec.h"
#include "workspace/library/library_thumbnails.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace zv;
using namespace zv::library;

namespace {

struct Item {
    QString name;
    QString kind;
};

double runAll(const QString &dir, const QList<Item> &items, bool skipCache, int threads, int *made, int *cached)
{
    ThumbnailInputs base;
    base.errorPicture = QImage(50, 40, QImage::Format_ARGB32_Premultiplied);
    base.errorPicture.fill(Qt::magenta);
    QImage background(200, 160, QImage::Format_ARGB32_Premultiplied);
    background.fill(QColor(0, 160, 0));
    std::atomic<int> ok{0}, fromCache{0};
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    QElapsedTimer clock;
    clock.start();
    for (const Item &item : items) {
        ThumbnailInputs in = base;
        in.kind = item.kind;
        if (item.kind == u"RAMKA" || item.kind == u"EFEKT")
            in.kindBackground = background;
        if (ThumbnailNeedsUiThread(item.name)) {
            in.sheetSize = QSize(4000, 2000);
            in.drawLayoutPreview = [](QImage &target, const QString &) { target.fill(QColor(200, 200, 230)); };
            const Thumbnail t = MakeThumbnail(dir, item.name, QStringLiteral("File=") + item.name, in, skipCache);
            ok += !t.error;
            fromCache += t.fromCache;
            continue;
        }
        pool.start([&, in, name = item.name] {
            const Thumbnail t = MakeThumbnail(dir, name, QStringLiteral("File=") + name, in, skipCache);
            ok += !t.error;
            fromCache += t.fromCache;
        });
    }
    pool.waitForDone();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    *made = ok;
    *cached = fromCache;
    return ms;
}

double floorDecode(const QString &dir, const QList<Item> &items, int threads)
{
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    QElapsedTimer clock;
    clock.start();
    for (const Item &item : items) {
        if (item.kind != u"FOTKA" && !(item.kind == u"RAMKA" && item.name.endsWith(u".png")))
            continue;
        pool.start([path = dir + item.name] {
            const QSize full = imaging::imageFileSize(path);
            imaging::DecodeOptions options;
            options.scaledSize = full.scaled(QSize(200, 160), Qt::KeepAspectRatio);
            imaging::loadImageFile(path, options);
        });
    }
    pool.waitForDone();
    return double(clock.nsecsElapsed()) / 1e6;
}


// The folder's items, photos, frame pictures, shadows and layouts in a fixed pattern.
QList<Item> itemsOf(int count)
{
    QList<Item> items;
    for (int i = 0; i < count; ++i) {
        const int slot = i % 10;
        if (slot < 4)
            items << Item{QStringLiteral("photo%1.jpg").arg(i, 4, 10, QChar(u'0')), QStringLiteral("FOTKA")};
        else if (slot < 8)
            items << Item{QStringLiteral("frame%1.png").arg(i, 4, 10, QChar(u'0')), QStringLiteral("RAMKA")};
        else if (slot == 8)
            items << Item{QStringLiteral("shadow%1.shadow").arg(i, 4, 10, QChar(u'0')), QStringLiteral("EFEKT")};
        else
            items << Item{QStringLiteral("layout%1.II02.layout").arg(i, 4, 10, QChar(u'0')), QStringLiteral("UKLAD")};
    }
    return items;
}

void writeItems(const QString &dir, const QList<Item> &items)
{
    const QImage photo = bench::photoLikeImage(3000, 2000, 3);
    QImage frame = bench::photoLikeImage(1500, 1200, 5).convertToFormat(QImage::Format_ARGB32);
    for (int y = 200; y < 1000; ++y)
        for (int x = 200; x < 1300; ++x)
            frame.setPixel(x, y, 0);
    for (const Item &item : items) {
        if (item.kind == u"FOTKA") {
            photo.save(dir + item.name, "JPEG", 90);
        } else if (item.kind == u"RAMKA") {
            frame.save(dir + item.name, "PNG");
        } else {
            QFile f(dir + item.name);
            f.open(QIODevice::WriteOnly);
            f.write(item.kind == u"EFEKT" ? "Color=00000080\r\nBlur=8\r\nDX=10\r\nDY=10\r\n" : "[Info]\r\n");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int count = 300, rounds = 5;
    int threads = std::max(1, QThread::idealThreadCount() - 1);
    QString job, folder;
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--items")
            count = std::max(10, QByteArray(argv[i + 1]).toInt());
        else if (arg == "--threads")
            threads = std::max(1, QByteArray(argv[i + 1]).toInt());
        else if (arg == "--rounds")
            rounds = std::max(1, QByteArray(argv[i + 1]).toInt());
        else if (arg == "--job")
            job = QString::fromLatin1(argv[i + 1]);
        else if (arg == "--folder")
            folder = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QList<Item> items = itemsOf(count);
    if (!job.isEmpty()) {
        // One job in this fresh process: its time, and how many thumbnails it made.
        int made = 0, cached = 0;
        double ms = 0;
        if (job == u"floor")
            ms = floorDecode(folder, items, threads), made = count;
        else if (job == u"cold" || job == u"again")
            ms = runAll(folder, items, job == u"cold", threads, &made, &cached);
        else if (job == u"pictures" || job == u"cachedcold" || job == u"cachedagain") {
            QList<Item> some;
            for (const Item &item : items)
                if (job == u"pictures" ? (item.kind == u"FOTKA" || item.kind == u"RAMKA") : item.kind != u"FOTKA")
                    some << item;
            ms = runAll(folder, some, job != u"cachedagain", threads, &made, &cached);
            made = made == int(some.size()) ? count : made;
        }
        std::printf("ms=%.1f made=%d cached=%d\n", ms, made, cached);
        return made == count ? 0 : 1;
    }

    QTemporaryDir tmp;
    const QString dir = tmp.path() + u'/';
    writeItems(dir, items);
    // A private runtime folder for the jobs' offscreen platform.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // A job in a fresh process, timed as a whole from its start to its end.
    const auto run = [&](const char *name, int *cachedOut = nullptr, double *stepMs = nullptr) {
        const bench::Job j = bench::runJob(QString::fromLocal8Bit(argv[0]),
                                           {QStringLiteral("--job"), QString::fromLatin1(name), QStringLiteral("--folder"),
                                            dir, QStringLiteral("--items"), QString::number(count),
                                            QStringLiteral("--threads"), QString::number(threads)},
                                           600000);
        if (!j.ok) {
            std::fprintf(stderr, "the %s job failed\n", name);
            std::exit(1);
        }
        if (cachedOut)
            *cachedOut = int(j["cached"]);
        if (stepMs)
            *stepMs = j["ms"];
        return j.wallMs;
    };
    // Every file read once, so each job finds them in the page cache.
    run("floor");

    std::printf("%d items (40%% 6 MP photos, 40%% 1.8 MP frame pictures, 10%% shadows, 10%% layouts), %d threads, "
                "each job a fresh process\n",
                count, threads);
    std::vector<double> floors, colds, agains, coldRatio, againRatio, stepRatio;
    int fromCache = 0;
    for (int r = 0; r < rounds; ++r) {
        double floorMs = 0, coldMs = 0, floorStep = 0, coldStep = 0, againStep = 0;
        if (r % 2 == 0) {
            floorMs = run("floor", nullptr, &floorStep);
            coldMs = run("cold", nullptr, &coldStep);
        } else {
            coldMs = run("cold", nullptr, &coldStep);
            floorMs = run("floor", nullptr, &floorStep);
        }
        const double againMs = run("again", &fromCache, &againStep);
        std::printf("round %d: floor %.0f ms, cold %.0f ms (%.2fx), again from the caches %.0f ms; the steps alone "
                    "%.0f, %.0f (%.2fx) and %.0f ms\n",
                    r + 1, floorMs, coldMs, coldMs / floorMs, againMs, floorStep, coldStep, coldStep / floorStep,
                    againStep);
        stepRatio.push_back(coldStep / floorStep);
        std::fflush(stdout);
        floors.push_back(floorMs);
        colds.push_back(coldMs);
        agains.push_back(againMs);
        coldRatio.push_back(coldMs / floorMs);
        againRatio.push_back(coldMs / againMs);
    }
    // Like for like with the floor: the photos and frame pictures alone, and the cached kinds.
    const double picturesMs = run("pictures");
    const double cachedColdMs = run("cachedcold");
    const double cachedAgainMs = run("cachedagain");

    std::printf("\nMedians of %d rounds [range], each job a whole process:\n", rounds);
    std::printf("floor, pictures decoded to 200x160: %s ms\n", qPrintable(bench::spread(floors)));
    std::printf("cold, every thumbnail made:         %s ms, %s the floor (target 1.2x)\n", qPrintable(bench::spread(colds)),
                qPrintable(bench::spread(coldRatio)));
    std::printf("cold / floor, the steps alone:      %s\n", qPrintable(bench::spread(stepRatio)));
    std::printf("again, from the caches:             %s ms (%d from a cache), %s faster than cold (target 5x)\n",
                qPrintable(bench::spread(agains)), fromCache, qPrintable(bench::spread(againRatio)));
    std::printf("pictures only, cold (one run):      %.0f ms, %.2fx the median floor\n", picturesMs,
                picturesMs / bench::median(floors));
    std::printf("cached kinds only, cold / again:    %.0f / %.0f ms, %.1fx faster\n", cachedColdMs, cachedAgainMs,
                cachedColdMs / cachedAgainMs);
    return 0;
}
