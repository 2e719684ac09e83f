/*
 * Adds, changes, orders and deletes the objects of the current sheet, keeping three things in
 * step: the album's rows, the stored textures and the canvas. A typical operation changes the TObj
 * record, renders its texture, commits earlier work, locates the rows, writes them, and then
 * refreshes the scene and the sheet thumbnail. The helpers at the top are plain functions on
 * parameters, crops and images, with no database access apart from the one that appends a row. The
 * datasets are shared and positional, so a row must be located before it is edited and must stay
 * current until the view has read it.
 */
#include "document/object_operations.h"

#include "document/album.h"
#include "document/codecs.h"
#include "document/geometry.h"
#include "document/image_blob.h"
#include "document/ini_strings.h"
#include "document/log.h"
#include "document/operation_helpers.h"
#include "document/shadow_frame.h"
#include "document/text_lines.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <cmath>
#include <vector>

namespace zv::doc {

namespace {

// A new object row of the current sheet from the record; the new row's ID.
int appendObjectRow(Album &album, const TObj &obj)
{
    // The ID is read after the post, and the dataset is left on the new row, which the callers
    // rely on when they hand the current row to the view.
    db::DataSet &objects = album.sqlObiekty();
    objects.append();
    objects.setValue(QStringLiteral("ARKUSZ_ID"), album.currentSheetId());
    objects.setValue(QStringLiteral("TYP"), obj.TYP);
    WriteObjectRow(obj, objects);
    objects.post();
    return objects.asInt(QStringLiteral("ID"));
}
// Names in PARAMS under which an object keeps its shadow, frame, mask and effect; an empty value
// means the object has none.
const QString kCien = QStringLiteral("Cien");
const QString kRamka = QStringLiteral("Ramka");
const QString kMaska = QStringLiteral("Maska");
const QString kEfekt = QStringLiteral("Efekt");

// Ends in exactly one slash: "C:/Photos/a.jpg" gives "C:/Photos/", and a file in the root folder
// gets no second slash.
QString folderOf(const QString &path)
{
    QString dir = QFileInfo(path).absolutePath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QStringList readTextFileLines(const QString &path)
{
    return splitTextLines(ReadTextFile(path));
}
} // namespace

// --- Frames, masks and their shadows ---------------------------------------------------------

QStringList ReadPngComment(const QString &path)
{
    // A file that cannot be read and a file without a comment both give an empty list, so the
    // callers treat them alike as a picture that names no shadow.
    std::optional<QByteArray> comment;
    try {
        comment = imaging::readUserComment(path);
    } catch (const Exception &) {
        return {};
    }
    if (!comment)
        return {};
    QByteArray bytes = *comment;
    // The text ends at the first zero byte; what follows it is padding as far as this reader is
    // concerned.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    // Latin-1 maps each byte to one character, so the byte 3 that separates the lines survives the
    // conversion. "A=1", byte 3, "B=2" becomes two lines.
    QString text = QString::fromLatin1(bytes);
    text.replace(QChar(0x03), QStringLiteral("\r\n"));
    return splitTextLines(text);
}

// A shadow named in the picture's comment replaces the present one. Without one, a "NoShadow" mark
// is cleared, while a shadow the object already has is kept.
void ApplyFrameDefaultShadow(ParamsText &params, const QString &picturePath)
{
    const QString shadow = paramValue(ReadPngComment(picturePath), QStringLiteral("Shadow"));
    if (!shadow.isEmpty())
        params.setValue(kCien, shadow);
    else if (params.value(kCien) == u"NoShadow")
        params.setValue(kCien, QString());
}

// Sets mask, frame and shadow together, so nothing of the previous frame's mask remains. The frame
// is stored either as the picture's path or, for a ".frame" file, as the text of the parameters
// read from it.
void ApplyFrameFile(ParamsText &params, const QString &path)
{
    const QString mask = CompanionMaskPath(path);
    QString frame = path;
    // Written as it stands: a ".FRAME" file is a picture of that name, not a frame description.
    if (path.endsWith(QStringLiteral(".frame"), Qt::CaseSensitive))
        frame = FormatFrameParams(ReadFrameFile(path));
    params.setValue(kMaska, mask);
    params.setValue(kRamka, frame);
    // The shadow is looked up in the file that was chosen, not in the frame text derived from it.
    ApplyFrameDefaultShadow(params, path);
}

// --- Turning and mirroring -------------------------------------------------------------------

QImage RotateFlipImage(const QImage &image, const QString &mode)
{
    // An unknown mode, like a null image, comes back unchanged, so the callers need not check the
    // word first.
    if (image.isNull())
        return image;
    // The y axis of an image points down, so a negative angle turns it counterclockwise.
    if (mode == u"LEWO")
        return image.transformed(QTransform().rotate(-90));
    if (mode == u"PRAWO")
        return image.transformed(QTransform().rotate(90));
    if (mode == u"POZIOM")
        return image.mirrored(true, false);
    if (mode == u"PION")
        return image.mirrored(false, true);
    return image;
}

// Moves the crop along with a photo that has been turned or mirrored. FotoSzer and FotoWys must
// already hold the size after the turn, because the formulas measure from the new right and bottom
// edges.
void RotateFlipCrop(TObj &obj, const QString &mode)
{
    const Rect k = TextToRect(obj.PARAMS.value(QStringLiteral("Kadr")));
    const int W = obj.PARAMS.value(QStringLiteral("FotoSzer")).toInt();
    const int H = obj.PARAMS.value(QStringLiteral("FotoWys")).toInt();
    Rect r = k;
    // Example: a 600 by 400 photo with a crop at 100,50 of 200 by 100, turned left, is now 400 by
    // 600. The crop goes to X = 50, Y = 600 - 200 - 100 = 300 and measures 100 by 200.
    if (mode == u"LEWO")
        r = {k.Y, H - k.Width - k.X, k.Height, k.Width};
    else if (mode == u"PRAWO")
        r = {W - k.Height - k.Y, k.X, k.Height, k.Width};
    else if (mode == u"POZIOM")
        r = {W - k.Width - k.X, k.Y, k.Width, k.Height};
    else if (mode == u"PION")
        r = {k.X, H - k.Height - k.Y, k.Width, k.Height};
    obj.PARAMS.setValue(QStringLiteral("Kadr"), RectToText(r.X, r.Y, r.Width, r.Height));
}

namespace {

// An orientation as a mirror (left to right, made first) and then quarter turns clockwise.
struct Orientation {
    bool mirrored = false;
    // Kept in 0..3 by parseOrientation after each step.
    int turns = 0;
};

// Reduces a list of modes, read from left to right in the order they were made, to one of eight
// orientations. Words that are not modes are skipped.
Orientation parseOrientation(const QString &key)
{
    Orientation o;
    for (const QString &mode : key.split(u';', Qt::SkipEmptyParts)) {
        const QString m = mode.trimmed();
        // A mirror after k turns is the mirror first and then -k turns; the vertical mirror is the
        // horizontal one and a half turn.
        if (m == u"PRAWO") {
            o.turns += 1;
        } else if (m == u"LEWO") {
            // A turn to the left counts as three to the right, so one counter is enough.
            o.turns += 3;
        } else if (m == u"POZIOM") {
            o.mirrored = !o.mirrored;
            // Example: "PRAWO;POZIOM" has one turn when the mirror arrives, which becomes -1 and
            // is brought to 3 below: mirror first, then one turn left.
            o.turns = -o.turns;
        } else if (m == u"PION") {
            o.mirrored = !o.mirrored;
            // Two vertical mirrors cancel out: the first gives a mirror and 2 turns, the second no
            // mirror and 2 - 2 = 0 turns.
            o.turns = 2 - o.turns;
        }
        // The remainder of a negative number is negative in C++, so 4 is added before the second
        // remainder: -1 becomes 3.
        o.turns = ((o.turns % 4) + 4) % 4;
    }
    return o;
}

// Gives each orientation one fixed spelling of at most three words, so equal orientations have
// equal text. Three turns are written as a single LEWO, and an upright picture gives an empty
// text.
QString orientationText(Orientation o)
{
    QStringList modes;
    if (o.mirrored)
        modes << QStringLiteral("POZIOM");
    if (o.turns == 3)
        modes << QStringLiteral("LEWO");
    else
        for (int i = 0; i < o.turns; ++i)
            modes << QStringLiteral("PRAWO");
    return modes.join(u';');
}

} // namespace

// Adds one more mode to a stored orientation and shortens the result: "PRAWO" followed by "LEWO"
// gives an empty text, and "PRAWO" followed by "POZIOM" gives "POZIOM;LEWO".
QString ComposeOrientation(const QString &key, const QString &mode)
{
    return orientationText(parseOrientation(key.isEmpty() ? mode : key + u';' + mode));
}

QImage ApplyOrientation(const QImage &image, const QString &key)
{
    QImage result = image;
    // The key is shortened first, so even a long list of modes costs three image operations at
    // most.
    for (const QString &mode : orientationText(parseOrientation(key)).split(u';', Qt::SkipEmptyParts))
        result = RotateFlipImage(result, mode);
    return result;
}

// --- Operations ------------------------------------------------------------------------------

QImage ObjectOperations::renderTexture(const TObj &obj, const QImage *source)
{
    return m_ctx.renderer.RenderObjectBitmap(obj, 1, source);
}

// Call it after the renderer's initialiser, so that the clamping works on the object's real size.
// Without a page geometry the position stays as converted.
void ObjectOperations::PlaceNewObject(double x, double y, TObj &obj)
{
    // Page units are 0.3 of the stored pixels; the factor is the one the canvas divides by.
    const long double factor = 3.3333333333333335L;
    // Truncated toward zero, not rounded: x = 30 gives 100, and x = 31 gives 103.33, stored as
    // 103.
    obj.POZX = qint32(std::trunc((long double)x * factor));
    obj.POZY = qint32(std::trunc((long double)y * factor));
    if (const std::optional<PageGeometry> g = m_ctx.sheets.currentGeometry())
        ClampObjectToPage(*g, obj);
}

// Loading and scaling come before any row is added, so a picture that fails in either leaves the
// album unchanged.
void ObjectOperations::AddImageObject(double x, double y, const QString &kind, const QString &path)
{
    Album &album = m_ctx.album;
    const std::optional<QImage> image = loadPicture(album.view(), path, QStringLiteral("U1.DOFK.2048"));
    if (!image)
        return;
    QImage preview;
    try {
        preview = ScaleImage(*image, 0.3f);
    } catch (const Exception &e) {
        LogError(QStringLiteral("U1.DOFK.2048"), QStringLiteral("Error File: ") + path + u'\n' + e.message(), false);
        return;
    }
    const bool clipart = kind == u"KLIPART";
    TObj obj;
    if (clipart)
        m_ctx.renderer.InitClipartObject(obj, *image);
    else
        m_ctx.renderer.InitPhotoObject(obj, *image);
    // Set after the initialiser and before the texture is rendered and the row is written, since
    // both take the kind from the record.
    obj.TYP = kind;
    PlaceNewObject(x, y, obj);
    db::DataSet &objects = album.sqlObiekty();
    obj.KOLEJ = objects.recordCount() + 1;
    obj.PLIK = path;

    obj.ID = appendObjectRow(album, obj);

    db::DataSet &images = album.sqlObiektyBin();
    // The image row needs the ID that the database gave to the object row, so it can only come
    // second. When it cannot be stored, the method ends before touching the view or the flags.
    const bool stored = writeSecondRow(objects, obj.ID, [&] {
        images.append();
        const db::PendingRow pending(images);
        images.setValue(QStringLiteral("OBIEKTID"), obj.ID);
        StoreImageBlob(*image, images, QStringLiteral("FULLBIN"), clipart);
        StoreImageBlob(preview, images, QStringLiteral("VIEWBIN"), clipart);
        // Rendered from the small preview instead of the full picture, which is kept unscaled in
        // FULLBIN.
        StoreTextureLogged(renderTexture(obj, &preview), images, QStringLiteral("TEXTURA"),
                           QStringLiteral("U1.DOFK.2090"));
        images.post();
    }, QStringLiteral("U1.DOFK.2048"));
    if (!stored)
        return;

    album.view().setLastImageDir(folderOf(path));
    album.ObjectBinStale = true;
    album.Modified = true;

    // Reads the rows just posted, so it has to run while both datasets still stand on them.
    album.view().addObjectFromCurrentRow(true);
    album.view().redrawScene();
    album.view().refreshUsedPhotoMarks();
    m_thumbnails.UpdateSheetThumbnail();
}

// For calendars the file supplies the content lines; for the other kind path is merely recorded in
// PLIK, and the content comes from the renderer's initialiser.
void ObjectOperations::AddContentObject(double x, double y, const QString &kind, const QString &path)
{
    Album &album = m_ctx.album;
    TObj obj;
    if (kind == u"KALENDARZ") {
        obj.TRESC = readTextFileLines(path);
        m_ctx.renderer.InitCalendarObject(obj);
    } else {
        m_ctx.renderer.InitTextObject(obj);
    }
    db::DataSet &objects = album.sqlObiekty();
    obj.KOLEJ = objects.recordCount() + 1;
    obj.TYP = kind;
    obj.PLIK = path;

    // Rendered before the commit and the append, so an object that cannot be drawn leaves no row
    // behind. The same image is stored below instead of being rendered again.
    const QImage render = renderTexture(obj);
    if (render.isNull())
        return;
    album.CommitAlbum();
    PlaceNewObject(x, y, obj);
    // Counted again after the commit, directly before the row is appended, so the number fits the
    // rows as they now are.
    obj.KOLEJ = objects.recordCount() + 1;

    obj.ID = appendObjectRow(album, obj);

    db::DataSet &images = album.sqlObiektyBin();
    const bool stored = writeSecondRow(objects, obj.ID, [&] {
        images.append();
        const db::PendingRow pending(images);
        images.setValue(QStringLiteral("OBIEKTID"), obj.ID);
        images.setValue(QStringLiteral("TRESC"), joinTextLines(obj.TRESC));
        StoreTextureLogged(render, images, QStringLiteral("TEXTURA"), QStringLiteral("U1.DOFT.2160"));
        images.post();
    }, QStringLiteral("U1.DOFT.2160"));
    if (!stored)
        return;
    album.Modified = true;
    album.view().addObjectFromCurrentRow(true);
    album.view().redrawScene();
    m_thumbnails.UpdateSheetThumbnail();
}

// The order matters: the new photo's size is set before the crop is fitted to the frame, and the
// quality is graded last because it is computed from that crop.
void ObjectOperations::ReplacePhoto(TObj &obj, const QString &path)
{
    const std::optional<QImage> image = loadPicture(m_ctx.album.view(), path, QStringLiteral("U1.WF.2124"));
    if (!image)
        return;
    obj.PLIK = path;
    obj.PARAMS.setValue(QStringLiteral("FotoSzer"), QString::number(image->width()));
    obj.PARAMS.setValue(QStringLiteral("FotoWys"), QString::number(image->height()));
    // The new file has not been turned, so the modes recorded for the previous photo must not be
    // applied to it.
    obj.PARAMS.setValue(QString::fromLatin1(kOrientationKey), QString());
    m_ctx.renderer.FitCropToFrame(obj);
    obj.UpdateQuality(m_ctx.sheets.qualityThresholds());
    m_store.StoreObjectFromImage(obj, &*image);
    m_ctx.album.view().refreshUsedPhotoMarks();
    m_ctx.album.ObjectBinStale = true;
    m_ctx.album.view().updateActions();
}

void ObjectOperations::ApplyCalendarFile(TObj &obj, const QString &path)
{
    obj.PLIK = path;
    obj.TRESC = readTextFileLines(path);
    m_ctx.renderer.ReplaceCalendarTemplate(obj);
    // A date that was already chosen survives a change of template; only a calendar without one
    // gets today's date.
    if (obj.PARAMS.value(QStringLiteral("Data")).isEmpty())
        obj.PARAMS.setValue(QStringLiteral("Data"), DateToText(QDate::currentDate()));
    const QImage render = renderTexture(obj);
    if (render.isNull())
        return;
    std::optional<QImage> shadow;
    // The shadow is rendered again for the new template only if the canvas shows one for this
    // object; otherwise a null pointer is passed on.
    if (m_ctx.album.view().sceneObjectHasShadow(obj.ID))
        shadow = m_ctx.renderer.RenderObjectShadow(render, obj);
    m_store.StoreObject(obj, nullptr, nullptr, &render, shadow ? &*shadow : nullptr);
    m_ctx.album.Modified = false;
    m_ctx.album.view().updateActions();
}

// Returns false when there is nothing to remove or the action is not visible, which lets DeleteKey
// go on to its next step.
bool ObjectOperations::RemoveDecorations(TObj &obj)
{
    Album &album = m_ctx.album;
    if (!album.view().deleteDecorationsActionVisible())
        return false;
    const QStringList keys{kMaska, kRamka, kEfekt, kCien};
    bool any = false;
    for (const QString &key : keys)
        any = any || !obj.PARAMS.value(key).isEmpty();
    if (!any)
        return false;
    // The record is cleared before rendering, so the new texture shows the bare picture.
    for (const QString &key : keys)
        obj.PARAMS.setValue(key, QString());
    const QImage render = renderTexture(obj);
    if (album.view().sceneObjectHasShadow(obj.ID))
        album.view().dropShadowTexture(obj.ID);

    album.CommitAlbum();
    // Both rows are located again after the commit, since the edits below go to whichever rows are
    // current.
    if (!m_store.LocateObject(obj.ID) || !m_store.LocateObjectImages(obj.ID)) {
        LogError(QStringLiteral("U1.DMF.2201"), QStringLiteral("Object %1 was not found; nothing was removed").arg(obj.ID));
        return false;
    }
    db::DataSet &objects = album.sqlObiekty();
    objects.edit();
    objects.setValue(QStringLiteral("PARAMS"), obj.PARAMS.text());
    objects.post();
    db::DataSet &images = album.sqlObiektyBin();
    images.edit();
    StoreTextureLogged(render, images, QStringLiteral("TEXTURA"), QStringLiteral("U1.DMF.2215"));
    // The stored shadow image goes together with its parameter, or the next load would find a
    // shadow for an object without one.
    images.setNull(QStringLiteral("TEXCIEN"));
    images.post();

    // A failed render is passed as a null pointer, not as an empty image.
    album.view().refreshObjectTextures(obj, render.isNull() ? nullptr : &render, nullptr);
    album.view().redrawScene();
    m_thumbnails.UpdateSheetThumbnail();
    album.Modified = true;
    return true;
}

// Empties a photo frame but keeps the object with its position and size. It returns false for
// other kinds and for a frame whose PLIK is already NULL, so that DeleteKey can delete the object
// itself.
bool ObjectOperations::ClearPhoto(TObj &obj)
{
    Album &album = m_ctx.album;
    if (obj.TYP != u"FOTKA" || !m_store.LocateObject(obj.ID))
        return false;
    db::DataSet &objects = album.sqlObiekty();
    if (objects.isNull(QStringLiteral("PLIK")))
        return false;
    obj.KRYCIE = 100;
    obj.PLIK.clear();
    obj.PARAMS.setValue(QStringLiteral("FotoSzer"), QString());
    obj.PARAMS.setValue(QStringLiteral("FotoWys"), QString());
    obj.PARAMS.setValue(QStringLiteral("Kadr"), QString());
    obj.PARAMS.setValue(QString::fromLatin1(kOrientationKey), QString());
    // The effective resolution is derived from the crop, so it is computed again once Kadr is
    // empty and before the record is rendered.
    obj.UpdateQuality(m_ctx.sheets.qualityThresholds());
    const QImage render = renderTexture(obj);

    album.CommitAlbum();
    if (!m_store.LocateObject(obj.ID) || !m_store.LocateObjectImages(obj.ID)) {
        LogError(QStringLiteral("U1.CP.2250"), QStringLiteral("Object %1 was not found; the photo stays").arg(obj.ID));
        return false;
    }
    objects.edit();
    objects.setValue(QStringLiteral("KRYCIE"), 100);
    // NULL, not an empty text: the test at the top of this method and the query in
    // ListUsedPhotoFiles both recognise an empty frame by it.
    objects.setNull(QStringLiteral("PLIK"));
    objects.setValue(QStringLiteral("PARAMS"), obj.PARAMS.text());
    objects.post();
    db::DataSet &images = album.sqlObiektyBin();
    images.edit();
    images.setNull(QStringLiteral("FULLBIN"));
    images.setNull(QStringLiteral("VIEWBIN"));
    StoreTextureLogged(render, images, QStringLiteral("TEXTURA"), QStringLiteral("U1.CP.2264"));
    images.post();

    album.view().refreshObjectTextures(obj, render.isNull() ? nullptr : &render, nullptr);
    album.view().redrawScene();
    album.view().refreshUsedPhotoMarks();
    m_thumbnails.UpdateSheetThumbnail();
    // Clearing a photo is committed at once, hence the album no longer counts as modified
    // afterwards.
    album.CommitAlbum();
    album.Modified = false;
    return true;
}

// Earlier edits are committed first, so the deletion starts a fresh set of changes and stays
// uncommitted here, with Modified set.
void ObjectOperations::DeleteObject(int objectId)
{
    Album &album = m_ctx.album;
    album.CommitAlbum();
    if (!m_store.LocateObject(objectId)) {
        LogError(QStringLiteral("U1.DO.2290"), QStringLiteral("Object %1 is not on the current sheet").arg(objectId));
        return;
    }
    album.sqlObiekty().remove();
    // Closes the gap in KOLEJ before the scene drops the object and is redrawn.
    RenumberObjects();
    album.view().removeSceneObject(objectId);
    album.view().clearSelection();
    album.view().redrawScene();
    album.view().refreshUsedPhotoMarks();
    m_thumbnails.UpdateSheetThumbnail();
    album.Modified = true;
}

// Each call takes away one layer, the outermost first. A framed photo therefore needs three calls:
// the first removes the decorations, the second the photo, the third the object.
ObjectOperations::DeleteStep ObjectOperations::DeleteKey(TObj &obj)
{
    if (!m_store.LocateObject(obj.ID))
        return DeleteStep::None;
    if (RemoveDecorations(obj))
        return DeleteStep::Decorations;
    if (ClearPhoto(obj))
        return DeleteStep::Photo;
    DeleteObject(obj.ID);
    return DeleteStep::Object;
}

// Makes KOLEJ run from 1 to n in the dataset's present row order: after a deletion 1, 3, 4 becomes
// 1, 2, 3. Rows that already have the right number are not written.
void ObjectOperations::RenumberObjects()
{
    db::DataSet &objects = m_ctx.album.sqlObiekty();
    if (!objects.isEmpty()) {
        // The loop visits each row just to number it, so the scroll hook stays paused until the
        // original position is restored.
        db::ScrollHookPause pause(objects);
        const int keep = objects.recNo();
        const int n = objects.recordCount();
        for (int r = 1; r <= n; ++r) {
            objects.setRecNoSilently(r);
            if (objects.asInt(QStringLiteral("KOLEJ")) != r) {
                objects.edit();
                objects.setValue(QStringLiteral("KOLEJ"), r);
                objects.post();
            }
        }
        // Goes back to the row that was current before, or to the last row if that number no
        // longer exists.
        objects.setRecNoSilently(qMin(keep, n));
    }
    // Runs for an empty sheet too, so the scene's own numbering follows the dataset in every case.
    m_ctx.album.view().renumberSceneObjects();
}

void ObjectOperations::SetObjectOrder(TObj &obj, int position)
{
    Album &album = m_ctx.album;
    album.CommitAlbum();
    db::DataSet &objects = album.sqlObiekty();
    const int n = objects.recordCount();
    if (n == 0)
        return;
    // The wanted order is worked out on a list of IDs first, because changing KOLEJ while still
    // reading the rows would mix old and new numbers.
    std::vector<int> order;
    {
        db::ScrollHookPause pause(objects);
        for (int r = 1; r <= n; ++r) {
            objects.setRecNoSilently(r);
            order.push_back(objects.asInt(QStringLiteral("ID")));
        }
        const auto it = std::find(order.begin(), order.end(), obj.ID);
        // An object that is not on this sheet ends the call before anything has been changed.
        if (it == order.end())
            return;
        order.erase(it);
        // Example: with IDs 10, 11, 12, 13, moving 10 to position 3 leaves 11, 12, 13 and inserts
        // at index 2, giving 11, 12, 10, 13. A position of 9 is clamped to 4, which inserts at the
        // end.
        const int to = std::clamp(position, 1, n);
        order.insert(order.begin() + (to - 1), obj.ID);
        album.view().moveObjectInList(obj.ID, to);
        for (int r = 1; r <= n; ++r) {
            objects.setRecNoSilently(r);
            const int id = objects.asInt(QStringLiteral("ID"));
            const int kolej = int(std::find(order.begin(), order.end(), id) - order.begin()) + 1;
            // The caller's record gets its new number as well, so storing it later does not bring
            // back the old order.
            if (id == obj.ID)
                obj.KOLEJ = kolej;
            if (objects.asInt(QStringLiteral("KOLEJ")) != kolej) {
                objects.edit();
                objects.setValue(QStringLiteral("KOLEJ"), kolej);
                objects.post();
            }
        }
    }
    // The rows were renumbered in place; opening the dataset again makes it read them afresh.
    objects.close();
    objects.open();
    album.view().redrawScene();
    m_thumbnails.UpdateSheetThumbnail();
    album.Modified = true;
}

// Turns or mirrors the stored picture itself and leaves OBROT alone. For a photo the crop and the
// recorded orientation follow.
void ObjectOperations::RotateFlipObject(TObj &obj, const QString &mode)
{
    Album &album = m_ctx.album;
    BusyCursor busy(album.view());
    if (!m_store.LocateObject(obj.ID)) {
        LogError(QStringLiteral("U1.RFO.2380"), QStringLiteral("Object %1 is not on the current sheet").arg(obj.ID));
        return;
    }
    // A quarter turn swaps width and height about the centre of the box; mirrors leave the box as
    // it is. Example: a 300 by 200 box at 100,100 has its centre at 250,200 and becomes 200 by 300
    // at 150,50, with the same centre.
    if (mode == u"LEWO" || mode == u"PRAWO") {
        const int x = obj.POZX, y = obj.POZY, w = obj.SZER, h = obj.WYS;
        obj.POZX = (w / 2 + x) - h / 2;
        obj.POZY = (h / 2 + y) - w / 2;
        obj.SZER = h;
        obj.WYS = w;
    }
    std::optional<QImage> image;
    const bool photo = obj.TYP == u"FOTKA";
    if ((photo || obj.TYP == u"KLIPART") && m_store.LocateObjectImages(obj.ID)) {
        try {
            image = RotateFlipImage(BlobToBitmap(album.sqlObiektyBin(), QStringLiteral("FULLBIN")), mode);
        } catch (const Exception &) {
            // An empty photo has no picture to turn; its box still turns.
        }
    }
    // Clip art has its image turned but gets no crop or orientation entries; those are kept for
    // photos.
    if (image && photo) {
        // Must come before RotateFlipCrop, which measures from the edges of the picture as turned.
        obj.PARAMS.setValue(QStringLiteral("FotoSzer"), QString::number(image->width()));
        obj.PARAMS.setValue(QStringLiteral("FotoWys"), QString::number(image->height()));
        RotateFlipCrop(obj, mode);
        const QString key = QString::fromLatin1(kOrientationKey);
        obj.PARAMS.setValue(key, ComposeOrientation(obj.PARAMS.value(key), mode));
    }
    // Without a picture, a null pointer is passed and the turned box is stored on its own.
    m_store.StoreObjectFromImage(obj, image ? &*image : nullptr);
    album.ObjectBinStale = true;
    album.CommitAlbum();
    album.view().updateActions();
}

// Changes the parameters according to the kind of library item, then stores and shows the texture
// rendered from them. A kind not listed leaves the parameters as they are, though the texture is
// still rendered and stored.
void ObjectOperations::ApplyLibraryItem(TObj &obj, const QString &kind, const QString &path)
{
    Album &album = m_ctx.album;
    album.CommitAlbum();
    if (!m_store.LocateObject(obj.ID) || !m_store.LocateObjectImages(obj.ID)) {
        LogError(QStringLiteral("U1.ALI.2420"), QStringLiteral("Object %1 is not on the current sheet").arg(obj.ID));
        return;
    }
    if (kind == u"MASKA") {
        obj.PARAMS.setValue(kMaska, path);
        // A plain mask takes the place of a frame, so the frame is cleared; ApplyFrameFile sets
        // both, because a frame can bring its own mask.
        obj.PARAMS.setValue(kRamka, QString());
        ApplyFrameDefaultShadow(obj.PARAMS, path);
    } else if (kind == u"RAMKA") {
        ApplyFrameFile(obj.PARAMS, path);
    } else if (kind == u"EFEKT") {
        // Effects and shadows arrive as the same kind and are told apart by the file's extension,
        // in either letter case. A shadow is stored as parameter text, an effect as the path of
        // its file.
        if (QFileInfo(path).suffix().toLower() == u"shadow")
            obj.PARAMS.setValue(kCien, FormatShadowParams(ReadShadowSpec(path)));
        else
            obj.PARAMS.setValue(kEfekt, path);
    }
    const QImage render = renderTexture(obj);
    std::optional<QImage> shadow;
    // The shadow is made from the finished texture, so it needs a render that succeeded as well as
    // a shadow parameter.
    if (!obj.PARAMS.value(kCien).isEmpty() && !render.isNull())
        shadow = m_ctx.renderer.RenderObjectShadow(render, obj);

    db::DataSet &objects = album.sqlObiekty();
    objects.edit();
    objects.setValue(QStringLiteral("PARAMS"), obj.PARAMS.text());
    objects.post();
    db::DataSet &images = album.sqlObiektyBin();
    images.edit();
    StoreTextureLogged(render, images, QStringLiteral("TEXTURA"), QStringLiteral("U1.ALI.2444"));
    if (shadow)
        StoreTextureLogged(*shadow, images, QStringLiteral("TEXCIEN"), QStringLiteral("U1.ALI.2444"));
    images.post();
    album.Modified = true;

    album.view().refreshObjectTextures(obj, render.isNull() ? nullptr : &render, shadow ? &*shadow : nullptr);
    album.view().redrawScene();
    m_thumbnails.UpdateSheetThumbnail();
}

// Covers the whole OBIEKTY table, not just the current sheet, and names each file once however
// many objects use it. Frames emptied by ClearPhoto have a NULL PLIK and drop out.
QStringList ObjectOperations::ListUsedPhotoFiles()
{
    db::Query &q = m_ctx.album.sqlQuery1();
    // The query object is shared, so statement and bindings left by an earlier user are cleared
    // first, and it is closed again after reading.
    q.close();
    q.clearBindings();
    q.setSql(QStringList{QStringLiteral("select distinct PLIK"), QStringLiteral("from OBIEKTY"), QStringLiteral("where"),
                         QStringLiteral("  TYP = 'FOTKA'"), QStringLiteral("  and"),
                         QStringLiteral("  PLIK is not null")});
    QStringList files;
    q.exec();
    while (q.next())
        files << q.asString(QStringLiteral("PLIK"));
    q.close();
    return files;
}

void ObjectOperations::ApplyLayoutFile(const QString &path)
{
    Album &album = m_ctx.album;
    TIniStrings layout;
    // Loaded before the commit and outside the try block, so a layout file that cannot be read
    // raises to the caller with the album untouched.
    layout.loadFromFile(path);
    // Marks the state to which a failed layout returns; without it the rollback would also discard
    // the user's earlier edits.
    album.CommitAlbum();
    try {
        m_ctx.layouts.ApplyPageLayout(layout, true);
        // The layout may have changed the sheet's objects, so they are numbered before the
        // workspace is loaded and the thumbnail is made from it.
        RenumberObjects();
        album.LoadSheetIntoWorkspace();
        m_thumbnails.UpdateSheetThumbnail();
    } catch (const Exception &e) {
        // A layout half applied (a colour file that could not be written, say) is taken back
        // whole: the sheet is as the commit above left it, and the user is told.
        album.UndoToLastCommit();
        // The rollback changed the data beneath the workspace, so the handling that follows a
        // change of sheet is run by hand.
        album.sqlArkuszeAfterScroll();
        LogError(QStringLiteral("U1.ALF.2550"),
                 QStringLiteral("The layout was not applied; the sheet is as it was.\n") + e.message(), true);
        album.view().updateActions();
        return;
    }
    album.Modified = true;
    album.view().updateActions();
}

// Passes a changed option to the view: the Grid and Show groups go to the canvas as they are, and
// DefFrame34 becomes true for exactly "1". Other options are ignored here.
void ObjectOperations::OptionChanged(const QString &group, const QString &name, const QString &value)
{
    if (group == u"Grid" || group == u"Show")
        m_ctx.album.view().applyCanvasSetting(group, name, value);
    else if (group == u"NewPhoto" && name == u"DefFrame34")
        m_ctx.album.view().setDefaultFrame34(value == u"1");
}

} // namespace zv::doc
