#include "editors/color_picker_model.h"

#include "platform/core/error.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include <clocale>

using namespace zv::ed;

namespace {
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs the palette file tests under a comma-decimal locale, for the C library and for Qt.
struct CommaLocale {
    CommaLocale()
    {
        m_saved = QLocale();
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(m_saved);
    }
    QLocale m_saved;
};
} // namespace

TEST(ColorPickerModel, ChannelInputsClampAndConvertByThePage)
{
    ColorPickerModel m;
    m.show(0xFF102030, false);
    EXPECT_EQ(m.channel('R'), 0x10);
    EXPECT_EQ(m.channel('G'), 0x20);
    EXPECT_EQ(m.channel('B'), 0x30);

    // The R bar at its ends: x = 1 gives 0, x = width - 2 gives 255.
    m.pressBar('R', 1, 174);
    EXPECT_EQ(m.red(), 0);
    m.pressBar('R', 172, 174);
    EXPECT_EQ(m.red(), 255);
    EXPECT_EQ(m.color(), 0xFFFF2030u);
    EXPECT_TRUE(m.channelKey('G', Qt::Key_PageUp));
    EXPECT_EQ(m.green(), 0x20 + 32);
    m.channelKey('G', Qt::Key_End);
    EXPECT_EQ(m.green(), 255);
    m.stepChannel('G', 1);
    EXPECT_EQ(m.green(), 255);
    m.channelKey('B', Qt::Key_Home);
    EXPECT_EQ(m.color(), 0xFFFFFF00u);
    EXPECT_FALSE(m.channelKey('B', Qt::Key_A));

    // HSV: Page Up at 340 clamps to 360, which converts like 0 (red); Home gives 0.
    m.show(0xFF00FF00, false);
    m.enterPage(PickerPage::HSV);
    EXPECT_EQ(m.channel('H'), 120);
    EXPECT_EQ(m.channel('S'), 100);
    EXPECT_EQ(m.channel('V'), 100);
    m.setChannel('H', 340);
    m.channelKey('H', Qt::Key_PageUp);
    EXPECT_EQ(m.channel('H'), 360);
    EXPECT_EQ(m.color(), 0xFFFF0000u);
    m.channelKey('H', Qt::Key_Home);
    EXPECT_EQ(m.channel('H'), 0);
    m.channelKey('S', Qt::Key_PageDown);
    EXPECT_EQ(m.channel('S'), 90);
    m.setChannel('V', -5);
    EXPECT_EQ(m.channel('V'), 0);
    EXPECT_EQ(m.color(), 0xFF000000u);

    // Thumb and bar arithmetic of the form's layout.
    EXPECT_EQ(ColorPickerModel::thumbLeft(255, 255, 174, 20), 172 + 20);
    EXPECT_EQ(ColorPickerModel::thumbLeft(0, 255, 174, 20), 20);
    EXPECT_EQ(ColorPickerModel::barValue(87, 360, 174), 86 * 360 / 171);
}

TEST(ColorPickerModel, AlphaOnlyInAlphaModeAndOkWithoutAChoiceKeepsTheColour)
{
    ColorPickerModel m;
    // Outside alpha mode the caller's translucent colour comes back unchanged without a choice...
    m.show(0x80123456, false);
    EXPECT_EQ(m.color(), 0x80123456u);
    EXPECT_EQ(m.colorText(), "123456");
    // ... and every colour chosen is opaque, also one from a translucent palette cell.
    m.pickPaletteCell(QStringLiteral("11223344"));
    EXPECT_EQ(m.color(), 0xFF112233u);
    m.show(0x80123456, false);
    m.pickSpectrum(qRgb(1, 2, 3));
    EXPECT_EQ(m.color(), 0xFF010203u);
    m.show(0x80123456, false);
    m.typeText(QStringLiteral("abcdef12")); // six digits are taken
    EXPECT_EQ(m.color(), 0xFFABCDEFu);

    m.show(0x80123456, true);
    EXPECT_EQ(m.channel('A'), 0x80);
    EXPECT_EQ(m.colorText(), "12345680");
    m.pickPaletteCell(QStringLiteral("11223344"));
    EXPECT_EQ(m.color(), 0x44112233u);
    EXPECT_EQ(m.channel('A'), 0x44);
    m.setChannel('A', 300);
    EXPECT_EQ(m.color(), 0xFF112233u);
    m.typeText(QStringLiteral("0A0B0C"));
    EXPECT_EQ(m.color(), 0xFF0A0B0Cu); // a short text leaves alpha FF
    m.typeText(QStringLiteral("zz0B0C7f"));
    EXPECT_EQ(m.color(), 0x7F000B0Cu); // an unreadable pair reads 0
    m.pickSpectrum(qRgb(9, 8, 7));
    EXPECT_EQ(m.color(), 0x7F090807u); // the spectrum keeps the current alpha
}

TEST(ColorPickerModel, BuiltInPaletteRunsFromTintsToShades)
{
    const QStringList cells = palette::BuildDefaultPalette();
    ASSERT_EQ(cells.size(), 85);
    const QStringList greys = {cells[0], cells[17], cells[34], cells[51], cells[68]};
    EXPECT_EQ(greys, QStringList({"FFFFFFFF", "BFBFBFFF", "7F7F7FFF", "3F3F3FFF", "000000FF"}));
    for (const QString &c : cells)
        EXPECT_TRUE(c.endsWith("FF")) << c.toStdString();
    // Column 1 (hue 21.2): a light tint, two stronger ones at full value, then two darker shades.
    EXPECT_EQ(cells[2 * 17 + 1].left(2), "FF");
    EXPECT_EQ(cells[2 * 17 + 1].mid(4, 2), "00"); // full saturation: blue 0
    EXPECT_LT(cells[4 * 17 + 1].left(2).toInt(nullptr, 16), cells[3 * 17 + 1].left(2).toInt(nullptr, 16));
}

TEST(ColorPickerModel, PaletteFilesUnderACommaLocale)
{
    CommaLocale comma;
    const QString dir = zv::test::newTempFolder("palettes");

    // Written: 85 lines, CR LF, as the cells stand.
    QStringList cells = palette::BuildDefaultPalette();
    cells[3] = QStringLiteral("ABCDEF");
    palette::WritePaletteFile(dir + "out.palet", cells);
    const QByteArray written = readBytes(dir + "out.palet");
    EXPECT_EQ(written.count("\r\n"), 85);
    EXPECT_EQ(written.count('\n'), 85);
    EXPECT_TRUE(written.startsWith("FFFFFFFF\r\n" + cells[1].toLatin1() + "\r\n"));
    EXPECT_TRUE(written.contains("\r\nABCDEF\r\n"));

    // Read back: the six-digit cell gains alpha FF, everything else is as written.
    const auto back = palette::ReadPaletteFile(dir + "out.palet");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value(3), "ABCDEFFF");
    EXPECT_EQ(back->value(0), cells[0]);
    EXPECT_EQ(back->value(84), cells[84]);

    // Bad lines: unreadable pairs are 0, a short file ends in white, LF alone reads, extra lines go.
    writeBytes(dir + "bad.palet", "zz112233\nFF0000\r\n\r\n1,5\r\n");
    const auto bad = palette::ReadPaletteFile(dir + "bad.palet");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->value(0), "00112233");
    EXPECT_EQ(bad->value(1), "FF0000FF");
    EXPECT_EQ(bad->value(2), "000000FF");
    EXPECT_EQ(bad->value(3), "000500FF"); // "1," reads 0, "5" reads 05
    EXPECT_EQ(bad->value(4), "FFFFFFFF");
    EXPECT_EQ(bad->value(84), "FFFFFFFF");
    QByteArray many;
    for (int i = 0; i < 90; ++i)
        many += i < 85 ? "00000080\r\n" : "FFFFFF00\r\n";
    writeBytes(dir + "many.palet", many);
    const auto trimmed = palette::ReadPaletteFile(dir + "many.palet");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->size(), 85);
    EXPECT_EQ(trimmed->value(84), "00000080");

    // Missing file or a folder in its place: nothing read.
    EXPECT_FALSE(palette::ReadPaletteFile(dir + "missing.palet"));
    EXPECT_FALSE(palette::ReadPaletteFile(dir));
    EXPECT_THROW(palette::WritePaletteFile(dir + "no/such/folder.palet", cells), zv::Exception);
}

TEST(ColorPickerModel, DemoPalettesOfTheEditionRead)
{
    for (const char *name : {"Pastels.palet", "Greys.palet"}) {
        SCOPED_TRACE(name);
        const QString path = zv::test::sourceDir() + "data/edition/Palettes/" + name;
        const QByteArray bytes = readBytes(path);
        EXPECT_EQ(bytes.count("\r\n"), 85);
        const auto cells = palette::ReadPaletteFile(path);
        ASSERT_TRUE(cells);
        EXPECT_EQ(cells->size(), 85);
    }
}

TEST(ColorPickerModel, SpectrumRunsFromWhiteThroughTheHuesToBlack)
{
    const QImage s = SpectrumPicture();
    ASSERT_EQ(s.size(), QSize(205, 87));
    EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(s.pixel(100, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(s.pixel(0, 43) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(s.pixel(204, 43) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(qGreen(s.pixel(68, 43)), 255);
    EXPECT_EQ(s.pixel(50, 86) & 0xFFFFFF, 0u);
}
