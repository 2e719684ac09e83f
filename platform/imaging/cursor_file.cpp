/*
 * Turns the bytes of a cursor or icon file into a picture and a hot spot. decodeCursor checks the
 * directory and the first entry's extent before decoding, patches a copy so that a cursor reads as
 * an icon, and then takes the hot spot from the untouched bytes. loadCursorFile only reads the
 * file and passes its path along for the messages.
 */
#include "platform/imaging/cursor_file.h"

#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"

#include <QFile>
#include <QtEndian>

namespace zv::imaging {

namespace {
constexpr int kDirSize = 6;
constexpr int kEntrySize = 16;

// Reads without a bounds check, so the caller must have compared the position with the size of the
// buffer first.
quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
} // namespace

CursorPicture decodeCursor(const QByteArray &bytes, const QString &what)
{
    if (bytes.size() < kDirSize + kEntrySize)
        throw ImageError(QStringLiteral("%1: too short for a cursor or icon").arg(what));
    const quint16 reserved = u16(bytes, 0);
    const quint16 type = u16(bytes, 2);
    const quint16 count = u16(bytes, 4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0)
        throw ImageError(QStringLiteral("%1: not a cursor or icon").arg(what));
    // The whole directory must fit, because the loop below writes into each entry. Two entries
    // need at least 6 + 32 = 38 bytes.
    if (qint64(kDirSize) + qint64(kEntrySize) * count > bytes.size())
        throw ImageError(QStringLiteral("%1: the directory runs past the end").arg(what));
    const quint32 length = u32(bytes, kDirSize + 8);
    const quint32 offset = u32(bytes, kDirSize + 12);
    // Added in 64 bits, since two large 32-bit values could wrap round to a small sum and pass the
    // test.
    if (length == 0 || qint64(offset) + qint64(length) > bytes.size())
        throw ImageError(QStringLiteral("%1: the picture lies outside the file").arg(what));
    // The decoder reads cursors as icons: the two differ only in the type and in what the
    // entry's planes and bit-count fields hold (the hot spot).
    QByteArray asIcon = bytes;
    qToLittleEndian<quint16>(1, asIcon.data() + 2);
    for (int i = 0; i < count; ++i) {
        const int entry = kDirSize + kEntrySize * i;
        if (type == 2) {
            qToLittleEndian<quint16>(1, asIcon.data() + entry + 4);
            qToLittleEndian<quint16>(0, asIcon.data() + entry + 6); // the picture states its own depth
        }
    }
    CursorPicture c;
    c.Image = decodeImage(asIcon, {}, what);
    if (type == 2) {
        // Read from bytes, not asIcon, where the loop has overwritten these two fields.
        c.HotSpot = QPoint(u16(bytes, kDirSize + 4), u16(bytes, kDirSize + 6));
        // The position must name an existing pixel, so x = 32 is refused in a picture 32 wide.
        if (!QRect(QPoint(0, 0), c.Image.size()).contains(c.HotSpot))
            throw ImageError(QStringLiteral("%1: the hot spot lies outside the cursor").arg(what));
    } else {
        c.HotSpot = QPoint(c.Image.width() / 2, c.Image.height() / 2);
    }
    return c;
}

CursorPicture loadCursorFile(const QString &path)
{
    const std::unique_ptr<QFile> file = openPictureFile(path);
    // An empty result needs no test here, as decodeCursor throws for fewer than 22 bytes.
    const QByteArray bytes = file->readAll();
    return decodeCursor(bytes, QStringLiteral("Cursor file %1").arg(path));
}

} // namespace zv::imaging
