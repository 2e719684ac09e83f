// Opening an album and switching its sheets in the real main window: what a user waits for
// between a click on a thumbnail and the sheet drawn on the canvas, at 4, 20 and 400 sheets.
// The albums are real files of the demo catalogue's largest product whose every sheet holds ten
// photos (a view picture, a full picture and a texture each) and its two background textures,
// built once with the same statements as the print benchmarks. Then, in rounds, each album is
// opened in a fresh process of its own (start-up, the window's first start, then the timed
// open: the file check, the rows, the strip, the first sheet) and walked one sheet at a time,
// 20 steps forward and back (from the middle at 400 sheets), through the sheet-change hook as a
// click on the neighbouring thumbnail runs it. A step to a thumbnail in view leaves the strip as
// it is; one at the edge scrolls it (its animation of twelve steps, each a frame): the two are
// reported apart, so sizes compare like for like (a 4-sheet strip never scrolls). Each step is
// timed until the window has nothing left to do (events and paints, llvmpipe's OpenGL under
// Xvfb included). The floor in the same process: the canvas repainting the same sheet, one
// frame of the window. The order of the sizes alternates from round to round; ratios are taken
// within a round.
//
// Usage: bench_sheet_switch [--rounds R] [--keep]     (builds the albums, R rounds, default 5)
//        bench_sheet_switch --run FILE --sheets N [--walks W] [--steps]
//            (one process: open FILE and walk it W times, each step's time on stderr with --steps;
//            for a profiler, with the albums kept by --keep)

#include "app/form_app_zr8.h"
#include "bench/bench_album.h"
#include "bench/bench_support.h"
#include "document/album.h"
#include "document/log.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/texture.h"
#include "platform/web/web_view.h"
#include "tests/support/test_display.h"
#include "workspace/common/dialog_service.h"
#include "workspace/start_page/start_page.h"
#include "workspace/strip/thumb_bar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace zv;

namespace {

constexpr int kObjectsPerSheet = 10;
constexpr int kSpan = 20;
const int kSizes[] = {4, 20, 400};

// The walk: one sheet at a time from `start`, `span` steps forward and back; at 400 sheets it
// starts in the middle so both ends stay away.
struct Walk {
    int span, start;
};
Walk walkOf(int sheets)
{
    const int span = std::min(sheets - 1, kSpan);
    return {span, sheets > 2 * span ? sheets / 2 - span / 2 : 1};
}

using bench::median;
using bench::programFolder;

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &fi : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (fi.fileName() == QLatin1String("Albums"))
            continue;
        if (fi.isDir())
            copyTree(fi.filePath(), to + u'/' + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + u'/' + fi.fileName());
    }
}

// A whole 512 x 512 texture, as the program stores it (the canvas refuses a short one).
QByteArray textureBlob(const QImage &picture)
{
    return *imaging::textureBytes(
        imaging::smoothScaled(picture, QSize(imaging::kTextureSize, imaging::kTextureSize))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// The sheet's thumbnail as the program stores it: a small JPEG of the spread.
QByteArray sheetThumbnail(int n)
{
    QImage image(240, 120, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 60, 230));
    QPainter p(&image);
    p.fillRect(10, 10, 100, 60, QColor::fromHsv((n * 53) % 360, 150, 150));
    p.fillRect(130, 10, 100, 60, QColor::fromHsv((n * 71) % 360, 150, 150));
    p.end();
    return imaging::encodeImage(image, QStringLiteral("image/jpeg"));
}

// The sheets the open and the walk show carry their textures; the others, which nothing here
// reads, none (the canvas shows a missing texture as transparent), so that the 400-sheet file
// stays near 1.2 GB where full textures everywhere would make it 5 GB.
QString buildAlbum(const QString &folder, int sheets)
{
    const QString path = folder + QStringLiteral("switch%1.kdv2").arg(sheets);
    bench::AlbumFile album(path);
    const auto exec = [&](const char *sql, const QVariantMap &binds) { album.exec(sql, binds); };
    // The photos a sheet shows on the canvas: a view picture of 1200 x 800, the 0.3 view the program keeps of a 4000 x 2667 photo.
    const QByteArray view = imaging::encodeImage(
        imaging::smoothScaled(bench::photoLikeImage(2400, 1600, 17), QSize(1200, 800)), QStringLiteral("image/jpeg"));
    QImage paper(64, 64, QImage::Format_RGB32);
    paper.fill(QColor(0xF4, 0xF0, 0xE8));
    const QByteArray background = textureBlob(paper);
    const QByteArray photoTexture = textureBlob(bench::photoLikeImage(1024, 1024, 23));
    const Walk walk = walkOf(sheets);
    const auto shown = [&](int s) { return s == 0 || (s >= walk.start - 1 && s <= walk.start - 1 + walk.span); };
    const int page = 3543;
    const bench::Layout layout = bench::sheetLayout(page);
    for (int s = 0; s < sheets; ++s) {
        const int sheetId = 100 + s;
        exec("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS, MINIATURA) values (:id, :k, 'LR', :p, :m)",
             {{"id", sheetId}, {"k", s + 1},
              {"p", QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=F4F0E8\r\nTyp2=KOLOR\r\nKolorA2=E8F0F4")},
              {"m", sheetThumbnail(s)}});
        exec("insert into ARKUSZEBIN (ID, ARKUSZID, TEXTURA1, TEXTURA2) values (:id, :s, :t1, :t2)",
             {{"id", sheetId + 5000}, {"s", sheetId}, {"t1", shown(s) ? QVariant(background) : QVariant()},
              {"t2", shown(s) ? QVariant(background) : QVariant()}});
        for (int i = 0; i < kObjectsPerSheet; ++i) {
            const int objectId = 10000 + s * 20 + i;
            // The six frames of the print benchmarks, and four small ones across the fold.
            const QRect r = i < 6 ? layout.photos[size_t(i)] : QRect(page - 400 + (i - 6) * 200, 2800, 180, 120);
            exec("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS) "
                 "values (:id, :s, :k, 'FOTKA', :x, :y, :w, :h, 0, 100, :f, :p)",
                 {{"id", objectId}, {"s", sheetId}, {"k", i + 1}, {"x", r.x()}, {"y", r.y()}, {"w", r.width()},
                  {"h", r.height()}, {"f", QStringLiteral("photo%1.jpg").arg(i + 1)},
                  {"p", QStringLiteral("Kadr=0;0;4000;2667\r\nFotoSzer=4000\r\nFotoWys=2667")}});
            exec("insert into OBIEKTYBIN (ID, OBIEKTID, FULLBIN, VIEWBIN, TEXTURA) values (:id, :o, :f, :v, :t)",
                 {{"id", objectId + 50000}, {"o", objectId}, {"f", view}, {"v", view},
                  {"t", shown(s) ? QVariant(photoTexture) : QVariant()}});
        }
    }
    album.finish();
    return path;
}

// Counts the paint events each kind of widget receives (for --steps).
class PaintCounter : public QObject {
public:
    std::map<QString, int> counts;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++counts[QString::fromLatin1(o->metaObject()->className())];
        return false;
    }
    QString take()
    {
        QStringList parts;
        for (const auto &[name, n] : counts)
            parts << QStringLiteral("%1 %2").arg(name).arg(n);
        counts.clear();
        return parts.join(QStringLiteral(", "));
    }
};

// Until the window has nothing left to do: posted events, timers due now and paints.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// One fresh process: the program's start-up and first start, then the timed open and the walk.
int runOne(int argc, char **argv, const QString &path, int sheets, int walks, bool steps)
{
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    const QString base = withTrailingSlash(root.path());
    QDir().mkpath(base + QStringLiteral("fblock"));
    copyTree(QStringLiteral(ZV_EDITION_DIR), base + QStringLiteral("data"));
    qputenv("ZORVINTELLE_DATA_DIR", (base + QStringLiteral("data")).toLocal8Bit());
    qputenv("FIREBIRD_LOCK", (base + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
    test::PrivateDisplay display;
    std::string error;
    if (!display.start(error)) {
        std::fprintf(stderr, "no virtual display: %s\n", error.c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    web::PrepareWebEngine();
    QApplication app(argc, argv);
    db::Database::setCheckerProgram(programFolder() + QStringLiteral("zorvintelle-check"));
    int dialogs = 0;
    ws::DialogService::setResponder([&dialogs](const ws::DialogService::Request &) {
        ++dialogs;
        return ws::DialogService::Reply{ws::DialogService::Answer::No, {}};
    });
    // The start page is closed at once, as by a user who goes to the Open button.
    ws::TForm_StartPage::setRunner([](ws::TForm_StartPage &) {});

    auto window = std::make_unique<app::TFormAppZR8>();
    window->resize(1600, 1000);
    window->show();
    if (!waitFor([&] { return window->firstStartTimerRan(); }, 60000)) {
        std::fprintf(stderr, "the window never finished its first start\n");
        return 1;
    }
    settle();

    // The open begins with the checker program's read-only check of the whole file, which grows
    // with the file by design: timed here on its own, right before the open, from the same cache.
    QElapsedTimer t;
    t.start();
    {
        db::ConnectParams params;
        params.path = path;
        params.user = bench::kCredentials.user;
        params.password = bench::kCredentials.password;
        db::Database::validate(params);
    }
    const double checkMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    window->OpenAlbum(path);
    settle();
    const double openMs = double(t.nsecsElapsed()) / 1e6;
    if (!window->album().AlbumOpen || !window->thumbBar() || window->thumbBar()->thumbCount() != sheets) {
        std::fprintf(stderr, "the album did not open (%d dialogs)\n", dialogs);
        return 1;
    }

    db::DataSet &sheetRows = window->album().sqlArkusze();
    ws::TFrame_ThumbBar &strip = *window->thumbBar();
    const Walk walk = walkOf(sheets);
    sheetRows.setRecNo(walk.start);
    settle();
    std::vector<double> inView, scrolled;
    PaintCounter paints;
    if (steps)
        app.installEventFilter(&paints);
    for (int pass = 0; pass < 2 * walks; ++pass) {
        for (int i = 1; i <= walk.span; ++i) {
            const int to = pass % 2 == 0 ? walk.start + i : walk.start + walk.span - i;
            const int first = strip.firstPosition();
            QElapsedTimer s;
            s.start();
            sheetRows.setRecNo(to);
            const double hookMs = double(s.nsecsElapsed()) / 1e6;
            settle();
            (strip.firstPosition() == first ? inView : scrolled).push_back(double(s.nsecsElapsed()) / 1e6);
            if (steps)
                std::fprintf(stderr, "step to %d: %.2f ms (the sheet-change hook %.2f)%s; paints: %s\n", to,
                             double(s.nsecsElapsed()) / 1e6, hookMs, strip.firstPosition() == first ? "" : " (scrolled)",
                             qPrintable(paints.take()));
        }
    }
    const bool landed =
        window->album().currentSheetId() == 100 + walk.start - 1 && strip.currentIndex() == walk.start - 1;
    // The floor: the canvas drawing the same sheet again, one frame of the window.
    std::vector<double> repaint;
    QWidget *canvas = window->findChild<QOpenGLWidget *>();
    for (int i = 0; canvas && i < 16; ++i) {
        QElapsedTimer s;
        s.start();
        canvas->update();
        settle();
        repaint.push_back(double(s.nsecsElapsed()) / 1e6);
        if (steps)
            std::fprintf(stderr, "repaint: %.2f ms; paints: %s\n", repaint.back(), qPrintable(paints.take()));
    }
    std::printf("sheets=%d file_mb=%.0f check_ms=%.1f open_ms=%.1f in_view_ms=%.2f in_view_n=%zu scroll_ms=%.2f "
                "scroll_n=%zu repaint_ms=%.2f dialogs=%d ok=%d\n",
                sheets, double(QFile(path).size()) / (1024.0 * 1024.0), checkMs, openMs, median(inView),
                inView.size(), median(scrolled), scrolled.size(), median(repaint), dialogs, landed ? 1 : 0);
    window->close();
    window.reset();
    ws::DialogService::setResponder({});
    return landed && canvas ? 0 : 1;
}

struct Run {
    double check = 0, open = 0, inView = 0, scroll = 0, repaint = 0, fileMb = 0;
    double openOnly() const { return std::max(0.0, open - check); }
};

bool runChild(const char *self, const QString &path, int sheets, Run &r)
{
    const bench::Job j =
        bench::runJob(QString::fromLocal8Bit(self), {QStringLiteral("--run"), path, QStringLiteral("--sheets"), QString::number(sheets)});
    r.check = j["check_ms"];
    r.open = j["open_ms"];
    r.inView = j["in_view_ms"];
    r.scroll = j["scroll_ms"];
    r.repaint = j["repaint_ms"];
    r.fileMb = j["file_mb"];
    return j.ok;
}

} // namespace

int main(int argc, char **argv)
{
    QString runPath;
    int sheets = 0, rounds = 5, walks = 1;
    bool steps = false, keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0)
            steps = true;
        else if (std::strcmp(argv[i], "--keep") == 0)
            keep = true;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--run") == 0)
            runPath = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--sheets") == 0)
            sheets = std::max(2, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--walks") == 0)
            walks = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (!runPath.isEmpty())
        return runOne(argc, argv, runPath, sheets, walks, steps);

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    if (keep) {
        root.setAutoRemove(false);
        std::printf("albums kept in %s\n", qPrintable(root.path()));
    }
    const QString base = withTrailingSlash(root.path());
    QDir().mkpath(base + QStringLiteral("fblock"));
    qputenv("FIREBIRD_LOCK", (base + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::map<int, QString> albums;
    for (int n : kSizes) {
        albums[n] = buildAlbum(base, n);
        std::printf("built %d sheets: %.0f MB\n", n, double(QFile(albums[n]).size()) / (1024.0 * 1024.0));
        std::fflush(stdout);
    }
    std::printf("Open and sheet switch in the main window, %d photos a sheet, %d rounds, each run a fresh process\n",
                kObjectsPerSheet, rounds);
    std::map<int, std::vector<Run>> runs;
    for (int round = 0; round < rounds; ++round) {
        std::vector<int> order(std::begin(kSizes), std::end(kSizes));
        if (round % 2 == 1)
            std::reverse(order.begin(), order.end());
        for (int n : order) {
            Run r;
            if (!runChild(argv[0], albums[n], n, r)) {
                std::fprintf(stderr, "the %d-sheet run failed\n", n);
                return 1;
            }
            std::printf("round %d, %3d sheets: open %.0f ms (check %.0f), in view %.2f ms, scroll %.2f ms, repaint %.2f ms\n",
                        round + 1, n, r.open, r.check, r.inView, r.scroll, r.repaint);
            std::fflush(stdout);
            runs[n].push_back(r);
        }
    }
    const auto column = [&](int n, double Run::*field) {
        std::vector<double> v;
        for (const Run &r : runs[n])
            v.push_back(r.*field);
        return v;
    };
    const auto ratios = [&](int a, int b, const std::function<double(const Run &)> &of) {
        std::vector<double> v;
        for (size_t i = 0; i < runs[a].size(); ++i)
            v.push_back(of(runs[a][i]) / std::max(of(runs[b][i]), 0.001));
        return v;
    };
    std::printf("\nMedians of %d rounds [range]:\n\n| sheets (file) | open, ms | of it the file check | open without the check "
                "| switch, thumbnail in view | switch that scrolls the strip | repaint of the same sheet (floor) |\n"
                "|---|---|---|---|---|---|---|\n",
                rounds);
    for (int n : kSizes) {
        std::vector<double> openOnly;
        for (const Run &r : runs[n])
            openOnly.push_back(r.openOnly());
        std::printf("| %d (%.0f MB) | %s | %s | %s | %s | %s | %s |\n", n, runs[n].front().fileMb,
                    qPrintable(bench::spread(column(n, &Run::open))), qPrintable(bench::spread(column(n, &Run::check))),
                    qPrintable(bench::spread(openOnly)), qPrintable(bench::spread(column(n, &Run::inView))),
                    n > 4 ? qPrintable(bench::spread(column(n, &Run::scroll))) : "none",
                    qPrintable(bench::spread(column(n, &Run::repaint))));
    }
    const std::vector<double> inView = ratios(400, 4, [](const Run &r) { return r.inView; });
    std::vector<double> inViewMs = column(400, &Run::inView);
    std::sort(inViewMs.begin(), inViewMs.end());
    std::printf("\nswitch in view, 400 / 4 sheets: %s (target at most 1.2, and at most 16 ms: %.2f ms at 400)\n",
                qPrintable(bench::spread(inView)), median(inViewMs));
    std::printf("switch that scrolls, 400 / 20 sheets: %s\n",
                qPrintable(bench::spread(ratios(400, 20, [](const Run &r) { return r.scroll; }))));
    std::printf("open, 400 / 4 sheets: %s; without the file check %s\n",
                qPrintable(bench::spread(ratios(400, 4, [](const Run &r) { return r.open; }))),
                qPrintable(bench::spread(ratios(400, 4, [](const Run &r) { return r.openOnly(); }))));
    for (int n : {4, 400}) {
        std::vector<double> overFloor;
        for (const Run &r : runs[n])
            overFloor.push_back(r.inView / std::max(r.repaint, 0.001));
        std::printf("switch in view / repaint of the same sheet, %d sheets: %s\n", n, qPrintable(bench::spread(overFloor)));
    }
    return 0;
}
