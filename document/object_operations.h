#pragma once

// The operations that create, change and remove objects of the current sheet. Points are canvas
// points in page units (0.3 of the stored pixels); ids are OBIEKTY ids. Each keeps the album's
// undo rule: an operation that commits first and leaves Modified set is taken back whole by Undo;
// one that commits when done (or clears Modified) is not offered for Undo.

#include "document/object_store.h"
#include "document/operation_services.h"
#include "document/sheet_thumbnails.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace zv::doc {

class ParamsText;

// The picture's comment lines (its user comment, 0x03 read as a line break); empty when the
// picture does not open or has none.
QStringList ReadPngComment(const QString &path);
// A frame or mask picture brings its own shadow (or "NoShadow") through its comment's Shadow;
// without one, a "NoShadow" left by an earlier picture is removed.
void ApplyFrameDefaultShadow(ParamsText &params, const QString &picturePath);
// Ramka and Maska for a frame file: a ".frame" file (extension exactly so) becomes its
// "Standard:" text, any other file stays a picture path with its companion mask.
void ApplyFrameFile(ParamsText &params, const QString &path);

// The picture turned ("LEWO" 90 degrees counter-clockwise, "PRAWO" clockwise) or mirrored
// ("POZIOM" left to right, "PION" top to bottom); unchanged for a null image or another mode.
QImage RotateFlipImage(const QImage &image, const QString &mode);
// Kadr of the turned or mirrored picture (FotoSzer and FotoWys already describe it).
void RotateFlipCrop(TObj &obj, const QString &mode);

// The photo's key of the turns and mirrors made to it since its file was placed, so a reload
// from the file can make them again. It holds the shortest way there in the modes above: an
// optional "POZIOM", then up to three quarter turns ("PRAWO", "PRAWO;PRAWO", "LEWO").
inline constexpr const char *kOrientationKey = "Orientacja";
// The key after one more turn or mirror; a key that is back to the file's own orientation is "".
QString ComposeOrientation(const QString &key, const QString &mode);
// The file's picture turned and mirrored as the key says (unknown modes in it are skipped).
QImage ApplyOrientation(const QImage &image, const QString &key);

class ObjectOperations {
public:
    explicit ObjectOperations(const OperationContext &ctx) : m_ctx(ctx), m_store(ctx), m_thumbnails(ctx) {}

    // New photo ("FOTKA") or clipart ("KLIPART") at a drop point. Does not commit first, so one
    // Undo takes it back together with every change since the last commit.
    void AddImageObject(double x, double y, const QString &kind, const QString &path);
    // New text ("TEKST", empty path) or calendar ("KALENDARZ", its template file).
    void AddContentObject(double x, double y, const QString &kind, const QString &path);
    void PlaceNewObject(double x, double y, TObj &obj);

    void ReplacePhoto(TObj &obj, const QString &path);
    void ApplyCalendarFile(TObj &obj, const QString &path);
    bool RemoveDecorations(TObj &obj);
    bool ClearPhoto(TObj &obj);
    void DeleteObject(int objectId);

    // The Delete key on the selected object: its decorations first, then its picture, then
    // the object itself.
    enum class DeleteStep { None, Decorations, Photo, Object };
    DeleteStep DeleteKey(TObj &obj);

    void RotateFlipObject(TObj &obj, const QString &mode);
    void SetObjectOrder(TObj &obj, int position);
    void RenumberObjects();

    // kind "MASKA", "RAMKA" or "EFEKT".
    void ApplyLibraryItem(TObj &obj, const QString &kind, const QString &path);

    // The distinct files of all photos of the album.
    QStringList ListUsedPhotoFiles();
    // Commits, then applies the layout file to the current sheet; a failure on the way takes the
    // whole layout back and is shown (U1.ALF.2550).
    void ApplyLayoutFile(const QString &path);
    void OptionChanged(const QString &group, const QString &name, const QString &value);

    ObjectStore &store() { return m_store; }

private:
    QImage renderTexture(const TObj &obj, const QImage *source = nullptr);

    OperationContext m_ctx;
    ObjectStore m_store;
    SheetThumbnails m_thumbnails;
};

} // namespace zv::doc
