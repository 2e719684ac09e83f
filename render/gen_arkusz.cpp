/*
 * Turns an album's millimetre parameters into pixel geometries, one for the cover and one shared
 * by the spreads, and answers size questions about the selected sheet. SetupAlbumGeometry comes
 * first; SelectGeometry then points m_current at one of the two and stores the sheet's background
 * codes in it. SheetOutputSize and SheetContentRect read that selection. Setup replaces the whole
 * object, so a sheet has to be selected again after it.
 */
#include "render/gen_arkusz.h"

#include "document/album.h"
#include "document/log.h"
#include "document/params_text.h"
#include "document/units.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "render/geometry_params.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv::render {

namespace {

// Callers compute in 64 bits and narrow here, so an absurd parameter ends at the limit of int
// instead of overflowing.
int saturated(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The share of the width in width + height: 3000 x 1000 gives 0.75. The sum is formed in 64 bits,
// and a zero sum gives 0 rather than a division by zero.
float aspectOf(int width, int height)
{
    const qint64 sum = qint64(width) + height;
    if (sum == 0)
        return 0;
    return float(static_cast<long double>(width) / static_cast<long double>(sum));
}

// The whole millimetres of a real parameter, truncated toward zero; a value no int can hold
// (which no album has) gives 0.
int wholeMillimetres(double mm)
{
    // Tested before the cast, because converting NaN or a value outside the range of int is
    // undefined. An ordinary 12.9 gives 12.
    if (!std::isfinite(mm) || std::fabs(mm) >= 1e9) {
        doc::LogError(QStringLiteral("UGA.BCG.1"), QStringLiteral("Spine width %1 mm is out of range").arg(mm));
        return 0;
    }
    return int(std::trunc(mm));
}

QImage loadPicture(const QString &path)
{
    // A missing picture draws nothing; the program folder's pictures are ours.
    if (!QFileInfo(path).isFile())
        return QImage();
    QImage image(path);
    if (image.isNull())
        doc::LogError(QStringLiteral("UGA.SAG.5"), QStringLiteral("Cannot read the picture %1").arg(path));
    return image;
}

} // namespace

TGenArkusz::TGenArkusz(QString imagesDir)
    : m_imagesDir(imagesDir.isEmpty() ? programDir() + QStringLiteral("Images/") : withTrailingSlash(imagesDir))
{
}

int TGenArkusz::px(int mm) const
{
    return doc::mmToPixels(mm, m_dpi);
}

void TGenArkusz::reset()
{
    // The images folder is the one setting carried over.
    TGenArkusz fresh(m_imagesDir);
    *this = std::move(fresh);
}

void TGenArkusz::SetupAlbumGeometry(const GeometryParamSource &p)
{
    // Start from the defaults: an album without a cover must not keep the cover kind and inside
    // colour of the album open before it.
    reset();

    // Filled aside and moved in at the end: if reading a parameter throws, the object holds the
    // defaults set by reset and not half an album.
    TGenArkusz g(m_imagesDir);
    g.m_templateId = p.AlbumParamInt(QStringLiteral("album"), QStringLiteral("szablonid"), 0);
    // Has to be read before the first px call, which converts with m_dpi.
    g.m_dpi = p.AlbumParamInt(QStringLiteral("album"), QStringLiteral("dpi"), 0);
    g.m_dubel = p.AlbumParamBool(QStringLiteral("album"), QStringLiteral("dubel"), true);
    g.m_defBgColor = p.AlbumParam(QStringLiteral("album"), QStringLiteral("DefBgColor"), QStringLiteral("FFFFFF"));
    g.m_covInsColor = g.m_defBgColor;

    g.m_pageWidth = g.px(p.AlbumParamInt(QStringLiteral("strona"), QStringLiteral("szer"), 0));
    g.m_pageHeight = g.px(p.AlbumParamInt(QStringLiteral("strona"), QStringLiteral("wys"), 0));

    // The parameter is a percentage of the album's dpi: 80 at 300 dpi gives 240. Text that is no
    // number falls back to the default.
    const auto threshold = [&](const char *name, int def) {
        const QString text = p.MasterParam(QStringLiteral("inne_warning"), QLatin1String(name), QString::number(def));
        return saturated(qint64(strToIntDef(text, def)) * g.m_dpi / 100);
    };
    g.m_lowRes1 = threshold("low_resolution1", 80);
    g.m_lowRes2 = threshold("low_resolution2", 40);

    // Cover.
    if (p.AlbumParamBool(QStringLiteral("okladka"), QStringLiteral("okladka"), false)) {
        const QString section = QStringLiteral("okladka");
        const int k = g.m_dubel ? 2 : 1;
        const int s = wholeMillimetres(p.AlbumParamFloat(section, QStringLiteral("grzbietszer"), 0));
        g.m_covInsColor = p.AlbumParam(section, QStringLiteral("CovInsColor"), g.m_defBgColor);
        g.m_coverKind = p.AlbumParam(section, QStringLiteral("rodzaj"), QStringLiteral("FOTO"));
        TArkusz c;
        // Spine and covers are added up in millimetres and converted once: with szer 200, a spine
        // of 12 and a double album that is 412 mm. The truncated spine is used here and for Spine
        // below, so the two agree.
        c.Width = g.px(saturated(qint64(s) + qint64(k) * p.AlbumParamInt(section, QStringLiteral("szer"), 0)));
        c.Height = g.px(p.AlbumParamInt(section, QStringLiteral("wys"), 0));
        c.Aspect = aspectOf(c.Width, c.Height);
        c.Bind = 0;
        c.OuterMargin = g.px(p.AlbumParamInt(section, QStringLiteral("mbzew"), 10));
        c.InnerMargin = g.px(p.AlbumParamInt(section, QStringLiteral("mbwew"), 10));
        c.Bleed = g.px(p.AlbumParamInt(section, QStringLiteral("spad"), 0));
        c.Wrap = g.px(p.AlbumParamInt(section, QStringLiteral("obwyk"), 0));
        c.Spine = g.px(s);
        // Without a cover this assignment is not reached and m_cover stays empty, which
        // SelectGeometry reports for sheet 0.
        g.m_cover = c;
    }

    // Spreads.
    {
        const QString section = QStringLiteral("rozkladowka");
        const bool bind = p.AlbumParamBool(section, QStringLiteral("bind"), false);
        const int b = g.px(p.AlbumParamInt(section, QStringLiteral("bind_mm"), 0));
        TArkusz s;
        // Doubled after the conversion to pixels, unlike the cover, so that half of a double
        // spread is exactly one page width.
        s.Width = saturated(qint64(g.m_dubel ? 2 : 1) * g.m_pageWidth);
        s.Height = g.m_pageHeight;
        s.Aspect = aspectOf(s.Width, s.Height);
        s.Bind = bind ? b : 0;
        s.OuterMargin = g.px(p.AlbumParamInt(section, QStringLiteral("mbzew"), 10));
        s.InnerMargin = g.px(p.AlbumParamInt(section, QStringLiteral("mbwew"), 10));
        s.Bleed = g.px(p.AlbumParamInt(section, QStringLiteral("spad"), 0));
        s.Wrap = g.px(p.AlbumParamInt(section, QStringLiteral("obwyk"), 0));
        // A single-page album has no fold to indent; its flag is not even read.
        s.Spine = g.m_dubel && p.AlbumParamBool(section, QStringLiteral("wciecie"), false)
                      ? saturated(qint64(g.m_pageWidth) * 20 / 100)
                      : 0;
        g.m_spread = s;
    }

    // Comes after the cover block, because the choice of the spine picture depends on m_coverKind.
    g.loadPictures();
    *this = std::move(g);
}

void TGenArkusz::loadPictures()
{
    m_spinePicture = loadPicture(m_imagesDir + (m_coverKind == u"OPOUCH" ? QStringLiteral("SpineMetalBind.png")
                                                                          : QStringLiteral("SpineNormal.png")));
    m_indentationPicture = loadPicture(m_imagesDir + QStringLiteral("Indentation.png"));
}

// m_uklad keeps its old value; SheetContentRect checks m_current before looking at it.
void TGenArkusz::ClearCurrentGeometry()
{
    m_current = nullptr;
}

void TGenArkusz::SelectGeometry(const doc::ParamsText &params, int kolej, const QString &uklad)
{
    // Sheet 0 is the cover and any other number a spread. The reference matters: m_current must
    // point into the member itself, not into a copy.
    std::optional<TArkusz> &kind = kolej != 0 ? m_spread : m_cover;
    m_current = kind ? &*kind : nullptr;
    m_uklad = uklad;
    if (!m_current) {
        doc::LogError(QStringLiteral("UGA.SG.1"),
                      kolej != 0 ? QStringLiteral("Sheet %1: the album's geometry is not set up").arg(kolej)
                                 : QStringLiteral("Sheet 0 in an album without a cover"));
        return;
    }
    // The spreads share one TArkusz, so these codes are those of the sheet selected last. After a
    // change to a sheet's PARAMS they are stale until it is selected again.
    m_current->SZYK = params.value(QStringLiteral("SZYK"));
    m_current->Typ1 = params.value(QStringLiteral("Typ1"));
    m_current->Typ2 = params.value(QStringLiteral("Typ2"));
}

void TGenArkusz::SelectCurrentGeometry(const db::DataSet &sqlArkusze)
{
    // An album without a sheet yet (a new one being generated) has no geometry to select.
    if (!sqlArkusze.isOpen() || sqlArkusze.isEmpty()) {
        ClearCurrentGeometry();
        return;
    }
    const doc::ParamsText params(sqlArkusze.asString(QStringLiteral("PARAMS")));
    SelectGeometry(params, sqlArkusze.asInt(QStringLiteral("KOLEJ")), sqlArkusze.asString(QStringLiteral("UKLAD")));
}

void TGenArkusz::setupAlbumGeometry(doc::Album &album)
{
    SetupAlbumGeometry(AlbumGeometryParams(album.params(), doc::currentMasterParams()));
}

void TGenArkusz::selectCurrentGeometry(doc::Album &album)
{
    SelectCurrentGeometry(album.sqlArkusze());
}

// With Width 4000, Height 3000, Bleed 30, Wrap 0 and Bind 50, edge is 60: a whole sheet prints at
// 4060 x 3060 and one page at 2000 + 60 + 50 = 2110 wide. At full size the same page is 2000 x
// 3000.
void TGenArkusz::SheetOutputSize(const QString &divisionCode, int side, int mode, int &width, int &height) const
{
    if (mode == rmTexture) {
        width = 512;
        height = 512;
        return;
    }
    // For other modes width and height keep what the caller put in them, so they must be set
    // before the call.
    if (mode != rmFullSize && mode != rmPrint)
        return;
    if (!m_current) {
        width = 0;
        height = 0;
        return;
    }
    const TArkusz &g = *m_current;
    const qint64 edge = 2 * qint64(g.Wrap) + 2 * qint64(g.Bleed);
    if (mode == rmFullSize) {
        // A "CC" division gives the full width even when one side is asked for; the print branch
        // looks at side alone.
        width = side == sideWhole || divisionCode == u"CC" ? g.Width : g.Width / 2;
        height = g.Height;
    } else {
        width = side == sideWhole ? saturated(g.Width + edge) : saturated(g.Width / 2 + edge + g.Bind);
        height = saturated(g.Height + edge);
    }
}

// With Width 4000, Height 3000, outer margin 100 and inner 50, "XR" gives left 2050, top 100,
// width 1850 and height 2800, ending 100 short of the right edge. "LX" gives the same size from
// left 100, ending 50 before the fold. Other layouts span both pages with outer margins only, 3800
// wide.
doc::Rect TGenArkusz::SheetContentRect(bool withMargins) const
{
    if (!m_current)
        return {};
    const TArkusz &g = *m_current;
    const int o = withMargins ? g.OuterMargin : 0;
    const int i = withMargins ? g.InnerMargin : 0;
    const int h = g.Width / 2;
    if (m_uklad == u"XR")
        return {h + i, o, h - i - o, g.Height - 2 * o};
    if (m_uklad == u"LX")
        return {o, o, h - o - i, g.Height - 2 * o};
    return {o, o, g.Width - 2 * o, g.Height - 2 * o};
}

} // namespace zv::render
