// Filling a library panel with the thumbnails of a folder of 24 MP photos, next to its floor in
// the same run: djpeg -scale 1/8 of the same files, one after the other.
//
//   build/bench/bench_library [--photos N] [--megapixels M]
//
// The panel is the program's own TFrame_Files on a folder of N photos (default 200, 24 MP,
// quality-90 JPEGs made from a few photo-like pictures), shown in a window of the library bar's
// size. Measured: the time from setting the panel up to the first screenful of thumbnails, and to
// all of them; and, while they fill, the longest gap between the ticks of a 5 ms timer, which is
// how long the event loop was ever kept from running. The floor decodes the same files with
// djpeg at 1/8 scale, each in its own process, one after the other. The photos are read once
// before either is timed, so both find them in the page cache.

#include "bench/bench_support.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/thumbnail_loader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char **environ;

using namespace zv;

namespace {

QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

bool runQuiet(const QStringList &argv)
{
    QList<QByteArray> bytes;
    for (const QString &a : argv)
        bytes << a.toLocal8Bit();
    std::vector<char *> args;
    for (QByteArray &b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 200;
    double megapixels = 24;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--photos")
            count = args[i + 1].toInt();
        else if (args[i] == u"--megapixels")
            megapixels = args[i + 1].toDouble();
    }
    const QString djpeg = findProgram(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        std::fprintf(stderr, "bench_library: djpeg not found (libjpeg-turbo-progs)\n");
        return 1;
    }
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 1.5)));
    const int height = width * 2 / 3;

    QTemporaryDir work;
    const QString root = work.path() + u'/';
    const QString folder = root + QStringLiteral("Photos/");
    QDir().mkpath(folder);
    std::printf("making %d photos of %d x %d...\n", count, width, height);
    std::fflush(stdout);
    const int distinct = std::min(count, 8);
    for (int i = 0; i < distinct; ++i) {
        const QImage photo = bench::photoLikeImage(width, height, 7 + unsigned(i) * 131);
        photo.save(folder + QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0')), "JPEG", 90);
    }
    for (int i = distinct; i < count; ++i)
        QFile::copy(folder + QStringLiteral("photo%1.jpg").arg(i % distinct, 4, 10, QLatin1Char('0')),
                    folder + QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    QStringList files;
    qint64 bytes = 0;
    for (const QString &n : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        files << folder + n;
        QFile f(folder + n);
        f.open(QIODevice::ReadOnly);
        bytes += f.readAll().size(); // into the page cache
    }

    // The floor: djpeg at 1/8, one file after the other.
    QElapsedTimer floorTimer;
    floorTimer.start();
    for (const QString &f : files)
        if (!runQuiet({djpeg, QStringLiteral("-scale"), QStringLiteral("1/8"), QStringLiteral("-outfile"),
                       QStringLiteral("/dev/null"), f})) {
            std::fprintf(stderr, "bench_library: djpeg failed on %s\n", qPrintable(f));
            return 1;
        }
    const double floorMs = double(floorTimer.nsecsElapsed()) / 1e6;

    // Ours: the panel on the folder, as in the library bar.
    QWidget window;
    window.resize(260, 700);
    library::TFrame_Files frame(&window);
    frame.setGeometry(0, 0, 260, 700);
    window.show();
    QCoreApplication::processEvents();

    qint64 lastTick = 0, longestGap = 0;
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    double firstScreenMs = -1;
    int screenful = 0;
    auto screenDone = [&] {
        QListView *view = frame.gridView();
        const QRect r = view->viewport()->rect();
        int last = -1;
        for (int i = 0; i < frame.grid().fileCount(); ++i) {
            if (!view->visualRect(view->model()->index(i, 0)).intersects(r))
                break;
            last = i;
        }
        screenful = last + 1;
        for (int i = 0; i <= last; ++i)
            if (frame.grid().cell(i)->thumbnail.isNull())
                return false;
        return last >= 0;
    };
    QObject::connect(&frame.loader(), &library::ThumbnailLoader::cellReady, [&] {
        if (firstScreenMs < 0 && screenDone())
            firstScreenMs = double(clock.nsecsElapsed()) / 1e6;
    });

    clock.start();
    ticker.start();
    frame.SetupFilesFrame(&window, &window, QStringLiteral("FOTKA"), root, QStringLiteral("*.jpg"));
    const double gridMs = double(clock.nsecsElapsed()) / 1e6;
    // The set-up itself runs on the event loop; the gaps are counted once it has returned.
    lastTick = clock.nsecsElapsed();
    longestGap = 0;
    frame.loader().waitIdle(600000);
    const double allMs = double(clock.nsecsElapsed()) / 1e6;
    ticker.stop();
    int made = 0;
    for (int i = 0; i < frame.grid().fileCount(); ++i)
        made += !frame.grid().cell(i)->thumbnail.isNull() && !frame.grid().cell(i)->thumbnailFailed;

    std::printf("\n%d photos of %.1f MP (%.1f MB of JPEG), %d threads\n", count, width * height / 1e6,
                bytes / 1048576.0, QThread::idealThreadCount());
    std::printf("grid shown (names listed):       %8.1f ms\n", gridMs);
    std::printf("first screenful (%2d thumbnails): %8.1f ms\n", screenful, firstScreenMs);
    std::printf("all thumbnails (%d made):       %8.1f ms\n", made, allMs);
    std::printf("floor, djpeg -scale 1/8 in turn: %8.1f ms\n", floorMs);
    std::printf("ratio all / floor:               %8.2fx (target 1.0x)\n", allMs / floorMs);
    std::printf("longest event-loop gap:          %8.1f ms (target 50 ms)\n", double(longestGap) / 1e6);
    return made == count ? 0 : 1;
}
