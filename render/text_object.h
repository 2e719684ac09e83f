#pragma once

#include "document/codecs.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QBrush;
class QFont;
class QPainter;
class QTextOption;

namespace zv::doc {
class TObj;
}

namespace zv::render {

class TGenArkusz;
struct TArkusz;

// Tab rulers are editor pixels at this resolution whatever the screen, so a text renders the
// same on every machine.
inline constexpr int kPinnedScreenPpi = 96;

// The family every text falls back to when the one it names is not installed.
inline constexpr const char *kDefaultFontFamily = "DejaVu Sans";

// The family a text's font name draws in: the installed font the edition maps the name to
// (Tahoma and Verdana to DejaVu Sans, Arial to Liberation Sans, Times New Roman to Liberation
// Serif, Courier New to Liberation Mono, ...), else the name itself when it is installed, else
// kDefaultFontFamily with one log entry for that name.
QString ResolveFontFamily(const QString &name);

// One tab stop of a text: its kind (0 left, written "L"; 1 right, written "P") and its place on
// the editor's ruler in editor pixels.
struct TTab {
    qint32 Kind = 0;
    qint32 Position = 0;
    bool operator==(const TTab &) const = default;
};

// The parameters of one text object; the fields bear the names of their PARAMS keys, the
// three flags say whether the optional colour keys are present.
struct TTekstParam {
    QString FontName;
    qint32 FontSize = 0;
    qint32 FontStyle = 0; // bits: 1 bold, 2 italic, 4 underline
    QString Align;        // horizontal L/C/R, then vertical T/C/B
    doc::ARGB FontKolorA = 0xFF000000;
    doc::ARGB FontKolorB = 0xFF000000;
    qint32 FontGradKat = 0;
    qint32 ObwSzer = 0;
    doc::ARGB ObwKolor = 0xFF000000;
    doc::ARGB TloKolorA = 0xFF000000;
    doc::ARGB TloKolorB = 0xFF000000;
    qint32 TloGradKat = 0;
    QString TRamka;
    qint32 TRSzer = 0;
    doc::ARGB TRKolor = 0xFF000000;
    qint32 TabMode = 0;
    std::vector<TTab> TabList;
    bool HasFontKolorB = false;
    bool HasTloKolorA = false;
    bool HasTloKolorB = false;
    bool operator==(const TTekstParam &) const = default;
};

// The text object ("TEKST"): its parameter keys, the defaults of a new text and the renderer.
// Holds the program's one parameter block, which the text editor edits in place.
class TextRenderer {
public:
    // Font sizes become pixels at the album resolution of geometry; tab rulers are read at
    // screenPpi.
    explicit TextRenderer(const TGenArkusz &geometry, int screenPpi = kPinnedScreenPpi);

    TTekstParam Param;
    // Set while the text editor is open: renders then use Param as it stands.
    bool Editing = false;
    int ScreenPpi() const { return m_screenPpi; }

    // A new text object on a sheet of the geometry: 20 % of its width + height split 5:1, the
    // default font, centred, black.
    static void InitTextObject(const TArkusz &geometry, doc::TObj &obj);
    // Param from the object's PARAMS; text is the object's content (for the tab mode only).
    void LoadTextParams(const doc::TObj &obj, const QString &text);
    // Param into the object's PARAMS (the record only).
    void SaveTextParams(doc::TObj &obj) const;
    static void LoadTabs(TTekstParam &param, const doc::TObj &obj);
    static void SaveTabs(const TTekstParam &param, doc::TObj &obj);
    // 0: the text has no tab; 2: left-aligned with a right stop in tabsText; else 1.
    static int GetTabMode(const TTekstParam &param, const QString &text, const QString &tabsText);
    // The key's colour when its value is not empty, else def.
    static doc::ARGB ReadParamColor(const doc::TObj &obj, const QString &key, doc::ARGB def);

    // The object as a new bitmap: 512 x 512 in mode 1, else SZER x WYS; none (logged) for an
    // object without a size. Opacity is the caller's.
    QImage RenderTextObject(const doc::TObj &obj, int mode);

    // The content as drawn: the lines joined, trailing white space removed, or text 15001 when
    // nothing is left.
    static QString ContentText(const doc::TObj &obj);
    // The outline of a width: the angles (degrees) of the copies drawn and each copy's alpha
    // for a colour of the given alpha (0: nothing visible, so nothing is drawn).
    static std::vector<float> OutlineAngles(int width);
    static int OutlineAlpha(int width, int alpha);
    // The ten tab places (from the layout's left edge, in bitmap pixels) of tab mode 1.
    std::array<float, 10> TabStopPlaces() const;
    // The place of a ruler position in bitmap pixels for the current font size.
    int TabPixel(int position) const;
    // Where the cell after cells[i] (drawn at x) starts, in tab mode 2; unit is the default tab
    // spacing (at least 1).
    int NextCellPosition(int i, float x, const QStringList &cells, const QFont &font, int unit) const;

private:
    int albumDpi() const;
    void DrawTextBackground(QPainter &painter, const QRectF &rect) const;
    void DrawTextBlock(QPainter &painter, QImage &bitmap, const QRectF &rect, const QString &text,
                       const QString &tabsText);
    void InsetForFrame(QRectF &layout) const;
    void AlignTextVertically(QRectF &layout, const QString &text, const QFont &font, QImage &device) const;
    void DrawTextOutline(QPainter &painter, const QImage &bitmap, const QRectF &layout, const QString &text, const QFont &font,
                         const QTextOption &format);
    void DrawTextBody(QPainter &painter, const QRectF &layout, const QString &text, const QFont &font,
                      const QTextOption &format, const QBrush &brush, QPointF offset);
    void DrawTabbedLine(QPainter &painter, const QRectF &lineRect, const QStringList &cells, const QFont &font,
                        const QBrush &brush, int unit, QPointF offset) const;
    void ApplyTabStops(QTextOption &format) const;

    const TGenArkusz &m_geometry;
    int m_screenPpi;
};

} // namespace zv::render
