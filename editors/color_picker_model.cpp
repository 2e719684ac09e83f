/*
 * Keeps one colour in three forms that must agree: the packed m_color, its components and the
 * slider rows in m_channels. Slider input runs from rows to colour, through setChannel and
 * channelsChanged. A whole colour runs the other way, through setComponents and then setUpPage.
 * Only the active page's rows are refilled, so a change of page has to go through enterPage. The
 * palette functions and SpectrumPicture use none of this state.
 */
#include "editors/color_picker_model.h"

#include "platform/core/error.h"
#include "platform/imaging/color_spaces.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace zv::ed {

namespace {
// m_channels and its initial values follow this order, so a reordering here must be made there
// too.
constexpr ChannelSpec kChannels[7] = {
    {'A', 0, 255, 32}, {'R', 0, 255, 32}, {'G', 0, 255, 32}, {'B', 0, 255, 32},
    {'H', 0, 360, 45}, {'S', 0, 100, 10}, {'V', 0, 100, 10},
};

int channelIndex(char letter)
{
    for (int i = 0; i < 7; ++i) {
        if (kChannels[i].letter == letter)
            return i;
    }
    return -1;
}

// Each part must lie in 0..255: nothing is masked, and a larger value would spill into the channel
// above.
ARGB makeArgb(int a, int r, int g, int b)
{
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}

// A palette file is 85 short lines; anything much larger is no palette.
constexpr qint64 kMaxPaletteBytes = 64 * 1024;
} // namespace

// An unknown letter gets the alpha row, so the reference is valid for any input.
const ChannelSpec &channelSpec(char letter)
{
    const int i = channelIndex(letter);
    return kChannels[i < 0 ? 0 : i];
}

QRgb hsvColor(double hue, double saturation, double value)
{
    double r = 0, g = 0, b = 0;
    imaging::HsvToRgb(hue, saturation, value, r, g, b);
    return qRgb(int(r), int(g), int(b));
}

// The mode is stored first because setComponents reads it to choose between the colour's alpha and
// 255. setUpPage leaves the alpha row alone, so it is filled here; outside alpha mode
// channelsChanged ignores that row.
void ColorPickerModel::show(ARGB color, bool alphaMode)
{
    m_color = color;
    m_alphaMode = alphaMode;
    setComponents(color);
    setUpPage();
    if (m_alphaMode)
        m_channels[channelIndex('A')] = m_alpha;
    m_addMode = false;
}

int ColorPickerModel::channel(char letter) const
{
    const int i = channelIndex(letter);
    return i < 0 ? 0 : m_channels[i];
}

void ColorPickerModel::enterPage(PickerPage page)
{
    m_page = page;
    setUpPage();
    m_addMode = false;
}

void ColorPickerModel::setChannel(char letter, int value)
{
    const int i = channelIndex(letter);
    if (i < 0)
        return;
    // The clamp lets callers pass values out of range: R at 250 plus a page step of 32 asks for
    // 282 and gets 255.
    m_channels[i] = std::clamp(value, kChannels[i].minimum, kChannels[i].maximum);
    channelsChanged();
}

bool ColorPickerModel::channelKey(char letter, int qtKey)
{
    const ChannelSpec &spec = channelSpec(letter);
    switch (qtKey) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // the main keyboard's plus key, unshifted
        stepChannel(letter, 1);
        return true;
    case Qt::Key_Minus:
        stepChannel(letter, -1);
        return true;
    case Qt::Key_PageUp:
        stepChannel(letter, spec.pageStep);
        return true;
    case Qt::Key_PageDown:
        stepChannel(letter, -spec.pageStep);
        return true;
    case Qt::Key_Home:
        setChannel(letter, spec.minimum);
        return true;
    case Qt::Key_End:
        setChannel(letter, spec.maximum);
        return true;
    default:
        return false;
    }
}

void ColorPickerModel::pressBar(char letter, int x, int barWidth)
{
    setChannel(letter, barValue(x, channelSpec(letter).maximum, barWidth));
    m_addMode = false;
}

int ColorPickerModel::barValue(int x, int maximum, int barWidth)
{
    // Values start at x = 1: with a width of 258 and a maximum of 255, x = 1 gives 0 and x = 256
    // gives 255. A pointer beyond the bar gives a value out of range, which setChannel clamps.
    const int span = barWidth - 3;
    if (span <= 0)
        return 0;
    return (x - 1) * maximum / span;
}

int ColorPickerModel::thumbLeft(int value, int maximum, int barWidth, int barLeft)
{
    // The product comes before the integer division; value / maximum alone would be 0 for values
    // below the maximum.
    return maximum <= 0 ? barLeft : (barWidth - 2) * value / maximum + barLeft;
}

void ColorPickerModel::pickSpectrum(QRgb pixel)
{
    m_color = makeArgb(m_alpha, qRed(pixel), qGreen(pixel), qBlue(pixel));
    setComponents(m_color);
    setUpPage();
}

ARGB ColorPickerModel::spectrumPreview(QRgb pixel) const
{
    return makeArgb(m_alpha, qRed(pixel), qGreen(pixel), qBlue(pixel));
}

void ColorPickerModel::pickPaletteCell(const QString &cell)
{
    ARGB c = doc::TextToARGB(cell);
    // Done before the colour is stored, so that m_color agrees with the 255 setComponents puts in
    // m_alpha.
    if (!m_alphaMode)
        c |= 0xFF000000u;
    m_color = c;
    setComponents(c);
    setUpPage();
    if (m_alphaMode)
        m_channels[channelIndex('A')] = m_alpha;
}

void ColorPickerModel::typeText(const QString &text)
{
    m_color = doc::TextToARGB(text.left(m_alphaMode ? 8 : 6));
    setComponents(m_color);
    setUpPage();
    if (m_alphaMode)
        m_channels[channelIndex('A')] = m_alpha;
}

// The rows are not written back from the result, so the hue row stays put at value 0, where black
// holds no hue. On the spectrum and palette pages red, green and blue stay as they were and alpha
// alone can change.
void ColorPickerModel::channelsChanged()
{
    m_alpha = m_alphaMode ? m_channels[channelIndex('A')] : 255;
    switch (m_page) {
    case PickerPage::RGB:
        m_red = m_channels[channelIndex('R')];
        m_green = m_channels[channelIndex('G')];
        m_blue = m_channels[channelIndex('B')];
        break;
    case PickerPage::HSV: {
        m_hue = m_channels[channelIndex('H')];
        m_saturation = m_channels[channelIndex('S')];
        m_value = m_channels[channelIndex('V')];
        const QRgb rgb = hsvColor(m_hue, m_saturation, m_value);
        m_red = qRed(rgb);
        m_green = qGreen(rgb);
        m_blue = qBlue(rgb);
        break;
    }
    case PickerPage::Spectrum:
    case PickerPage::Palette:
        break;
    }
    m_color = makeArgb(m_alpha, m_red, m_green, m_blue);
}

void ColorPickerModel::setComponents(ARGB color)
{
    m_alpha = m_alphaMode ? int(color >> 24) : 255;
    m_red = int((color >> 16) & 0xFF);
    m_green = int((color >> 8) & 0xFF);
    m_blue = int(color & 0xFF);
}

// Reads the components, so setComponents must have run for a new colour. Hue, saturation and value
// are recomputed on the HSV page alone.
void ColorPickerModel::setUpPage()
{
    switch (m_page) {
    case PickerPage::RGB:
        m_channels[channelIndex('R')] = m_red;
        m_channels[channelIndex('G')] = m_green;
        m_channels[channelIndex('B')] = m_blue;
        break;
    case PickerPage::HSV: {
        double h = 0, s = 0, v = 0;
        imaging::RgbToHsv(m_red, m_green, m_blue, h, s, v);
        m_hue = int(h);
        m_saturation = int(s);
        m_value = int(v);
        m_channels[channelIndex('H')] = std::clamp(m_hue, 0, 360);
        m_channels[channelIndex('S')] = std::clamp(m_saturation, 0, 100);
        m_channels[channelIndex('V')] = std::clamp(m_value, 0, 100);
        break;
    }
    case PickerPage::Spectrum:
    case PickerPage::Palette:
        break;
    }
}

namespace palette {

QStringList BuildDefaultPalette()
{
    QStringList cells;
    cells.reserve(Cells);
    for (int i = 0; i < Rows; ++i) {
        for (int j = 0; j < Columns; ++j) {
            QRgb c;
            if (j == 0) {
                c = hsvColor(0, 0, 100 - 25 * i);
            } else {
                // Hues lie 360 / 17 degrees apart, the first at about 21. Rows 0 to 2 have
                // saturation 33.3, 66.7 and 100 at full value; rows 3 and 4 keep full saturation
                // with value 66.7 and 33.3.
                const float hue = float(j) * 360.0f / 17.0f;
                const float step = 200.0f / 6.0f;
                if (i < 3)
                    c = hsvColor(hue, (i + 1) * step, 100);
                else
                    c = hsvColor(hue, 100, 200.0f - (i + 1) * step);
            }
            cells << doc::ARGBToText(0xFF000000u | (c & 0xFFFFFFu), true);
        }
    }
    return cells;
}

QString normaliseCell(const QString &text)
{
    return doc::ARGBToText(doc::TextToARGB(text), true);
}

std::optional<QStringList> ReadPaletteFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxPaletteBytes)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The read is capped too, since the file may have grown after its size was checked.
    const QByteArray bytes = f.read(kMaxPaletteBytes);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    // A final line break leaves one empty piece, which is no line; without it an empty file gives
    // 85 white cells.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList cells;
    cells.reserve(Cells);
    for (int i = 0; i < Cells; ++i) {
        if (i < lines.size()) {
            QByteArray line = lines[i];
            if (line.endsWith('\r'))
                line.chop(1);
            cells << normaliseCell(QString::fromLatin1(line));
        } else {
            cells << QStringLiteral("FFFFFFFF");
        }
    }
    return cells;
}

// Cells are written as they stand, a short list filled up with white. QSaveFile replaces the
// target at commit, so a failed write leaves an existing file as it was.
void WritePaletteFile(const QString &path, const QStringList &cells)
{
    QByteArray bytes;
    for (int i = 0; i < Cells; ++i) {
        bytes += cells.value(i, QStringLiteral("FFFFFFFF")).toLatin1();
        bytes += "\r\n";
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Exception(QStringLiteral("Cannot write the palette file %1: %2").arg(path, f.errorString()),
                        Exception::Kind::IO);
}

} // namespace palette

QImage SpectrumPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const int middle = height / 2;
    for (int x = 0; x < width; ++x) {
        const double hue = width > 1 ? x * 360.0 / (width - 1) : 0;
        for (int y = 0; y < height; ++y) {
            QRgb c;
            // With height 87 the middle is 43: row 0 has saturation 0, row 43 has 100 and row 86
            // has value 0. The second branch needs y > middle, so its divisor is at least 1.
            if (y <= middle)
                c = hsvColor(hue, middle > 0 ? 100.0 * y / middle : 100, 100);
            else
                c = hsvColor(hue, 100, 100.0 * (height - 1 - y) / (height - 1 - middle));
            image.setPixel(x, y, c);
        }
    }
    return image;
}

} // namespace zv::ed
