// Builds the demo edition's sample album: zv-mkdemoalbum programDir editionDir out.kdv2
// A copy of the empty album "NewAlbum.fdot" of the program folder is filled through the
// program's own album operations, as the main window runs them: the parameters of the demo
// product, a cover and four spreads with colour and gradient backgrounds, photos of pictures
// drawn here, a text, a page layout and a month calendar of the edition, the sheet thumbnails,
// one commit.
// The file is made under a temporary name and moved into place, so a failed build leaves none;
// any entry in the error log fails the build.

#include "calendar/obj_calendar.h"
#include "document/album.h"
#include "document/album_view.h"
#include "document/background_operations.h"
#include "document/codecs.h"
#include "document/folders.h"
#include "document/log.h"
#include "document/master_database.h"
#include "document/object_operations.h"
#include "document/object_store.h"
#include "document/sheet_list.h"
#include "document/sheet_thumbnails.h"
#include "document/text_lines.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "render/bgcolor_file.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"
#include "render/sheet_services.h"
#include "tools/demo_product.h"
#include "wizard/page_layout.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

using namespace zv;

namespace {

// A landscape of a sky gradient, a sun and three rows of hills: what a holiday photo might
// hold, with no photograph to ship.
struct Scene {
    QColor skyTop, skyBottom, sun, hillFar, hillNear;
    double sunX, sunY;
    int seed;
};

QImage drawScene(const Scene &s, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const double w = size.width(), h = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, s.skyTop);
    sky.setColorAt(1, s.skyBottom);
    p.fillRect(image.rect(), sky);

    QRadialGradient glow(s.sunX * w, s.sunY * h, h * 0.35);
    QColor halo = s.sun;
    halo.setAlpha(140);
    glow.setColorAt(0, halo);
    halo.setAlpha(0);
    glow.setColorAt(1, halo);
    p.fillRect(image.rect(), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(s.sun);
    p.drawEllipse(QPointF(s.sunX * w, s.sunY * h), h * 0.08, h * 0.08);

    for (int row = 0; row < 3; ++row) {
        const double t = row / 2.0;
        QColor c;
        c.setRgbF(s.hillFar.redF() + (s.hillNear.redF() - s.hillFar.redF()) * t,
                  s.hillFar.greenF() + (s.hillNear.greenF() - s.hillFar.greenF()) * t,
                  s.hillFar.blueF() + (s.hillNear.blueF() - s.hillFar.blueF()) * t);
        const double base = h * (0.58 + 0.14 * row);
        QPainterPath hill(QPointF(0, h));
        hill.lineTo(0, base);
        const int bumps = 3 + (s.seed + row) % 3;
        for (int i = 0; i < bumps; ++i) {
            const double x0 = w * i / bumps, x1 = w * (i + 1) / bumps;
            const double peak = base - h * (0.06 + 0.05 * ((s.seed * 7 + row * 3 + i * 5) % 4) / 3.0);
            hill.quadTo((x0 + x1) / 2, peak - h * 0.05, x1, base - h * 0.02 * ((i + row) % 2));
        }
        hill.lineTo(w, h);
        hill.closeSubpath();
        p.setBrush(c);
        p.drawPath(hill);
    }
    return image;
}

QString writePicture(const QString &folder, const QString &name, const Scene &scene, QSize size)
{
    const QString path = folder + u'/' + name;
    if (!drawScene(scene, size).save(path, "JPEG", 90))
        throw Exception(QStringLiteral("Cannot write the picture %1").arg(path), Exception::Kind::IO);
    return path;
}

QString writeColorFile(const QString &folder, const QString &name, const char *colorA, const char *colorB,
                       const char *angle)
{
    const QString path = folder + u'/' + name + QStringLiteral(".bgcolor");
    render::WriteBgColorFile(path, {QString::fromLatin1(colorA),
                                    colorB ? std::optional<QString>(QString::fromLatin1(colorB)) : std::nullopt,
                                    QString::fromLatin1(angle)});
    return path;
}

// The album with the program's renderers, sheet services and page layouts around it, wired as
// the main window wires them, over a view that shows nothing.
class DemoAlbum {
public:
    DemoAlbum(const QString &programDir, const doc::Folders &folders, const doc::DbCredentials &credentials)
        : m_geometry(programDir + QStringLiteral("Images/")), m_album(m_view, m_geometry, credentials),
          m_calendars(programDir, folders.CalendarsDir()),
          m_renderers(m_album, m_geometry, programDir + QStringLiteral("Images/"), &m_calendars),
          m_services(m_album, m_geometry, m_renderers.background(), m_renderers.sheets()),
          m_layouts(m_album, m_renderers.objects(), m_services, folders),
          m_ctx{m_album, m_renderers.objects(), m_services, m_layouts}
    {
    }
    ~DemoAlbum() { m_album.CloseAlbum(); }

    doc::Album &album() { return m_album; }
    const doc::OperationContext &ctx() const { return m_ctx; }
    render::GenArkuszRender &renderers() { return m_renderers; }
    render::TGenArkusz &geometry() { return m_geometry; }

    void open(const QString &path)
    {
        m_album.OpenAlbum(path, doc::Album::OpenKind::NewFromTemplate);
        // Open without a sheet yet: AlbumOpen stays false until the first one is there.
        if (!m_album.IBDatabaseAlbum().connected())
            throw Exception(QStringLiteral("Cannot open %1").arg(path), Exception::Kind::IO);
    }

    // The product's parameter rows appended through the album's parameter dataset, as the
    // wizard writes them, then the geometry built from them.
    void writeProductParams()
    {
        db::DataSet &params = m_album.sqlAlbumParam();
        for (const auto &row : tools::kClassicBook30Params) {
            params.append();
            params.setValue(QStringLiteral("SEKCJA"), QString::fromUtf8(row[0]));
            params.setValue(QStringLiteral("PARAMETR"), QString::fromUtf8(row[1]));
            params.setValue(QStringLiteral("WARTOSC"), QString::fromUtf8(row[2]));
            params.post();
        }
        m_album.CommitAlbum();
        m_geometry.setupAlbumGeometry(m_album);
        if (!m_geometry.Spread() || !m_geometry.Cover())
            throw Exception(QStringLiteral("The product parameters gave no sheet geometry"));
    }

    // A new sheet after the last; the sheet cursor stands on it.
    int addSheet()
    {
        doc::SheetList sheets(m_ctx);
        sheets.InsertSheet(sheets.AddPosition());
        return m_album.currentSheetId();
    }

    void goToSheet(int id)
    {
        if (!m_album.sqlArkusze().locate(QStringLiteral("ID"), id))
            throw Exception(QStringLiteral("The sheet %1 is not there").arg(id));
    }

    // The usable area of the current sheet in its pixels.
    doc::Rect area() const { return m_services.sheetContentRect(true); }

    // A photo dropped on the sheet so that it lands centred on a point of an area (cx, cy its
    // fractions); a new photo is (width + height) * 0.4 of the sheet in width plus height, in
    // the picture's proportions.
    void addPhoto(const QString &path, QSize picture, const doc::Rect &area, double cx, double cy)
    {
        const render::TArkusz *g = m_geometry.Current();
        if (!g)
            throw Exception(QStringLiteral("The sheet has no geometry"));
        const int s = (g->Width + g->Height) * 40 / 100;
        const int w = s * picture.width() / (picture.width() + picture.height());
        const QPoint at(int(area.X + area.Width * cx) - w / 2, int(area.Y + area.Height * cy) - (s - w) / 2);
        const int before = m_album.sqlObiekty().recordCount();
        doc::ObjectOperations(m_ctx).AddImageObject(at.x() * 0.3, at.y() * 0.3, QStringLiteral("FOTKA"), path);
        if (m_album.sqlObiekty().recordCount() != before + 1)
            throw Exception(QStringLiteral("The photo %1 was not added").arg(path));
    }

    // A calendar of the template file dropped so that it lands centred on a point of an area; a
    // new calendar is (page width + height) / 5 in width plus height, in the template's
    // proportions.
    void addCalendar(const QString &path, const doc::Rect &area, double cx, double cy)
    {
        doc::TObj probe;
        probe.TRESC = doc::splitTextLines(doc::ReadTextFile(path));
        m_calendars.InitCalendarObject(probe, m_geometry.PageWidth(), m_geometry.PageHeight());
        const QPoint at(int(area.X + area.Width * cx) - probe.SZER / 2, int(area.Y + area.Height * cy) - probe.WYS / 2);
        const int before = m_album.sqlObiekty().recordCount();
        doc::ObjectOperations(m_ctx).AddContentObject(at.x() * 0.3, at.y() * 0.3, QStringLiteral("KALENDARZ"), path);
        if (m_album.sqlObiekty().recordCount() != before + 1)
            throw Exception(QStringLiteral("The calendar %1 was not added").arg(path));
    }

    // The photo frames of the current sheet, in their order.
    QList<int> photoFrames()
    {
        QList<int> ids;
        db::DataSet &objects = m_album.sqlObiekty();
        for (int r = 1; r <= objects.recordCount(); ++r) {
            objects.setRecNo(r);
            if (objects.asString(QStringLiteral("TYP")) == u"FOTKA")
                ids << objects.asInt(QStringLiteral("ID"));
        }
        return ids;
    }

    void replacePhoto(int objectId, const QString &path)
    {
        if (!doc::ObjectStore(m_ctx).LocateObject(objectId))
            throw Exception(QStringLiteral("The object %1 is not there").arg(objectId));
        doc::TObj obj(m_album.sqlObiekty(), m_album.sqlObiektyBin(), m_services.qualityThresholds());
        doc::ObjectOperations(m_ctx).ReplacePhoto(obj, path);
    }

private:
    doc::AlbumView m_view;
    render::TGenArkusz m_geometry;
    doc::Album m_album;
    cal::TForm_ObjCalendar m_calendars;
    render::GenArkuszRender m_renderers;
    render::AlbumSheetServices m_services;
    wizard::TForm_PageLayout m_layouts;
    doc::OperationContext m_ctx;
};

void fillAlbum(DemoAlbum &demo, const QString &pictures, const QString &layoutsDir, const QString &calendarsDir)
{
    const QSize landscape(2000, 1500), portrait(1500, 2000);
    const QString dawn = writePicture(pictures, QStringLiteral("Dawn.jpg"),
                                      {QColor(0x2B, 0x3A, 0x67), QColor(0xF4, 0xA2, 0x61), QColor(0xFF, 0xE8, 0xB0),
                                       QColor(0x6D, 0x59, 0x7A), QColor(0x35, 0x2F, 0x44), 0.7, 0.55, 1},
                                      landscape);
    const QString meadow = writePicture(pictures, QStringLiteral("Meadow.jpg"),
                                        {QColor(0x7E, 0xC8, 0xE3), QColor(0xE0, 0xF4, 0xFA), QColor(0xFF, 0xFF, 0xF0),
                                         QColor(0x8F, 0xC9, 0x7A), QColor(0x3D, 0x7A, 0x3A), 0.25, 0.2, 2},
                                        landscape);
    const QString dusk = writePicture(pictures, QStringLiteral("Dusk.jpg"),
                                      {QColor(0x45, 0x1E, 0x5D), QColor(0xE8, 0x6A, 0x5C), QColor(0xFF, 0xC8, 0x7A),
                                       QColor(0x8C, 0x3B, 0x5E), QColor(0x2A, 0x12, 0x30), 0.4, 0.5, 3},
                                      landscape);
    const QString lake = writePicture(pictures, QStringLiteral("Lake.jpg"),
                                      {QColor(0x1D, 0x4E, 0x89), QColor(0xA8, 0xDA, 0xDC), QColor(0xF1, 0xFA, 0xEE),
                                       QColor(0x45, 0x7B, 0x9D), QColor(0x1D, 0x35, 0x57), 0.6, 0.3, 4},
                                      portrait);
    const QString autumn = writePicture(pictures, QStringLiteral("Autumn.jpg"),
                                        {QColor(0xF6, 0xBD, 0x60), QColor(0xF7, 0xED, 0xE2), QColor(0xFF, 0xF5, 0xD6),
                                         QColor(0xE0, 0x7A, 0x5F), QColor(0x81, 0x3C, 0x2A), 0.3, 0.35, 5},
                                        landscape);
    const QString snow = writePicture(pictures, QStringLiteral("Snow.jpg"),
                                      {QColor(0x9A, 0xB8, 0xD8), QColor(0xF0, 0xF4, 0xF8), QColor(0xFF, 0xFF, 0xFF),
                                       QColor(0xC9, 0xD6, 0xE3), QColor(0x7D, 0x93, 0xAB), 0.75, 0.25, 6},
                                      portrait);

    doc::BackgroundOperations backgrounds(demo.ctx());
    // The cover (KOLEJ 0): a gradient over the whole sheet, a photo and the title on the front.
    const int cover = demo.addSheet();
    backgrounds.ApplyBackgroundFile(writeColorFile(pictures, QStringLiteral("Cover"), "1D3557", "457B9D", "90"), 0);
    {
        const doc::Rect a = demo.area();
        const doc::Rect front{a.X + a.Width / 2, a.Y, a.Width / 2, a.Height};
        demo.addPhoto(dawn, landscape, front, 0.5, 0.42);
        // A new text is (width + height) / 5 of the sheet wide; centred under the photo.
        const render::TArkusz *g = demo.geometry().Current();
        const int textWidth = g ? (g->Width + g->Height) * 40 / 200 * 5 / 6 : 0;
        doc::ObjectOperations(demo.ctx()).AddContentObject((front.X + (front.Width - textWidth) / 2) * 0.3,
                                                           (front.Y + front.Height * 0.74) * 0.3,
                                                           QStringLiteral("TEKST"), QString());
        backgrounds.ApplyParamsToSheet({{QStringLiteral("Font"), QStringLiteral("DejaVu Serif;36;1")},
                                        {QStringLiteral("FontKolorA"), QStringLiteral("FFFFFFFF")}},
                                       {QStringLiteral("A year outdoors")}, QStringLiteral("TEKST"));
    }

    // Spread 1: a colour on each page, a landscape photo on the left, a portrait on the right.
    demo.addSheet();
    backgrounds.ApplyBackgroundFile(writeColorFile(pictures, QStringLiteral("Sand"), "F1E3D3", nullptr, "0"), 1);
    backgrounds.ApplyBackgroundFile(writeColorFile(pictures, QStringLiteral("Sage"), "CAD2C5", nullptr, "0"), 2);
    {
        const doc::Rect a = demo.area();
        const doc::Rect left{a.X, a.Y, a.Width / 2, a.Height}, right{a.X + a.Width / 2, a.Y, a.Width / 2, a.Height};
        demo.addPhoto(meadow, landscape, left, 0.5, 0.45);
        demo.addPhoto(lake, portrait, right, 0.5, 0.5);
    }

    // Spread 2: the edition's three-photo layout, its frames filled with photos.
    demo.addSheet();
    doc::ObjectOperations(demo.ctx()).ApplyLayoutFile(layoutsDir + QStringLiteral("Pages/Photos3.ID66.layout"));
    backgrounds.ApplyBackgroundFile(writeColorFile(pictures, QStringLiteral("Dune"), "FAEDCD", "D4A373", "45"), 0);
    const QList<int> frames = demo.photoFrames();
    if (frames.size() != 3)
        throw Exception(QStringLiteral("The layout gave %1 photo frames, not 3").arg(frames.size()));
    demo.replacePhoto(frames[0], dusk);
    demo.replacePhoto(frames[1], snow);
    demo.replacePhoto(frames[2], lake);

    // Spread 3: a gradient across the spread, a photo on each page.
    demo.addSheet();
    backgrounds.ApplyBackgroundFile(writeColorFile(pictures, QStringLiteral("Mist"), "E9ECEF", "ADB5BD", "0"), 0);
    {
        const doc::Rect a = demo.area();
        demo.addPhoto(autumn, landscape, a, 0.3, 0.4);
        demo.addPhoto(snow, portrait, a, 0.75, 0.55);
    }

    // Spread 4: a photo on the left page, the edition's month calendar on the right.
    demo.addSheet();
    backgrounds.ApplyBackgroundFile(writeColorFile(pictures, QStringLiteral("Linen"), "F8F4EC", nullptr, "0"), 0);
    {
        const doc::Rect a = demo.area();
        const doc::Rect left{a.X, a.Y, a.Width / 2, a.Height}, right{a.X + a.Width / 2, a.Y, a.Width / 2, a.Height};
        demo.addPhoto(meadow, landscape, left, 0.5, 0.5);
        demo.addCalendar(calendarsDir + QStringLiteral("Month/Month.calendar"), right, 0.5, 0.5);
    }

    // Plainer spreads up to the product's page count: a colour on each page, a photo on each.
    const struct {
        const char *left, *right;
    } colours[] = {{"FAF3E0", "E3EAD8"}, {"E8EEF4", "F4E8EE"}, {"FFF8E7", "EDE3D1"}, {"E6F2EF", "F2EFE6"},
                   {"F0E6F2", "E6ECF2"}, {"F5F0E1", "E1E8F5"}, {"EAF4E4", "F4E4EA"}, {"EFEFEF", "E2E2E2"}};
    const QString photos[] = {meadow, autumn, dawn, dusk};
    const QString portraits[] = {lake, snow};
    int spread = 4;
    for (int i = 0; spread < tools::kDemoAlbumPages; ++i) {
        demo.addSheet();
        ++spread;
        const auto &c = colours[i % std::size(colours)];
        backgrounds.ApplyBackgroundFile(
            writeColorFile(pictures, QStringLiteral("Page%1L").arg(spread), c.left, nullptr, "0"), 1);
        backgrounds.ApplyBackgroundFile(
            writeColorFile(pictures, QStringLiteral("Page%1R").arg(spread), c.right, nullptr, "0"), 2);
        const doc::Rect a = demo.area();
        const doc::Rect left{a.X, a.Y, a.Width / 2, a.Height}, right{a.X + a.Width / 2, a.Y, a.Width / 2, a.Height};
        demo.addPhoto(photos[i % std::size(photos)], landscape, left, 0.5, 0.5);
        demo.addPhoto(portraits[i % std::size(portraits)], portrait, right, 0.5, 0.5);
    }

    // Every sheet's thumbnail from the album, then the one commit that keeps it all.
    db::DataSet &sheets = demo.album().sqlArkusze();
    QList<int> ids;
    for (int r = 1; r <= sheets.recordCount(); ++r) {
        sheets.setRecNo(r);
        ids << sheets.asInt(QStringLiteral("ID"));
    }
    for (int id : ids) {
        demo.goToSheet(id);
        doc::SheetThumbnails(demo.ctx()).RenderSheetThumbnail();
    }
    demo.goToSheet(cover);
    if (!demo.album().CommitAlbum())
        throw Exception(QStringLiteral("The album was not committed"));
}

QString readLog(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
}

} // namespace

int main(int argc, char **argv)
{
    // Headless: the renderers need fonts and painting, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: zv-mkdemoalbum programDir editionDir out.kdv2\n");
        return 2;
    }
    const QString programDir = withTrailingSlash(args[1]);
    const QString editionDir = withTrailingSlash(args[2]);
    const QString out = args[3];
    const QString tmp = out + QStringLiteral(".building");
    QFile::remove(tmp);
    QString logPath;
    QTemporaryDir work;
    try {
        db::prepareEmbeddedEngine(ensurePrivateFolder(privateBaseDir(), QStringLiteral("firebird")));
        if (!work.isValid())
            throw Exception(QStringLiteral("Cannot make a temporary folder"), Exception::Kind::IO);
        logPath = work.filePath(QStringLiteral("mkdemoalbum.log"));
        doc::ErrorLog::open(logPath);
        const QString pictures = work.filePath(QStringLiteral("pictures"));
        QDir().mkpath(pictures);

        const QString empty = programDir + QStringLiteral("NewAlbum.fdot");
        if (!QFile::copy(empty, tmp))
            throw Exception(QStringLiteral("Cannot copy %1 to %2").arg(empty, tmp), Exception::Kind::IO);

        const doc::DbCredentials credentials = doc::readDbCredentials(editionDir + QStringLiteral("Zorvintelle.cfg"));
        const doc::Folders folders = doc::makeFolders(programDir, work.path(), editionDir, work.path());
        {
            DemoAlbum demo(programDir, folders, credentials);
            demo.open(tmp);
            // Opening an album with neither parameters nor sheets logs that its first sheet has
            // no geometry; the log starts after it.
            doc::ErrorLog::open(logPath);
            demo.writeProductParams();
            fillAlbum(demo, pictures, folders.LayoutsDir(), folders.CalendarsDir());
        }
        doc::ErrorLog::close();
        const QString log = readLog(logPath);
        if (!log.isEmpty())
            throw Exception(QStringLiteral("The album operations logged errors:\n") + log);
        QFile::remove(out);
        if (!QFile::rename(tmp, out))
            throw Exception(QStringLiteral("Cannot move %1 into place").arg(out), Exception::Kind::IO);
    } catch (const Exception &e) {
        doc::ErrorLog::close();
        QFile::remove(tmp);
        const QString log = logPath.isEmpty() ? QString() : readLog(logPath);
        std::fprintf(stderr, "zv-mkdemoalbum: %s\n%s\n", e.what(), qPrintable(log));
        return 1;
    }
    return 0;
}
