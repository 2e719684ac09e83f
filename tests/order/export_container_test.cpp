#include "order/export_container.h"

#include "document/log.h"
#include "platform/imaging/codec.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <set>

using namespace zv;
using namespace zv::order;

namespace {

struct LogCapture {
    QString path;
    LogCapture() : path(test::newTempFolder(QStringLiteral("log")) + QStringLiteral("order.log")) { doc::ErrorLog::open(path); }
    ~LogCapture() { doc::ErrorLog::close(); }
    QString text() const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }
};

QByteArray pngOf(QRgb colour, int w = 8, int h = 6)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return imaging::encodeImage(image, QStringLiteral("image/png"));
}

QString writeFile(const QByteArray &stream, const QString &name = QStringLiteral("Page001.export"))
{
    const QString path = test::newTempFolder(QStringLiteral("export")) + name;
    SaveExportFile(stream, path);
    return path;
}

} // namespace

TEST(ExportContainer, StreamLayoutIsByteExact)
{
    ExportRandom random(7);
    ExportStreamWriter writer("LAB-42", random);
    writer.WriteCompanyId();
    writer.WriteImageCount(2);
    const QByteArray image = "\x89PNGfake-image-bytes";
    writer.WriteRecord(ExportRecordName(12, 0, 1, QStringLiteral("JPG")), image);
    const QByteArray &d = writer.data();

    EXPECT_EQ(d.left(16), QByteArray("LAB-42\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(d.mid(16, 4), QByteArray("2\0\0\0", 4));
    EXPECT_EQ(d.mid(20, 32), QByteArray("Page012L.jpg").append(20, '\0'));
    const QByteArray padField = d.mid(52, 4);
    EXPECT_EQ(padField.mid(2), QByteArray(2, '\0'));
    const int pad = padField.left(2).toInt();
    EXPECT_GE(pad, 12);
    EXPECT_LE(pad, 31);
    for (char c : d.mid(56, pad)) {
        EXPECT_GE(int(uchar(c)), 32);
        EXPECT_LE(int(uchar(c)), 121);
    }
    EXPECT_EQ(d.mid(56 + pad, 16), QByteArray::number(image.size()).append(16 - 2, '\0'));
    EXPECT_EQ(d.mid(72 + pad), image);
    EXPECT_EQ(d.size(), 72 + pad + image.size());

    // Base64 on one line, no line end.
    const QString path = writeFile(d);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_EQ(text, d.toBase64());
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains('\r'));
}

TEST(ExportContainer, NamesFieldsAndPadding)
{
    EXPECT_EQ(ExportRecordName(12, 0, 1, "JPG"), "Page012L.jpg");
    EXPECT_EQ(ExportRecordName(0, 2, 0, "JPG"), "Page000-2.jpg");
    EXPECT_EQ(ExportRecordName(7, 0, 0, "PNG"), "Page007.png");
    EXPECT_EQ(ExportRecordName(5, 0, 2, "jpg"), "Page005R.jpg");
    EXPECT_EQ(ExportRecordName(1234, 0, 0, "Tiff"), "Page1234.tiff");
    EXPECT_EQ(ExportFileName("/tmp/x/", 3), "/tmp/x/Page003.export");
    // A company identifier of 16 or more characters fills the field without a NUL.
    EXPECT_EQ(FixedField("ABCDEFGHIJKLMNOPQRST", 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(FixedField("", 4), QByteArray(4, '\0'));
    EXPECT_EQ(ExportPaddingRule("anything"), (ExportPadding{0, 0}));
    // The pad length always has two digits, and every length of the range comes up.
    ExportRandom random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        ExportStreamWriter w("X", random);
        w.WriteRecord("a", "b");
        const QByteArray field = w.data().mid(32, 4);
        EXPECT_EQ(field.indexOf('\0'), 2);
        seen.insert(field.left(2).toInt());
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(*seen.begin(), 12);
    EXPECT_EQ(*seen.rbegin(), 31);
    EXPECT_EQ(random.below(0), 0);
}

TEST(ExportContainer, RoundTripGivesBackEveryRecordExactly)
{
    ExportRandom random(99);
    ExportStreamWriter writer("ABCDEFGHIJKLMNOPQRS", random);
    writer.WriteCompanyId();
    writer.WriteImageCount(3);
    const QByteArray a = pngOf(0xFFFF0000), b = pngOf(0xFF00FF00, 5, 9), c = pngOf(0xFF0000FF, 3, 3);
    writer.WriteRecord("Page000-1.jpg", a);
    writer.WriteRecord("Page000-2.jpg", b);
    writer.WriteRecord("Page000-3.jpg", c);
    const QString path = writeFile(writer.data());

    const auto contents = ReadExportFile(path, "ABCDEFGHIJKLMNOPQRS");
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->CompanyId, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(contents->ImageCount, 3);
    ASSERT_EQ(contents->Records.size(), 3);
    EXPECT_EQ(contents->Records[0].Name, "Page000-1.jpg");
    EXPECT_EQ(contents->Records[1].Name, "Page000-2.jpg");
    EXPECT_EQ(contents->Records[2].Name, "Page000-3.jpg");
    EXPECT_EQ(contents->Records[0].Bytes, a);
    EXPECT_EQ(contents->Records[1].Bytes, b);
    EXPECT_EQ(contents->Records[2].Bytes, c);

    // The preview's path: skip the first record, decode the second.
    auto reader = ExportStreamReader::LoadExportStream(path, "ABCDEFGHIJKLMNOPQRS");
    ASSERT_TRUE(reader);
    reader->ReadExportField(kCompanyIdWidth);
    EXPECT_EQ(reader->ReadExportInt(kImageCountWidth), 3);
    EXPECT_TRUE(reader->SkipRecord());
    reader->ReadExportField(kRecordNameWidth);
    const QImage second = reader->ReadRecordImage();
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second.size(), QSize(5, 9));
    EXPECT_EQ(second.pixel(2, 2), 0xFF00FF00);
}

TEST(ExportContainer, TruncatedAndForgedFilesGiveNoImageAndALogEntry)
{
    ExportRandom random(3);
    ExportStreamWriter writer("LAB", random);
    writer.WriteCompanyId();
    writer.WriteImageCount(1);
    const QByteArray image = pngOf(0xFF123456);
    writer.WriteRecord("Page001.png", image);
    const QByteArray whole = writer.data();
    const qsizetype sizeAt = whole.size() - image.size() - kRecordSizeWidth;

    auto forgeSize = [&](const QByteArray &size) {
        QByteArray d = whole;
        d.replace(sizeAt, kRecordSizeWidth, FixedField(size, kRecordSizeWidth));
        return d;
    };
    struct Case {
        const char *name;
        QByteArray stream;
    };
    const Case cases[] = {
        {"cut inside the image", whole.left(whole.size() - 10)},
        {"cut inside the size field", whole.left(sizeAt + 5)},
        {"cut inside the name", whole.left(30)},
        {"size beyond the file", forgeSize("999999999")},
        {"size beyond int", forgeSize("9999999999999999")},
        {"negative size", forgeSize("-5")},
        {"size no number", forgeSize("12ab")},
        {"size zero", forgeSize("0")},
        {"pad length beyond the file", QByteArray(whole).replace(52, 4, FixedField("9999", 4))},
        {"bytes are no picture", [&] {
             QByteArray d = whole;
             d.replace(whole.size() - image.size(), 8, "garbage!");
             return d;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ExportStreamReader reader(c.stream, "LAB");
        reader.ReadExportField(kCompanyIdWidth);
        reader.ReadExportInt(kImageCountWidth);
        reader.ReadExportField(kRecordNameWidth);
        EXPECT_TRUE(reader.ReadRecordImage().isNull());
        EXPECT_LE(reader.pos(), c.stream.size());
        EXPECT_TRUE(log.text().contains("[USO.OBMP.1027]"));
        // Skipping stays inside too.
        ExportStreamReader skipper(c.stream, "LAB");
        skipper.ReadExportField(kCompanyIdWidth + kImageCountWidth);
        EXPECT_FALSE(skipper.SkipRecord() && skipper.pos() > c.stream.size());
        EXPECT_LE(skipper.pos(), c.stream.size());
    }
    // A field that does not fit reads as 0 and consumes nothing.
    ExportStreamReader shortReader(QByteArray("12"), "LAB");
    EXPECT_EQ(shortReader.ReadExportInt(4), 0);
    EXPECT_EQ(shortReader.pos(), 0);

    // A file that is no Base64 text, or missing.
    LogCapture log;
    const QString bad = test::newTempFolder("bad") + "Page009.export";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not base64 at all!");
    f.close();
    EXPECT_FALSE(ReadExportFile(bad, "LAB"));
    EXPECT_FALSE(ReadExportFile(bad + ".missing", "LAB"));
    EXPECT_TRUE(log.text().contains("[USO.OBMP.1027]"));
}
