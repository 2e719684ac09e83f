#pragma once

// The export file the lab prints from: one per sheet, a Base64 text (one line, no line end) of a
// binary stream of fixed-width fields:
//
//   company identifier   16 bytes, 8-bit text, NUL-filled (a longer one is cut)
//   image count           4 bytes, decimal text, NUL-filled
//   per image record:
//     name               32 bytes, "Page%03d[-n][L|R].ext", NUL-filled
//     pad length          4 bytes, decimal 12..31
//     pad                pad length + pad extra random characters, codes 32..121
//     size               16 bytes, decimal: the image's byte count + size offset
//     image              the encoded JPEG or PNG
//
// The lab's reader parses it byte for byte, so nothing here may change without the lab.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <random>

namespace zv::order {

inline constexpr int kCompanyIdWidth = 16;
inline constexpr int kImageCountWidth = 4;
inline constexpr int kRecordNameWidth = 32;
inline constexpr int kPadLengthWidth = 4;
inline constexpr int kRecordSizeWidth = 16;
inline constexpr int kMinPadLength = 12;
inline constexpr int kMaxPadLength = 31;

// How much longer the pad is than its stated length, and how much larger the stated size is than
// the image: derived from the company identifier alone, by writer and reader alike. Both are 0
// until the lab settles on another rule.
struct ExportPadding {
    int PadExtra = 0;
    int SizeOffset = 0;
    bool operator==(const ExportPadding &) const = default;
};
ExportPadding ExportPaddingRule(const QByteArray &companyId);

// The company identifier as its field's bytes: 8-bit text in the system's code page.
QByteArray CompanyIdBytes(const QString &companyId);
// text cut to width and filled with NUL bytes to it.
QByteArray FixedField(const QByteArray &text, int width);

// "Page%03d" + ("-" photo when photo > 0) + ("L" for half 1, "R" for half 2) + "." + the format
// in lower case.
QString ExportRecordName(int sheetNumber, int photo, int half, const QString &format);
// "<tempDir>Page%03d.export"; tempDir ends with '/'.
QString ExportFileName(const QString &tempDir, int sheetNumber);

// The random numbers of the container: a whole number below n is the generator's next value
// modulo n (0 when n is 0). Seeded from the clock unless a seed is given (tests).
class ExportRandom {
public:
    ExportRandom();
    explicit ExportRandom(quint32 seed) : m_engine(seed) {}
    int below(int n);
    // n characters, each 32 plus a number below 90.
    QByteArray RandomPadding(int n);

private:
    std::mt19937 m_engine;
};

// The decoded stream of one export file, written field by field.
class ExportStreamWriter {
public:
    ExportStreamWriter(const QByteArray &companyId, ExportRandom &random);

    void WriteCompanyId();
    void WriteImageCount(int count);
    // One record: name, pad length, pad, size, image bytes.
    void WriteRecord(const QString &name, const QByteArray &image);

    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_companyId;
    ExportPadding m_padding;
    ExportRandom &m_random;
    QByteArray m_data;
};

// Writes the Base64 text of a stream to an export file, replacing one that is there only once the
// whole text is written. Throws zv::Exception (IO) when it cannot.
void SaveExportFile(const QByteArray &stream, const QString &path);

// Reads the decoded stream of an export file. Every read and every skip stays inside the buffer:
// what does not fit reads as nothing, and a record that claims more bytes than remain yields no
// image and a log entry.
class ExportStreamReader {
public:
    ExportStreamReader(QByteArray stream, const QByteArray &companyId);

    // The Base64-decoded content of the whole file; none (logged) when it cannot be read.
    static std::optional<ExportStreamReader> LoadExportStream(const QString &path, const QByteArray &companyId);

    // width bytes as text up to the first NUL; when fewer remain, nothing is read and the text
    // reads as 0.
    QByteArray ReadExportField(int width);
    // A field read as a decimal integer; 0 for anything else.
    int ReadExportInt(int width);
    // After a record's name: the pad length, the pad (passed over only when it fits), the size;
    // the image length (size less the size offset).
    qint64 ReadRecordLength();
    // After a record's name: its image bytes; none (logged) when the length is not above 0 or
    // beyond what remains, and the position then goes to the end.
    std::optional<QByteArray> ReadRecordBytes();
    // The same, decoded; a null image (logged) when the bytes are missing or no picture.
    QImage ReadRecordImage();
    // Passes over one whole record (name included); false, at the end, when it does not fit.
    bool SkipRecord();

    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
    ExportPadding m_padding;
};

// One export file read whole, as the lab reads it.
struct ExportRecord {
    QString Name;
    QByteArray Bytes;
};
struct ExportContents {
    QByteArray CompanyId;
    int ImageCount = 0;
    QList<ExportRecord> Records;
};
// Every record that can be read, in order; none when the file cannot be read.
std::optional<ExportContents> ReadExportFile(const QString &path, const QByteArray &companyId);

} // namespace zv::order
