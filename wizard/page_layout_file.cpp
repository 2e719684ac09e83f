/*
 * Measures a sheet's objects in per cent of a page area and turns objects and background settings
 * into the text sections of a layout. PageAreaFor makes the area both conversions need, so pixels
 * and per cents agree only when the same area serves both ways. The key builders gather keys in
 * file order, passing library paths through LibraryStoredName, and the two Write functions append
 * them as a section header with name=value lines. Separate helpers choose file masks and limit the
 * number of object sections.
 */
#include "wizard/page_layout_file.h"

#include "document/folders.h"
#include "document/ini_strings.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/params_text.h"
#include "platform/core/error.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace zv::wizard {

// The code is trimmed but letter case counts; any other code means the whole sheet. Halving drops
// an odd pixel: an "XR" sheet 2001 wide gives Width 1000 and XOffset 1000.
PageArea PageAreaFor(int sheetWidth, int sheetHeight, const QString &uklad)
{
    PageArea a;
    const QString code = uklad.trimmed();
    a.Side = code == u"LX" ? 1 : code == u"XR" ? 2 : 0;
    a.Width = a.Side == 0 ? sheetWidth : sheetWidth / 2;
    a.Height = sheetHeight;
    a.XOffset = a.Side == 2 ? a.Width : 0;
    // Single precision on purpose: the stored per cents were made with these factors.
    a.Fx = a.Width != 0 ? float(100.0 / a.Width) : 0.0f;
    // A zero side gets factor 0, which fromPercent answers with the bare offset instead of
    // dividing by it.
    a.Fy = a.Height != 0 ? float(100.0 / a.Height) : 0.0f;
    return a;
}

namespace {

// Converting a double outside the int range is undefined in C++, so NaN and infinities become 0
// and large values are clamped before the cast.
int truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double t = std::trunc(v);
    if (t >= 2147483647.0)
        return 2147483647;
    if (t <= -2147483648.0)
        return -2147483647 - 1;
    return int(t);
}

// A per cent over a factor, in double precision: 30 / 0.1f is just below 300.
int fromPercent(float percent, float factor, int offset)
{
    if (factor == 0.0f)
        return offset;
    // The offset is added before truncating, and the order matters for negative shares: half a
    // pixel left of a fold at 1000 gives 999.5 and so 999, not 1000.
    return truncated(double(percent) / double(factor) + offset);
}

} // namespace

doc::Rect PercentToPixels(const doc::RectF &p, const PageArea &area)
{
    return {fromPercent(p.X, area.Fx, area.XOffset), fromPercent(p.Y, area.Fy, 0), fromPercent(p.Width, area.Fx, 0),
            fromPercent(p.Height, area.Fy, 0)};
}

// The fold is subtracted first, so X 1250 on a right page 1000 wide, starting at 1000, is stored
// as 25 per cent.
doc::RectF PixelsToPercent(const doc::Rect &r, const PageArea &area)
{
    return {area.Fx * float(r.X - area.XOffset), area.Fy * float(r.Y), area.Fx * float(r.Width),
            area.Fy * float(r.Height)};
}

// The prefix is skipped by length, not checked: "Object12" gives 12 and "Object1234" gives 123.
int LayoutSectionOrder(const QString &section)
{
    return strToIntDef(section.mid(kLayoutObjectPrefix.size(), 3), 0);
}

std::optional<QString> TooManyLayoutObjects(const QStringList &sections)
{
    // Only the start of the name is compared, so a section needs no valid number to count; 250
    // sections pass and 251 are refused.
    const qsizetype objects = std::count_if(sections.cbegin(), sections.cend(), [](const QString &s) {
        return s.left(kLayoutObjectPrefix.size()) == kLayoutObjectPrefix;
    });
    if (objects <= kMaxLayoutObjects)
        return std::nullopt;
    return QStringLiteral("The layout holds %1 objects, more than the %2 a layout may hold").arg(objects).arg(kMaxLayoutObjects);
}

// Kind "I", division "D" and aspect 7 give "*.ID07.layout".
QString LayoutFileMask(const QString &kind, const QString &division, int aspect)
{
    return QStringLiteral("*.%1%2%3.layout").arg(kind, division).arg(aspect, 2, 10, QLatin1Char('0'));
}

QString LayoutFileMaskFor(const LayoutSheetKind &s)
{
    QString kind = QStringLiteral("I");
    if (s.Kolej == 0) {
        kind = QStringLiteral("C");
        if (s.CoverKind.contains(u"SKORA"))
            kind = QStringLiteral("S");
        else if (s.CoverKind == u"OPOUCH")
            kind = QStringLiteral("O");
    }
    const bool oneSided = s.Szyk.contains(u'X');
    const QString division =
        s.DoublePages && !oneSided && (s.Bind != 0 || s.Spine != 0) ? QStringLiteral("D") : QStringLiteral("S");
    // A one-sided sheet is measured by one page, as in PageAreaFor. A 2000 by 1000 sheet gives 66
    // when whole and 50 when one-sided; 64-bit arithmetic keeps the sum and the product by 100
    // from overflowing.
    const qint64 w = s.DoublePages && oneSided ? s.Width / 2 : s.Width;
    const qint64 sum = w + s.Height;
    const int aspect = sum > 0 ? int(100 * w / sum) : 0;
    return LayoutFileMask(kind, division, aspect);
}

QString RelativeLibraryPath(const QString &folder, const QString &path)
{
    if (!folder.isEmpty() && path.startsWith(folder))
        return path.mid(folder.size());
    return path;
}

namespace {

// A mask name with the suffix "mask" (in lower case) is looked up among the frames, any other
// among the masks.
QString maskFolder(const QString &mask, const doc::Folders &folders)
{
    return QFileInfo(mask).suffix() == u"mask" ? folders.FramesDir() : folders.MasksDir();
}

const char *const kTextKeys[] = {"Font",      "Align",     "FontKolorA", "FontKolorB", "FontGradKat",
                                 "ObwSzer",   "ObwKolor",  "TloKolorA",  "TloKolorB",  "TloGradKat",
                                 "TRamka",    "TRSzer",    "TRKolor"};

} // namespace

QString LibraryStoredName(const QString &folder, const QString &path, const QString &tag)
{
    if (path.isEmpty())
        return path;
    if (!folder.isEmpty() && path.startsWith(folder)) {
        const QString rest = path.mid(folder.size());
        // The matching prefix is not enough, since a rest like "../x" has it too; the resolver
        // must also accept the rest. A path equal to the folder leaves no rest and gets no name.
        if (!rest.isEmpty() && ResolveLibraryPath(folder, rest, tag))
            return rest;
        return QString();
    }
    doc::LogError(tag, QStringLiteral("Path outside its library: ") + path);
    return QString();
}

namespace {

const QString kSaveTag = QStringLiteral("UPL.SPL.1");

} // namespace

// An unsupported kind returns before any key is made, which later makes appendSection leave out
// the whole section, header included.
QList<LayoutKey> LayoutObjectKeys(const doc::TObj &obj, const PageArea &area, const doc::Folders &folders,
                                  bool decorations, bool withShadow)
{
    QList<LayoutKey> keys;
    const QString &kind = obj.TYP;
    if (kind != u"FOTKA" && kind != u"TEKST" && kind != u"KLIPART" && kind != u"KALENDARZ")
        return keys;
    const QString section = kLayoutObjectPrefix + QString::number(obj.KOLEJ);
    const auto key = [&](const QString &name, const QString &value) { keys.append({section, name, value}); };
    const doc::RectF r = PixelsToPercent({obj.POZX, obj.POZY, obj.SZER, obj.WYS}, area);
    key(QStringLiteral("Type"), kind);
    key(QStringLiteral("Rect"), doc::RectFToText(r.X, r.Y, r.Width, r.Height));
    key(QStringLiteral("Rotare"), QString::number(obj.OBROT));
    key(QStringLiteral("Opacity"), QString::number(obj.KRYCIE));
    const doc::ParamsText &p = obj.PARAMS;
    if (kind == u"FOTKA") {
        if (decorations) {
            // A frame whose value begins with "Standard" is no library file, so it is kept word
            // for word instead of going through the path check.
            const QString ramka = p.value(QStringLiteral("Ramka"));
            key(QStringLiteral("Ramka"),
                ramka.left(8) == u"Standard" ? ramka : LibraryStoredName(folders.FramesDir(), ramka, kSaveTag));
            const QString maska = p.value(QStringLiteral("Maska"));
            key(QStringLiteral("Maska"), LibraryStoredName(maskFolder(maska, folders), maska, kSaveTag));
            key(QStringLiteral("Efekt"),
                LibraryStoredName(folders.EffectsDir(), p.value(QStringLiteral("Efekt")), kSaveTag));
        }
    } else if (kind == u"TEKST") {
        for (const char *name : kTextKeys)
            key(QLatin1String(name), p.value(QLatin1String(name)));
    } else if (kind == u"KLIPART") {
        key(QStringLiteral("File"), LibraryStoredName(folders.ClipartsDir(), obj.PLIK, kSaveTag));
    } else {
        key(QStringLiteral("CalendarType"), p.value(QStringLiteral("CalendarType")));
        key(QStringLiteral("File"), LibraryStoredName(folders.CalendarsDir(), obj.PLIK, kSaveTag));
    }
    if (withShadow)
        key(QStringLiteral("Cien"), p.value(QStringLiteral("Cien")));
    return keys;
}

QList<LayoutKey> LayoutBackgroundKeys(const doc::ParamsText &sheet, int side, const doc::Folders &folders,
                                      bool *outsideLibrary)
{
    QList<LayoutKey> keys;
    const auto key = [&](const QString &name, const QString &value) { keys.append({kLayoutBackground, name, value}); };
    // r is the suffix read from the sheet and w the one written: for side 2, "Typ2" is read and
    // stored as plain "Typ".
    const auto half = [&](const QString &r, const QString &w) {
        const QString typ = sheet.value(QStringLiteral("Typ") + r);
        if (typ == u"KOLOR") {
            key(QStringLiteral("Typ") + w, QStringLiteral("KOLOR"));
            for (const char *k : {"KolorA", "KolorB", "GradKat"})
                key(QLatin1String(k) + w, sheet.value(QLatin1String(k) + r));
        } else if (typ == u"FOTKA") {
            key(QStringLiteral("Typ") + w, QStringLiteral("FOTKA"));
            const QString plik = sheet.value(QStringLiteral("Plik") + r);
            const QString &themes = folders.ThemesDir();
            // Testing the prefix here keeps LibraryStoredName from logging a photo outside the
            // themes; it is reported through outsideLibrary instead. That flag is only ever
            // raised, so the caller must clear it beforehand.
            const QString stored =
                !themes.isEmpty() && plik.startsWith(themes) ? LibraryStoredName(themes, plik, kSaveTag) : QString();
            if (!stored.isEmpty()) {
                key(QStringLiteral("Plik") + w, stored);
                key(QStringLiteral("Kadr") + w, sheet.value(QStringLiteral("Kadr") + r));
            } else if (outsideLibrary) {
                *outsideLibrary = true;
            }
        }
    };
    if (side == 0) {
        key(QStringLiteral("SZYK"), sheet.value(QStringLiteral("SZYK")));
        half(QStringLiteral("1"), QStringLiteral("1"));
        half(QStringLiteral("2"), QStringLiteral("2"));
    } else {
        half(side == 2 ? QStringLiteral("2") : QStringLiteral("1"), QString());
    }
    return keys;
}

namespace {

// The header comes from the first key, so all keys passed must belong to one section. Text already
// in the layout stays in front.
void appendSection(doc::TIniStrings &layout, const QList<LayoutKey> &keys)
{
    if (keys.isEmpty())
        return;
    layout.append(u'[' + keys.first().Section + u']');
    for (const LayoutKey &k : keys)
        layout.append(k.Name + u'=' + k.Value);
}

} // namespace

void WriteLayoutObject(doc::TIniStrings &layout, const doc::TObj &obj, const PageArea &area,
                       const doc::Folders &folders, bool decorations, bool withShadow)
{
    appendSection(layout, LayoutObjectKeys(obj, area, folders, decorations, withShadow));
}

void WriteLayoutBackground(doc::TIniStrings &layout, const doc::ParamsText &sheet, int side, const doc::Folders &folders)
{
    appendSection(layout, LayoutBackgroundKeys(sheet, side, folders));
}

} // namespace zv::wizard
