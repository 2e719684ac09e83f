/*
 * Writes a small album database row by row and renders its sheets, so that tests can probe single
 * pixels of the result. RenderAlbumBuilder fills a fresh copy of an album through one open
 * transaction; finish() commits it and hands over the path. RenderRig opens that path and sets up
 * the geometry from the album's parameters. A test then calls goToSheet() and render(), in that
 * order, because rendering works on the album's current sheet. LogCapture collects what is logged
 * meanwhile, and near() and pixelAt() compare colours despite rounding and premultiplied alpha.
 */
#pragma once

// A real album file with sheets and objects for the renderer tests, and the renderer pieces
// around it, wired as the program wires them.

#include "document/album.h"
#include "document/album_view.h"
#include "document/log.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/texture.h"
#include "render/background.h"
#include "render/calendar_object.h"
#include "render/gen_arkusz.h"
#include "render/geometry_params.h"
#include "render/photo_object.h"
#include "render/render_progress.h"
#include "render/sheet_objects.h"
#include "render/sheet_renderer.h"
#include "render/text_object.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <memory>

namespace zv::test {

// Shared by the builder, which connects with them, and RenderRig's album, which opens the same
// file, so both sides have to use the same pair.
inline const doc::DbCredentials kRenderCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

inline QImage solidImage(int w, int h, QRgb c)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

// Green top left, yellow top right, cyan bottom left, magenta bottom right.
inline constexpr QRgb kGreen = 0xFF0AC80A;
inline constexpr QRgb kYellow = 0xFFFAFA00;
inline constexpr QRgb kCyan = 0xFF00C8C8;
inline constexpr QRgb kMagenta = 0xFFC800C8;
inline QImage quadrantImage(int w, int h)
{
    // The new image's pixels are uninitialised, so the four rectangles must cover it completely.
    // The right and bottom ones take the remainder for odd sizes: w = 5 gives widths 2 and 3.
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor::fromRgba(kGreen));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor::fromRgba(kYellow));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor::fromRgba(kCyan));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor::fromRgba(kMagenta));
    return image;
}

inline QByteArray pngBytes(const QImage &image)
{
    return imaging::encodeImage(image, QStringLiteral("image/png"));
}

// Lossy, unlike pngBytes(): colours read back from a render of it need a tolerance.
inline QByteArray jpegBytes(const QImage &image, int quality = 95)
{
    return imaging::encodeImage(image, QStringLiteral("image/jpeg"), quality);
}

inline QByteArray textureOf(QRgb c)
{
    // The fill value is premultiplied first. Opaque colours pass unchanged, and a colour of 0
    // gives a fully transparent texture.
    return *imaging::textureBytes(imaging::newBitmap(512, 512, qPremultiply(c)));
}

// Tests fill this by position, as in {10, 0, "LR", ...}, so the order of the fields is part of its
// use.
struct SheetRow {
    int id = 0;
    int kolej = 1;
    QString uklad = QStringLiteral("LR");
    QString params;
    QByteArray texture1;
    QByteArray texture2;
};

// One object with its image row. The sheet field holds the id of a SheetRow, and the position and
// size are in sheet pixels, not page pixels: x = 1281 lies 100 pixels into the right page.
struct ObjectRow {
    int id = 0;
    int sheet = 0;
    int kolej = 1;
    QString typ = QStringLiteral("FOTKA");
    int x = 0, y = 0, w = 0, h = 0;
    int obrot = 0;
    // Opacity in percent: 50 comes out as an alpha of about 128.
    int krycie = 100;
    QString plik = QStringLiteral("photo.jpg");
    QString params;
    QByteArray full, view, texture, shadow;
    QString tresc;
    // False leaves out the OBIEKTYBIN row altogether, which differs from a row whose pictures are
    // null.
    bool imageRow = true;
};

// The demo photo book at 200 dpi: pages 150 x 100 mm (1181 x 787), spreads 2362 x 787 with a
// 5 mm bind strip (39), 3 mm bleed (23) and 2 mm wrap (15); a cover of two pages and a 10 mm
// spine (2440 x 787, spine 78) with the same bleed and wrap.
class RenderAlbumBuilder {
public:
    RenderAlbumBuilder() : m_path(freshAlbumCopy(QStringLiteral("render.kdv2")))
    {
        m_db.connect({m_path, kRenderCredentials.user, kRenderCredentials.password});
        // Stays open until finish(), so all the rows are committed together.
        m_tr = std::make_unique<db::Transaction>(m_db);
        // Sizes are in millimetres and become pixels through the dpi: 150 x 200 / 25.4 = 1181.1,
        // hence pages 1181 wide.
        const char *params[][3] = {
            {"album", "dpi", "200"},         {"album", "dubel", "T"},          {"album", "DefBgColor", "FFFFFF"},
            {"strona", "szer", "150"},       {"strona", "wys", "100"},         {"rozkladowka", "bind", "T"},
            {"rozkladowka", "bind_mm", "5"}, {"rozkladowka", "spad", "3"},     {"rozkladowka", "obwyk", "2"},
            {"okladka", "okladka", "T"},     {"okladka", "szer", "150"},       {"okladka", "wys", "100"},
            {"okladka", "grzbietszer", "10"}, {"okladka", "spad", "3"},        {"okladka", "obwyk", "2"},
            {"okladka", "rodzaj", "OPOUCH"},
        };
        // The sixteen parameters get the ids 901 to 916.
        int id = 1;
        for (const auto &p : params)
            exec("insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (:id, :s, :n, :v)",
                 {{"id", 900 + id++}, {"s", p[0]}, {"n", p[1]}, {"v", p[2]}});
    }

    // Replaces an album parameter (the first row found wins, so the old one goes).
    void setParam(const QString &section, const QString &name, const QString &value)
    {
        // Matching no row is fine: the insert below then simply adds the parameter.
        exec("delete from PARAMETRY where SEKCJA = :s and PARAMETR = :n", {{"s", section}, {"n", name}});
        exec("insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (gen_id(GEN_PARAMETRY_ID, 1), :s, :n, :v)",
             {{"s", section}, {"n", name}, {"v", value}});
    }

    void sheet(const SheetRow &s)
    {
        exec("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (:id, :k, :u, :p)",
             {{"id", s.id}, {"k", s.kolej}, {"u", s.uklad}, {"p", s.params}});
        // Written even for a sheet without textures, whose columns are then null. Sheet 11 gets
        // the row id 5011.
        exec("insert into ARKUSZEBIN (ID, ARKUSZID, TEXTURA1, TEXTURA2) values (:id, :s, :t1, :t2)",
             {{"id", s.id + 5000}, {"s", s.id}, {"t1", blob(s.texture1)}, {"t2", blob(s.texture2)}});
    }

    void object(const ObjectRow &o)
    {
        // Bind names are local to each statement: here :o is the opacity and :t the kind, while in
        // the image row below :o is the object's id and :t its texture.
        exec("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS) "
             "values (:id, :s, :k, :t, :x, :y, :w, :h, :r, :o, :f, :p)",
             {{"id", o.id}, {"s", o.sheet}, {"k", o.kolej}, {"t", o.typ}, {"x", o.x}, {"y", o.y}, {"w", o.w},
              {"h", o.h}, {"r", o.obrot}, {"o", o.krycie}, {"f", o.plik}, {"p", o.params}});
        if (!o.imageRow)
            return;
        // The text is stored as UTF-8 bytes, or as null when empty.
        exec("insert into OBIEKTYBIN (ID, OBIEKTID, FULLBIN, VIEWBIN, TEXTURA, TEXCIEN, TRESC) "
             "values (:id, :o, :f, :v, :t, :c, :r)",
             {{"id", o.id + 5000}, {"o", o.id}, {"f", blob(o.full)}, {"v", blob(o.view)}, {"t", blob(o.texture)},
              {"c", blob(o.shadow)}, {"r", o.tresc.isEmpty() ? QVariant() : QVariant(o.tresc.toUtf8())}});
    }

    // Call it last: it drops the transaction that exec() writes through, so no rows can be added
    // afterwards. The transaction ends before its connection is closed.
    QString finish()
    {
        m_tr->commit();
        m_tr.reset();
        m_db.disconnect();
        return m_path;
    }

private:
    // Turns empty bytes into a database null, so a picture that was not given is stored as absent
    // and not as a value of zero length.
    static QVariant blob(const QByteArray &b) { return b.isEmpty() ? QVariant() : QVariant(b); }
    void exec(const char *sql, const QVariantMap &binds)
    {
        db::execute(*m_tr, QString::fromLatin1(sql), binds);
    }

    QString m_path;
    // Declared before m_tr, so that a builder destroyed without finish() still releases the
    // transaction before the database.
    db::Database m_db;
    std::unique_ptr<db::Transaction> m_tr;
};

struct CountingProgress : render::RenderProgress {
    int ticks = 0;
    void TickRenderProgress() override { ++ticks; }
};

// An open album and the renderer of the program around it.
struct RenderRig {
    // Members are built in declaration order and destroyed in reverse, so everything handed to
    // renderer, progress included, has to stay above it.
    doc::AlbumView view;
    doc::AlbumGeometry albumGeometry;
    std::unique_ptr<doc::Album> album;
    render::TGenArkusz geometry;
    render::BackgroundService background;
    render::PhotoRenderer photos;
    render::TextRenderer texts;
    render::PlaceholderCalendarRenderer calendars;
    CountingProgress progress;
    render::SheetRenderer renderer;
    std::unique_ptr<render::AlbumSheetSource> source;

    explicit RenderRig(const QString &path)
        : album(std::make_unique<doc::Album>(view, albumGeometry, kRenderCredentials)),
          geometry(programDir() + QStringLiteral("Images/")), background(geometry, programDir() + QStringLiteral("Images/")),
          photos(geometry, programDir() + QStringLiteral("Images/")), texts(geometry),
          calendars(programDir() + QStringLiteral("Images/")), renderer(geometry, background, photos, texts, calendars, &progress)
    {
        // The order matters: the parameters are read from the opened album, and the quality
        // thresholds below from the geometry set up with them.
        album->OpenAlbum(path);
        geometry.SetupAlbumGeometry(render::AlbumGeometryParams(album->params(), nullptr));
        source = std::make_unique<render::AlbumSheetSource>(
            *album, doc::QualityThresholds{geometry.Dpi(), geometry.LowRes1(), geometry.LowRes2()});
    }
    ~RenderRig()
    {
        // The source was made on *album, so it goes before the album is closed.
        source.reset();
        album->CloseAlbum();
    }

    void goToSheet(int id) { album->sqlArkusze().locate(QStringLiteral("ID"), id); }
    QImage render(int mode, int side)
    {
        // Reset each time, so ticks holds the count of the last render alone, and 0 if that render
        // drew nothing.
        progress.ticks = 0;
        return renderer.RenderCurrentSheet(mode, side, *source);
    }
};

// The log of one test, read back.
struct LogCapture {
    QString path;
    // Create it before the rig, so that messages from opening the album are captured too.
    LogCapture() : path(newTempFolder(QStringLiteral("log")) + QStringLiteral("render.log")) { doc::ErrorLog::open(path); }
    ~LogCapture() { doc::ErrorLog::close(); }
    QString text() const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }
};

// Whether two colours differ by at most tol in every channel.
inline bool near(QRgb a, QRgb b, int tol = 3)
{
    // Each channel is judged alone: with tol = 3, four channels each off by 3 pass, while a single
    // one off by 4 fails. Alpha counts as well.
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol
           && std::abs(qBlue(a) - qBlue(b)) <= tol && std::abs(qAlpha(a) - qAlpha(b)) <= tol;
}

// The straight colour of a pixel of any 32-bit image.
inline QRgb pixelAt(const QImage &image, int x, int y)
{
    // For a premultiplied image pixel() returns the stored value. White at alpha 128 is stored as
    // 0x80808080 and is turned back into 0x80FFFFFF here.
    const QRgb p = image.pixel(x, y);
    return image.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
}

} // namespace zv::test
