// Opening an album and switching its sheets in the real main window, at 10, 100 and 400 sheets:
// what a user waits for between a click on a thumbnail and the sheet drawn on the canvas. Each
// size runs in a fresh process of its own on a private virtual display, on an album file of the
// demo catalogue's largest product whose every sheet holds ten photos (a view picture, a full
// picture and a texture each) and its two background textures, built with the same statements as
// the print benchmarks. The switch walks the strip one sheet at a time, as clicks on the next
// thumbnail do, forward and back, and reports switches to a thumbnail in view apart from those
// that scroll the strip; the open is the window's own door, strip and first sheet included. Each
// is timed until the window has nothing left to do (events and paints). The open begins with the
// read-only check of the whole file in the checker program, which reads every page by design; it
// is timed on its own in the same run. The target is a flat cost: the 400-sheet figures (the open
// without the file check) at most 1.5 times the 10-sheet ones, from the same run.
//
// Usage: bench_sheet_switch                 (all three sizes, each in a fresh process)
//        bench_sheet_switch --sheets N      (one size, in this process)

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
#include "tools/demo_product.h"
#include "workspace/dialog_service.h"
#include "workspace/thumb_bar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace zv;

namespace {

constexpr int kObjectsPerSheet = 10;
// Rows of each stored texture blob: the canvas pads a short blob, and full 1 MB textures for
// every object would make the 400-sheet file 5 GB. A switch reads the textures of one sheet only,
// so their length adds the same to every size.
constexpr int kTextureRows = 32;

QString programFolder()
{
    return withTrailingSlash(QStringLiteral(ZV_PROGRAM_DIR));
}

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

QByteArray textureBlob(QRgb colour)
{
    QByteArray bytes = *imaging::textureBytes(imaging::newBitmap(imaging::kTextureSize, imaging::kTextureSize,
                                                                 qPremultiply(colour)));
    bytes.truncate(imaging::kTextureRowBytes * kTextureRows);
    return bytes;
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

QString buildAlbum(const QString &folder, int sheets)
{
    const QString path = folder + QStringLiteral("switch.kdv2");
    QFile::copy(programFolder() + QStringLiteral("NewAlbum.fdot"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database database;
    database.connect({path, QStringLiteral("sysdba"), QStringLiteral("pinecrawl")});
    auto tr = std::make_unique<db::Transaction>(database);
    auto exec = [&](const char *sql, const QVariantMap &binds) { db::execute(*tr, QString::fromLatin1(sql), binds); };
    int id = 900;
    for (const auto &p : tools::kClassicBook30Params)
        exec("insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (:id, :s, :n, :v)",
             {{"id", ++id}, {"s", p[0]}, {"n", p[1]}, {"v", p[2]}});
    // The photos a sheet shows on the canvas: a view picture of 1200 x 800, the 0.3 view the program keeps of a 4000 x 2667 photo.
    const QByteArray view = imaging::encodeImage(
        imaging::smoothScaled(bench::photoLikeImage(2400, 1600, 17), QSize(1200, 800)), QStringLiteral("image/jpeg"));
    const QByteArray background = textureBlob(0xFFF4F0E8);
    const QByteArray photoTexture = textureBlob(0xFF8090A0);
    const int page = 3543;
    const bench::Layout layout = bench::sheetLayout(page);
    for (int s = 0; s < sheets; ++s) {
        const int sheetId = 100 + s;
        exec("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS, MINIATURA) values (:id, :k, 'LR', :p, :m)",
             {{"id", sheetId}, {"k", s + 1},
              {"p", QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=F4F0E8\r\nTyp2=KOLOR\r\nKolorA2=E8F0F4")},
              {"m", sheetThumbnail(s)}});
        exec("insert into ARKUSZEBIN (ID, ARKUSZID, TEXTURA1, TEXTURA2) values (:id, :s, :t1, :t2)",
             {{"id", sheetId + 5000}, {"s", sheetId}, {"t1", background}, {"t2", background}});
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
                 {{"id", objectId + 50000}, {"o", objectId}, {"f", view}, {"v", view}, {"t", photoTexture}});
        }
    }
    tr->commit();
    tr.reset();
    database.disconnect();
    return path;
}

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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int runOne(int argc, char **argv, int sheets)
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

    const QString path = buildAlbum(base, sheets);
    const double fileMb = double(QFile(path).size()) / (1024.0 * 1024.0);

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
        params.user = QStringLiteral("sysdba");
        params.password = QStringLiteral("pinecrawl");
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

    // One step at a time through the first sheets and back, as clicks on the neighbouring
    // thumbnail give; at 400 sheets the walk starts in the middle so both ends stay away. A step
    // to a thumbnail in view leaves the strip as it is; one to a thumbnail at the edge scrolls it
    // (an animation of twelve steps): the two are told apart, so every size compares like for like.
    db::DataSet &sheetRows = window->album().sqlArkusze();
    ws::TFrame_ThumbBar &strip = *window->thumbBar();
    const int span = std::min(sheets - 1, 20);
    const int start = sheets > 2 * span ? sheets / 2 - span / 2 : 1;
    sheetRows.setRecNo(start);
    settle();
    std::vector<double> inView, scrolled;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= span; ++i) {
            const int to = pass == 0 ? start + i : start + span - i;
            const int first = strip.firstPosition();
            QElapsedTimer s;
            s.start();
            sheetRows.setRecNo(to);
            settle();
            (strip.firstPosition() == first ? inView : scrolled).push_back(double(s.nsecsElapsed()) / 1e6);
        }
    }
    const bool landed = window->album().currentSheetId() == 100 + start - 1 && strip.currentIndex() == start - 1;
    std::printf("sheets=%d file_mb=%.0f check_ms=%.1f open_ms=%.1f in_view_ms=%.1f in_view_n=%zu scroll_ms=%.1f scroll_n=%zu "
                "dialogs=%d ok=%d\n",
                sheets, fileMb, checkMs, openMs, median(inView), inView.size(), median(scrolled), scrolled.size(), dialogs,
                landed ? 1 : 0);
    window->close();
    window.reset();
    ws::DialogService::setResponder({});
    return landed ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheets") == 0 && i + 1 < argc)
            return runOne(argc, argv, std::max(2, std::atoi(argv[i + 1])));
    }
    std::printf("Open and sheet switch in the main window, %d photos a sheet, each size in a fresh process\n",
                kObjectsPerSheet);
    std::fflush(stdout);
    struct Row {
        int sheets;
        double check = 0, open = 0, inView = 0, scroll = 0;
    };
    std::vector<Row> rows;
    for (int sheets : {10, 100, 400}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--sheets"), QString::number(sheets)});
        if (!child.waitForFinished(30 * 60 * 1000) || child.exitCode() != 0) {
            std::fprintf(stderr, "the %d-sheet run failed\n", sheets);
            return 1;
        }
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        std::printf("%s\n", qPrintable(out));
        std::fflush(stdout);
        Row r{sheets};
        for (const QString &field : out.split(u' ')) {
            const QString key = field.section(u'=', 0, 0), value = field.section(u'=', 1);
            if (key == u"check_ms")
                r.check = value.toDouble();
            else if (key == u"open_ms")
                r.open = value.toDouble();
            else if (key == u"in_view_ms")
                r.inView = value.toDouble();
            else if (key == u"scroll_ms")
                r.scroll = value.toDouble();
        }
        rows.push_back(r);
    }
    std::printf("\n| sheets | open, ms | of it the file check, ms | open without the check, ms | switch to a thumbnail "
                "in view, median ms | switch that scrolls the strip, median ms |\n|---|---|---|---|---|---|\n");
    for (const Row &r : rows)
        std::printf("| %d | %.0f | %.0f | %.0f | %.1f | %.1f |\n", r.sheets, r.open, r.check,
                    std::max(0.0, r.open - r.check), r.inView, r.scroll);
    const auto ratio = [](double a, double b) { return a / std::max(b, 0.001); };
    const double open = ratio(rows.back().open - rows.back().check, rows.front().open - rows.front().check);
    const double inView = ratio(rows.back().inView, rows.front().inView);
    const double scroll = ratio(rows.back().scroll, rows.front().scroll);
    std::printf("\n400 / 10 sheets: open without the file check %.2fx, switch in view %.2fx, switch with a scroll %.2fx (target: each at "
                "most 1.5x, a flat cost): %s\n",
                open, inView, scroll, open <= 1.5 && inView <= 1.5 && scroll <= 1.5 ? "pass" : "FAIL");
    return 0;
}
