/*
 * Draws a text object into a bitmap of the object's own size and converts its settings between
 * PARAMS and Param. RenderTextObject loads Param, unless Editing is set, then paints background
 * and frame, outline and glyphs in that order, so later layers cover earlier ones. The bitmap's
 * resolution has to be set before drawing, because fonts are sized in points. Tabs go either
 * through Qt's left stops or, for left-aligned text with a right stop, through cells placed one by
 * one. Param is shared by these steps, so renders on one instance must not overlap.
 */
#include "render/text_object.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "document/obj.h"
#include "platform/core/error.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/drawing.h"
#include "document/image_blob.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"
#include "document/units.h"
#include "render/photo_crop.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace zv::render {

using doc::truncToInt;

namespace {

constexpr doc::ARGB kOpaqueBlack = 0xFF000000;
constexpr doc::ARGB kOpaqueBlue = 0xFF0000FF;
constexpr doc::ARGB kOpaqueWhite = 0xFFFFFFFF;
constexpr doc::ARGB kWhiteHalf = 0x80FFFFFF;
constexpr doc::ARGB kWhiteClear = 0x00FFFFFF;

// Builds the place mark of a log entry, such as UOT.DTB.1. The number tells apart the messages of
// one routine and is not a source line.
QString tag(const char *routine, int line)
{
    return QStringLiteral("UOT.") + QLatin1String(routine) + u'.' + QString::number(line);
}

int intKey(const doc::TObj &obj, const char *key, int def)
{
    // A missing key and an empty one both give def, which is why the Save methods can clear a key
    // to mean its default.
    const QString v = obj.PARAMS.value(QLatin1String(key));
    return v.isEmpty() ? def : strToIntDef(v, def);
}

void setKey(doc::TObj &obj, const char *key, const QString &value)
{
    obj.PARAMS.setValue(QLatin1String(key), value);
}

QString colorText(doc::ARGB c)
{
    return doc::ARGBToText(c, true);
}

bool opaque(doc::ARGB c)
{
    return qAlpha(c) == 255;
}

// The families the demo edition's texts name, and the installed fonts that stand for them.
struct FontAlias {
    const char *name;
    const char *family;
};
// Names are compared whole and without regard to case, so the Arial row does not catch Arial
// Narrow.
constexpr FontAlias kFontAliases[] = {
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Georgia", "DejaVu Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

// Splits at tabs; a trailing tab yields no empty cell, two adjacent tabs an empty one.
QStringList splitCells(const QString &line)
{
    QStringList cells = line.split(u'\t');
    // The size test keeps a blank line as one empty cell, so a line always has at least one cell.
    if (cells.size() > 1 && cells.last().isEmpty())
        cells.removeLast();
    return cells;
}

// The height of the text laid out at a width the way it is drawn: wrapped at words, and inside
// a word that is wider than the line.
double measureTextHeight(const QString &text, const QFont &font, QPaintDevice &device, double width)
{
    QString laid = text;
    // QTextLayout breaks at line separators, not at newline characters. The pair is replaced first
    // so that it counts as one break and leaves no stray carriage return.
    laid.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    laid.replace(u'\n', QChar::LineSeparator);
    QTextOption option;
    // Must match the wrap mode set in DrawTextBlock, or the measured height would belong to other
    // line breaks than those drawn.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(laid, font, &device);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A wide frame can leave a zero or negative width; the floor of one pixel keeps the line
        // width positive.
        line.setLineWidth(std::max(1.0, width));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

// Tries the substitute from the table first, even when the named font itself is installed, then
// the name as given, then the default family. The result is a family name to build a QFont from.
QString ResolveFontFamily(const QString &name)
{
    for (const FontAlias &alias : kFontAliases) {
        if (name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) == 0) {
            const QString family = QLatin1String(alias.family);
            if (QFontDatabase::hasFamily(family))
                return family;
            // The substitute is not installed, so the search ends here and the name itself gets
            // its chance below.
            break;
        }
    }
    if (!name.isEmpty() && QFontDatabase::hasFamily(name))
        return name;
    // Shared by all callers in the process: each missing name is logged once, and the lock lets
    // several threads resolve fonts at the same time.
    static QMutex mutex;
    static QSet<QString> reported;
    {
        QMutexLocker lock(&mutex);
        if (!reported.contains(name)) {
            reported.insert(name);
            doc::LogError(tag("RFF", 1), QStringLiteral("The font '%1' is not installed; texts in it are drawn in %2")
                                             .arg(name, QLatin1String(kDefaultFontFamily)));
        }
    }
    return QLatin1String(kDefaultFontFamily);
}

TextRenderer::TextRenderer(const TGenArkusz &geometry, int screenPpi) : m_geometry(geometry), m_screenPpi(screenPpi)
{
    // The tab calculations divide by this value, so zero or less is replaced here once.
    if (m_screenPpi <= 0)
        m_screenPpi = kPinnedScreenPpi;
}

int TextRenderer::albumDpi() const
{
    return m_geometry.Dpi();
}

// Sizes a new text object from the page: one fifth of width plus height is shared out between the
// two sides. For a 300 x 200 page s is 100, SZER is 83 and WYS takes the remaining 17, so rounding
// never changes the sum.
void TextRenderer::InitTextObject(const TArkusz &geometry, doc::TObj &obj)
{
    obj.TYP = QStringLiteral("TEKST");
    const int s = (geometry.Width + geometry.Height) * 40 / 200;
    obj.SZER = truncToInt(float(s) * 0.8333333f);
    obj.WYS = s - obj.SZER;
    obj.OBROT = 0;
    obj.KRYCIE = 100;
    obj.Aspect = 0.8333333f;
    setKey(obj, "Font", QStringLiteral("Tahoma;20;0"));
    setKey(obj, "Align", QStringLiteral("CC"));
    setKey(obj, "FontKolorA", QStringLiteral("000000FF"));
    // Cleared keys load as defaults with their Has flags off, so a new object has no gradient,
    // outline, background or frame.
    for (const char *key : {"FontKolorB", "FontGradKat", "ObwSzer", "ObwKolor", "TloKolorA", "TloKolorB",
                            "TloGradKat", "TRamka", "TRSzer", "TRKolor"})
        setKey(obj, key, QString());
}

doc::ARGB TextRenderer::ReadParamColor(const doc::TObj &obj, const QString &key, doc::ARGB def)
{
    const QString v = obj.PARAMS.value(key);
    return v.isEmpty() ? def : doc::TextToARGB(v);
}

// Fills Param from the object's keys, with a default for each missing one. The text is needed only
// to choose the tab mode.
void TextRenderer::LoadTextParams(const doc::TObj &obj, const QString &text)
{
    TTekstParam &p = Param;
    const QString font = obj.PARAMS.value(QStringLiteral("Font"));
    const QStringList parts = font.split(u';');
    // Splitting an empty string still yields one empty part, so the missing name is tested on the
    // whole value. "Arial" alone gives size 20 and style 0.
    p.FontName = font.isEmpty() ? QStringLiteral("Tahoma") : parts.value(0);
    p.FontSize = parts.size() > 1 ? strToIntDef(parts[1], 20) : 20;
    p.FontStyle = parts.size() > 2 ? strToIntDef(parts[2], 0) : 0;
    p.Align = obj.PARAMS.value(QStringLiteral("Align"));
    p.FontKolorA = ReadParamColor(obj, QStringLiteral("FontKolorA"), kOpaqueBlack);
    p.FontKolorB = ReadParamColor(obj, QStringLiteral("FontKolorB"), kOpaqueBlue);
    p.ObwKolor = ReadParamColor(obj, QStringLiteral("ObwKolor"), kOpaqueWhite);
    p.TloKolorA = ReadParamColor(obj, QStringLiteral("TloKolorA"), kWhiteHalf);
    p.TloKolorB = ReadParamColor(obj, QStringLiteral("TloKolorB"), kWhiteClear);
    p.TRKolor = ReadParamColor(obj, QStringLiteral("TRKolor"), kOpaqueWhite);
    p.FontGradKat = intKey(obj, "FontGradKat", 0);
    p.ObwSzer = intKey(obj, "ObwSzer", 0);
    p.TloGradKat = intKey(obj, "TloGradKat", 0);
    p.TRSzer = intKey(obj, "TRSzer", 5);
    p.TRamka = obj.PARAMS.value(QStringLiteral("TRamka"));
    // The colours above always hold something, so these flags are the only record of whether a key
    // was set; drawing and saving decide by them.
    p.HasFontKolorB = !obj.PARAMS.value(QStringLiteral("FontKolorB")).isEmpty();
    p.HasTloKolorA = !obj.PARAMS.value(QStringLiteral("TloKolorA")).isEmpty();
    p.HasTloKolorB = !obj.PARAMS.value(QStringLiteral("TloKolorB")).isEmpty();
    // Align must be loaded by now, as the mode depends on it. The raw tab text is passed because
    // TabList is filled only afterwards.
    p.TabMode = GetTabMode(p, text, obj.PARAMS.value(QStringLiteral("Tabs")));
    LoadTabs(p, obj);
}

// Writes Param back in the form LoadTextParams reads. The font name must not contain a semicolon,
// which separates the three parts.
void TextRenderer::SaveTextParams(doc::TObj &obj) const
{
    const TTekstParam &p = Param;
    setKey(obj, "Font", QStringLiteral("%1;%2;%3").arg(p.FontName).arg(p.FontSize).arg(p.FontStyle));
    setKey(obj, "Align", p.Align);
    setKey(obj, "FontKolorA", colorText(p.FontKolorA));
    setKey(obj, "FontKolorB", p.HasFontKolorB ? colorText(p.FontKolorB) : QString());
    // Values that depend on a switched-off feature are cleared with it: no second colour means no
    // gradient angle, no outline width no outline colour, no frame no frame width or colour.
    setKey(obj, "FontGradKat", p.HasFontKolorB ? QString::number(p.FontGradKat) : QString());
    setKey(obj, "ObwSzer", p.ObwSzer != 0 ? QString::number(p.ObwSzer) : QString());
    setKey(obj, "ObwKolor", p.ObwSzer != 0 ? colorText(p.ObwKolor) : QString());
    setKey(obj, "TloKolorA", p.HasTloKolorA ? colorText(p.TloKolorA) : QString());
    setKey(obj, "TloKolorB", p.HasTloKolorB ? colorText(p.TloKolorB) : QString());
    setKey(obj, "TloGradKat", p.HasTloKolorB ? QString::number(p.TloGradKat) : QString());
    setKey(obj, "TRamka", p.TRamka);
    setKey(obj, "TRSzer", !p.TRamka.isEmpty() ? QString::number(p.TRSzer) : QString());
    setKey(obj, "TRKolor", !p.TRamka.isEmpty() ? colorText(p.TRKolor) : QString());
    SaveTabs(p, obj);
}

// Reads a list such as "L100;P250;" into a left stop at 100 and a right stop at 250. The old list
// is dropped first, so an empty key leaves no stops.
void TextRenderer::LoadTabs(TTekstParam &param, const doc::TObj &obj)
{
    param.TabList.clear();
    const QString text = obj.PARAMS.value(QStringLiteral("Tabs"));
    if (text.isEmpty())
        return;
    QStringList items = text.split(u';');
    // SaveTabs ends each item with a semicolon; without this the empty rest would become a right
    // stop at 0.
    if (items.last().isEmpty())
        items.removeLast();
    for (const QString &item : items) {
        TTab tab;
        tab.Kind = item.startsWith(u'L') ? 0 : 1;
        tab.Position = strToIntDef(item.mid(1), 0);
        param.TabList.push_back(tab);
    }
}

// Keeps the order of the list, which NextCellPosition relies on when it matches stops to cells. An
// empty list clears the key.
void TextRenderer::SaveTabs(const TTekstParam &param, doc::TObj &obj)
{
    QString text;
    for (const TTab &tab : param.TabList)
        text += QString(tab.Kind == 0 ? u'L' : u'P') + QString::number(tab.Position) + u';';
    setKey(obj, "Tabs", text);
}

// Gives 0 for text without tabs, 2 when cells must be placed by hand, and 1 when Qt's tab stops
// will do. Mode 2 needs left alignment and at least one right stop.
int TextRenderer::GetTabMode(const TTekstParam &param, const QString &text, const QString &tabsText)
{
    if (!text.contains(u'\t'))
        return 0;
    if (param.Align.startsWith(u'L') && tabsText.contains(u'P'))
        return 2;
    return 1;
}

// Joins the lines and strips white space from the end only, so leading blanks and blank lines
// survive. Text with nothing left is replaced by a language string, so an empty object still shows
// something.
QString TextRenderer::ContentText(const doc::TObj &obj)
{
    QString text = obj.TRESC.join(QStringLiteral("\r\n"));
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    if (text.isEmpty())
        text = doc::LangText(15001);
    return text;
}

QImage TextRenderer::RenderTextObject(const doc::TObj &obj, int mode)
{
    if (obj.SZER <= 0 || obj.WYS <= 0) {
        doc::LogError(tag("RTO", 1), QStringLiteral("Text object %1 has no size (%2 x %3)").arg(obj.ID).arg(obj.SZER).arg(obj.WYS));
        return QImage();
    }
    const QString text = ContentText(obj);
    const QRectF rect(0, 0, obj.SZER, obj.WYS);
    QImage bitmap = imaging::newBitmap(obj.SZER, obj.WYS);
    const int dpi = albumDpi();
    if (dpi > 0) {
        // QImage keeps its resolution in dots per metre: 300 dpi becomes 11811. A 20 point font
        // then comes out about 83 pixels high instead of following the screen.
        const int dpm = int(std::lround(dpi / 0.0254));
        bitmap.setDotsPerMeterX(dpm);
        bitmap.setDotsPerMeterY(dpm);
    }
    // While editing, Param already holds the settings to show, and loading would overwrite them
    // with the stored ones.
    if (!Editing)
        LoadTextParams(obj, text);
    {
        // The painter lives in its own block so that it has let go of the bitmap before the bitmap
        // is resized or returned.
        QPainter painter(&bitmap);
        // The frame is drawn by the same call, so an object without a first background colour
        // shows no frame either.
        if (Param.HasTloKolorA)
            DrawTextBackground(painter, rect);
        DrawTextBlock(painter, bitmap, rect, text, obj.PARAMS.value(QStringLiteral("Tabs")));
    }
    // Scaling comes after the drawing, so the texture has the same line breaks as the full-size
    // picture.
    if (mode == rmTexture)
        return doc::ResizeImage(std::move(bitmap), 512, 512);
    return bitmap;
}

void TextRenderer::DrawTextBackground(QPainter &painter, const QRectF &rect) const
{
    const TTekstParam &p = Param;
    const QBrush brush = p.HasTloKolorB ? imaging::linearGradientBrush(rect, p.TloKolorA, p.TloKolorB, float(p.TloGradKat))
                                        : QBrush(QColor::fromRgba(p.TloKolorA));
    painter.fillRect(rect, brush);
    if (p.TRamka.isEmpty())
        return;
    painter.save();
    // Twice the width, centred on the edges, so that TRSzer pixels fall inside.
    QPen pen(QColor::fromRgba(p.TRKolor), 2.0 * std::max(0, p.TRSzer), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double x = rect.x(), y = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    // Only this exact spelling takes the closed rectangle, whose mitred joins fill the corners.
    // Other combinations are drawn side by side as separate lines.
    if (p.TRamka == u"TBLR") {
        painter.drawRect(rect);
    } else {
        if (p.TRamka.contains(u'T'))
            painter.drawLine(QPointF(x, y), QPointF(right, y));
        if (p.TRamka.contains(u'B'))
            painter.drawLine(QPointF(x, bottom), QPointF(right, bottom));
        if (p.TRamka.contains(u'L'))
            painter.drawLine(QPointF(x, y), QPointF(x, bottom));
        if (p.TRamka.contains(u'R'))
            painter.drawLine(QPointF(right, y), QPointF(right, bottom));
    }
    painter.restore();
}

// Moves in only the sides that carry a frame line. A 200 x 100 area with all four sides and a
// width of 5 becomes 190 x 90 at (5, 5).
void TextRenderer::InsetForFrame(QRectF &layout) const
{
    const QString &f = Param.TRamka;
    const int t = Param.TRSzer;
    if (f.contains(u'T'))
        layout.adjust(0, t, 0, 0);
    if (f.contains(u'B'))
        layout.adjust(0, 0, 0, -t);
    if (f.contains(u'L'))
        layout.adjust(t, 0, 0, 0);
    if (f.contains(u'R'))
        layout.adjust(0, 0, -t, 0);
}

// Moves only the top edge; the text is then drawn from the top of what remains. With a height of
// 100 and text of 40, C moves the top by 30 and B by 60. Text of 140 gives a free space of -40, so
// C starts 20 above the area. A missing second letter counts as T.
void TextRenderer::AlignTextVertically(QRectF &layout, const QString &text, const QFont &font, QImage &device) const
{
    const int free = truncToInt(layout.height() - measureTextHeight(text, font, device, layout.width()));
    const QChar v = Param.Align.size() > 1 ? Param.Align.at(1) : QChar(u'T');
    if (v == u'C')
        layout.adjust(0, free / 2, 0, 0);
    else if (v == u'B')
        layout.adjust(0, free, 0, 0);
}

// Hands the stops to Qt for tab mode 1.
void TextRenderer::ApplyTabStops(QTextOption &format) const
{
    const std::array<float, 10> places = TabStopPlaces();
    QList<QTextOption::Tab> tabs;
    float previous = 0;
    for (float place : places) {
        // Stop kinds do not count here: every stop is a left stop.
        tabs.append(QTextOption::Tab(place, QTextOption::LeftTab));
        // Each rising place overwrites the distance, so the last positive gap remains and spaces
        // the tabs that come after the listed stops.
        if (place > previous)
            format.setTabStopDistance(place - previous);
        previous = place;
    }
    format.setTabs(tabs);
}

// Gives ten stop places in bitmap pixels, the first ones from TabList and the rest made up; list
// entries after the tenth are not used here.
std::array<float, 10> TextRenderer::TabStopPlaces() const
{
    std::array<float, 10> places{};
    const int dpi = albumDpi();
    int b = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        // Made-up stops go to the next multiple of 48 above the previous one: after 100 come 144
        // and 192, and with no list 48 and 96.
        if (i < Param.TabList.size())
            b = Param.TabList[i].Position;
        else
            b = int(std::ceil((b + 1) / 48.0)) * 48;
        // Positions are in screen pixels and are cut to whole millimetres: 48 at 96 ppi is 12.7
        // mm, taken as 12.
        const int mm = truncToInt(b * 25.4 / m_screenPpi);
        // Stops grow with the font, size 8 being the neutral one. At 300 dpi and size 20, 12 mm
        // become 141.7 pixels times 2.5, or about 354.
        places[i] = float(mm * dpi / 25.4 * Param.FontSize * 0.125);
    }
    return places;
}

// The same conversion as in TabStopPlaces for one listed stop, cut to a whole pixel, so 48 gives
// 354 with the numbers used there. Both must change together.
int TextRenderer::TabPixel(int position) const
{
    const int mm = truncToInt(position * 25.4 / m_screenPpi);
    return truncToInt(Param.FontSize * 0.125 * (double(albumDpi()) * mm) / 25.4);
}

// Finds where cell i + 1 starts, given that cell i was drawn at x. The unit must be at least 1,
// since the fallback divides by it.
int TextRenderer::NextCellPosition(int i, float x, const QStringList &cells, const QFont &font, int unit) const
{
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(cells.value(i));
    int result = truncToInt(x);
    // The search starts at the stop with the cell's own index, so a later cell never goes back to
    // an earlier stop.
    for (size_t j = size_t(std::max(0, i)); j < Param.TabList.size(); ++j) {
        const TTab &stop = Param.TabList[j];
        const int tabX = TabPixel(stop.Position);
        if (x + w < tabX) {
            result = tabX;
            // A right stop marks where the next cell ends, so its width is taken off: with a stop
            // at 354 and a next cell 100 wide, it starts at 255.
            if (stop.Kind == 1 && i + 1 < cells.size())
                result = truncToInt(tabX - fm.horizontalAdvance(cells[i + 1]) + 1);
            break;
        }
    }
    // An unchanged position means that no stop was taken. The next cell then starts at the next
    // multiple of unit: a cell ending at 230 with a unit of 100 gives 300.
    if (result == truncToInt(x))
        result = truncToInt(std::ceil((result + w) / unit) * unit);
    return result;
}

// Prepares font, alignment, tabs and layout area once, then draws the outline and the glyphs with
// the same values so that they coincide.
void TextRenderer::DrawTextBlock(QPainter &painter, QImage &bitmap, const QRectF &rect, const QString &text,
                                 const QString &tabsText)
{
    TTekstParam &p = Param;
    if (p.FontSize <= 0 || albumDpi() <= 0) {
        doc::LogError(tag("DTB", 1), QStringLiteral("A text of %1 points at %2 dpi cannot be drawn").arg(p.FontSize).arg(albumDpi()));
        return;
    }
    QFont font(ResolveFontFamily(p.FontName));
    font.setPointSizeF(p.FontSize);
    // The style is a sum of bits: 1 bold, 2 italic, 4 underline, so 3 is bold italic.
    font.setBold(p.FontStyle & 1);
    font.setItalic(p.FontStyle & 2);
    font.setUnderline(p.FontStyle & 4);
    font.setHintingPreference(QFont::PreferNoHinting);
    font = QFont(font, &bitmap); // sized for the bitmap's resolution, not the screen's

    QTextOption format;
    format.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QChar h = p.Align.isEmpty() ? QChar(u'L') : p.Align.at(0);
    format.setAlignment((h == u'C' ? Qt::AlignHCenter : h == u'R' ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    // Worked out again because LoadTextParams is skipped while editing and the mode in Param may
    // belong to an earlier text.
    p.TabMode = GetTabMode(p, text, tabsText);
    if (p.TabMode == 1)
        ApplyTabStops(format);

    QRectF layout = rect;
    // The same condition under which a frame was painted; otherwise the text would be moved in for
    // a frame that is not there.
    if (p.HasTloKolorA && !p.TRamka.isEmpty())
        InsetForFrame(layout);
    // Comes after the inset, because both the free height and the line breaks depend on the
    // reduced area.
    AlignTextVertically(layout, text, font, bitmap);

    if (p.ObwSzer < 0)
        doc::LogError(tag("DTB", 2), QStringLiteral("Outline width %1 is drawn as no outline").arg(p.ObwSzer));
    else if (p.ObwSzer != 0)
        DrawTextOutline(painter, bitmap, layout, text, font, format);

    // The gradient runs over the whole object, not the layout area, so alignment and frame do not
    // shift its colours.
    const QBrush brush = p.HasFontKolorB ? imaging::linearGradientBrush(rect, p.FontKolorA, p.FontKolorB, float(p.FontGradKat))
                                         : QBrush(QColor::fromRgba(p.FontKolorA));
    DrawTextBody(painter, layout, text, font, format, brush, QPointF(0, 0));
}

// Spreads the outline copies evenly round the circle, with more of them for a wider outline: width
// 3 gives a step of 36 degrees and ten copies.
std::vector<float> TextRenderer::OutlineAngles(int width)
{
    std::vector<float> angles;
    if (width <= 0 || width > 1000)
        return angles; // past 178 every copy is invisible (OutlineAlpha 0)
    const float step = 360.0f / float(2 * width + 4);
    for (float angle = 0; angle < 360.0f; angle += step)
        angles.push_back(angle);
    return angles;
}

// Thins the colour of a single copy, since overlapping copies add up. For width 3 the step is 36,
// k is 7, and an alpha of 255 becomes 36.
int TextRenderer::OutlineAlpha(int width, int alpha)
{
    if (width <= 0)
        return 0;
    const float step = float(360.0 / (2.0 * width + 4.0));
    const int k = truncToInt(255.0f / step);
    return k > 0 ? alpha / k : 0;
}

// Builds the outline from faint copies of the text, each moved by the outline width in another
// direction.
void TextRenderer::DrawTextOutline(QPainter &painter, const QImage &bitmap, const QRectF &layout, const QString &text, const QFont &font,
                                   const QTextOption &format)
{
    const TTekstParam &p = Param;
    const int alpha = OutlineAlpha(p.ObwSzer, qAlpha(p.ObwKolor));
    if (alpha == 0)
        return; // the copies would draw nothing
    const QRgb color = (p.ObwKolor & 0x00FFFFFFu) | (uint(alpha) << 24);
    const QBrush brush{QColor::fromRgba(color)};

    // The copies go to a layer of their own, so that translucent glyphs can be cut out of it.
    QImage layer = imaging::newBitmap(bitmap.width(), bitmap.height());
    // Without the bitmap's resolution the point-sized glyphs would come out at another size on the
    // layer.
    layer.setDotsPerMeterX(bitmap.dotsPerMeterX());
    layer.setDotsPerMeterY(bitmap.dotsPerMeterY());
    {
        QPainter lp(&layer);
        for (float angle : OutlineAngles(p.ObwSzer)) {
            // Angle 0 moves a copy straight down and 90 degrees straight to the right, each time
            // by the full width.
            const double rad = double(angle) * M_PI / 180.0;
            DrawTextBody(lp, layout, text, font, format, brush, QPointF(std::sin(rad) * p.ObwSzer, std::cos(rad) * p.ObwSzer));
        }
        if (!opaque(p.FontKolorA) || (p.HasFontKolorB && !opaque(p.FontKolorB))) {
            // No outline through translucent glyphs, and none outside the layout.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            // Solid black is used whatever the text colour is, so the glyph shapes are cut out
            // completely.
            DrawTextBody(lp, layout, text, font, format, QBrush(Qt::black), QPointF(0, 0));
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            // The mask covers the full bitmap because DestinationIn clears only where something is
            // drawn; filling the layout alone would leave the outline outside it untouched.
            QImage inside = imaging::newBitmap(bitmap.width(), bitmap.height());
            {
                QPainter ip(&inside);
                ip.fillRect(layout, Qt::black);
            }
            lp.drawImage(0, 0, inside);
        }
    }
    painter.drawImage(0, 0, layer);
}

// Draws the text once, moved by offset; outline copies, cut-out and final glyphs all pass through
// here and so share one layout. The saved state keeps the clip of one copy from narrowing the
// next.
void TextRenderer::DrawTextBody(QPainter &painter, const QRectF &layout, const QString &text, const QFont &font,
                                const QTextOption &format, const QBrush &brush, QPointF offset)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    // Qt paints text with the pen, so a gradient has to reach the glyphs through the pen's brush.
    painter.setPen(QPen(brush, 0));
    QString drawn = text;
    drawn.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (Param.TabMode != 2) {
        const QRectF r = layout.translated(offset);
        // The clip moves with the copy, so outline copies may reach past the layout by the outline
        // width.
        painter.setClipRect(r, Qt::IntersectClip);
        painter.drawText(r, drawn, format);
    } else {
        const QFontMetricsF fm(font, painter.device());
        // Lines are set a little tighter than the font asks, in whole pixels: a spacing of 50
        // gives lines of 45 and a default tab unit of 166.
        const int lineH = truncToInt(fm.lineSpacing() * 0.908);
        int unit = truncToInt(lineH * 3.7);
        // Happens when the line height comes out as 0; a unit of 0 would be a division by zero in
        // NextCellPosition.
        if (unit < 1) {
            doc::LogError(tag("DTBD", 1), QStringLiteral("The default tab spacing of a text is 0; 1 pixel is used"));
            unit = 1;
        }
        QRectF lineRect(layout.x(), layout.y(), layout.width(), lineH);
        for (const QString &line : drawn.split(u'\n')) {
            DrawTabbedLine(painter, lineRect, splitCells(line), font, brush, unit, offset);
            lineRect.translate(0, lineH);
        }
    }
    painter.restore();
}

// Draws one line cell by cell without wrapping. The brush is not needed, as the caller has already
// put it into the pen.
void TextRenderer::DrawTabbedLine(QPainter &painter, const QRectF &lineRect, const QStringList &cells,
                                  const QFont &font, const QBrush &, int unit, QPointF offset) const
{
    QTextOption single;
    single.setWrapMode(QTextOption::NoWrap);
    single.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPointF pos = lineRect.topLeft();
    for (int i = 0; i < cells.size(); ++i) {
        // The offset is added only for drawing. Cell positions are worked out without it, so
        // rounding to whole pixels is the same for every outline copy and for the text itself.
        const QPointF at = pos + offset;
        // The oversized rectangle keeps a cell from being cut at the line's width or height.
        painter.drawText(QRectF(at.x(), at.y(), 1e6, 1e6), cells[i], single);
        pos.setX(NextCellPosition(i, float(pos.x()), cells, font, unit));
    }
}

} // namespace zv::render
