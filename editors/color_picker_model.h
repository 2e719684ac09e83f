#pragma once

// The colour picker's state without its window: the channels of the sliders, the pages, the
// text box and the palette, so every rule of the picker runs in a headless test.

#include "document/codecs.h"

#include <QImage>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::ed {

using doc::ARGB;

// The pages by identity; the order they are shown in may start with another one.
enum class PickerPage { RGB = 0, HSV = 1, Spectrum = 2, Palette = 3 };

// One row of the channel table: letter of "ARGBHSV", range and page step.
struct ChannelSpec {
    char letter;
    int minimum;
    int maximum;
    int pageStep;
};
const ChannelSpec &channelSpec(char letter);

// An opaque colour from hue (degrees), saturation and value (per cent), each component truncated.
QRgb hsvColor(double hue, double saturation, double value);

class ColorPickerModel {
public:
    // A new show: the caller's colour and mode; the components follow, the active page is set up.
    void show(ARGB color, bool alphaMode);

    ARGB color() const { return m_color; }
    bool alphaMode() const { return m_alphaMode; }
    int alpha() const { return m_alpha; }
    int red() const { return m_red; }
    int green() const { return m_green; }
    int blue() const { return m_blue; }
    int hue() const { return m_hue; }
    int saturation() const { return m_saturation; }
    int value() const { return m_value; }
    // The current value of a channel as its row shows it.
    int channel(char letter) const;

    PickerPage activePage() const { return m_page; }
    // Entering a page sets its channels up from the colour and ends the add mode.
    void enterPage(PickerPage page);

    // A channel set by an input and the colour computed again from the active page.
    void setChannel(char letter, int value);
    void stepChannel(char letter, int delta) { setChannel(letter, channel(letter) + delta); }
    // The row's keys: +, -, Page Up, Page Down, Home, End (Qt key codes); false for other keys.
    bool channelKey(char letter, int qtKey);
    // A press or drag on the bar at x within a bar of this width.
    void pressBar(char letter, int x, int barWidth);
    // The thumb dragged with the mouse at x within the thumb.
    void dragThumb(char letter, int xInThumb) { setChannel(letter, channel(letter) + xInThumb - 1); }
    static int barValue(int x, int maximum, int barWidth);
    static int thumbLeft(int value, int maximum, int barWidth, int barLeft);

    // The spectrum pixel under a pressed mouse becomes the colour, with the current alpha.
    void pickSpectrum(QRgb pixel);
    // What the spectrum's swatch shows for a pixel under the mouse.
    ARGB spectrumPreview(QRgb pixel) const;
    // A palette cell ("RRGGBBAA") clicked: its colour, opaque outside alpha mode.
    void pickPaletteCell(const QString &cell);
    // Typing in the text box: its first 8 (alpha mode) or 6 characters as a colour text.
    void typeText(const QString &text);
    // The text box when it does not have the focus: "RRGGBBAA" in alpha mode, else "RRGGBB".
    QString colorText() const { return doc::ARGBToText(m_color, m_alphaMode); }

    // Add mode of the palette: a click on a cell writes the current colour into it.
    bool addMode() const { return m_addMode; }
    void setAddMode(bool on) { m_addMode = on; }

private:
    void channelsChanged();
    void setComponents(ARGB color);
    void setUpPage();

    ARGB m_color = 0xFFFFFFFF;
    bool m_alphaMode = false;
    int m_alpha = 255, m_red = 255, m_green = 255, m_blue = 255;
    int m_hue = 0, m_saturation = 0, m_value = 100;
    // The slider rows keep their own values, as the channel table does.
    int m_channels[7] = {255, 255, 255, 255, 0, 0, 100};
    PickerPage m_page = PickerPage::RGB;
    bool m_addMode = false;
};

// The palette: 17 columns by 5 rows, cells row by row, each "RRGGBBAA" (or "RRGGBB" for a cell
// filled outside alpha mode).
namespace palette {
inline constexpr int Columns = 17;
inline constexpr int Rows = 5;
inline constexpr int Cells = Columns * Rows;

// The built-in palette: greys in column 0, then 16 hues from a light tint to two darker shades.
QStringList BuildDefaultPalette();
// A ".palet" file: one colour a line, CR LF (LF alone reads too), 8-bit text. Every cell is the
// normalised "RRGGBBAA" of its line; lines missing at the end are white, lines beyond 85 are
// ignored, unreadable digits count as 0. Nothing when the file is missing, no regular file or
// cannot be read.
std::optional<QStringList> ReadPaletteFile(const QString &path);
// The 85 cells, one a line with CR LF. Throws zv::Exception when the file cannot be written.
void WritePaletteFile(const QString &path, const QStringList &cells);
// The normalised "RRGGBBAA" form of a cell text.
QString normaliseCell(const QString &text);
} // namespace palette

// The spectrum picture: hue across the width (red at both ends), white at the top, full
// saturation in the middle row (43), black at the bottom.
QImage SpectrumPicture(int width = 205, int height = 87);

} // namespace zv::ed
