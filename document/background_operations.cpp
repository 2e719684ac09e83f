/*
 * Changes the background of the current sheet or of the whole album, and spreads parameter changes
 * over objects. A background change touches two rows: the sheet row's PARAMS text is altered in a
 * ParamsText object and written back whole, while the pictures go to the sheet's row in the image
 * dataset. Side 0 means the whole spread, 1 and 2 one half of it. ApplyBackgroundFile,
 * SetSheetBackground and ApplyParamsToSheet leave their result uncommitted and set Modified, so an
 * undo can take it back. The two all-sheets operations walk the sheet cursor with its hook off and
 * commit at the end.
 */
#include "document/background_operations.h"

#include "document/album.h"
#include "document/image_blob.h"
#include "document/log.h"
#include "document/object_operations.h"
#include "document/operation_helpers.h"
#include "document/text_lines.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"

#include <QFileInfo>

namespace zv::doc {

namespace {
// The value under this key decides which picture fields are in use: CC and LX use FULLBIN1 alone,
// XR uses FULLBIN2 alone, and LR uses both.
const QString kSzyk = QStringLiteral("SZYK");

// Empty bytes become NULL, so a picture the row held before is removed when the source has none.
// The row must already be in edit mode.
void setBlobOrNull(db::DataSet &ds, const QString &field, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        ds.setNull(field);
    else
        ds.setBlob(field, bytes);
}

// Both rows of the current sheet in edit mode for a scope; cancelled when the scope is left
// by a failure before they were posted.
class SheetRowsEdit {
public:
    explicit SheetRowsEdit(Album &album) : m_album(album)
    {
        m_album.sqlArkusze().edit();
        m_album.sqlArkuszeBin().edit();
    }
    ~SheetRowsEdit()
    {
        if (m_posted)
            return;
        // A destructor that lets an exception out ends the program, and this one may run while
        // another exception is unwinding, so a failed cancel is swallowed.
        try {
            m_album.sqlArkuszeBin().cancel();
            m_album.sqlArkusze().cancel();
        } catch (const Exception &) {
        }
    }
    void post()
    {
        m_album.sqlArkusze().post();
        m_album.sqlArkuszeBin().post();
        // Set only after both posts succeed; if the second one throws, the destructor still runs
        // its cancels.
        m_posted = true;
    }

private:
    Album &m_album;
    bool m_posted = false;
};
} // namespace

// Side 0 shares suffix 1 with the first half, so the parameters of a whole-spread background are
// kept under the keys of half 1.
QString SideSuffix(int side)
{
    return side == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

void BackgroundOperations::ApplyBackgroundFile(const QString &path, int side)
{
    Album &album = m_ctx.album;
    album.view().processEvents();
    {
        BusyCursor busy(album.view());
        // Committing first stores the canvas's pending edit and moves the undo point here, so
        // undoing afterwards takes back the background alone.
        album.CommitAlbum();
        const int written = SetSheetBackgroundFromFile(path, side, QString());
        // Reloads what was really rewritten, which can be both halves although one side was asked
        // for.
        album.view().reloadPageBackgrounds(written);
        album.view().redrawScene();
        m_thumbnails.UpdateSheetThumbnail();
        album.RefreshBinDatasets(true, false);
        album.Modified = true;
        album.view().updateActions();
    }
}

// Works on the current sheet row and its image row, and returns the side the caller has to reload.
// Example: side 2 on an LR sheet whose SZYK was CC splits the spread, renders both halves and
// returns 0; had SZYK been LR, only half 2 would be rendered and 2 returned.
int BackgroundOperations::SetSheetBackgroundFromFile(const QString &path, int side, const QString &crop)
{
    Album &album = m_ctx.album;
    db::DataSet &sheets = album.sqlArkusze();
    ParamsText lines(sheets.asString(QStringLiteral("PARAMS")));
    // Read before the calls below can change SZYK, because the split, the rendering and the return
    // value all depend on the state before the change.
    const QString former = lines.value(kSzyk);
    const QString suffix = SideSuffix(side);
    const QString uklad = sheets.asString(QStringLiteral("UKLAD")).trimmed();

    SheetRowsEdit edit(album);
    // One picture covers both halves here, so it has to be divided before one half can be replaced
    // on its own.
    if (side != 0 && uklad == u"LR" && former == u"CC")
        m_ctx.sheets.SplitSpreadBackground(lines, side);
    m_ctx.sheets.FitBackgroundToLayout(lines, uklad);
    if (QFileInfo(path).suffix().toLower() == u"bgcolor")
        SetColorBackgroundFromFile(path, side, lines);
    else if (lines.value(QStringLiteral("Typ") + suffix) == u"OPouchFOTO")
        SetPouchWindowPhotoFromFile(path, side, lines, crop);
    else
        SetPhotoBackgroundFromFile(path, side, lines, crop);
    // Written after the branches above, since each of them may alter the text; the rendering that
    // follows only reads it.
    sheets.setValue(QStringLiteral("PARAMS"), lines.text());
    StoreBackgroundTextures(lines, former, side);
    edit.post();
    return former == u"CC" ? 0 : side;
}

// A picture that cannot be read does not abort the change: the side gets a colour background
// instead, and the caller goes on to render and post it.
void BackgroundOperations::SetPhotoBackgroundFromFile(const QString &path, int side, ParamsText &lines,
                                                      const QString &crop)
{
    const std::optional<QImage> picture = loadPicture(m_ctx.album.view(), path, QStringLiteral("U1.ATF.1841"));
    if (!picture) {
        m_ctx.sheets.SetColorBackground(lines, side);
        return;
    }
    m_ctx.sheets.SetPhotoBackground(path, picture->width(), picture->height(), side, lines, crop);
    StoreBackgroundPhoto(side, *picture, lines);
}

// Puts the picture and a preview scaled by 0.3 into the image row, which must be in edit mode; the
// caller posts it. Side 0 uses the first pair of fields.
void BackgroundOperations::StoreBackgroundPhoto(int side, const QImage &picture, ParamsText &lines)
{
    db::DataSet &bin = m_ctx.album.sqlArkuszeBin();
    const QImage preview = ScaleImage(picture, 0.3f);
    const QString n = side == 2 ? QStringLiteral("2") : QStringLiteral("1");
    StoreImageBlob(picture, bin, QStringLiteral("FULLBIN") + n, false);
    StoreImageBlob(preview, bin, QStringLiteral("VIEWBIN") + n, false);
    // A whole-spread picture lives in the first pair alone. A leftover second picture would still
    // belong to the former background.
    if (side == 0) {
        bin.setNull(QStringLiteral("FULLBIN2"));
        bin.setNull(QStringLiteral("VIEWBIN2"));
    }
    const QString suffix = SideSuffix(side);
    // A photo replaces a colour background, so the colour and gradient keys of that side are
    // emptied.
    for (const char *key : {"KolorA", "KolorB", "GradKat"})
        lines.setValue(QString::fromLatin1(key) + suffix, QString());
}

// Drops the stored full picture, takes the colours from the file and empties the photo keys. With
// an empty path or a missing file no colours are read, but the photo is still removed.
void BackgroundOperations::SetColorBackgroundFromFile(const QString &path, int side, ParamsText &lines)
{
    db::DataSet &bin = m_ctx.album.sqlArkuszeBin();
    if (side == 0) {
        lines.setValue(kSzyk, QStringLiteral("CC"));
        bin.setNull(QStringLiteral("FULLBIN1"));
        bin.setNull(QStringLiteral("FULLBIN2"));
    } else {
        bin.setNull(QStringLiteral("FULLBIN") + SideSuffix(side));
    }
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_ctx.sheets.ApplyColorFile(lines, side, path);
    const QString suffix = SideSuffix(side);
    for (const char *key : {"Plik", "Kadr", "FotoSzer", "FotoWys"})
        lines.setValue(QString::fromLatin1(key) + suffix, QString());
}

void BackgroundOperations::StoreMaterialImage(ParamsText &, const QImage &picture)
{
    db::DataSet &bin = m_ctx.album.sqlArkuszeBin();
    StoreImageBlob(picture, bin, QStringLiteral("FULLBIN1"), false);
    StoreImageBlob(ScaleImage(picture, 0.3f), bin, QStringLiteral("VIEWBIN1"), false);
}

// Unlike the plain photo case, an unreadable picture leaves the parameters and the image row as
// they are.
void BackgroundOperations::SetPouchWindowPhotoFromFile(const QString &path, int side, ParamsText &lines,
                                                       const QString &crop)
{
    const std::optional<QImage> picture = loadPicture(m_ctx.album.view(), path, QStringLiteral("U1.ATO.1957"));
    if (!picture)
        return;
    m_ctx.sheets.SetPouchWindowPhoto(path, picture->width(), picture->height(), side, lines, crop);
    db::DataSet &bin = m_ctx.album.sqlArkuszeBin();
    const QString n = side == 1 ? QStringLiteral("1") : QStringLiteral("2");
    StoreImageBlob(*picture, bin, QStringLiteral("FULLBIN") + n, false);
    StoreImageBlob(ScaleImage(*picture, 0.3f), bin, QStringLiteral("VIEWBIN") + n, false);
}

// Renders the halves from the parameters and stores the results; callers do this before posting
// the image row. A former value of CC forces both halves, because the split changed the other one
// too. Callers that pass an empty former value let the side alone decide.
void BackgroundOperations::StoreBackgroundTextures(const ParamsText &lines, const QString &former, int side)
{
    Album &album = m_ctx.album;
    // The halves are rendered with the current geometry, so it must match the current sheet row
    // first.
    album.geometry().selectCurrentGeometry(album);
    const auto renderHalf = [&](int half) {
        m_ctx.sheets.StoreBackgroundTexture(m_ctx.sheets.RenderBackgroundHalf(lines, half, 1), half);
    };
    if (side == 0 || former == u"CC") {
        renderHalf(1);
        renderHalf(2);
    } else {
        renderHalf(side);
    }
}

// Takes parameters that the caller has already prepared, by value because the colour and photo
// steps edit them. When the type matches no branch, or its picture is null, the stored pictures
// stay and only PARAMS and the textures are renewed.
void BackgroundOperations::SetSheetBackground(const QString &type, const QString &path, int side, ParamsText lines,
                                              const QImage *picture)
{
    Album &album = m_ctx.album;
    album.view().processEvents();
    BusyCursor busy(album.view());
    {
        // The inner scope ends the edit before the canvas reloads its backgrounds from the image
        // row.
        SheetRowsEdit edit(album);
        const bool hasPicture = picture && !picture->isNull();
        if ((type == u"FOTKA" || type == u"OPouchFOTO") && hasPicture)
            StoreBackgroundPhoto(side, *picture, lines);
        else if (type == u"KOLOR")
            SetColorBackgroundFromFile(path, side, lines);
        else if (type.contains(QStringLiteral("SKORA")) && hasPicture)
            StoreMaterialImage(lines, *picture);
        album.sqlArkusze().setValue(QStringLiteral("PARAMS"), lines.text());
        StoreBackgroundTextures(lines, QString(), side);
        edit.post();
    }
    album.view().reloadPageBackgrounds(side);
    album.view().redrawScene();
    m_thumbnails.UpdateSheetThumbnail();
    album.Modified = true;
}

void BackgroundOperations::BackgroundToAllSheets()
{
    Album &album = m_ctx.album;
    BusyCursor busy(album.view());
    album.CommitAlbum();

    db::DataSet &sheets = album.sqlArkusze();
    db::DataSet &bin = album.sqlArkuszeBin();
    // The source text and pictures are copied out before the loop, because moving the cursor
    // replaces the rows they come from.
    ParamsText lines(sheets.asString(QStringLiteral("PARAMS")));
    SheetPictures pictures{bin.asBlob(QStringLiteral("FULLBIN1")), bin.asBlob(QStringLiteral("FULLBIN2")),
                           bin.asBlob(QStringLiteral("VIEWBIN1")), bin.asBlob(QStringLiteral("VIEWBIN2"))};
    bool merged = false;
    // An X in SZYK means that only one half has a background; it is merged to a whole spread so
    // that two-sided sheets can take it.
    if (lines.value(kSzyk).contains(u'X'))
        merged = m_ctx.sheets.MergeToWholeSpread(lines, pictures.Full1, pictures.Full2, pictures.View1,
                                                 pictures.View2);

    const int currentId = album.currentSheetId();
    {
        // With the hook attached, each step would commit and load the sheet into the canvas. Since
        // back is declared after hookOff, it is destroyed first, while hookOff is still in force.
        SheetHookOff hookOff(album);
        const ReturnToSheet back(album, currentId);
        const int n = sheets.recordCount();
        for (int r = 1; r <= n; ++r) {
            sheets.setRecNoSilently(r);
            album.geometry().selectCurrentGeometry(album);
            // The hook would normally do this. The image datasets hold one sheet's rows only, so
            // without it the pictures would be written to the previous sheet's row.
            album.SelectSheetObjects(album.currentSheetId());
            ApplyBackgroundToSheet(lines, pictures, merged);
            m_thumbnails.RenderSheetThumbnail();
            album.RefreshBinDatasets(true, true);
        }
    }
    // The hook did not run for the sheet returned to, so its geometry and canvas contents are
    // restored by hand.
    album.geometry().selectCurrentGeometry(album);
    album.view().loadSheetIntoScene();
    // Committed here: an Undo after this would otherwise roll every sheet back while the strip
    // keeps showing the new backgrounds.
    album.CommitAlbum();
    album.Modified = false;
    album.view().updateActions();
}

// Fits the shared background to the current sheet's own layout. The sheet with KOLEJ 0 keeps its
// background and only takes part in the redraw and the progress step.
void BackgroundOperations::ApplyBackgroundToSheet(const ParamsText &lines, const SheetPictures &src, bool merged)
{
    Album &album = m_ctx.album;
    db::DataSet &sheets = album.sqlArkusze();
    const int kolej = sheets.asInt(QStringLiteral("KOLEJ"));
    if (kolej != 0) {
        // Fitting changes the text, so each sheet works on its own copy and the next one starts
        // from the unaltered source.
        ParamsText copy = lines;
        const QString source = copy.value(kSzyk);
        const QString uklad = sheets.asString(QStringLiteral("UKLAD")).trimmed();
        const bool oneSided = uklad.contains(u'X');
        m_ctx.sheets.FitBackgroundToLayout(copy, uklad);
        // The photo's area changes its shape in two cases: a merged half lands on a two-sided
        // sheet, or a CC background lands on a one-sided one.
        if ((merged && !oneSided) || (oneSided && source == u"CC"))
            m_ctx.sheets.RefitPhotoBackgrounds(copy);
        sheets.edit();
        sheets.setValue(QStringLiteral("PARAMS"), copy.text());
        sheets.post();
        // Read again after fitting, because the picture fields must follow the layout this sheet
        // ended up with, not the source's.
        const QString now = copy.value(kSzyk);

        db::DataSet &bin = album.sqlArkuszeBin();
        bin.edit();
        {
            const db::PendingRow pending(bin);
            if (now == u"CC" || now == u"LR" || now == u"LX") {
                setBlobOrNull(bin, QStringLiteral("FULLBIN1"), src.Full1);
                setBlobOrNull(bin, QStringLiteral("VIEWBIN1"), src.View1);
            }
            if (now == u"LR" || now == u"XR") {
                // A source with one picture has nothing in Full2. A CC background fitted to an XR
                // sheet therefore puts Full1 into FULLBIN2, and FULLBIN1 is cleared below.
                setBlobOrNull(bin, QStringLiteral("FULLBIN2"), src.Full2.isEmpty() ? src.Full1 : src.Full2);
                setBlobOrNull(bin, QStringLiteral("VIEWBIN2"), src.View2.isEmpty() ? src.View1 : src.View2);
            }
            if (now == u"XR") {
                bin.setNull(QStringLiteral("FULLBIN1"));
                bin.setNull(QStringLiteral("VIEWBIN1"));
            }
            if (now == u"CC" || now == u"LX") {
                bin.setNull(QStringLiteral("FULLBIN2"));
                bin.setNull(QStringLiteral("VIEWBIN2"));
            }
            StoreBackgroundTextures(copy, QString(), 0);
            bin.post();
        }
    }
    album.view().redrawScene();
    album.view().processEvents();
    StepProgress(kolej == 0 ? QString() : QStringLiteral("Arkusz: %1").arg(kolej));
}

// Sets the given keys on the objects of every sheet, the one with KOLEJ 0 included. An empty kind
// takes all objects, and empty content leaves their texts alone.
void BackgroundOperations::ApplyParamsToAllSheets(const ParamKeys &keys, const QStringList &content,
                                                  const QString &kind)
{
    Album &album = m_ctx.album;
    BusyCursor busy(album.view());
    album.CommitAlbum();
    const int currentId = album.currentSheetId();
    {
        SheetHookOff hookOff(album);
        const ReturnToSheet back(album, currentId);
        db::DataSet &sheets = album.sqlArkusze();
        const int n = sheets.recordCount();
        for (int r = 1; r <= n; ++r) {
            sheets.setRecNoSilently(r);
            album.SelectSheetObjects(album.currentSheetId());
            album.geometry().selectCurrentGeometry(album);
            // Sheets without a matching object are unchanged, so their thumbnails are not rendered
            // again.
            if (ApplyParamsToObjects(keys, content, kind))
                m_thumbnails.RenderSheetThumbnail();
        }
    }
    album.CommitAlbum();
    album.geometry().selectCurrentGeometry(album);
    album.view().loadSheetIntoScene();
    album.view().updateActions();
}

// The commit comes before the change, so undo returns to the state just before it.
void BackgroundOperations::ApplyParamsToSheet(const ParamKeys &keys, const QStringList &content, const QString &kind)
{
    Album &album = m_ctx.album;
    {
        BusyCursor busy(album.view());
        album.CommitAlbum();
        ApplyParamsToObjects(keys, content, kind);
        album.view().loadSheetIntoScene();
        m_thumbnails.UpdateSheetThumbnail();
    }
    album.Modified = true;
    album.view().updateActions();
}

static bool ObjectsMatch(const QString &typ, const QString &kind)
{
    return kind.isEmpty() || typ == kind;
}

// Lays the keys over each matching object's own parameters, leaving its other keys in place, and
// tells whether any object matched.
bool BackgroundOperations::ApplyParamsToObjects(const ParamKeys &keys, const QStringList &content,
                                                const QString &kind)
{
    Album &album = m_ctx.album;
    const int kolej = album.sqlArkusze().asInt(QStringLiteral("KOLEJ"));
    const QString prefix = kolej == 0 ? QStringLiteral("Okładka") : QStringLiteral("Arkusz: %1").arg(kolej);
    StepProgress(prefix);

    db::DataSet &objects = album.sqlObiekty();
    bool result = false;
    // Counts matches, not records: if only records 1 and 3 match, the progress text shows 1 and 2.
    int n = 1;
    const int count = objects.recordCount();
    for (int r = 1; r <= count; ++r) {
        objects.setRecNo(r);
        if (!ObjectsMatch(objects.asString(QStringLiteral("TYP")), kind))
            continue;
        StepProgress(prefix + QStringLiteral(", Obiekt: %1").arg(n));
        ParamsText params(objects.asString(QStringLiteral("PARAMS")));
        for (const auto &[name, value] : keys)
            params.setValue(name, value);
        // Runs after the keys are set, so the shadow default follows a frame that these keys may
        // have just changed.
        ApplyFrameDefaultShadow(params, params.value(QStringLiteral("Ramka")));
        // Written also when the keys left the text empty: the removed keys must not stay.
        objects.edit();
        objects.setValue(QStringLiteral("PARAMS"), params.text());
        objects.post();
        if (!content.isEmpty()) {
            // TRESC is in the image dataset, so that row must be located first. If it is not found
            // the text is skipped, yet the object keeps its new parameters.
            if (m_store.LocateObjectImages(objects.asInt(QStringLiteral("ID")))) {
                db::DataSet &images = album.sqlObiektyBin();
                images.edit();
                images.setValue(QStringLiteral("TRESC"), joinTextLines(content));
                images.post();
            }
        }
        // Comes after both posts, so the textures are rendered from the new parameters and text.
        m_store.RenderCurrentObjectTextures();
        result = true;
        ++n;
    }
    album.view().redrawScene();
    album.view().processEvents();
    return result;
}

void BackgroundOperations::StepProgress(const QString &text)
{
    m_ctx.album.view().stepProgress(text);
}

} // namespace zv::doc
