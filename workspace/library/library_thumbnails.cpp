/*
 * Turns a library file into the picture and metadata lines of its grid cell. MakeThumbnail tries
 * the cache, then picks a maker by extension; a maker draws on a fresh canvas and normally ends in
 * finish, which records Rect, attaches the lines as the image's comment and may write the cache.
 * LoadCachedThumbnail reads that comment back, so both sides depend on the same "name=value"
 * format. Makers mostly report trouble by throwing, and MakeThumbnail turns that into the error
 * picture. Nothing is remembered between calls except the cache files.
 */
#include "workspace/library/library_thumbnails.h"

#include "document/codecs.h"
#include "document/geometry.h"
#include "document/log.h"
#include "document/shadow_frame.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "render/bgcolor_file.h"
#include "render/photo_object.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zv::library {

namespace {

const QString kTag = QStringLiteral("UF.WM.783");

QImage newCanvas()
{
    return imaging::newBitmap(kThumbWidth, kThumbHeight);
}

QString rectText(const QRectF &r)
{
    return doc::RectFToText(float(r.x()), float(r.y()), float(r.width()), float(r.height()), true);
}

// Accepts both CR LF and LF. An empty text still gives one empty line, which is why
// SetMetadataValue tests for empty text before calling this.
QStringList splitLines(const QString &lines)
{
    QString text = lines;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

// The comment bytes: the lines joined by CR LF, blanks and line breaks trimmed off both ends,
// in the system's 8-bit text (UTF-8 here).
QByteArray commentBytes(const QString &metadata)
{
    return splitLines(metadata.trimmed()).join(QStringLiteral("\r\n")).toUtf8();
}

// The PNG of a canvas carrying the metadata as its comment.
QByteArray encodeWithComment(QImage canvas, const QString &metadata)
{
    const QByteArray comment = commentBytes(metadata);
    if (!comment.isEmpty())
        imaging::setUserComment(canvas, comment);
    return imaging::encodeImage(canvas, QStringLiteral("image/png"), imaging::kFastPngQuality);
}

// Whole or not at all, as a saved file is, but not synced to the disk: a cache lost or left
// broken by a power cut is refused when read and made again, while a sync per thumbnail (a few
// milliseconds each, 180 of them for a folder of 300 items) held the thumbnails back.
void writeCache(const QString &path, const QByteArray &png)
{
    // The temporary file lies beside the cache, because rename can only replace a file within one
    // file system.
    const QString cache = ThumbnailCachePath(path);
    QTemporaryFile f(cache + QStringLiteral(".XXXXXX"));
    const auto fail = [&](const QString &why) {
        return Exception(QStringLiteral("The thumbnail cache %1 could not be written: %2").arg(cache, why));
    };
    // A short write counts as a failure, and the flush pushes buffered bytes out before the
    // rename, so a partly written file does not take the cache's name.
    if (!f.open() || f.write(png) != png.size() || !f.flush())
        throw fail(f.errorString());
    // Replaces an earlier cache in one step; the temporary file goes if this fails.
    if (::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(cache).constData()) != 0)
        throw fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The temporary name no longer belongs to this object after the rename, so the destructor must
    // not try to remove it.
    f.setAutoRemove(false);
}

// Ends every maker that encodes: the metadata's Rect, the PNG with its comment as the cell's
// picture and, when asked, the cache file.
Thumbnail finish(QImage &canvas, QString metadata, const QRectF &rect, const QString &path, bool cache)
{
    Thumbnail t;
    // Rect goes in before the comment is built, so the picture, the cache and the returned
    // metadata carry the same lines.
    t.metadata = SetMetadataValue(metadata, QStringLiteral("Rect"), rectText(rect));
    const QByteArray comment = commentBytes(t.metadata);
    if (!comment.isEmpty())
        imaging::setUserComment(canvas, comment);
    // The canvas as it would decode from its PNG: the encoding is only needed for the cache.
    t.picture = canvas;
    if (cache) {
        // A cache is read back to the same pixels at any level: the fastest one is taken.
        const QByteArray png = imaging::encodeImage(canvas, QStringLiteral("image/png"), imaging::kFastPngQuality);
        // A failed write is only logged and leaves cacheWritten false. The encoding stands outside
        // this try, so an exception from it goes on to MakeThumbnail.
        try {
            writeCache(path, png);
            t.cacheWritten = true;
        } catch (const Exception &e) {
            // The thumbnail still shows; it is made again next time.
            doc::LogError(kTag, e.message());
        }
    }
    return t;
}

// The picture scaled by ScaleToFit into the canvas, decoded straight at that size.
QImage fittedPicture(const QString &path, int &w, int &h)
{
    const QSize full = imaging::imageFileSize(path);
    if (full.isEmpty())
        throw imaging::ImageError(QStringLiteral("%1 has no pixels").arg(path));
    float fw = float(full.width()), fh = float(full.height());
    doc::ScaleToFit(fw, fh, float(kThumbWidth), float(kThumbHeight));
    // The casts cut off fractions, so a very long, thin picture could end with a side of 0; 1 is
    // the least that can be decoded and drawn.
    w = std::max(1, int(fw));
    h = std::max(1, int(fh));
    imaging::DecodeOptions options;
    options.scaledSize = QSize(w, h);
    QImage t = imaging::loadImageFile(path, options);
    // The decoder may return another size than the one asked for, and callers rely on exactly w x
    // h.
    if (t.size() != QSize(w, h))
        t = imaging::smoothScaled(t, QSize(w, h));
    return t.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Puts the kind's background behind t. The ".mask" file beside the picture, if there is one, cuts
// only the background, because the picture is drawn back over it afterwards. A mask that fails to
// load is logged and leaves the background whole.
void composeOverBackground(QImage &t, const QString &path, const ThumbnailInputs &in)
{
    // Holds the original pixels: the fill below detaches t from this copy and leaves it untouched.
    const QImage copy = t;
    t.fill(Qt::transparent);
    QPainter p(&t);
    // The background keeps its full cell size and is centred on t. With t at 200 x 150 its top is
    // at -5, so five rows are cut off above and below.
    if (!in.kindBackground.isNull())
        p.drawImage(QRectF((t.width() - kThumbWidth) / 2, (t.height() - kThumbHeight) / 2, kThumbWidth, kThumbHeight),
                    in.kindBackground);
    // The painter must let go of t before the mask step changes its pixels directly.
    p.end();
    const QString maskPath = path + QStringLiteral(".mask");
    if (imaging::pictureFileExists(maskPath)) {
        try {
            // As the photo renderer masks a photo: the mask stretched over the bitmap.
            QImage mask = imaging::newBitmap(t.width(), t.height());
            QPainter mp(&mask);
            imaging::drawImageSmooth(mp, QRectF(mask.rect()), imaging::loadImageFile(maskPath));
            mp.end();
            render::PhotoRenderer::CombineMaskAlpha(t, mask);
        } catch (const Exception &e) {
            doc::LogError(kTag, e.message());
        }
    }
    QPainter over(&t);
    over.drawImage(0, 0, copy);
}

// A picture scaled into the canvas; kindOverride "SCENAR" for scenario previews. The error
// picture when it cannot be read.
Thumbnail makeImageThumbnail(const QString &path, const QString &kind, QString metadata, const ThumbnailInputs &in)
{
    int w = 0, h = 0;
    QImage t;
    // Handled here rather than by MakeThumbnail, so that the error result also gets a Rect
    // covering the whole cell.
    try {
        t = fittedPicture(path, w, h);
    } catch (const Exception &e) {
        doc::LogError(kTag, path + u'\n' + e.message());
        Thumbnail bad;
        bad.picture = in.errorPicture;
        bad.error = true;
        bad.metadata = SetMetadataValue(metadata, QStringLiteral("Rect"), doc::RectToText(0, 0, kThumbWidth, kThumbHeight));
        return bad;
    }
    // Only these two kinds get a background, and only they are cached by finish below; other
    // pictures are decoded afresh each time.
    const bool composed = kind == u"RAMKA" || kind == u"EFEKT";
    if (composed)
        composeOverBackground(t, path, in);
    QImage canvas = newCanvas();
    // Eight pixels narrower than its thumbnail and lower than the middle.
    const QRectF dest(float(kThumbWidth - w) * 0.5f, float(kThumbHeight - h) * 0.6f, w - 8, h);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(dest, t, QRectF(t.rect()));
    }
    if (kind == u"FOTKA" || kind == u"MOTYW")
        DrawSoftEdge(canvas, dest);
    return finish(canvas, std::move(metadata), dest, path, composed);
}

Thumbnail makeColorThumbnail(const QString &path, QString metadata)
{
    // This is x 20, y 0, 160 wide and 158 high, a swatch centred across the cell.
    const QRectF s((kThumbWidth - 160) / 2, 0, 160, kThumbHeight - 2);
    const render::BgColorFile file = render::ReadBgColorFile(path);
    QImage canvas = newCanvas();
    {
        QPainter p(&canvas);
        const QRgb a = doc::TextToARGB(file.ColorA);
        // Without a second colour the swatch is plain. An angle that is not an integer counts as 0
        // rather than failing the thumbnail.
        if (file.ColorB) {
            bool ok = false;
            const int angle = file.GradAngle.trimmed().toInt(&ok);
            p.fillRect(s, imaging::linearGradientBrush(s, a, doc::TextToARGB(*file.ColorB), ok ? float(angle) : 0.f));
        } else {
            p.fillRect(s, QColor::fromRgba(a));
        }
    }
    DrawSoftEdge(canvas, s);
    return finish(canvas, std::move(metadata), s, path, true);
}

Thumbnail makeFrameThumbnail(const QString &path, QString metadata, const ThumbnailInputs &in)
{
    const doc::TStdFrame frame = doc::ReadFrameFile(path);
    const QRectF o(2, 2, kThumbWidth - 10, kThumbHeight - 10);
    // A fifth of the frame's width, as a whole number: a Width of 20 gives 4, so the 190 x 150
    // outer shape gets a 182 x 142 opening.
    const int d = frame.Width / 5;
    const QRectF inner = o.adjusted(d, d, -d, -d);
    const bool ellipse = frame.Shape == u"Ellipse";
    QImage canvas = newCanvas();
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Inside this block, path names the outline and hides the file path parameter, which
        // finish receives after the block.
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        ellipse ? path.addEllipse(o) : path.addRect(o);
        // The clip is set while the path holds only the outer shape, so the background fills it
        // entirely. Adding the inner shape afterwards does not alter the clip, and the odd-even
        // rule then makes the same path a ring for the frame's colour.
        p.setClipPath(path);
        if (!in.kindBackground.isNull())
            p.drawImage(QRectF(0, 0, kThumbWidth, kThumbHeight), in.kindBackground);
        p.setClipping(false);
        ellipse ? path.addEllipse(inner) : path.addRect(inner);
        if (frame.Gradient)
            p.fillPath(path, imaging::linearGradientBrush(o, frame.ColorA, frame.ColorB, float(frame.GradAngle)));
        else
            p.fillPath(path, QColor::fromRgba(frame.ColorA));
    }
    metadata = SetMetadataValue(metadata, QStringLiteral("Shape"), frame.Shape);
    return finish(canvas, std::move(metadata), o, path, false);
}

Thumbnail makeShadowThumbnail(const QString &path, QString metadata, const ThumbnailInputs &in)
{
    const doc::TShadow shadow = doc::ReadShadowSpec(path);
    QImage canvas = newCanvas();
    if (!in.kindBackground.isNull()) {
        const QImage texture = doc::RenderShadowTexture(in.kindBackground, shadow);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Half the shadow's offset moves the texture, which is drawn first so that the picture
        // covers it. With DX and DY 0 it starts at 40,20 and reaches 10 pixels past the picture on
        // each side; with both 10 it starts at 45,25.
        p.drawImage(QRectF(shadow.DX / 2 + 40, shadow.DY / 2 + 20, 120, 120), texture);
        p.drawImage(QRectF(50, 30, 100, 100), in.kindBackground);
    }
    return finish(canvas, std::move(metadata), QRectF(20, 0, 160, 160), path, true);
}

Thumbnail makeCalendarThumbnail(const QString &path, QString metadata, const ThumbnailInputs &in)
{
    // The throws in this maker are its way to the error picture: MakeThumbnail catches and logs
    // them.
    if (!in.renderCalendar)
        throw Exception(QStringLiteral("No calendar renderer for %1").arg(path));
    QFile f(path);
    // Files over 4 MiB are refused before their text is read into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 4 * 1024 * 1024)
        throw Exception(QStringLiteral("%1 could not be read").arg(path));
    QString text = QString::fromUtf8(f.readAll());
    const QImage bitmap = in.renderCalendar(splitLines(text));
    if (bitmap.isNull())
        throw Exception(QStringLiteral("The calendar %1 did not render").arg(path));
    QImage canvas = newCanvas();
    // Centred at its own size, without scaling: a 120 x 160 bitmap is drawn at 40,0.
    const QRectF dest(float(kThumbWidth - bitmap.width()) * 0.5f, float(kThumbHeight - bitmap.height()) * 0.5f,
                      bitmap.width(), bitmap.height());
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(dest, bitmap);
    }
    return finish(canvas, std::move(metadata), dest, path, true);
}

Thumbnail makeLayoutThumbnail(const QString &path, QString metadata, const ThumbnailInputs &in)
{
    if (!in.drawLayoutPreview || in.sheetSize.isEmpty())
        throw Exception(QStringLiteral("No sheet to preview the layout %1 on").arg(path));
    float w = float(in.sheetSize.width()), h = float(in.sheetSize.height());
    // An X in sheetUklad halves the width before the fit, so the preview takes the shape of half
    // the sheet.
    if (in.sheetUklad.contains(u'X'))
        w /= 2;
    doc::ScaleToFit(w, h, float(kThumbWidth), float(kThumbHeight));
    // The bitmap needs whole pixels, while the rectangle below keeps the fractions of w and h. For
    // a fit of 120 x 160 the bitmap has that size and is drawn from x 40, 112 wide.
    QImage bitmap = imaging::newBitmap(std::max(1, int(w)), std::max(1, int(h)));
    in.drawLayoutPreview(bitmap, path);
    QImage canvas = newCanvas();
    const QRectF dest((kThumbWidth - w) * 0.5f, (kThumbHeight - h) * 0.5f, w - 8, h);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(dest, bitmap);
    }
    DrawSoftEdge(canvas, dest);
    return finish(canvas, std::move(metadata), dest, path, true);
}

// Uses the ".png" beside the scenario when there is one, otherwise the placeholder, otherwise the
// error picture.
Thumbnail makeScenarioThumbnail(const QString &path, QString metadata, const ThumbnailInputs &in)
{
    const QString preview = path + QStringLiteral(".png");
    if (imaging::pictureFileExists(preview)) {
        // The path given is the preview's, and "SCENAR" is not a composed kind, so
        // makeImageThumbnail writes no cache. The step below writes it under the scenario's own
        // path, where LoadCachedThumbnail looks for it.
        Thumbnail t = makeImageThumbnail(preview, QStringLiteral("SCENAR"), std::move(metadata), in);
        // An error picture is kept out of the cache, so the preview is tried again next time.
        if (!t.error && !t.picture.isNull()) {
            try {
                writeCache(path, encodeWithComment(t.picture, t.metadata));
                t.cacheWritten = true;
            } catch (const Exception &e) {
                doc::LogError(kTag, e.message());
            }
        }
        return t;
    }
    Thumbnail t;
    if (in.scenarioPlaceholder.isNull()) {
        t.picture = in.errorPicture;
        t.error = true;
        t.metadata = metadata;
        return t;
    }
    // The placeholder goes through the picture maker's steps, not cached.
    int w = 0, h = 0;
    QSizeF size(in.scenarioPlaceholder.size());
    float fw = float(size.width()), fh = float(size.height());
    doc::ScaleToFit(fw, fh, float(kThumbWidth), float(kThumbHeight));
    w = std::max(1, int(fw));
    h = std::max(1, int(fh));
    QImage canvas = newCanvas();
    const QRectF dest(float(kThumbWidth - w) * 0.5f, float(kThumbHeight - h) * 0.6f, w - 8, h);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(dest, imaging::smoothScaled(in.scenarioPlaceholder, QSize(w, h)));
    }
    // Left uncached so that a preview added later is found the next time the thumbnail is made.
    return finish(canvas, std::move(metadata), dest, path, false);
}

} // namespace

// The first matching line wins, whatever its letter case: "rect" finds "Rect=0;6;192;150" and
// gives "0;6;192;150". A missing name and an empty value both come back as empty text.
QString MetadataValue(const QString &lines, const QString &name)
{
    const QString key = name + u'=';
    for (const QString &line : splitLines(lines))
        if (line.startsWith(key, Qt::CaseInsensitive))
            return line.mid(key.size());
    return {};
}

// Changes the first matching line in place, or appends one, and leaves the other lines in their
// order. The result is joined with LF even if the input had CR LF.
QString SetMetadataValue(const QString &lines, const QString &name, const QString &value)
{
    QStringList list = lines.isEmpty() ? QStringList() : splitLines(lines);
    const QString key = name + u'=';
    for (QString &line : list)
        if (line.startsWith(key, Qt::CaseInsensitive)) {
            line = key + value;
            return list.join(u'\n');
        }
    list.append(key + value);
    return list.join(u'\n');
}

std::optional<QRect> MetadataRect(const QString &lines)
{
    // A missing Rect splits into a single empty part and so gives none, as does a fraction such as
    // "0;6.5;192;150". Width and height are not checked for being positive; MakeDragImage copes
    // with an empty rectangle.
    const QStringList parts = MetadataValue(lines, QStringLiteral("Rect")).split(u';');
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

QString ThumbnailCachePath(const QString &path)
{
    return path + QStringLiteral(".thmb");
}

// Must agree with MakeThumbnail: these are the two extensions whose makers call the functions
// handed over in ThumbnailInputs.
bool ThumbnailNeedsUiThread(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    return ext == u"calendar" || ext == u"layout";
}

void DrawSoftEdge(QImage &canvas, const QRectF &r)
{
    QPainter p(&canvas);
    int alpha = 128;
    // The outlines are three pixels wide but only one apart, so they overlap and blend into a
    // fading edge instead of four separate lines.
    for (int i = 0; i < 4; ++i, alpha /= 2) {
        QPen pen(QColor(0, 0, 0, alpha));
        pen.setWidth(3);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(i, i, -i, -i));
    }
}

std::optional<Thumbnail> LoadCachedThumbnail(const QString &path, const QString &listedName, const QString &metadata)
{
    const QString cache = ThumbnailCachePath(path);
    if (!imaging::pictureFileExists(cache))
        return std::nullopt;
    Thumbnail t;
    t.metadata = metadata;
    t.fromCache = true;
    // A cache that does not decode counts as absent, so MakeThumbnail builds the thumbnail anew.
    try {
        t.picture = imaging::loadImageFile(cache);
    } catch (const Exception &) {
        return std::nullopt;
    }
    const QByteArray comment = imaging::userComment(t.picture);
    if (!comment.isEmpty()) {
        // The comment ends at its first zero byte, or runs to its end when it has none.
        QString lines = QString::fromUtf8(comment.left(comment.indexOf('\0') < 0 ? comment.size() : comment.indexOf('\0')));
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A cache is trusted for its picture, never to point the cell at another file.
        const QString file = MetadataValue(lines, QStringLiteral("File"));
        const bool bare = !file.contains(u'/') && !file.contains(u'\\') && file != u"." && file != u"..";
        // A missing File line is mended too, because empty text does not equal the listed name.
        // The other cached lines, such as Rect, replace the listed ones.
        if (!(bare && file.compare(listedName, Qt::CaseInsensitive) == 0))
            lines = SetMetadataValue(lines, QStringLiteral("File"), listedName);
        t.metadata = lines;
    }
    return t;
}

Thumbnail MakeThumbnail(const QString &folder, const QString &name, const QString &metadata,
                        const ThumbnailInputs &inputs, bool skipCache)
{
    // The two parts are joined as they are, so folder must end with a separator.
    const QString path = folder + name;
    try {
        // The cache comes before the existence test, so a file that has gone but left its cache
        // still shows its picture.
        if (!skipCache)
            if (std::optional<Thumbnail> cached = LoadCachedThumbnail(path, name, metadata))
                return *cached;
        if (!QFileInfo::exists(path)) {
            // Gone since the folder was listed: shown once as an error, not tried on every tick.
            doc::LogError(kTag, QStringLiteral("%1 is no longer there").arg(path));
            Thumbnail t;
            t.picture = inputs.errorPicture;
            t.error = true;
            t.metadata = metadata;
            return t;
        }
        const QString ext = QFileInfo(name).suffix().toLower();
        try {
            if (ext == u"bgcolor")
                return makeColorThumbnail(path, metadata);
            if (ext == u"frame")
                return makeFrameThumbnail(path, metadata, inputs);
            if (ext == u"shadow")
                return makeShadowThumbnail(path, metadata, inputs);
            if (ext == u"calendar")
                return makeCalendarThumbnail(path, metadata, inputs);
            if (ext == u"layout")
                return makeLayoutThumbnail(path, metadata, inputs);
            if (ext == u"scenar")
                return makeScenarioThumbnail(path, metadata, inputs);
            // Any other extension is treated as a picture; only here does the panel's kind choose
            // the look.
            return makeImageThumbnail(path, inputs.kind, metadata, inputs);
        } catch (const Exception &e) {
            doc::LogError(kTag, path + u'\n' + e.message());
        }
    } catch (const std::exception &e) {
        doc::LogError(kTag, path + u'\n' + QString::fromLocal8Bit(e.what()));
    }
    // Both catches lead here. The metadata goes back as listed, and cacheWritten stays false.
    Thumbnail t;
    t.picture = inputs.errorPicture;
    t.error = true;
    t.metadata = metadata;
    return t;
}

QImage MakeDragImage(const QImage &picture, const QRect &rect)
{
    if (picture.isNull())
        return {};
    // For a 200 x 160 picture, a rect at 150,100 of size 100 x 100 is cut down to 50 x 60.
    const QRect part = rect.intersected(picture.rect());
    if (rect.isEmpty() || part.isEmpty())
        return picture;
    QImage out = imaging::newBitmap(part.width(), part.height());
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), picture, part);
    return out;
}

} // namespace zv::library
