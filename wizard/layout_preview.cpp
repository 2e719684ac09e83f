/*
 * Paints a small picture of a page-layout file into the caller's image: background first, then the
 * object sections in file order, then the fold lines, so later layers cover earlier ones. Each
 * object is composed on its own square work tile, then turned, faded, shadowed and stretched to
 * its place on the sheet. The placeholder pictures and the shadow scale are members:
 * DrawLayoutPreview sets both before it draws an object. Unreadable pictures are logged and passed
 * over, so one bad file does not stop the rest of the preview.
 */
#include "wizard/layout_preview.h"

#include "document/codecs.h"
#include "document/ini_strings.h"
#include "document/log.h"
#include "document/shadow_frame.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/color_matrix.h"
#include "platform/imaging/drawing.h"
#include "render/photo_object.h"
#include "wizard/page_layout_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QSet>

#include <cmath>

namespace zv::wizard {

namespace {

const QString kTag = QStringLiteral("UPL.DLP.1");
// Side of the work tile in pixels. Its size does not follow the object's, so the cost of effects
// and masks stays the same on large previews; the object's true proportions come back when the
// tile is stretched to its rectangle.
constexpr int kWorkSize = 256;

QString defaultImagesDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Images/");
}

// A picture file, or a null image (logged) when it is there but cannot be read.
QImage loadLogged(const QString &path)
{
    try {
        if (std::optional<QImage> picture = imaging::loadImageFileIfExists(path))
            return picture->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } catch (const Exception &e) {
        doc::LogError(kTag, e.message());
    }
    return QImage();
}

// Surrounding spaces are accepted; empty text or anything but a whole number, such as "12.5",
// gives def.
int toInt(const QString &text, int def)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

} // namespace

// File names are appended to imagesDir as it stands, so a folder passed in must end with a slash,
// as the default one does.
LayoutPreview::LayoutPreview(render::PhotoRenderer &photos, doc::Folders folders, QString imagesDir)
    : m_photos(photos)
    , m_folders(std::move(folders))
    , m_imagesDir(imagesDir.isEmpty() ? defaultImagesDir() : std::move(imagesDir))
{
}

void LayoutPreview::loadPlaceholders()
{
    // The photo placeholder is tried again while it is missing; the others once.
    if (m_photoPlaceholder.isNull())
        m_photoPlaceholder = loadLogged(m_imagesDir + QStringLiteral("ObjPhoto.png"));
    if (m_placeholdersTried)
        return;
    // Set before the loads, so a missing or broken picture is not read again, and logged again, on
    // every preview.
    m_placeholdersTried = true;
    m_textPlaceholder = loadLogged(m_imagesDir + QStringLiteral("ObjText.png"));
    m_calendarPlaceholder = loadLogged(m_imagesDir + QStringLiteral("ObjCalendar.png"));
}

// Turns a name from the layout into the path of an existing file. An empty result covers an empty
// name, a name that does not resolve and a path that is not a file; callers then leave out that
// part or use a fallback.
QString LayoutPreview::libraryFile(const QString &folder, const QString &name) const
{
    if (name.isEmpty())
        return QString();
    const std::optional<QString> path = ResolveLibraryPath(folder, name, kTag);
    if (!path || !QFileInfo(*path).isFile())
        return QString();
    return *path;
}

// The target stays untouched when the layout cannot be loaded or has too many objects, since
// painting starts only after both checks.
void LayoutPreview::DrawLayoutPreview(QImage &target, const QString &path, int sheetWidth, int sheetHeight)
{
    if (target.isNull())
        return;
    doc::TIniStrings layout;
    try {
        layout.loadFromFile(path);
    } catch (const Exception &e) {
        doc::LogError(kTag, e.message());
        return;
    }
    QStringList sections;
    layout.ReadSections(sections);
    // The same bound as applying: drawing thousands of objects would hold the window for minutes.
    if (const std::optional<QString> refusal = TooManyLayoutObjects(sections)) {
        doc::LogError(kTag, *refusal + QStringLiteral("; %1 is not previewed.").arg(path));
        return;
    }
    const int w = target.width();
    const int h = target.height();
    loadPlaceholders();
    const int sheetSum = sheetWidth + sheetHeight;
    // Factor for shadow offsets, from the preview's half perimeter to the sheet's: a 300 x 200
    // preview of a 600 x 400 sheet gives 3 * 500 / 1000 = 1.5. A sheet without size gives 0, which
    // leaves shadows unshifted.
    m_previewScale = sheetSum > 0 ? float(3.0f * float(w + h) / float(sheetSum)) : 0.0f;

    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawBackground(painter, layout, w, h);

    QSet<QString> drawn;
    for (const QString &section : sections) {
        // Repeated headers are one section: it is drawn once, where it first stands.
        if (!section.startsWith(kLayoutObjectPrefix) || drawn.contains(section))
            continue;
        drawn.insert(section);
        drawObject(painter, layout, section, w, h);
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const FoldLine &line : LayoutFoldLines(QFileInfo(path).fileName(), w))
        painter.fillRect(QRect(line.X, 0, 1, h), QColor(0, 0, 0, line.Alpha));
}

void LayoutPreview::drawBackground(QPainter &painter, const doc::TIniStrings &layout, int w, int h)
{
    if (!layout.SectionExists(kLayoutBackground)) {
        painter.fillRect(QRect(0, 0, w, h), Qt::white);
        return;
    }
    // SZYK picks the key suffix: empty reads plain keys for the whole sheet, "CC" reads keys
    // ending in 1 for the whole sheet, "LR" reads 1 for the left half and 2 for the right.
    const QString szyk = layout.ReadString(kLayoutBackground, QStringLiteral("SZYK"), QString());
    if (szyk.isEmpty()) {
        drawArea(painter, layout, QRect(0, 0, w, h), QString());
    } else if (szyk == u"CC") {
        drawArea(painter, layout, QRect(0, 0, w, h), QStringLiteral("1"));
    } else if (szyk == u"LR") {
        drawArea(painter, layout, QRect(0, 0, w / 2, h), QStringLiteral("1"));
        drawArea(painter, layout, QRect(w / 2, 0, w / 2, h), QStringLiteral("2"));
    }
}

void LayoutPreview::drawArea(QPainter &painter, const doc::TIniStrings &layout, const QRect &area, const QString &s)
{
    // Joins key and suffix, so "Typ" with s "2" reads "Typ2".
    const auto value = [&](const char *key) {
        return layout.ReadString(kLayoutBackground, QLatin1String(key) + s, QString());
    };
    const QString typ = value("Typ");
    if (typ == u"KOLOR") {
        const QRgb a = doc::TextToARGB(value("KolorA"));
        const QString colorB = value("KolorB");
        if (!colorB.isEmpty())
            painter.fillRect(area, imaging::linearGradientBrush(area, a, doc::TextToARGB(colorB),
                                                                float(toInt(value("GradKat"), 0))));
        else
            painter.fillRect(area, QColor::fromRgba(a));
        return;
    }
    if (typ == u"FOTKA") {
        const QString file = libraryFile(m_folders.ThemesDir(), value("Plik"));
        const QImage picture = file.isEmpty() ? QImage() : loadLogged(file);
        if (picture.isNull()) {
            painter.fillRect(area, Qt::white);
            return;
        }
        const doc::Rect k = doc::TextToRect(value("Kadr"));
        imaging::drawImageSmooth(painter, area, picture, QRectF(k.X, k.Y, k.Width, k.Height));
        return;
    }
    painter.fillRect(area, Qt::white);
}

void LayoutPreview::drawObject(QPainter &painter, const doc::TIniStrings &layout, const QString &section, int w, int h)
{
    const auto value = [&](const char *key, const QString &def = QString()) {
        return layout.ReadString(section, QLatin1String(key), def);
    };
    const doc::RectF percent = doc::TextToRectF(value("Rect"));
    // Percent per pixel: a 200 pixel wide target gives 0.5, so an X of 25 percent lands at 25 /
    // 0.5 = 50 pixels. Zero marks an empty target and ends the call before the division.
    const double fx = w > 0 ? 100.0 / w : 0.0;
    const double fy = h > 0 ? 100.0 / h : 0.0;
    if (fx == 0.0 || fy == 0.0)
        return;
    const QRectF rect(percent.X / fx, percent.Y / fy, percent.Width / fx, percent.Height / fy);

    QImage work(kWorkSize, kWorkSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; whatever the content leaves uncovered must be
    // transparent, as the shadow is made from this tile.
    work.fill(Qt::transparent);
    const QString type = value("Type");
    drawContent(work, layout, section, type, rect);

    painter.save();
    const int angle = toInt(value("Rotare"), 0);
    if (angle != 0) {
        // Moves the centre to the origin, turns, and moves back, so the object spins in place. The
        // shadow is drawn under the same transform and its offset turns too; restore() keeps the
        // turn from the next object.
        const QPointF c = rect.center();
        QTransform turn;
        turn.translate(c.x(), c.y());
        turn.rotate(angle);
        turn.translate(-c.x(), -c.y());
        painter.setTransform(turn, true);
    }
    const int opacity = toInt(value("Opacity"), 100);
    if (opacity != 0)
        imaging::applyColorMatrix(work, imaging::ColorMatrix::opacity(float(opacity) * 0.01f));

    const QString cien = value("Cien");
    if (!cien.isEmpty() && cien != u"NoShadow") {
        try {
            const doc::TShadow shadow = doc::ReadShadowSpec(cien);
            // Grows the rectangle by 32 tile pixels per side at the object's scale: an 80 x 40
            // object gets 10 more left and right and 5 more above and below, so 100 x 50.
            QRectF s = rect.adjusted(-rect.width() * 32 / 256, -rect.height() * 32 / 256, rect.width() * 32 / 256,
                                     rect.height() * 32 / 256);
            s.translate(shadow.DX * m_previewScale, shadow.DY * m_previewScale);
            painter.drawImage(s, doc::RenderShadowTexture(work, shadow));
        } catch (const Exception &e) {
            // A bad shadow costs only the shadow; the object itself is still drawn below.
            doc::LogError(kTag, e.message());
        }
    }
    painter.drawImage(rect, work);
    painter.restore();
}

// Fills the tile by object type. For a photo the order matters: effect, then mask, then frame, so
// the mask does not cut the frame. An unknown type leaves the tile transparent.
void LayoutPreview::drawContent(QImage &work, const doc::TIniStrings &layout, const QString &section,
                                const QString &type, const QRectF &rect)
{
    const auto value = [&](const char *key) { return layout.ReadString(section, QLatin1String(key), QString()); };
    const auto stretch = [&](const QImage &picture) {
        if (picture.isNull())
            return;
        // This painter ends with the lambda, before the photo renderer gets the same image.
        QPainter p(&work);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, kWorkSize, kWorkSize), picture);
    };
    if (type == u"FOTKA") {
        if (m_photoPlaceholder.isNull())
            return;
        stretch(m_photoPlaceholder);
        const QString effect = libraryFile(m_folders.EffectsDir(), value("Efekt"));
        if (!effect.isEmpty())
            m_photos.ApplyPhotoEffect(work, effect);
        const QString maska = value("Maska");
        if (!maska.isEmpty()) {
            // Masks with the suffix "mask", in lower case, come from the frames folder, others
            // from the masks folder.
            const QString &folder = QFileInfo(maska).suffix() == u"mask" ? m_folders.FramesDir() : m_folders.MasksDir();
            const QString mask = libraryFile(folder, maska);
            if (!mask.isEmpty())
                m_photos.ApplyPhotoMask(work, mask);
        }
        const QString ramka = value("Ramka");
        // A value with the standard prefix holds the frame's parameters itself; any other names a
        // file in the frames folder and goes with default parameters.
        if (ramka.startsWith(QString::fromUtf16(doc::kStandardFramePrefix))) {
            m_photos.DrawFrameFromParams(work, doc::ParseFrameParams(ramka), ramka, int(rect.width()),
                                         int(rect.height()), 1);
        } else if (!ramka.isEmpty()) {
            const QString frame = libraryFile(m_folders.FramesDir(), ramka);
            if (!frame.isEmpty())
                m_photos.DrawFrameFromParams(work, doc::TStdFrame{}, frame, int(rect.width()), int(rect.height()), 1);
        }
    } else if (type == u"KLIPART") {
        const QString file = libraryFile(m_folders.ClipartsDir(), value("File"));
        if (!file.isEmpty())
            stretch(loadLogged(file));
    } else if (type == u"TEKST") {
        stretch(m_textPlaceholder);
    } else if (type == u"KALENDARZ") {
        stretch(m_calendarPlaceholder);
    }
}

// The kind of fold is the two characters after the first dot of the file name: "a.CD.x" gives
// "CD". Names without a dot, or with other letters, have no fold lines.
QList<FoldLine> LayoutFoldLines(const QString &fileName, int w)
{
    const qsizetype dot = fileName.indexOf(u'.');
    const QString letters = dot < 0 ? QString() : fileName.mid(dot + 1, 2);
    if (letters == u"CD") {
        // Two edges a twentieth of the width apart around the middle, each fading inwards: width
        // 400 gives a = 190 and b = 210, with lines at 190 to 192 and 208 to 210.
        const int a = w / 2 - w / 40;
        const int b = a + w / 20;
        return {{a, 200}, {a + 1, 100}, {a + 2, 50}, {b - 2, 50}, {b - 1, 100}, {b, 200}};
    }
    if (letters == u"ID") {
        // One fold, darkest in the middle: width 400 gives columns 198 to 202 with the peak at
        // 200.
        const int c = w / 2;
        return {{c - 2, 50}, {c - 1, 100}, {c, 200}, {c + 1, 100}, {c + 2, 50}};
    }
    return {};
}

} // namespace zv::wizard
