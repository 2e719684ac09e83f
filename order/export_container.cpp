#include "order/export_container.h"

#include "document/log.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv::order {

namespace {

const QString kReadTag = QStringLiteral("USO.OBMP.1027");

// An export file holds a few print images of one sheet; anything far beyond is no export file.
constexpr qint64 kMaxExportFileBytes = qint64(2) * 1024 * 1024 * 1024 - 1;

int fieldInt(const QByteArray &text)
{
    return strToIntDef(QString::fromLatin1(text), 0);
}

} // namespace

ExportPadding ExportPaddingRule(const QByteArray &companyId)
{
    Q_UNUSED(companyId);
    return {0, 0};
}

QByteArray CompanyIdBytes(const QString &companyId)
{
    return companyId.toLocal8Bit();
}

QByteArray FixedField(const QByteArray &text, int width)
{
    QByteArray field = text.left(width);
    field.append(width - field.size(), '\0');
    return field;
}

QString ExportRecordName(int sheetNumber, int photo, int half, const QString &format)
{
    QString name = QStringLiteral("Page%1").arg(sheetNumber, 3, 10, QLatin1Char('0'));
    if (photo > 0)
        name += u'-' + QString::number(photo);
    if (half == 1)
        name += u'L';
    else if (half == 2)
        name += u'R';
    return name + u'.' + format.toLower();
}

QString ExportFileName(const QString &tempDir, int sheetNumber)
{
    return tempDir + QStringLiteral("Page%1.export").arg(sheetNumber, 3, 10, QLatin1Char('0'));
}

ExportRandom::ExportRandom() : m_engine(quint32(QDateTime::currentMSecsSinceEpoch())) {}

int ExportRandom::below(int n)
{
    if (n <= 0)
        return 0;
    return int(m_engine() % quint32(n));
}

QByteArray ExportRandom::RandomPadding(int n)
{
    QByteArray pad;
    pad.reserve(qMax(n, 0));
    for (int i = 0; i < n; ++i)
        pad.append(char(32 + below(90)));
    return pad;
}

ExportStreamWriter::ExportStreamWriter(const QByteArray &companyId, ExportRandom &random)
    : m_companyId(companyId), m_padding(ExportPaddingRule(companyId)), m_random(random)
{
}

void ExportStreamWriter::WriteCompanyId()
{
    m_data.append(FixedField(m_companyId, kCompanyIdWidth));
}

void ExportStreamWriter::WriteImageCount(int count)
{
    m_data.append(FixedField(QByteArray::number(count), kImageCountWidth));
}

void ExportStreamWriter::WriteRecord(const QString &name, const QByteArray &image)
{
    const int padLength = kMinPadLength + m_random.below(kMaxPadLength - kMinPadLength + 1);
    m_data.append(FixedField(name.toLatin1(), kRecordNameWidth));
    m_data.append(FixedField(QByteArray::number(padLength), kPadLengthWidth));
    m_data.append(m_random.RandomPadding(padLength + m_padding.PadExtra));
    m_data.append(FixedField(QByteArray::number(qint64(image.size()) + m_padding.SizeOffset), kRecordSizeWidth));
    m_data.append(image);
}

void SaveExportFile(const QByteArray &stream, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create the print file %1: %2").arg(path, file.errorString()),
                        Exception::Kind::IO);
    const QByteArray text = stream.toBase64();
    if (file.write(text) != text.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write the print file %1: %2").arg(path, file.errorString()),
                        Exception::Kind::IO);
}

ExportStreamReader::ExportStreamReader(QByteArray stream, const QByteArray &companyId)
    : m_data(std::move(stream)), m_padding(ExportPaddingRule(companyId))
{
}

std::optional<ExportStreamReader> ExportStreamReader::LoadExportStream(const QString &path,
                                                                       const QByteArray &companyId)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxExportFileBytes) {
        doc::LogError(kReadTag, QStringLiteral("No readable print file: %1").arg(path));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        doc::LogError(kReadTag, QStringLiteral("Cannot open the print file %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(file.readAll(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        doc::LogError(kReadTag, QStringLiteral("The print file %1 is no Base64 text").arg(path));
        return std::nullopt;
    }
    return ExportStreamReader(std::move(*decoded), companyId);
}

QByteArray ExportStreamReader::ReadExportField(int width)
{
    if (width < 0 || remaining() < width)
        return QByteArrayLiteral("0");
    QByteArray field = m_data.mid(m_pos, width);
    m_pos += width;
    const qsizetype nul = field.indexOf('\0');
    if (nul >= 0)
        field.truncate(nul);
    return field;
}

int ExportStreamReader::ReadExportInt(int width)
{
    return fieldInt(ReadExportField(width));
}

qint64 ExportStreamReader::ReadRecordLength()
{
    const qint64 pad = qint64(qMax(ReadExportInt(kPadLengthWidth), 0)) + m_padding.PadExtra;
    if (pad <= remaining())
        m_pos += pad;
    return qint64(ReadExportInt(kRecordSizeWidth)) - m_padding.SizeOffset;
}

std::optional<QByteArray> ExportStreamReader::ReadRecordBytes()
{
    const qint64 length = ReadRecordLength();
    if (length <= 0 || length > remaining()) {
        doc::LogError(kReadTag, QStringLiteral("Print file record of %1 bytes where %2 remain").arg(length).arg(remaining()));
        m_pos = m_data.size();
        return std::nullopt;
    }
    QByteArray bytes = m_data.mid(m_pos, length);
    m_pos += length;
    return bytes;
}

QImage ExportStreamReader::ReadRecordImage()
{
    const std::optional<QByteArray> bytes = ReadRecordBytes();
    if (!bytes)
        return {};
    try {
        return imaging::decodeImage(*bytes, {}, QStringLiteral("Print file image"));
    } catch (const Exception &e) {
        doc::LogError(kReadTag, e.message());
        return {};
    }
}

bool ExportStreamReader::SkipRecord()
{
    if (remaining() < kRecordNameWidth) {
        m_pos = m_data.size();
        return false;
    }
    m_pos += kRecordNameWidth;
    return ReadRecordBytes().has_value();
}

std::optional<ExportContents> ReadExportFile(const QString &path, const QByteArray &companyId)
{
    std::optional<ExportStreamReader> reader = ExportStreamReader::LoadExportStream(path, companyId);
    if (!reader)
        return std::nullopt;
    ExportContents contents;
    contents.CompanyId = reader->ReadExportField(kCompanyIdWidth);
    contents.ImageCount = reader->ReadExportInt(kImageCountWidth);
    while (reader->remaining() > 0) {
        if (reader->remaining() < kRecordNameWidth) {
            doc::LogError(kReadTag, QStringLiteral("Print file %1 ends inside a record name").arg(path));
            break;
        }
        ExportRecord record;
        record.Name = QString::fromLatin1(reader->ReadExportField(kRecordNameWidth));
        std::optional<QByteArray> bytes = reader->ReadRecordBytes();
        if (!bytes)
            break;
        record.Bytes = std::move(*bytes);
        contents.Records.append(std::move(record));
    }
    return contents;
}

} // namespace zv::order
