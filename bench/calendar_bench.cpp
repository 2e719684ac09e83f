// Calendars at print size: an A4 page at 300 dpi (210 x 297 mm, single pages, 3 mm bleed) with
// the demo edition's month calendar over the whole page, rendered for print through the program's
// sheet renderer with the calendar renderer plugged in; then the twelve months of a calendar
// album, one sheet each. In the same run, like for like: the same sheets without the calendar
// (their colour background only), which is what the calendar adds to. Times are the best of three
// runs in this fresh process; memory is the peak resident size of the first run above what the
// process held before the phase.
//
// Usage: bench_calendar [--save month.png]

#include "bench/bench_album.h"
#include "bench/bench_support.h"
#include "calendar/obj_calendar.h"
#include "document/album.h"
#include "document/album_view.h"
#include "document/codecs.h"
#include "document/log.h"
#include "document/units.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "render/arkusz.h"
#include "render/background.h"
#include "render/gen_arkusz.h"
#include "render/geometry_params.h"
#include "render/photo_object.h"
#include "render/sheet_objects.h"
#include "render/sheet_renderer.h"
#include "render/text_object.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace zv;

namespace {

using bench::kCredentials;
using bench::programFolder;

QString sourceFolder()
{
    return withTrailingSlash(QStringLiteral(ZV_SOURCE_DIR));
}

// The sheet ids: plain sheets 1..12, calendar sheets 101..112 (January to December 2027).
constexpr int kPlain = 0;
// Added to a month number from 1 to 12: April is sheet 4 without and sheet 104 with its calendar.
// The two bases must stay at least 12 apart, or the ids collide.
constexpr int kCalendar = 100;

// An A4 portrait product of single pages without a cover.
QString a4Single(const QString &section, const QString &name, const QString &value)
{
    if (section == u"album" && name == u"dubel")
        return QStringLiteral("N");
    if (section == u"strona" && name == u"szer")
        return QStringLiteral("210");
    if (section == u"strona" && name == u"wys")
        return QStringLiteral("297");
    if (section == u"rozkladowka" && name == u"wciecie")
        return QStringLiteral("N");
    if (section == u"okladka" && name == u"okladka")
        return QStringLiteral("N");
    return value;
}

// Adds sheets and calendars to a new album, all in the one transaction that AlbumFile opens in its
// constructor. finish comes last: it commits and drops that transaction, which exec needs.
class AlbumWriter {
public:
    explicit AlbumWriter(const QString &path) : m_album(path, a4Single) {}

    void sheet(int id)
    {
        exec("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (:id, :k, :u, :p)",
             {{"id", id}, {"k", id}, {"u", QStringLiteral("CC")},
              {"p", QStringLiteral("SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=FFFFFF")}});
        exec("insert into ARKUSZEBIN (ID, ARKUSZID) values (:id, :s)", {{"id", id + 5000}, {"s", id}});
    }

    void calendar(int sheet, QRect rect, const QString &date, const QString &tresc)
    {
        // The ids derive from the sheet's: sheet 104 gets object 1104, whose content row is 6104,
        // while the sheet's own binary row is 5104. This allows one calendar per sheet, as a
        // second would repeat the ids.
        const int id = sheet + 1000;
        exec("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS) "
             "values (:id, :s, 1, 'KALENDARZ', :x, :y, :w, :h, 0, 100, 'Month.calendar', :p)",
             {{"id", id}, {"s", sheet}, {"x", rect.x()}, {"y", rect.y()}, {"w", rect.width()}, {"h", rect.height()},
              {"p", QStringLiteral("Data=%1\r\nCalendarType=Month").arg(date)}});
        exec("insert into OBIEKTYBIN (ID, OBIEKTID, TRESC) values (:id, :o, :r)",
             {{"id", id + 5000}, {"o", id}, {"r", tresc.toUtf8()}});
    }

    void finish() { m_album.finish(); }

private:
    void exec(const char *sql, const QVariantMap &binds) { m_album.exec(sql, binds); }

    bench::AlbumFile m_album;
};

// Opens the album and wires the program's renderers to it. The fields are built in the order they
// stand here, and later ones take earlier ones as arguments (geometry goes into background, photos
// and texts, and all of these into renderer), so moving a field can hand over an unbuilt object.
struct Rig {
    doc::AlbumView view;
    doc::AlbumGeometry albumGeometry;
    std::unique_ptr<doc::Album> album;
    render::TGenArkusz geometry;
    render::BackgroundService background;
    render::PhotoRenderer photos;
    render::TextRenderer texts;
    cal::TForm_ObjCalendar calendars;
    render::SheetRenderer renderer;
    std::unique_ptr<render::AlbumSheetSource> source;

    explicit Rig(const QString &path)
        : album(std::make_unique<doc::Album>(view, albumGeometry, kCredentials)),
          geometry(programFolder() + QStringLiteral("Images/")),
          background(geometry, programFolder() + QStringLiteral("Images/")),
          photos(geometry, programFolder() + QStringLiteral("Images/")), texts(geometry),
          calendars(programFolder(), sourceFolder() + QStringLiteral("data/edition/Calendars/")),
          renderer(geometry, background, photos, texts, calendars)
    {
        // The geometry needs the parameters of the opened album, and the quality thresholds come
        // from the geometry once it is set up, so source can be made only after both steps.
        album->OpenAlbum(path);
        geometry.SetupAlbumGeometry(render::AlbumGeometryParams(album->params(), nullptr));
        source = std::make_unique<render::AlbumSheetSource>(
            *album, doc::QualityThresholds{geometry.Dpi(), geometry.LowRes1(), geometry.LowRes2()});
    }
    ~Rig()
    {
        // source was built on the album, so it goes first, while the album is still open.
        source.reset();
        album->CloseAlbum();
    }

    QImage render(int sheetId)
    {
        // RenderCurrentSheet takes no sheet id; it draws the sheet the album's query stands on.
        album->sqlArkusze().locate(QStringLiteral("ID"), sheetId);
        return renderer.RenderCurrentSheet(render::rmPrint, render::sideWhole, *source);
    }
};

void printRow(const char *name, const bench::Measure &m)
{
    std::printf("%-44s %9.1f %10.1f %10.1f\n", name, m.ms, m.peakMb, m.addedMb);
}

} // namespace

int main(int argc, char **argv)
{
    QString savePath;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            savePath = QString::fromLocal8Bit(argv[++i]);

    // Declared before rig and so destroyed after it: the folder is removed once the album in it is
    // closed.
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    const QString base = withTrailingSlash(root.path());
    QDir().mkpath(base + QStringLiteral("data"));
    QDir().mkpath(base + QStringLiteral("fblock"));
    // Set before the application object and the first database connection, since Qt picks its
    // platform on construction and the Firebird client reads its lock folder when it starts.
    qputenv("ZORVINTELLE_DATA_DIR", (base + QStringLiteral("data")).toLocal8Bit());
    qputenv("FIREBIRD_LOCK", (base + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    doc::ErrorLog::open(base + QStringLiteral("bench.log"));

    const QString albumPath = base + QStringLiteral("calendar.kdv2");
    const QString tresc = doc::ReadTextFile(sourceFolder() + QStringLiteral("data/edition/Calendars/Month/Month.calendar"));
    const int pageW = doc::mmToPixels(210, 300), pageH = doc::mmToPixels(297, 300);
    {
        // The block ends the writer and its connection before rig opens the same file.
        AlbumWriter w(albumPath);
        for (int m = 1; m <= 12; ++m) {
            w.sheet(kPlain + m);
            w.sheet(kCalendar + m);
            w.calendar(kCalendar + m, QRect(0, 0, pageW, pageH), QStringLiteral("15-%1-2027").arg(m, 2, 10, QLatin1Char('0')),
                       tresc);
        }
        w.finish();
    }
    Rig rig(albumPath);

    QImage plain, month;
    // This is the first render of the process, so whatever the renderers load on first use falls
    // into its first run. The best time can leave that cost out, but the memory figures, taken
    // from the first run, include it.
    const bench::Measure plainOne = bench::measureStep([&] { plain = rig.render(kPlain + 4); });
    const bench::Measure monthOne = bench::measureStep([&] { month = rig.render(kCalendar + 4); });
    // plain and month are still held during both year phases, so they count in the peak; the added
    // memory leaves them out, as it starts from what is resident before the step.
    const bench::Measure plainYear = bench::measureStep([&] {
        for (int m = 1; m <= 12; ++m)
            rig.render(kPlain + m);
    });
    const bench::Measure calendarYear = bench::measureStep([&] {
        for (int m = 1; m <= 12; ++m)
            rig.render(kCalendar + m);
    });
    if (plain.isNull() || month.isNull()) {
        std::fprintf(stderr, "A sheet did not render (see %s)\n", qPrintable(base + QStringLiteral("bench.log")));
        return 1;
    }
    if (!savePath.isEmpty())
        month.save(savePath);

    std::printf("A4 at 300 dpi: page %d x %d, print sheet %d x %d pixels (%.1f MP)\n", pageW, pageH, month.width(),
                month.height(), month.width() * double(month.height()) / 1e6);
    std::printf("%-44s %9s %10s %10s\n", "phase", "best ms", "peak MB", "added MB");
    printRow("sheet without calendar (print)", plainOne);
    printRow("sheet with a month calendar (print)", monthOne);
    printRow("12 sheets without calendar", plainYear);
    printRow("12 sheets with the months of 2027", calendarYear);
    // With 1200 ms for the plain year and 1800 ms for the calendar year this prints 50.0 ms a
    // sheet and 1.50x.
    std::printf("the calendar adds %.1f ms a sheet (%.2fx the plain sheet)\n", (calendarYear.ms - plainYear.ms) / 12,
                calendarYear.ms / plainYear.ms);
    // A logged error need not leave a null image, so the timings could be those of incomplete
    // sheets. Any text in the log therefore makes the run end with code 1, after the table is
    // printed.
    QFile log(base + QStringLiteral("bench.log"));
    if (log.open(QIODevice::ReadOnly) && log.size() > 0) {
        std::fprintf(stderr, "The log is not empty:\n%s\n", log.readAll().constData());
        return 1;
    }
    return 0;
}
