// Library thumbnails of a folder of mixed items, cold and then from their ".thmb" caches, next
// to the floor of decoding the same pictures straight to 200 x 160 in the same run.
//
//   build/bench/bench_library_thumbs [--items N] [--threads T]
//
// The folder holds N items (default 300): 40% photos (3000 x 2000 JPEGs, a photos panel: never
// cached), 40% frame pictures (1500 x 1200 PNGs with alpha, a frames panel: composed over the
// kind background and cached), 10% shadow descriptions and 10% page layouts (their preview drawn
// by a stand-in that fills the bitmap: the layout renderer is measured elsewhere). Pictures,
// frames and shadows are made on the panel's pool (ideal threads - 1), layouts on this thread,
// as the panel does. The floor decodes the same photos and frame pictures straight to their
// thumbnail size through the checked loader on a pool of the same size. Each step runs once on
// files the first pass has brought into the page cache.

#include "bench/bench_support.h"
#include "platform/imaging/codec.h"
#include "workspace/library/library_thumbnails.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    // Nothing is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int count = 300;
    int threads = std::max(1, QThread::idealThreadCount() - 1);
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--items")
            count = std::max(10, QByteArray(argv[i + 1]).toInt());
        if (QByteArray(argv[i]) == "--threads")
            threads = std::max(1, QByteArray(argv[i + 1]).toInt());
    }
    QTemporaryDir tmp;
    const QString dir = tmp.path() + u'/';
    const QImage photo = bench::photoLikeImage(3000, 2000, 3);
    QImage frame = bench::photoLikeImage(1500, 1200, 5).convertToFormat(QImage::Format_ARGB32);
    for (int y = 200; y < 1000; ++y)
        for (int x = 200; x < 1300; ++x)
            frame.setPixel(x, y, 0);
    QList<Item> items;
    for (int i = 0; i < count; ++i) {
        const int slot = i % 10;
        Item item;
        if (slot < 4) {
            item = {QStringLiteral("photo%1.jpg").arg(i, 4, 10, QChar(u'0')), QStringLiteral("FOTKA")};
            photo.save(dir + item.name, "JPEG", 90);
        } else if (slot < 8) {
            item = {QStringLiteral("frame%1.png").arg(i, 4, 10, QChar(u'0')), QStringLiteral("RAMKA")};
            frame.save(dir + item.name, "PNG");
        } else if (slot == 8) {
            item = {QStringLiteral("shadow%1.shadow").arg(i, 4, 10, QChar(u'0')), QStringLiteral("EFEKT")};
            QFile f(dir + item.name);
            f.open(QIODevice::WriteOnly);
            f.write("Color=00000080\r\nBlur=8\r\nDX=10\r\nDY=10\r\n");
        } else {
            item = {QStringLiteral("layout%1.II02.layout").arg(i, 4, 10, QChar(u'0')), QStringLiteral("UKLAD")};
            QFile f(dir + item.name);
            f.open(QIODevice::WriteOnly);
            f.write("[Info]\r\n");
        }
        items << item;
    }
    // Every file read once, so each step finds them in the page cache.
    floorDecode(dir, items, threads);

    int made = 0, cached = 0;
    const double floorMs = floorDecode(dir, items, threads);
    const double coldMs = runAll(dir, items, true, threads, &made, &cached);
    const int coldMade = made;
    const double cacheMs = runAll(dir, items, false, threads, &made, &cached);
    const int cacheMade = made;
    // Like for like with the floor: only the photos and frame pictures, and the cached part alone.
    QList<Item> pictures, cachedKinds;
    for (const Item &item : items) {
        if (item.kind == u"FOTKA" || item.kind == u"RAMKA")
            pictures << item;
        if (item.kind != u"FOTKA")
            cachedKinds << item;
    }
    int unused = 0;
    const double picturesColdMs = runAll(dir, pictures, true, threads, &unused, &unused);
    const double cachedColdMs = runAll(dir, cachedKinds, true, threads, &unused, &unused);
    const double cachedAgainMs = runAll(dir, cachedKinds, false, threads, &unused, &unused);

    std::printf("\n%d items (40%% 6 MP photos, 40%% 1.8 MP frame pictures, 10%% shadows, 10%% layouts), %d threads\n",
                count, threads);
    std::printf("floor, pictures decoded to 200x160: %8.1f ms\n", floorMs);
    std::printf("cold, every thumbnail made:         %8.1f ms (%d made)  %.2fx the floor (target 1.2x)\n", coldMs,
                coldMade, coldMs / floorMs);
    std::printf("again, from the caches:             %8.1f ms (%d from a cache)  %.1fx faster than cold (target 5x)\n",
                cacheMs, cached, coldMs / cacheMs);
    std::printf("pictures only, cold:                %8.1f ms  %.2fx the floor\n", picturesColdMs, picturesColdMs / floorMs);
    std::printf("cached kinds only, cold / again:    %8.1f / %.1f ms  %.1fx faster\n", cachedColdMs, cachedAgainMs,
                cachedColdMs / cachedAgainMs);
    return coldMade == count && cacheMade == count ? 0 : 1;
}
