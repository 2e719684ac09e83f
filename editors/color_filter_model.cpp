/*
 * Converts a 5 x 5 colour matrix between built-in presets, nine slider positions and
 * comma-separated text, and renders pictures through it for the preview and the list thumbnails.
 * Both slider conversions go through one cell table, so a position means the same cell in either
 * direction. FilterPreview keeps an unfiltered copy next to the working one and needs build before
 * apply or composed has any effect. Results are drawn over a checkerboard, which shows through
 * wherever the filtered picture is transparent.
 */
#include "editors/color_filter_model.h"

#include "document/swatch.h"
#include "platform/core/error.h"
#include "platform/core/regular_file.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/drawing.h"

#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace zv::ed {

namespace {
// The 3 x 3 blocks of the built-in filters, by input row (red, green, blue).
constexpr float kPresets[kColorFilterPresets][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0.35f, 0.35f, 0.35f}, {0.35f, 0.35f, 0.35f}, {0.35f, 0.35f, 0.35f}},
    {{0.39f, 0.35f, 0.27f}, {0.77f, 0.69f, 0.53f}, {0.19f, 0.17f, 0.13f}},
    {{0.44f, 0.35f, 0.27f}, {0.63f, 0.55f, 0.53f}, {0.22f, 0.18f, 0.16f}},
    {{0.30f, 0.41f, 0.30f}, {0.59f, 0.29f, 0.59f}, {0.11f, 0.04f, 0.11f}},
    {{0.30f, 0.30f, 0.52f}, {0.59f, 0.59f, 0.55f}, {0.11f, 0.11f, 0.25f}},
    {{0.29f, 0.44f, 0.30f}, {0.59f, 0.55f, 0.59f}, {0.11f, 0.11f, 0.11f}},
    {{0.30f, 0.27f, 0.26f}, {0.59f, 0.59f, 0.25f}, {0.11f, 0.11f, 0.11f}},
};

float pieceValue(const QByteArray &piece)
{
    bool ok = false;
    const double v = piece.trimmed().toDouble(&ok); // always "." as decimal point
    // Text that is no number, an infinity or a value too big counts as 0. The bound lies just
    // under the largest float, so the cast below cannot overflow.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 3.0e38)
        return 0;
    return float(v);
}
} // namespace

const std::array<MatrixCell, kColorFilterSliders> &colorFilterSliderCells()
{
    // The first three entries are the diagonal. The order ties slider k to its cell, so changing
    // it would make every stored or shown position drive another cell.
    static const std::array<MatrixCell, kColorFilterSliders> cells{
        {{0, 0}, {1, 1}, {2, 2}, {1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 2}, {1, 2}}};
    return cells;
}

ColorMatrix PresetMatrix(int index)
{
    ColorMatrix m = ColorMatrix::identity();
    // An index outside the table gives the identity, a filter that changes nothing.
    if (index < 0 || index >= kColorFilterPresets)
        return m;
    // Only the colour block is replaced; the alpha and offset cells keep their identity values.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m.at(i, j) = kPresets[index][i][j];
    }
    return m;
}

ColorMatrix MatrixFromSliders(const std::array<int, kColorFilterSliders> &positions)
{
    ColorMatrix m = ColorMatrix::identity();
    const auto &cells = colorFilterSliderCells();
    // Position 35 becomes 0.35; cells without a slider keep their identity values.
    for (int k = 0; k < kColorFilterSliders; ++k)
        m.at(cells[size_t(k)].row, cells[size_t(k)].column) = float(positions[size_t(k)] * 0.01);
    return m;
}

std::array<int, kColorFilterSliders> SlidersFromMatrix(const ColorMatrix &matrix)
{
    std::array<int, kColorFilterSliders> positions{};
    const auto &cells = colorFilterSliderCells();
    for (int k = 0; k < kColorFilterSliders; ++k) {
        // Truncates and then clamps to the slider range: 0.357 gives 35, 1.5 gives 100 and -0.2
        // gives 0. A cell that is not finite gives 0, since its conversion to int would be
        // undefined.
        const double v = std::trunc(double(matrix.at(cells[size_t(k)].row, cells[size_t(k)].column)) * 100);
        positions[size_t(k)] = std::isfinite(v) ? int(std::clamp(v, 0.0, 100.0)) : 0;
    }
    return positions;
}

QByteArray CmxText(const ColorMatrix &matrix)
{
    QByteArray text;
    // Every value is followed by a comma, the last one too, so the identity's first line reads
    // "1.00,0.00,0.00,0.00,0.00,". Two decimals are kept: 0.357 is written as 0.36.
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            // QByteArray::number never uses the locale; a rounded-away minus sign is dropped.
            QByteArray v = QByteArray::number(double(matrix.at(i, j)), 'f', 2);
            if (v == "-0.00")
                v = "0.00";
            text += v;
            text += ',';
        }
        text += "\r\n";
    }
    return text;
}

ColorMatrix ParseCmxText(const QByteArray &text)
{
    // Cells the text does not reach keep their identity values, while a piece that is there but
    // unreadable becomes 0. Lines and pieces beyond the fifth are ignored.
    ColorMatrix m = ColorMatrix::identity();
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line break after the last line starts no line
    for (int i = 0; i < 5 && i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Splitting at the line feed leaves the carriage return behind. After a final comma it
        // would count as one more piece and set a cell of a short line to 0.
        if (line.endsWith('\r'))
            line.chop(1);
        QList<QByteArray> pieces = line.split(',');
        if (!pieces.isEmpty() && pieces.last().isEmpty())
            pieces.removeLast(); // the empty piece after the last comma does not count
        for (int j = 0; j < 5 && j < pieces.size(); ++j)
            m.at(i, j) = pieceValue(pieces[j]);
    }
    return m;
}

ColorMatrix ReadCmxFile(const QString &path)
{
    // A matrix file is a few hundred bytes; anything far larger is not one.
    constexpr qint64 kMaxCmxBytes = 64 * 1024;
    return ParseCmxText(ReadRegularFile(path, kMaxCmxBytes));
}

void WriteCmxFile(const ColorMatrix &matrix, const QString &path)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(CmxText(matrix)) < 0 || !file.commit())
        throw Exception(QStringLiteral("Cannot write the colour matrix \"%1\".").arg(path), Exception::Kind::IO);
}

QImage StretchedCopy(const QImage &picture, QSize size)
{
    // The picture fills the whole size whatever its proportions, so the caller has to pass a size
    // that suits it.
    QImage out = imaging::newBitmap(size.width(), size.height());
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    imaging::drawImageSmooth(p, QRectF(QPointF(0, 0), QSizeF(size)), picture);
    return out;
}

void FilterPreview::build(const QImage &picture, QSize viewSize)
{
    // Clearing first means a null picture or an empty view leaves nothing to show, instead of the
    // previous picture.
    clear();
    if (picture.isNull() || viewSize.width() < 1 || viewSize.height() < 1)
        return;
    m_checkerboard = imaging::newBitmap(viewSize.width(), viewSize.height());
    doc::FillCheckerboard(m_checkerboard);
    m_unfiltered = StretchedCopy(picture, viewSize);
    // The working copy starts unfiltered, so composed gives a picture even before the first apply.
    m_working = m_unfiltered.copy();
    m_photoOpaque = ed::isOpaque(m_unfiltered);
    m_alphaKept = true;
}

void FilterPreview::clear()
{
    m_checkerboard = QImage();
    m_unfiltered = QImage();
    m_working = QImage();
}

void FilterPreview::apply(const ColorMatrix &matrix)
{
    if (m_unfiltered.isNull())
        return;
    // Filtering restarts from the unfiltered copy each time, so halving the colours twice still
    // gives half and not a quarter.
    m_working = m_unfiltered.copy();
    imaging::applyColorMatrix(m_working, matrix);
    // Alpha stays as it was when its column is the identity's.
    m_alphaKept = matrix.at(0, 3) == 0 && matrix.at(1, 3) == 0 && matrix.at(2, 3) == 0 && matrix.at(3, 3) == 1 &&
                  matrix.at(4, 3) == 0;
}

QImage FilterPreview::composed() const
{
    if (m_working.isNull())
        return {};
    // Painting on a copy keeps the stored checkerboard for the next call; both images have the
    // view's size, so they line up at 0, 0.
    QImage out = m_checkerboard.copy();
    QPainter p(&out);
    p.drawImage(0, 0, m_working);
    return out;
}

QImage FramedThumbnail(QImage cell, const QImage &checkerboard)
{
    // The width serves for both sides of the frame, so the cell is expected to be square.
    const int a = cell.width();
    {
        // The block ends this painter before the cell is itself drawn into the result. For a side
        // of 48 the dark line covers pixels 0 to 47 and the light one 1 to 46.
        QPainter p(&cell);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 32), 1));
        p.drawRect(0, 0, a - 1, a - 1);
        p.setPen(QPen(QColor(255, 255, 255, 128), 1));
        p.drawRect(1, 1, a - 3, a - 3);
    }
    QImage out = imaging::newBitmap(a, cell.height());
    QPainter p(&out);
    p.drawImage(0, 0, checkerboard);
    p.drawImage(0, 0, cell);
    return out;
}

QImage FilterThumbnail(const QImage &stretchedPicture, const QImage &checkerboard, const ColorMatrix &matrix)
{
    // Filtering a copy lets the same stretched picture serve for the next thumbnail.
    QImage cell = stretchedPicture.copy();
    imaging::applyColorMatrix(cell, matrix);
    return FramedThumbnail(std::move(cell), checkerboard);
}

bool isOpaque(const QImage &image)
{
    // This format has no alpha channel, so no pixel needs to be read.
    if (image.format() == QImage::Format_RGB32)
        return true;
    // Other depths are not examined and count as not opaque; a null image, with depth 0, ends here
    // too.
    if (image.depth() != 32)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One pixel below full alpha settles the answer, so only an opaque picture is read to
            // its end.
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

} // namespace zv::ed
