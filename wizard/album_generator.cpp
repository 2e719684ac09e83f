/*
 * Makes a finished album file from a generation request: it copies the empty album template, then
 * fills the copy with parameters, price rows, sheets, photos and calendar dates. The free
 * functions near the top hold the rules that need no open album, such as which layout a sheet gets
 * and where cover windows lie, and the Generator class applies them to the database sheet by
 * sheet. The photo queue and the calendar date are shared by the whole run, so each sheet goes on
 * where the one before it ended. Errors inside a sheet are logged and the sheet is noted as
 * failed, while the run goes on to the next. The parameter rows have to be built before the first
 * sheet, because building them also completes the product settings that the cover code reads.
 */
#include "wizard/album_generator.h"

#include "document/album.h"
#include "document/album_view.h"
#include "document/codecs.h"
#include "document/folders.h"
#include "document/image_blob.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/master_database.h"
#include "document/obj.h"
#include "document/object_store.h"
#include "document/operation_helpers.h"
#include "document/params_text.h"
#include "document/sheet_thumbnails.h"
#include "order/album_price.h"
#include "platform/core/error.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"
#include "render/sheet_services.h"
#include "wizard/page_layout.h"
#include "wizard/photo_prefetch.h"
#include "wizard/product_catalogue.h"
#include "wizard/scenario_file.h"
#include "wizard/scenario_layout.h"

#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace zv::wizard {

// The default does nothing, so a host that shows no progress need not override it.
void GenerationHost::progress(int, int, const QString &) {}

namespace {

const QString kOkladka = QStringLiteral("Okladka");
const QString kRozkladowka = QStringLiteral("Rozkladowka");

QString boolText(bool b)
{
    return b ? QStringLiteral("T") : QStringLiteral("N");
}

// Adds up the photo places of the layouts in the list. A position outside counts, such as the -1
// of a sheet without a layout, adds nothing: list 0, 2, -1 with counts 2, 4, 6 gives 8.
int sumCounts(const QList<int> &list, const QList<int> &counts)
{
    int sum = 0;
    for (int p : list)
        sum += p >= 0 && p < counts.size() ? counts[p] : 0;
    return sum;
}

// Four numbers joined by ";" (point as decimal separator); anything but four parts gives zeros.
QList<double> fourReals(const QString &text)
{
    const QStringList parts = text.split(u';');
    QList<double> out{0, 0, 0, 0};
    if (parts.size() != 4)
        return out;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double v = parts[i].trimmed().toDouble(&ok);
        // One unreadable part discards all four numbers, so "1;2;x;4" gives four zeros and not a
        // rectangle put together from good and bad parts.
        if (!ok)
            return {0, 0, 0, 0};
        out[i] = v;
    }
    return out;
}

// The result is cut down to whole pixels, not rounded: 10 mm at 300 dpi is 118.11 and gives 118.
int mmToPx(double mm, int dpi)
{
    return int(mm * dpi / 25.4);
}

} // namespace

// --- The plain rules ---------------------------------------------------------------------------

QList<int> SheetLayoutPositions(int sheets, int children, int countA, int countC)
{
    QList<int> out;
    if (children <= 0)
        return QList<int>(std::max(0, sheets), -1);
    // Opening layouts are limited first and closing ones get what is left, so the two ranges
    // cannot overlap and middle cannot become negative, whatever counts come in.
    countA = std::clamp(countA, 0, children);
    countC = std::clamp(countC, 0, children - countA);
    const int middle = children - countA - countC;
    for (int d = 1; d <= sheets; ++d) {
        // The opening test comes first, so with too few sheets the opening layouts win: 2 sheets
        // with 2 opening and 1 closing layout give 0, 1 and no closing one.
        if (d <= countA)
            out << d - 1;
        else if (d > sheets - countC)
            out << children - 1 - (sheets - d);
        else if (middle > 0)
            out << countA + (d - countA - 1) % middle;
        else
            out << -1;
    }
    return out;
}

// Exchanges the layouts of middle sheets until the album's photo places reach the number of
// photos, from above when lower is set and from below otherwise. Take places 2, 4, 6, list 0, 1,
// 2, a limit of 2 and 9 photos: the total of 12 falls to 10 when sheet two takes layout 0, then to
// 8 when sheet three takes layout 1, and the loop ends. It can pass the target, as here, because
// it stops at the first total that is not above it.
void BalanceLayouts(QList<int> &list, const QList<int> &counts, int countA, int middleLayouts, int middleSheets,
                    int photoCount, int minMiddle, int maxMiddle, bool lower)
{
    // Keeps list[i] inside the list, since i runs from countA to countA + middleSheets - 1. It
    // also ends the call when there is no middle sheet to change or no middle layout to choose
    // from.
    if (middleSheets < 1 || middleLayouts < 1 || countA + middleSheets > list.size())
        return;
    const auto count = [&](int position) { return position >= 0 && position < counts.size() ? counts[position] : 0; };
    // The total covers the opening and closing sheets too. Their layouts stay as they are, but
    // their places take photos like the others.
    int fixed = sumCounts(list, counts);
    // i walks the middle sheets and j the middle layouts. j is not reset between sheets, so the
    // search goes on from the last layout tried and the exchanges spread over different layouts.
    int i = countA, j = countA;
    int idle = 0;
    while (lower ? fixed > photoCount : fixed < photoCount) {
        const int f = count(list[i]);
        bool exchanged = false;
        // A sheet already at the limit is passed over. Otherwise each middle layout is tried at
        // most once, and the first with strictly fewer (or more) places is taken, so every
        // exchange moves the total towards the target.
        if (lower ? f > minMiddle : f < maxMiddle) {
            for (int t = 0; t < middleLayouts; ++t) {
                if (++j > countA + middleLayouts - 1)
                    j = countA;
                const int e = count(j);
                if (lower ? e < f : e > f) {
                    list[i] = j;
                    fixed = sumCounts(list, counts);
                    exchanged = true;
                    break;
                }
            }
        }
        idle = exchanged ? 0 : idle + 1;
        if (++i > countA + middleSheets - 1)
            i = countA;
        // A full round of middle sheets without an exchange means nothing more can change. Without
        // this stop the loop would run for ever when the target is out of reach.
        if (idle >= middleSheets)
            break;
    }
}

// Gives the two-letter code of a sheet's pages, where X marks a page that the sheet lacks. Sheet 0
// is the cover only when hasCover is set.
QString SheetLayoutCode(int n, int sheetCount, bool doublePage, bool hasCover, const QString &coverKind,
                        const doc::TIniStrings &product)
{
    const QString inner = product.ReadString(kOkladka, QStringLiteral("WewStrona"), QStringLiteral("EDIT")).trimmed();
    const bool material = n == 0 && hasCover && coverKind.contains(QStringLiteral("SKORA"));
    QString code = doublePage ? QStringLiteral("LR") : QStringLiteral("CC");
    if (material)
        code = QStringLiteral("CC");
    // When the inside of the cover is not editable, the first spread has no left page and the last
    // no right one. With a cover and 11 sheets, sheet 1 is XR and sheet 10 is LX. If one sheet is
    // both first and last, the first test wins and it is XR.
    if (doublePage && inner != u"EDIT" && !material) {
        // The sheets are numbered 0 … count − 1 with a cover, 1 … count without.
        const int last = hasCover ? sheetCount - 1 : sheetCount;
        if (n == 1)
            code = QStringLiteral("XR");
        else if (n == last)
            code = QStringLiteral("LX");
    }
    // Stands last because it replaces the code chosen above: for this kind of cover the pages
    // depend only on whether the product has the back pouch, not on doublePage.
    if (n == 0 && hasCover && coverKind == u"OPOUCH")
        code = product.ReadBool(kOkladka, QStringLiteral("OPouchTyl"), true) ? QStringLiteral("LR") : QStringLiteral("XR");
    return code;
}

// Builds the parameter rows that are stored in the album, without touching the database. It can
// also change product, so the same object has to be passed on to the later cover code.
QList<AlbumParamRow> AlbumParameterRows(const GenerationRequest &request, doc::TIniStrings &product)
{
    const ProductParams p = ReadProductParams(request.productParams);
    QList<AlbumParamRow> rows;
    const auto add = [&rows](const QString &section, const QString &key, const QString &value) {
        // Each value is cut to 32 characters here, so long product, category or material names are
        // stored shortened.
        rows << AlbumParamRow{section, key, value.left(32)};
    };
    const auto addInt = [&](const QString &section, const QString &key, int value) {
        add(section, key, QString::number(value));
    };
    const auto intKey = [&product](const QString &section, const char *key, int def) {
        return product.ReadInteger(section, QLatin1String(key), def);
    };
    const QString album = QStringLiteral("album"), strona = QStringLiteral("strona"),
                  rozk = QStringLiteral("rozkladowka"), okl = QStringLiteral("okladka");

    add(album, QStringLiteral("kident"), request.companyId);
    addInt(album, QStringLiteral("kategoriaid"), request.categoryId);
    add(album, QStringLiteral("kategorianazwa"), request.categoryName);
    addInt(album, QStringLiteral("szablonid"), request.productId);
    add(album, QStringLiteral("szablonnazwa"), request.productName);
    add(album, QStringLiteral("cena"), request.priceText);
    add(album, QStringLiteral("waluta"), request.currencyText);
    addInt(album, QStringLiteral("dpi"), request.productDpi);
    add(album, QStringLiteral("dubel"), boolText(p.DoublePage));
    add(album, QStringLiteral("ALModel"), p.ALModel);
    add(album, QStringLiteral("DefBgColor"), p.DefBgColor);
    add(album, QStringLiteral("UkryjCeny"), boolText(p.HidePrices));
    addInt(strona, QStringLiteral("szer"), request.productWidth);
    addInt(strona, QStringLiteral("wys"), request.productHeight);

    add(rozk, QStringLiteral("bind"), boolText(p.Staple));
    addInt(rozk, QStringLiteral("bind_mm"), p.Staple ? intKey(kRozkladowka, "ZszywkaSzer", 10) : 0);
    add(rozk, QStringLiteral("wciecie"), boolText(p.Indent));
    addInt(rozk, QStringLiteral("Kalendarz"), p.CalendarKind);
    addInt(rozk, QStringLiteral("mbzew"), intKey(kRozkladowka, "MBZew", 10));
    addInt(rozk, QStringLiteral("mbwew"), intKey(kRozkladowka, "MBWew", 10));
    const int spad = intKey(kRozkladowka, "Spad", 0);
    addInt(rozk, QStringLiteral("spad"), spad);
    // The drawing setting counts only together with a size: when spad is 0 the row gets 0 whatever
    // the product says. The pairs below follow the same rule.
    addInt(rozk, QStringLiteral("spad_rysuj"), spad != 0 ? intKey(kRozkladowka, "SpadRysuj", 0) : 0);
    const int obwyk = intKey(kRozkladowka, "ObWyk", 0);
    addInt(rozk, QStringLiteral("obwyk"), obwyk);
    addInt(rozk, QStringLiteral("obwyk_rysuj"), obwyk != 0 ? intKey(kRozkladowka, "ObWykRysuj", 0) : 0);

    add(okl, QStringLiteral("okladka"), boolText(p.HasCover));
    // An album without a cover gets just the one row saying so, and none of the other cover rows.
    if (!p.HasCover)
        return rows;
    addInt(okl, QStringLiteral("szer"), intKey(kOkladka, "Szerokosc", request.productWidth));
    addInt(okl, QStringLiteral("wys"), intKey(kOkladka, "Wysokosc", request.productHeight));
    addInt(okl, QStringLiteral("grzbietszer"), intKey(kOkladka, "GrzbietSzer", 0));
    add(okl, QStringLiteral("rodzaj"), p.CoverKind);
    // The test is for a part of the name, so "SKORA" and "SKORA+FOTKA" both count as material
    // covers.
    const bool material = p.CoverKind.contains(QStringLiteral("SKORA"));
    if (material) {
        addInt(okl, QStringLiteral("skoraid"), request.materialId);
        add(okl, QStringLiteral("skoranazwa"), request.materialName);
        if (p.CoverKind == u"SKORA+FOTKA") {
            int n = intKey(kOkladka, "FotkaIlosc", 0);
            const QString single = product.ReadString(kOkladka, QStringLiteral("FotkaPozRozm"), QString());
            // A product may give a single window under the key without a number. It is rewritten
            // as window 1 of 1 in product itself, because CoverPhotoWindows reads the count and
            // the numbered keys only and would otherwise make no window.
            if (n == 0 && !single.isEmpty()) {
                product.WriteString(kOkladka, QStringLiteral("FotkaIlosc"), QStringLiteral("1"));
                product.WriteString(kOkladka, QStringLiteral("FotkaPozRozm1"), single);
                n = 1;
            }
            addInt(okl, QStringLiteral("FotkaIlosc"), n);
            for (int i = 1; i <= n; ++i) {
                const QString key = QStringLiteral("FotkaPozRozm%1").arg(i);
                add(okl, key, product.ReadString(kOkladka, key, QString()));
            }
        }
    }
    if (p.CoverKind == u"OPOUCH") {
        for (const char *key : {"OPouchTyl", "OPouchMarginLTRB", "OPouchKolor"})
            add(okl, QLatin1String(key), product.ReadString(kOkladka, QLatin1String(key), QString()));
    }
    add(okl, QStringLiteral("wewstrona"), p.InnerSide);
    if (p.InnerSide == u"COLOR")
        add(okl, QStringLiteral("CovInsColor"), p.CovInsColor);
    addInt(okl, QStringLiteral("mbzew"), material ? 0 : intKey(kOkladka, "MBZew", 10));
    addInt(okl, QStringLiteral("mbwew"), material ? 0 : intKey(kOkladka, "MBWew", 10));
    const int cspad = intKey(kOkladka, "Spad", 0);
    addInt(okl, QStringLiteral("spad"), material ? 0 : cspad);
    addInt(okl, QStringLiteral("spad_rysuj"), cspad != 0 ? intKey(kOkladka, "SpadRysuj", 0) : 0);
    const int cobwyk = intKey(kOkladka, "ObWyk", 0);
    addInt(okl, QStringLiteral("obwyk"), p.CoverKind == u"FOTO" ? cobwyk : 0);
    addInt(okl, QStringLiteral("obwyk_rysuj"), cobwyk != 0 ? intKey(kOkladka, "ObWykRysuj", 0) : 0);
    return rows;
}

// Gives the pouch window as "left;top;width;height" in pixels of the whole cover. For a 200 x 200
// mm cover with a 10 mm spine, margins 10;5;5;5 and 254 dpi (10 pixels to the millimetre), the
// front is 2200;50;1850;1900 and the back 50;50;1850;1900.
QString PouchWindowRect(bool back, const doc::TIniStrings &product, int coverWidth, int coverHeight, int spineWidth,
                        int dpi)
{
    const int wc = mmToPx(coverWidth, dpi), hc = mmToPx(coverHeight, dpi);
    QList<int> m{0, 0, 0, 0};
    const QStringList parts =
        product.ReadString(kOkladka, QStringLiteral("OPouchMarginLTRB"), QStringLiteral("10;5;5;5")).split(u';');
    // Anything but four parts leaves all margins at 0, so the window fills the page. The parts are
    // read as whole millimetres.
    if (parts.size() == 4) {
        for (int i = 0; i < 4; ++i)
            m[i] = mmToPx(parts[i].trimmed().toInt(), dpi);
    }
    int l = m[0], t = m[1], r = m[2], b = m[3];
    // The margins are given for the front page. The back is its mirror image, so the margin beside
    // the spine stays beside the spine.
    if (back)
        std::swap(l, r);
    // The front page lies to the right of the back page and the spine, so its window moves by
    // both: 2000 + 100 = 2100 pixels in the example above.
    const int offset = back ? 0 : int(wc + double(spineWidth) * dpi / 25.4);
    return QStringLiteral("%1;%2;%3;%4").arg(l + offset).arg(t).arg(wc - l - r).arg(hc - t - b);
}

// Turns the product's photo windows into a page layout with one Object section for each, its
// rectangle in percent of the whole cover. The count must already be in FotkaIlosc, which
// AlbumParameterRows sees to.
doc::TIniStrings CoverPhotoWindows(const doc::TIniStrings &product, int coverWidth, int coverHeight, int spineWidth,
                                   bool doublePage)
{
    doc::TIniStrings layout;
    const int n = product.ReadInteger(kOkladka, QStringLiteral("FotkaIlosc"), 0);
    // A window without a setting of its own gets half the cover's width and height and sits in the
    // middle of the front page.
    const QString def = QStringLiteral("0;0;%1;%2").arg(coverWidth / 2).arg(coverHeight / 2);
    const float t = doublePage ? float(2 * coverWidth + spineWidth) : float(coverWidth);
    // The front page starts after the back page and the spine; a single-page cover is its front.
    const float frontLeft = doublePage ? float(coverWidth + spineWidth) : 0.f;
    // Without a positive width and height no window is made, which also keeps the divisions below
    // from dividing by zero.
    for (int i = 1; i <= n && coverHeight > 0 && t > 0; ++i) {
        const QList<double> r = fourReals(product.ReadString(kOkladka, QStringLiteral("FotkaPozRozm%1").arg(i), def));
        const float x = float(r[0]), y = float(r[1]), w = float(r[2]), h = float(r[3]);
        // x and y are the distance of the window's centre from the centre of the front page. On a
        // 200 x 200 cover with a spine of 10 and two pages, the window 0;0;100;100 starts at 100 -
        // 50 + 210 = 260 of 410, so left is about 63.4 and top is 25.
        const float left = (float(coverWidth / 2) + x - w * 0.5f + frontLeft) * 100.f / t;
        const float top = (float(coverHeight / 2) + y - h * 0.5f) * 100.f / float(coverHeight);
        const QString section = QStringLiteral("Object%1").arg(i);
        layout.WriteString(section, QStringLiteral("Type"), QStringLiteral("XFOTKA"));
        layout.WriteString(section, QStringLiteral("Rect"),
                           doc::RectFToText(left, top, w * 100.f / t, h * 100.f / float(coverHeight)));
        layout.WriteString(section, QStringLiteral("Rotare"), QStringLiteral("0"));
        layout.WriteString(section, QStringLiteral("Opacity"), QStringLiteral("100"));
    }
    return layout;
}

// Gives the date for the calendar after this one. A type other than Month or Week leaves the date
// alone, so the next calendar shows the same one.
QDate NextCalendarDate(const QDate &date, const QString &calendarType)
{
    if (calendarType == u"Month")
        return date.addMonths(1); // QDate clamps the day to the month's last
    if (calendarType == u"Week")
        return date.addDays(7);
    return date;
}

QString UnreadablePhotosText(const QStringList &unreadable)
{
    if (unreadable.isEmpty())
        return {};
    // Keeps the message short when many photos fail: for 13 photos it names 10 and adds that 3
    // more follow. Without a translated text for that line the English one is used.
    constexpr int kNamed = 10;
    QStringList lines{doc::LangTextOr(18034, QStringLiteral("These photos could not be read, so their places in the album are left empty:"))};
    lines << unreadable.mid(0, kNamed);
    if (unreadable.size() > kNamed) {
        const int rest = int(unreadable.size()) - kNamed;
        const QString more = doc::LangText(18035, rest);
        lines << (more.isEmpty() ? QStringLiteral("... and %1 more.").arg(rest) : more);
    }
    return lines.join(u'\n');
}

QString FailedSheetsText(const QList<int> &failedSheets)
{
    if (failedSheets.isEmpty())
        return {};
    QStringList lines{doc::LangTextOr(
        18036, QStringLiteral("These pages could not be made completely; look at them before you order:"))};
    for (int n : failedSheets) {
        // Sheet 0 is the cover and has a text of its own; numbers above 0 are spreads. The English
        // names stand in when there is no translated text.
        const QString name = n > 0 ? doc::LangText(18028, n) : doc::LangText(18029);
        lines << (!name.isEmpty() ? name : n > 0 ? QStringLiteral("Spread %1").arg(n) : QStringLiteral("Cover"));
    }
    return lines.join(u'\n');
}

bool CopyAlbumTemplate(const QString &templatePath, const QString &target)
{
    // A target left read-only (a copy of a read-only template, say) must not stop the copy.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        if (!QFile::remove(target))
            return false;
    }
    if (!QFile::copy(templatePath, target))
        return false;
    // The album will hold the customer's photos: for the owner's eyes only, as the settings are.
    return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// --- The run -------------------------------------------------------------------------------------

namespace {

// The album with the program's renderers, sheet services and page layouts around it, as the
// main window wires them, over a view that shows nothing: the main window opens the file
// itself once it is made.
class Generator {
public:
    // The members are built in the order of their declaration, not of this list, and the later
    // ones take references to the earlier ones: view and geometry, then album, renderers,
    // services, layouts and context. Keep that order when you add or move a member. The request is
    // held by reference and has to outlive the generator.
    Generator(const GenerationRequest &request, const doc::Folders &folders, const doc::DbCredentials &credentials,
              GenerationHost &host, render::CalendarRenderer *calendars)
        : m_request(request), m_host(host), m_geometry(folders.ProgramDir + QStringLiteral("Images/")),
          m_album(m_view, m_geometry, credentials),
          m_renderers(m_album, m_geometry, folders.ProgramDir + QStringLiteral("Images/"), calendars),
          m_services(m_album, m_geometry, m_renderers.background(), m_renderers.sheets()),
          m_layouts(m_album, m_renderers.objects(), m_services, folders),
          m_ctx{m_album, m_renderers.objects(), m_services, m_layouts}
    {
        m_product.setText(request.productParams);
        m_params = ReadProductParams(request.productParams);
        m_photos = request.photos;
        m_calendar = request.calendarStart;
    }
    // Closes the album while the renderers, services and layouts that refer to it still exist, as
    // members are destroyed after this body.
    ~Generator() { m_album.CloseAlbum(); }

    GenerationResult run(const QString &path);
    const QStringList &remainingPhotos() const { return m_photos; }
    const QStringList &unreadablePhotos() const { return m_unreadable; }
    const QList<int> &failedSheets() const { return m_failedSheets; }
    QDate calendarStart() const { return m_calendar; }

private:
    void buildSheetLayoutList();
    void writeAlbumParameters();
    void writePriceRows();
    void setGridDensity();
    void generateSheet(int n);
    int addSheetRows(int n, const QString &code, doc::ParamsText &params, const QString &step);
    void fillSheet(int n, const QString &code, doc::ParamsText &params, const QString &step);
    void materialCoverBackground(doc::ParamsText &params);
    void pouchCoverBackground(doc::ParamsText &params);
    void storeHalves(const doc::ParamsText &params, QList<int> halves);
    void writeCoverBackground(const doc::ParamsText &params, const QByteArray &materialPicture);
    void fillSheetObjects(const QString &step);
    void placeNextPhoto(const QString &step);
    void setCalendarDate();
    void step(const QString &text);
    bool running() const { return m_host.running(); }

    const GenerationRequest &m_request;
    GenerationHost &m_host;
    doc::AlbumView m_view;
    render::TGenArkusz m_geometry;
    doc::Album m_album;
    render::GenArkuszRender m_renderers;
    render::AlbumSheetServices m_services;
    TForm_PageLayout m_layouts;
    doc::OperationContext m_ctx;

    doc::TIniStrings m_product;
    ProductParams m_params;
    ScenarioDocument m_scenario;
    QList<QDomElement> m_sheetLayouts;
    // The photos not yet used, in the order in which they are placed. What is left at the end goes
    // back to the caller.
    QStringList m_photos;
    QStringList m_unreadable;
    PhotoPrefetch m_prefetch;
    QList<int> m_failedSheets;
    bool m_sheetFailed = false; // a failure in the sheet in hand, which the run goes on past
    QDate m_calendar;
    // Cover and spine sizes in millimetres, set by writeAlbumParameters and read when a cover is
    // made.
    int m_coverWidth = 0, m_coverHeight = 0, m_spineWidth = 0;
    int m_progress = 0, m_progressMax = 1;
    int m_sheetsMade = 0;
    bool m_failed = false;
};

// Counts one step and reports it to the host. An error in the host's display is logged and does
// not stop the album. The events handled afterwards are where a stop by the user can come in, so
// running() may have changed when this returns.
void Generator::step(const QString &text)
{
    try {
        ++m_progress;
        m_host.progress(m_progress, m_progressMax, text);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.PP.3251"), e.message());
    }
    m_host.processEvents();
}

// Chooses the scenario layout of each sheet before the album is opened, as the length of the
// progress bar depends on it. Without a scenario the list stays empty.
void Generator::buildSheetLayoutList()
{
    m_sheetLayouts.clear();
    if (!m_scenario.active())
        return;
    const QDomElement group = m_scenario.group();
    QList<QDomElement> children;
    for (QDomNode n = group.firstChild(); !n.isNull(); n = n.nextSibling())
        children << n.toElement();
    const int g = int(children.size());
    const bool material = m_params.HasCover && m_params.CoverKind.contains(QStringLiteral("SKORA"));
    // A material cover takes no layout from the scenario, so an album of 11 sheets with such a
    // cover needs only 10 entries.
    const int s = m_request.sheetCount - (material ? 1 : 0);
    const ScenarioGroup counts = ReadScenarioGroup(group);
    const int countA = std::clamp(counts.CountA, 0, g);
    const int countC = std::clamp(counts.CountC, 0, g - countA);
    const int m = g - countA - countC;
    QList<int> positions = SheetLayoutPositions(s, g, countA, countC);
    if (m == 0 && s > countA + countC && g > 0)
        doc::LogError(QStringLiteral("UAW.BL.3120"),
                      QStringLiteral("The scenario has no middle layouts: the middle sheets get the default background"));

    QList<int> photoCounts;
    for (const QDomElement &e : children)
        photoCounts << ScenarioAttrInt(e, QStringLiteral("PhotoCount"), 0);
    const int middleSheets = std::max(0, s - countA - countC);
    // The fewest places the layouts can be brought down to: 8 middle sheets with at least 1 photo
    // each and 4 photos on the edge sheets make 12. With fewer photos than that the plain
    // repeating order is kept.
    const int minPlaces = middleSheets * counts.MinMiddlePhotos + counts.EdgePhotoCount;
    const int photoCount = int(m_photos.size());
    if (m_request.placesToPhotos && photoCount >= minPlaces) {
        BalanceLayouts(positions, photoCounts, countA, m, middleSheets, photoCount, counts.MinMiddlePhotos,
                       counts.MaxMiddlePhotos, true);
        // The first pass may end below the number of photos, and this one fills up again. In the
        // example at BalanceLayouts it goes from 8 to 10 places for 9 photos, so no photo is left
        // over, as long as larger layouts exist.
        BalanceLayouts(positions, photoCounts, countA, m, middleSheets, photoCount, counts.MinMiddlePhotos,
                       counts.MaxMiddlePhotos, false);
    }
    // A sheet without a layout gets a null element, so the list keeps one entry for each position.
    for (int p : positions)
        m_sheetLayouts << (p >= 0 && p < g ? children[p] : QDomElement());
}

void Generator::writeAlbumParameters()
{
    db::DataSet &params = m_album.sqlAlbumParam();
    for (const AlbumParamRow &row : AlbumParameterRows(m_request, m_product)) {
        params.append();
        const db::PendingRow pending(params);
        params.setValue(QStringLiteral("SEKCJA"), row.section);
        params.setValue(QStringLiteral("PARAMETR"), row.key);
        params.setValue(QStringLiteral("WARTOSC"), row.value);
        params.post();
    }
    // Read after the rows are built. A cover without a size of its own takes that of the product's
    // pages.
    m_coverWidth = m_product.ReadInteger(kOkladka, QStringLiteral("Szerokosc"), m_request.productWidth);
    m_coverHeight = m_product.ReadInteger(kOkladka, QStringLiteral("Wysokosc"), m_request.productHeight);
    m_spineWidth = m_product.ReadInteger(kOkladka, QStringLiteral("GrzbietSzer"), 0);
    m_album.IBTransactionAlbum().commitRetaining();
}

void Generator::writePriceRows()
{
    db::DataSet calc(m_album.IBTransactionAlbum(), QStringLiteral("KALKULATOR"));
    calc.setSelectSql(QStringList{QStringLiteral("select *"), QStringLiteral("from KALKULATOR"),
                                  QStringLiteral("order by ID")});
    calc.setGenerator(QStringLiteral("GEN_KALKULATOR_ID"), db::DataSet::GeneratorMode::AtNewRecord);
    try {
        calc.open();
        for (const GenerationPriceRow &row : m_request.priceRows) {
            calc.append();
            const db::PendingRow pending(calc);
            calc.setValue(QStringLiteral("NAZWA"), row.name.left(64));
            calc.setValue(QStringLiteral("TEKST"), row.text.left(64));
            // The price is read by the rules of the request's locale and stored in a form that SQL
            // understands, so a decimal comma does not reach the database as typed.
            calc.setValue(QStringLiteral("CENA"),
                          order::AmountToSqlText(order::ReadPriceText(row.price, m_request.locale)));
            calc.setValue(QStringLiteral("TYPCENY"), row.type.isEmpty() ? QStringLiteral("A") : row.type.left(1));
            calc.post();
        }
        m_album.IBTransactionAlbum().commitRetaining();
    } catch (const Exception &e) {
        // Takes back all price rows together, while the parameter rows stay because they are
        // committed already. Clearing the running flag lets the sheet loop end, and the run then
        // counts as stopped, not failed.
        m_album.IBTransactionAlbum().rollbackRetaining();
        doc::LogError(QStringLiteral("UAW.GK.2754"), e.message());
        m_host.setRunning(false);
    }
    calc.close();
}

void Generator::setGridDensity()
{
    db::DataSet options(m_album.IBTransactionAlbum(), QStringLiteral("OPCJE"));
    options.setSelectSql(QStringLiteral("select * from OPCJE"));
    options.open();
    QString group;
    for (int r = 1; r <= options.recordCount(); ++r) {
        options.setRecNoSilently(r);
        // The table is read as a list with headings: a Group row opens a group, and the rows after
        // it belong to that group until the next heading. That is why the rows have to be gone
        // through in order.
        if (options.asString(QStringLiteral("TYP")) == u"Group") {
            group = options.asString(QStringLiteral("SYMBOL"));
            continue;
        }
        if (group != u"Grid")
            continue;
        const QString symbol = options.asString(QStringLiteral("SYMBOL"));
        QString value;
        if (symbol == u"DensityX")
            value = m_product.ReadString(QStringLiteral("Inne"), QStringLiteral("DefGridDensityX"), QStringLiteral("50"));
        else if (symbol == u"DensityY")
            value = m_product.ReadString(QStringLiteral("Inne"), QStringLiteral("DefGridDensityY"), QStringLiteral("35"));
        else
            continue;
        options.edit();
        const db::PendingRow pending(options);
        options.setValue(QStringLiteral("WARTOSC"), value);
        options.post();
    }
    m_album.IBTransactionAlbum().commitRetaining();
    options.close();
}

// Adds the sheet's row and its binary row and returns the sheet's ID. An error in the first goes
// up to generateSheet and ends the sheet. An error in the binary row only marks the sheet as
// failed, and its objects are still made.
int Generator::addSheetRows(int n, const QString &code, doc::ParamsText &params, const QString &stepText)
{
    db::DataSet &sheets = m_album.sqlArkusze();
    db::DataSet &bin = m_album.sqlArkuszeBin();
    sheets.append();
    int id = 0;
    {
        const db::PendingRow pending(sheets);
        // The ID is needed before the row is posted and has to exist as soon as it is appended. It
        // links the binary row to the sheet and later selects the sheet's objects.
        id = sheets.asInt(QStringLiteral("ID"));
        sheets.setValue(QStringLiteral("KOLEJ"), n);
        sheets.setValue(QStringLiteral("UKLAD"), code);
        sheets.setValue(QStringLiteral("PARAMS"), params.text());
        sheets.post();
    }
    m_host.processEvents();
    try {
        m_geometry.selectCurrentGeometry(m_album);
        bin.append();
        const db::PendingRow pending(bin);
        bin.setValue(QStringLiteral("ARKUSZID"), id);
        // The page a one-sided spread lacks gets its texture now; the other comes with the layout.
        const int x = int(code.indexOf(u'X'));
        if (x >= 0)
            m_services.StoreBackgroundTexture(m_services.RenderBackgroundHalf(params, x + 1, 1), x + 1);
        bin.post();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.DA.2678"), e.message());
        m_sheetFailed = true;
    }
    m_host.processEvents();
    step(stepText);
    return id;
}

// Renders and stores the given halves of the current sheet. The caller has the binary row in edit
// and posts it afterwards.
void Generator::storeHalves(const doc::ParamsText &params, QList<int> halves)
{
    m_geometry.selectCurrentGeometry(m_album);
    for (int h : halves)
        m_services.StoreBackgroundTexture(m_services.RenderBackgroundHalf(params, h, 1), h);
}

// The cover row's PARAMS, then its binary row: the material's picture first when there is one
// (full and view image of the first half), then both halves' backgrounds rendered from params.
void Generator::writeCoverBackground(const doc::ParamsText &params, const QByteArray &materialPicture)
{
    db::DataSet &sheets = m_album.sqlArkusze();
    sheets.edit();
    {
        const db::PendingRow pending(sheets);
        sheets.setValue(QStringLiteral("PARAMS"), params.text());
        sheets.post();
    }
    db::DataSet &bin = m_album.sqlArkuszeBin();
    bin.edit();
    {
        const db::PendingRow pending(bin);
        if (!materialPicture.isEmpty()) {
            // A picture that cannot be decoded throws here, after the PARAMS are posted. fillSheet
            // catches that and marks the cover as failed.
            const QImage picture = imaging::decodeImage(materialPicture, {}, QStringLiteral("Cover material"));
            doc::StoreImageBlob(picture, bin, QStringLiteral("FULLBIN1"), false);
            doc::StoreImageBlob(doc::ScaleImage(picture, 0.3f), bin, QStringLiteral("VIEWBIN1"), false);
        }
        storeHalves(params, {1, 2});
        bin.post();
    }
}

// Makes a material cover from the request's material and its picture. Only the kind with photo
// windows gets a layout on top, built from the product's windows and not from the scenario.
void Generator::materialCoverBackground(doc::ParamsText &params)
{
    params.setValue(QStringLiteral("Typ1"), m_params.CoverKind);
    params.setValue(QStringLiteral("SkoraID"), QString::number(m_request.materialId));
    params.setValue(QStringLiteral("SkoraUklad"), m_request.materialLayout);
    writeCoverBackground(params, m_request.materialPicture);
    if (m_params.CoverKind == u"SKORA+FOTKA") {
        const doc::TIniStrings windows =
            CoverPhotoWindows(m_product, m_coverWidth, m_coverHeight, m_spineWidth, m_params.DoublePage);
        m_layouts.ApplyPageLayout(
            windows, [this](void *, const QString &text) { step(text); }, nullptr, doc::LangTextOr(18031, QStringLiteral("Cover")),
            false);
    }
}

// The front half always holds a photo, the back only if the product has the back pouch. A window
// is written for the back in that case alone, so Typ1 and OPOkno1 have to agree.
void Generator::pouchCoverBackground(doc::ParamsText &params)
{
    const bool back = m_product.ReadBool(kOkladka, QStringLiteral("OPouchTyl"), true);
    params.setValue(QStringLiteral("Typ1"), back ? QStringLiteral("OPouchFOTO") : QStringLiteral("OPouchNULL"));
    params.setValue(QStringLiteral("Typ2"), QStringLiteral("OPouchFOTO"));
    const int dpi = m_request.productDpi;
    if (back)
        params.setValue(QStringLiteral("OPOkno1"),
                        PouchWindowRect(true, m_product, m_coverWidth, m_coverHeight, m_spineWidth, dpi));
    params.setValue(QStringLiteral("OPOkno2"),
                    PouchWindowRect(false, m_product, m_coverWidth, m_coverHeight, m_spineWidth, dpi));
    params.setValue(QStringLiteral("OPKolor"),
                    m_product.ReadString(kOkladka, QStringLiteral("OPouchKolor"), QStringLiteral("FFFFFF")));
    writeCoverBackground(params, {});
}

// Fills the sheet in hand in one of three ways: a material cover with its own background, a pouch
// cover with its background and then the scenario's layout, or the scenario's layout over a
// default background. The photos and calendars come after that, because the layout creates the
// objects they go into.
void Generator::fillSheet(int n, const QString &code, doc::ParamsText &params, const QString &stepText)
{
    try {
        m_geometry.selectCurrentGeometry(m_album);
        m_host.processEvents();
        const auto progress = [this](void *, const QString &text) { step(text); };
        const auto keepRunning = [this] { return running(); };
        ScenarioSheet sheet;
        sheet.layoutCode = code;
        sheet.defBgColor = m_params.DefBgColor;
        if (n == 0 && m_params.HasCover && m_params.CoverKind.contains(QStringLiteral("SKORA"))) {
            materialCoverBackground(params);
        } else if (n == 0 && m_params.HasCover && m_params.CoverKind == u"OPOUCH") {
            pouchCoverBackground(params);
            // The layout is told the two page types set just before, so that the pouch types can
            // be carried over to the sheet.
            sheet.copyTypes = true;
            sheet.typ1 = params.value(QStringLiteral("Typ1"));
            sheet.typ2 = params.value(QStringLiteral("Typ2"));
            ApplyScenarioLayout(m_layouts, m_scenario, m_sheetLayouts, sheet, stepText, progress, nullptr, keepRunning);
        } else {
            sheet.defaultBackground = true;
            ApplyScenarioLayout(m_layouts, m_scenario, m_sheetLayouts, sheet, stepText, progress, nullptr, keepRunning);
        }
        m_host.processEvents();
        fillSheetObjects(stepText);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.DO.2706"), e.message());
        m_sheetFailed = true;
    }
}

// Puts photos and dates into the objects of the current sheet. The rows are copied into a list
// first, because finding and editing an object moves the dataset's current row. An exception ends
// the work on this sheet's remaining objects.
void Generator::fillSheetObjects(const QString &stepText)
{
    try {
        db::DataSet &objects = m_album.sqlObiekty();
        struct Row {
            int kolej, id;
            QString typ;
        };
        QList<Row> rows;
        {
            db::ScrollHookPause pause(objects);
            for (int r = 1; r <= objects.recordCount(); ++r) {
                objects.setRecNoSilently(r);
                rows.push_back({objects.asInt(QStringLiteral("KOLEJ")), objects.asInt(QStringLiteral("ID")),
                                objects.asString(QStringLiteral("TYP"))});
            }
        }
        // Photos are dealt out by KOLEJ, and by ID where that is equal, so the same album gets its
        // photos in the same order each time.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row &a, const Row &b) { return a.kolej != b.kolej ? a.kolej < b.kolej : a.id < b.id; });
        doc::ObjectStore store(m_ctx);
        for (const Row &row : rows) {
            if (row.typ != u"FOTKA" && row.typ != u"KALENDARZ")
                continue;
            // Once the photos are used up the remaining photo places stay empty, but calendars
            // still get their dates.
            if (row.typ == u"FOTKA" && m_photos.isEmpty())
                continue;
            // Both datasets have to stand on this object, since placeNextPhoto and setCalendarDate
            // write to the current rows. An object that is not found uses up neither a photo nor a
            // date.
            if (!store.LocateObject(row.id) || !store.LocateObjectImages(row.id)) {
                doc::LogError(QStringLiteral("UAW.UO.3163"), QStringLiteral("Object %1 was not found").arg(row.id));
                continue;
            }
            if (row.typ == u"FOTKA")
                placeNextPhoto(stepText);
            else
                setCalendarDate();
        }
        m_layouts.RegeneratePageTextures();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.UO.3163"), e.message());
        m_sheetFailed = true;
    }
}

void Generator::placeNextPhoto(const QString &stepText)
{
    const QString path = m_photos.takeFirst(); // placed or not, the photo is used up
    step(stepText + QStringLiteral(", ") + path);
    db::DataSet &objects = m_album.sqlObiekty();
    db::DataSet &bin = m_album.sqlObiektyBin();
    // Read and decode first: a photo that cannot be read or decoded leaves both rows untouched,
    // so nothing half-written is stored. The next photo is decoded meanwhile, while this one is
    // written into the album.
    DecodedPhoto photo = m_prefetch.take(path, m_photos.isEmpty() ? QString() : m_photos.first());
    // The place stays empty and the photo is listed for the message at the end. It is not tried
    // again, and the next place gets the next photo.
    if (!photo.error.isEmpty()) {
        doc::LogError(QStringLiteral("UAW.UO.3170"), path + QStringLiteral(": ") + photo.error);
        m_unreadable << path;
        return;
    }
    const QByteArray bytes = std::move(photo.bytes);
    const QSize size = photo.size;
    const QImage view = std::move(photo.view);
    doc::TObj obj(objects, bin, m_services.qualityThresholds());
    obj.PLIK = path;
    // The photo's size in pixels goes into PARAMS before the crop is fitted, and PARAMS are stored
    // only after that, so the row gets both.
    obj.PARAMS.setValue(QStringLiteral("FotoSzer"), QString::number(size.width()));
    obj.PARAMS.setValue(QStringLiteral("FotoWys"), QString::number(size.height()));
    m_renderers.objects().FitCropToFrame(obj);
    objects.edit();
    {
        // Object row and binary row are edited side by side and posted only once both are filled.
        // An exception in between reaches neither post.
        const db::PendingRow pending(objects);
        objects.setValue(QStringLiteral("PLIK"), obj.PLIK);
        objects.setValue(QStringLiteral("PARAMS"), obj.PARAMS.text());
        bin.edit();
        const db::PendingRow pendingBin(bin);
        bin.setBlob(QStringLiteral("FULLBIN"), bytes);
        doc::StoreImageBlob(view, bin, QStringLiteral("VIEWBIN"), false);
        objects.post();
        bin.post();
    }
}

void Generator::setCalendarDate()
{
    db::DataSet &objects = m_album.sqlObiekty();
    doc::ParamsText params(objects.asString(QStringLiteral("PARAMS")));
    // Uses the current date first and moves it on afterwards. With a start on 1 January and
    // monthly calendars, the first shows 1 January and the next 1 February, even if it is on a
    // later sheet.
    params.setValue(QStringLiteral("Data"), doc::DateToText(m_calendar));
    objects.edit();
    {
        const db::PendingRow pending(objects);
        objects.setValue(QStringLiteral("PARAMS"), params.text());
        objects.post();
    }
    m_calendar = NextCalendarDate(m_calendar, params.value(QStringLiteral("CalendarType")));
}

// Makes one sheet from its rows to its thumbnail and commits it, so finished sheets stay in the
// file if the run is stopped later. The objects have to be selected by the new ID before
// fillSheet, which works on the selected ones.
void Generator::generateSheet(int n)
{
    m_sheetFailed = false;
    try {
        const QString code = SheetLayoutCode(n, m_request.sheetCount, m_params.DoublePage, m_params.HasCover,
                                             m_params.CoverKind, m_product);
        const QString stepText =
            n > 0 ? doc::LangText(18028, n) : doc::LangTextOr(18029, QStringLiteral("Cover"));
        doc::ParamsText params;
        params.setValue(QStringLiteral("SZYK"), code);
        // Marks the page that the spread lacks in PARAMS as well, so that it agrees with the X in
        // the code.
        if (code == u"XR")
            params.setValue(QStringLiteral("Typ1"), QStringLiteral("NULL"));
        else if (code == u"LX")
            params.setValue(QStringLiteral("Typ2"), QStringLiteral("NULL"));
        const int id = addSheetRows(n, code, params, stepText);
        m_album.SelectSheetObjects(id);
        fillSheet(n, code, params, stepText);
        step(stepText + QStringLiteral(", ") + doc::LangTextOr(18030, QStringLiteral("thumbnail")));
        doc::SheetThumbnails(m_ctx).RenderSheetThumbnail();
        m_host.processEvents();
        m_album.CommitAlbum();
        m_album.RefreshBinDatasets(true, true);
        // Also counts sheets whose errors were caught further down. A sheet that threw up to here
        // is not counted, but both kinds end up in m_failedSheets.
        ++m_sheetsMade;
        m_host.processEvents();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.GA.2676"), e.message());
        m_sheetFailed = true;
    }
    // Logged and gone past, as the run goes on with the next sheet, but never silent: the end
    // of the run names the sheet.
    if (m_sheetFailed)
        m_failedSheets << n;
}

// Runs the whole job on a file that has been copied already: scenario, layout list, opening,
// parameters, prices, grid, then the sheets. Errors up to the opening of the album and errors
// inside sheets have their own handling; what else goes wrong in the main part makes the run
// Failed.
GenerationResult Generator::run(const QString &path)
{
    GenerationResult result;
    if (!m_request.scenarioPath.isEmpty()) {
        try {
            m_scenario.Load(m_request.scenarioPath);
        } catch (const Exception &e) {
            // A scenario that cannot be read does not end the run. The album is then made without
            // it, as the code below asks m_scenario.active() first.
            doc::LogError(QStringLiteral("UAW.ZS.954"),
                          doc::LangTextOr(18008, QStringLiteral("The scenario cannot be read.")) + u'\n' + m_request.scenarioPath
                              + QStringLiteral("\n\n") + e.message());
        }
    }
    buildSheetLayoutList();
    // Only a scenario places photos: the first is decoded while the album is being made.
    if (m_scenario.active() && !m_photos.isEmpty())
        m_prefetch.fetch(m_photos.first());
    int layoutObjects = 0;
    for (const QDomElement &e : m_sheetLayouts)
        layoutObjects += e.isNull() ? 0 : int(e.childNodes().size());
    const int sheets = m_request.sheetCount;
    // An estimate, not an exact count: the last part stands for the two steps that each sheet
    // makes itself, its rows and its thumbnail. Without a scenario 10 sheets give 30. Photos that
    // find no place are counted too, so the bar may end short of its maximum, which is at least 1.
    m_progressMax = std::max(1, (m_scenario.active() ? layoutObjects + int(m_photos.size()) : sheets) + 2 * sheets);

    m_album.OpenAlbum(path, doc::Album::OpenKind::NewFromTemplate);
    if (!m_album.IBDatabaseAlbum().connected()) {
        result.status = GenerationResult::Status::Failed;
        result.message = QStringLiteral("The new album cannot be opened");
        return result;
    }
    doc::SheetHookOff hookOff(m_album);
    try {
        writeAlbumParameters();
        writePriceRows();
        m_geometry.setupAlbumGeometry(m_album);
        setGridDensity();
        // Sheets are numbered from 0 with a cover and from 1 without: 11 sheets are 0 to 10 or 1
        // to 11. SheetLayoutCode relies on this numbering.
        const int first = m_params.HasCover ? 0 : 1;
        for (int i = 0; i < sheets; ++i) {
            generateSheet(first + i);
            // Tested after a sheet, not within it, so a stop does not skip the commit of the sheet
            // in hand.
            if (!running())
                break;
            m_host.processEvents();
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.GA.2511"), e.message());
        m_host.setRunning(false);
        m_failed = true;
        result.message = e.message();
    }
    hookOff.attach();
    result.sheetsMade = m_sheetsMade;
    // m_failed is tested first because the handler above clears the running flag too, and a failed
    // run would otherwise be reported as stopped.
    result.status = m_failed   ? GenerationResult::Status::Failed
                    : running() ? GenerationResult::Status::Completed
                                : GenerationResult::Status::Stopped;
    return result;
}

// Forced writes off for the run of the generator, the file's own setting back after it.
class SyncedWritesPause {
public:
    // Has to be created before the generator opens the album. The path is made absolute, as it is
    // used again for the restore and the sync.
    SyncedWritesPause(const QString &path, const doc::DbCredentials &credentials)
    {
        m_params.path = QFileInfo(path).absoluteFilePath();
        m_params.user = credentials.user;
        m_params.password = credentials.password;
        try {
            if (db::Database::forcedWrites(m_params)) {
                db::Database::setForcedWrites(m_params, false);
                // Set only when the setting was on and has really been switched off, so a file
                // that had it off from the start is left alone.
                m_restore = true;
            }
        } catch (const Exception &e) {
            // Not fatal: the run just syncs as it goes.
            doc::LogError(QStringLiteral("UAW.FW.1"), e.message());
        }
    }
    ~SyncedWritesPause()
    {
        if (!m_restore)
            return;
        // An exception must not leave a destructor, so an error is logged here, and the sync below
        // still takes place.
        try {
            db::Database::setForcedWrites(m_params, true);
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("UAW.FW.2"), e.message());
        }
        // What the engine handed the system unsynced reaches the disk before the album opens.
        QFile file(m_params.path);
        if (file.open(QIODevice::ReadWrite))
            ::fsync(file.handle());
    }
    // A copy would restore the setting a second time, perhaps while the generator is still
    // writing.
    SyncedWritesPause(const SyncedWritesPause &) = delete;
    SyncedWritesPause &operator=(const SyncedWritesPause &) = delete;

private:
    db::ConnectParams m_params;
    bool m_restore = false;
};

} // namespace

// Checks and copies the template, runs the generator on the copy and gathers what it leaves.
// Errors are reported in the status of the result, with a message for most of them, and the
// running flag is off again after a run.
GenerationResult GenerateAlbumFile(const GenerationRequest &request, const QString &path, const doc::Folders &folders,
                                   const doc::DbCredentials &credentials, GenerationHost &host,
                                   render::CalendarRenderer *calendars)
{
    GenerationResult result;
    // Set before anything can fail, so that the caller gets all photos and the first date back if
    // no album is made.
    result.remaining = request.photos;
    result.calendarStart = request.calendarStart;
    const QString templatePath = folders.ProgramDir + QStringLiteral("NewAlbum.fdot");
    if (!QFileInfo(templatePath).isFile()) {
        doc::LogError(QStringLiteral("UAW.aGE.2031"),
                      doc::LangTextOr(18015, QStringLiteral("The empty album is missing.")) + u'\n' + templatePath);
        result.status = GenerationResult::Status::NoTemplate;
        return result;
    }
    if (!CopyAlbumTemplate(templatePath, path)) {
        doc::LogError(QStringLiteral("UAW.aGE.2022"), doc::LangTextOr(18013, QStringLiteral("The album file cannot be created.")),
                      true);
        result.status = GenerationResult::Status::CopyFailed;
        result.message = doc::LangTextOr(18013, QStringLiteral("The album file cannot be created."));
        return result;
    }
    host.setRunning(true);
    try {
        // Every sheet's commit would otherwise have the engine sync each page it writes, the
        // photos' bytes included, which costs more than the rest of the run. The new file is
        // written without that and gets the template's setting back, and one sync, once the
        // generator has let it go and before anyone opens it.
        const SyncedWritesPause pause(path, credentials);
        // Declared after pause and therefore destroyed before it: the album is closed first, and
        // then the write setting is restored and the file synced. Swapping the two lines would
        // touch the setting while the album is still open.
        Generator generator(request, folders, credentials, host, calendars);
        GenerationResult r = generator.run(path);
        result.status = r.status;
        result.message = r.message;
        result.sheetsMade = r.sheetsMade;
        // Read from the generator after the run, whether it was completed, stopped or failed.
        // Photos used up before a stop are not among the remaining ones, and the date is the one
        // the next calendar would have had.
        result.remaining = generator.remainingPhotos();
        result.unreadable = generator.unreadablePhotos();
        result.failedSheets = generator.failedSheets();
        result.calendarStart = generator.calendarStart();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.aGE.2027"),
                      doc::LangTextOr(18014, QStringLiteral("The album was not generated.")) + u'\n' + e.message());
        result.status = GenerationResult::Status::Failed;
        result.message = e.message();
    }
    host.setRunning(false);
    return result;
}

} // namespace zv::wizard
