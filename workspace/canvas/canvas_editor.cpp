/*
 * Holds the state of the canvas and turns mouse, wheel and key input into changes of the selected
 * object. LoadSheetIntoScene fills the scene from the album's current rows; hovering then chooses
 * a MouseMode, a press fixes the drag points, moves change the object in memory and on the
 * surface, and the release or key-up stores it through CommitSelectedObject. EditPending marks a
 * change not yet stored, and EditedImage is its freshly rendered picture, if there is one.
 * Database work goes to the host, which must stand on the right row, hence the locateObject calls
 * before rendering.
 */
#include "workspace/canvas/canvas_editor.h"

#include "document/album.h"
#include "document/geometry.h"
#include "document/image_blob.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/shadow_frame.h"
#include "platform/imaging/texture.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"
#include "render/photo_crop.h"
#include "workspace/common/dialog_service.h"

#include <QCoreApplication>
#include <QPainter>

#include <QFileInfo>

#include <cmath>
#include <cstdlib>

namespace zv::ws {

namespace {

int truncInt(double v)
{
    return int(std::trunc(v));
}

// Stands in for a missing or refused texture, so that the object draws as nothing while its upload
// still gets an image of the right size.
QImage transparentTexture()
{
    QImage image(imaging::kTextureSize, imaging::kTextureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Handles run from 1 to 8 around the object, with corners odd and edges even. An edge drag changes
// the proportions of the object, which is why releases and resizes treat the two groups
// differently.
bool isEdgeHandle(int mode)
{
    return mode == 2 || mode == 4 || mode == 6 || mode == 8;
}

bool isCornerHandle(int mode)
{
    return mode == 1 || mode == 3 || mode == 5 || mode == 7;
}

} // namespace

CanvasEditor::CanvasEditor(CanvasHost &host, CanvasSurface &surface) : m_host(host), m_surface(surface) {}

CanvasEditor::~CanvasEditor() = default;

doc::QualityThresholds CanvasEditor::thresholds() const
{
    const render::TGenArkusz &g = m_host.genArkusz();
    return {g.Dpi(), g.LowRes1(), g.LowRes2()};
}

// The input handlers check this first. The loaded flag alone is not enough, since the album or its
// current geometry can be gone while the flag is still set.
bool CanvasEditor::hasSheet() const
{
    return m_sheetLoaded && m_host.album() && m_host.genArkusz().Current() != nullptr;
}

const render::TArkusz *CanvasEditor::geometry() const
{
    return m_host.genArkusz().Current();
}

// The size must match exactly, because the bytes carry no width or height of their own. An empty
// blob is an ordinary case and is not logged; a wrong size is.
QImage CanvasEditor::textureFromBlob(const QByteArray &blob, const QString &what) const
{
    if (blob.isEmpty())
        return transparentTexture();
    if (blob.size() != imaging::kTextureBytes) {
        // A short blob would leave the texture half read; a long one is not a texture either.
        doc::LogError(QStringLiteral("UWS.WTZP1.1982"),
                      QStringLiteral("Texture %1 refused: %2 bytes instead of %3")
                          .arg(what)
                          .arg(blob.size())
                          .arg(imaging::kTextureBytes));
        return transparentTexture();
    }
    return imaging::textureFromBytes(blob);
}

// An image smaller than a texture in either direction is logged and dropped, and the old texture
// stays. A larger one is cut to its top left square, not scaled, so a renderer has to put the
// picture there.
void CanvasEditor::uploadImage(doc::TObj &rec, TextureSlot slot, const QImage &image, const QString &tag)
{
    if (image.isNull() || image.width() < imaging::kTextureSize || image.height() < imaging::kTextureSize) {
        doc::LogError(tag, QStringLiteral("Object image of %1 x %2 pixels is smaller than a texture")
                               .arg(image.width())
                               .arg(image.height()));
        return;
    }
    QImage texture = image.width() == imaging::kTextureSize && image.height() == imaging::kTextureSize
                         ? image
                         : image.copy(0, 0, imaging::kTextureSize, imaging::kTextureSize);
    if (texture.format() != QImage::Format_ARGB32_Premultiplied)
        texture = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_surface.uploadTexture(rec, slot, texture, true, tag);
}

// Does nothing for an object without a shadow texture. An exception from the shadow renderer is
// logged and ends here, so a failed shadow keeps its old texture and does not break the edit that
// asked for it.
void CanvasEditor::RerenderShadowTexture(doc::TObj &rec, const QImage &image)
{
    if (rec.ShadowTexture == 0)
        return;
    try {
        if (const std::optional<QImage> shadow = doc::RenderObjectShadow(image, rec))
            uploadImage(rec, TextureSlot::Shadow, *shadow, QStringLiteral("UWS.ATC.1921"));
    } catch (const std::exception &e) {
        doc::LogError(QStringLiteral("UWS.ATC.1921"), QString::fromUtf8(e.what()));
    }
}

void CanvasEditor::freeRecord(doc::TObj &rec)
{
    m_surface.deleteObjectLists(rec);
    m_surface.deleteTextures(rec);
}

// Selected and DropTarget point into SceneObjects, so they are set to null before the records are
// destroyed. Surface resources are released while each record still exists.
void CanvasEditor::clearSceneObjects()
{
    Scene.Selected = nullptr;
    Scene.DropTarget = nullptr;
    for (auto &rec : Scene.SceneObjects)
        freeRecord(*rec);
    Scene.SceneObjects.clear();
}

// Moves work on this copy of the rectangle, so it must be brought level whenever the object was
// stored, reloaded or newly selected; otherwise the next move would start from an old position.
// Without a selection it is left alone.
void CanvasEditor::resetAccumulator()
{
    if (const doc::TObj *s = Scene.Selected)
        DragAccumulator = {s->POZX, s->POZY, s->SZER, s->WYS};
}

void CanvasEditor::twoFrames()
{
    m_surface.drawFrame();
    m_surface.drawFrame();
}

// Reads the blob from the current row of sqlArkuszeBin, so the sheet cursor must already stand on
// the sheet being shown. The old textures are deleted before the new upload, and a missing album
// or blob gives a transparent half.
void CanvasEditor::loadBackgroundHalf(doc::TObj &half, const QString &field, int x, int w, int h)
{
    half.ID = 0;
    half.POZX = x;
    half.POZY = 0;
    half.SZER = w;
    half.WYS = h;
    half.OBROT = 0;
    m_surface.deleteTextures(half);
    doc::Album *album = m_host.album();
    const QByteArray blob = album ? album->sqlArkuszeBin().asBlob(field) : QByteArray();
    m_surface.uploadTexture(half, TextureSlot::Object, textureFromBlob(blob, field), true,
                            QStringLiteral("UWS.WTZP1.1982"));
    m_surface.buildObjectList(half, 0.3f);
}

// Rebuilds the scene for the sheet under the album's cursor. An edit still pending is dropped, not
// stored, so commit it before calling this.
void CanvasEditor::LoadSheetIntoScene(const render::TArkusz &g)
{
    doc::Album *album = m_host.album();
    const render::TGenArkusz &gen = m_host.genArkusz();
    // A size of zero or less would give a page that cannot be scaled. The scene is emptied and
    // m_sheetLoaded cleared, so the input handlers ignore the canvas until a good sheet is loaded.
    if (g.Width <= 0 || g.Height <= 0) {
        doc::LogError(QStringLiteral("UWS.LS.1"),
                      QStringLiteral("Sheet geometry of %1 x %2 pixels refused").arg(g.Width).arg(g.Height));
        clearSceneObjects();
        m_sheetLoaded = false;
        EditPending = false;
        return;
    }
    Scene.SheetWidth = g.Width;
    Scene.SheetHeight = g.Height;
    Scene.SpineWidth = g.Spine;
    // Page units are 0.3 of a sheet pixel: a sheet 4000 pixels wide gives a page 1200 wide.
    View.PageWidth = float(g.Width * 0.3);
    View.PageHeight = float(g.Height * 0.3);
    Scene.LayoutCode = gen.Uklad();
    Scene.IsCover = gen.CurrentIsCover();

    View.PanX = 0;
    View.PanY = 0;
    View.Zoom = 0;
    MouseMode = mmNone;
    AnchorHandle = 0;
    m_sheetLoaded = true;

    View.FitViewport(0, 0);
    m_surface.applyViewport();

    // The integer division drops the odd pixel: a width of 4001 gives two halves of 2000.
    const int w2 = g.Width / 2;
    loadBackgroundHalf(Scene.LeftHalf, QStringLiteral("TEXTURA1"), 0, w2, g.Height);
    loadBackgroundHalf(Scene.RightHalf, QStringLiteral("TEXTURA2"), w2, w2, g.Height);

    if (g.Spine != 0) {
        doc::TObj &s = Scene.SpineStrip;
        s.ID = 0;
        s.POZX = (g.Width - g.Spine) / 2;
        s.POZY = 0;
        // The size is already converted to page units here, so the list is built with factor 1.0
        // and not with the 0.3 used for objects kept in sheet pixels.
        s.SZER = truncInt(g.Spine * 0.3);
        s.WYS = truncInt(View.PageHeight);
        s.OBROT = 0;
        QString file = QStringLiteral("Indentation.png");
        if (Scene.IsCover)
            file = gen.CoverKind() == u"OPOUCH" ? QStringLiteral("SpineMetalBind.png") : QStringLiteral("SpineNormal.png");
        QImage picture;
        const QString path = m_host.imagesDir() + file;
        if (QFileInfo::exists(path))
            picture.load(path);
        m_surface.uploadTexture(s, TextureSlot::Object,
                                picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), false,
                                QStringLiteral("UWS.WTZP2.2021"));
        m_surface.buildObjectList(s, 1.0f);
    }

    // Rendered once and kept while sheets change; ClearScene releases it, after which the next
    // load renders it again.
    if (gen.CoverKind() == u"OPOUCH" && !Scene.PouchOverlay && album) {
        auto overlay = std::make_unique<doc::TObj>();
        overlay->ListId = 198;
        overlay->SZER = truncInt(View.PageWidth);
        overlay->WYS = truncInt(View.PageHeight);
        const QStringList params = doc::ParamsText(album->sqlArkusze().asString(QStringLiteral("PARAMS"))).lines();
        if (const std::optional<QImage> image = m_host.renderPouchCover(params))
            uploadImage(*overlay, TextureSlot::Object, *image, QStringLiteral("UWS.AT.1352"));
        m_surface.buildObjectList(*overlay, 1.0f);
        Scene.PouchOverlay = std::move(overlay);
    }

    // The records of the previous sheet go before new ones are added, and the host updates its
    // actions while nothing is selected.
    clearSceneObjects();
    m_host.updateCalendarFrameActions();

    if (album) {
        db::DataSet &objects = album->sqlObiekty();
        // The loop leaves the object cursor behind the last row, so later work on one object has
        // to locate its row again.
        objects.first();
        while (!objects.eof()) {
            AddObjectFromCurrentRow(false);
            objects.next();
        }
    }

    // The grid and margin layouts need the page size and layout code set above, and they are
    // computed before the sheet lists are built.
    BuildGridLayout();
    BuildMarginLayout();
    m_surface.buildSheetLists();
    EditPending = false;
    CommitOnKeyUp = false;
    EditedImage.reset();
    StatusText.clear();
}

// Both data sets must stand on the row of the same object. An object without area is still added,
// so the scene matches the rows, but DragSelected refuses to change it.
void CanvasEditor::AddObjectFromCurrentRow(bool select)
{
    doc::Album *album = m_host.album();
    if (!album)
        return;
    auto rec = std::make_unique<doc::TObj>();
    rec->LoadFromCurrentRow(album->sqlObiekty(), album->sqlObiektyBin(), thresholds());
    if (!CanvasScene::hasArea(*rec))
        doc::LogError(QStringLiteral("UWS.AO.1"),
                      QStringLiteral("Object %1 of %2 x %3 pixels has no area: shown as nothing and not editable")
                          .arg(rec->ID)
                          .arg(rec->SZER)
                          .arg(rec->WYS));
    // Any non-empty Cien, even NoShadow, gets a shadow slot; with an empty blob that texture is
    // transparent.
    if (!rec->PARAMS.value(QStringLiteral("Cien")).isEmpty())
        m_surface.uploadTexture(*rec, TextureSlot::Shadow,
                                textureFromBlob(album->sqlObiektyBin().asBlob(QStringLiteral("TEXCIEN")),
                                                QStringLiteral("TEXCIEN of object %1").arg(rec->ID)),
                                true, QStringLiteral("UWS.WTZP1.1982"));
    m_surface.uploadTexture(*rec, TextureSlot::Object,
                            textureFromBlob(album->sqlObiektyBin().asBlob(QStringLiteral("TEXTURA")),
                                            QStringLiteral("TEXTURA of object %1").arg(rec->ID)),
                            true, QStringLiteral("UWS.WTZP1.1982"));
    m_surface.buildObjectList(*rec, 0.3f);
    // Taken before the move: the unique_ptr changes hands, but the object stays where it is, so
    // the pointer remains good for the selection.
    doc::TObj *added = rec.get();
    Scene.SceneObjects.push_back(std::move(rec));
    if (select)
        SelectObject(added, false);
}

// Takes the record out of the scene and releases its surface resources; the database row is not
// touched. The mouse mode is reset because the handle it named belonged to an object that may be
// gone.
void CanvasEditor::RemoveSceneObject(int objectId)
{
    std::unique_ptr<doc::TObj> rec = Scene.takeSceneObject(objectId);
    if (!rec)
        return;
    freeRecord(*rec);
    MouseMode = mmNone;
    AnchorHandle = 0;
    CursorIndex = curDefault;
    m_surface.setCanvasCursor(curDefault);
}

void CanvasEditor::DropShadowTexture(doc::TObj &rec)
{
    m_surface.deleteShadowTexture(rec);
    rec.ShadowTexture = 0;
}

// Stores the pending change of the selection and does nothing when there is none. A plain move has
// no EditedImage, so the host gets null images. When the shadow cannot be rendered, the edited
// picture is still handed over, without a shadow.
void CanvasEditor::CommitSelectedObject()
{
    if (!EditPending || !Scene.Selected)
        return;
    // Cleared before the host is called, so that a commit started from within the store returns at
    // once.
    EditPending = false;
    doc::TObj *rec = Scene.Selected;
    std::optional<QImage> shadow;
    if (rec->ShadowTexture != 0 && EditedImage) {
        try {
            shadow = doc::RenderObjectShadow(*EditedImage, *rec);
        } catch (const std::exception &e) {
            doc::LogError(QStringLiteral("UWS.ATC.1921"), QString::fromUtf8(e.what()));
        }
    }
    // The image goes with the call; the canvas lets go of it whatever the store did.
    const std::optional<QImage> edited = std::move(EditedImage);
    // A moved-from optional still counts as holding a value, so without this reset the next commit
    // would take the emptied image for an edit.
    EditedImage.reset();
    m_host.storeObjectImages(*rec, nullptr, edited ? &*edited : nullptr, shadow ? &*shadow : nullptr);
    resetAccumulator();
    ComputeHandlePoints();
    AnchorHandle = 0;
}

// Side 0 reloads both halves, 1 the left and 2 the right; any other value reloads nothing.
void CanvasEditor::ReloadPageBackgrounds(const render::TArkusz &g, int side)
{
    const int w2 = g.Width / 2;
    if (side == 0 || side == 1)
        loadBackgroundHalf(Scene.LeftHalf, QStringLiteral("TEXTURA1"), 0, w2, g.Height);
    if (side == 0 || side == 2)
        loadBackgroundHalf(Scene.RightHalf, QStringLiteral("TEXTURA2"), w2, w2, g.Height);
}

// Reads the record again from the current row, which must be the row of the selected object.
// Without a ready shadow one is rendered from the image, provided the object has a shadow texture.
void CanvasEditor::RefreshSelectedObject(const QImage &image, const QImage *shadow)
{
    doc::TObj *rec = Scene.Selected;
    doc::Album *album = m_host.album();
    if (!rec || !album)
        return;
    rec->LoadFromCurrentRow(album->sqlObiekty(), album->sqlObiektyBin(), thresholds());
    uploadImage(*rec, TextureSlot::Object, image, QStringLiteral("UWS.AT.1352"));
    if (shadow)
        uploadImage(*rec, TextureSlot::Shadow, *shadow, QStringLiteral("UWS.ATC.1921"));
    else
        RerenderShadowTexture(*rec, image);
    m_surface.buildObjectList(*rec, 0.3f);
    ComputeHandlePoints();
    m_surface.buildSelectionFrameList();
    resetAccumulator();
}

// A null image keeps the texture that is there. The list is rebuilt in any case, since position or
// size may have changed. The selection frame is refreshed for whatever is selected, which need not
// be rec.
void CanvasEditor::RefreshObjectTextures(doc::TObj &rec, const QImage *image, const QImage *shadow)
{
    if (image)
        uploadImage(rec, TextureSlot::Object, *image, QStringLiteral("UWS.AT.1352"));
    if (shadow)
        uploadImage(rec, TextureSlot::Shadow, *shadow, QStringLiteral("UWS.ATC.1921"));
    m_surface.buildObjectList(rec, 0.3f);
    ComputeHandlePoints();
    if (Scene.Selected) {
        m_surface.buildSelectionFrameList();
        resetAccumulator();
    }
}

// Returns false when the object is not in the scene, as with one that lies on another sheet. The
// existing record is overwritten in place, so Selected and other pointers to it stay good.
bool CanvasEditor::UpdateSceneObject(const doc::TObj &obj, const QImage *image, const QImage *shadow)
{
    doc::TObj *rec = FindSceneObject(obj.ID);
    if (!rec)
        return false;
    if (rec != &obj) {
        doc::TObj updated = obj;
        // The list and texture ids belong to the record on the canvas; taking those of the copy
        // would lose the live ones.
        updated.ListId = rec->ListId;
        updated.Texture = rec->Texture;
        updated.ShadowTexture = rec->ShadowTexture;
        updated.BlobTexture = rec->BlobTexture;
        *rec = updated;
    }
    RefreshObjectTextures(*rec, image, shadow);
    return true;
}

// Releases the sheet, its objects, backgrounds, spine and pouch overlay, and drops a pending edit
// without storing it. The handle icons are kept because they belong to no sheet.
void CanvasEditor::ClearScene()
{
    clearSceneObjects();
    m_surface.deleteSheetLists();
    m_surface.deleteObjectLists(Scene.LeftHalf);
    m_surface.deleteObjectLists(Scene.RightHalf);
    m_surface.deleteObjectLists(Scene.SpineStrip);
    if (Scene.PouchOverlay) {
        freeRecord(*Scene.PouchOverlay);
        Scene.PouchOverlay.reset();
    }
    m_sheetLoaded = false;
    EditPending = false;
    CommitOnKeyUp = false;
    EditedImage.reset();
    StatusText.clear();
    MouseMode = mmNone;
    AnchorHandle = 0;
    m_surface.drawFrame();
}

void CanvasEditor::RedrawScene()
{
    ComputeHandlePoints();
    twoFrames();
}

// Selecting the same object again returns at once, without a redraw or a host call. A new
// selection needs its handle points before its frame list, and locateObject puts the database on
// its row. Callers that draw a frame themselves pass false for redraw.
void CanvasEditor::SelectObject(doc::TObj *rec, bool redraw)
{
    if (rec == Scene.Selected)
        return;
    Scene.Selected = rec;
    if (rec) {
        ComputeHandlePoints();
        m_surface.buildSelectionFrameList();
        resetAccumulator();
        m_host.locateObject(*rec);
    }
    if (redraw)
        m_surface.drawFrame();
    m_host.updateCalendarFrameActions();
}

void CanvasEditor::SelectObjectById(int objectId, bool redraw)
{
    SelectObject(Scene.FindSceneObject(objectId), redraw);
}

void CanvasEditor::ApplyCanvasSetting(const QString &section, const QString &key, const QString &value)
{
    // The ws:: prefix is needed because the member function of the same name hides the free one.
    // The grid is rebuilt only with a sheet present, since its layout depends on the page size and
    // margin; the frame is drawn for any setting.
    if (ws::ApplyCanvasSetting(Grid, section, key, value) == SettingEffect::Grid && geometry() && m_sheetLoaded) {
        BuildGridLayout();
        m_surface.buildGridList();
    }
    m_surface.drawFrame();
}

void CanvasEditor::ApplyWorkspaceFeatureSwitches(const doc::FeatureSwitches::Canvas &switches)
{
    PhotoDropOnEmpty = switches.PhotoDropOnEmpty;
    HandlesEnabled = switches.HandlesEnabled;
    CalendarDblClickEdit = switches.CalendarDblClickEdit;
    PhotoDblClickEdit = switches.PhotoDblClickEdit;
    ActionVisible = switches.visible;
}

void CanvasEditor::SetupHandleIcons()
{
    struct Icon {
        doc::TObj *rec;
        int size;
        const char *file;
    };
    const Icon icons[] = {{&Scene.HandleIcon, 16, "Handle.png"},
                          {&Scene.RotateIcon, 16, "HandleRotare.png"},
                          {&Scene.SwapIcon, 32, "SwappingImages.png"},
                          {&Scene.LowResIcon1, 32, "LowResolution01.png"},
                          {&Scene.LowResIcon2, 32, "LowResolution02.png"}};
    for (const Icon &icon : icons) {
        doc::TObj &r = *icon.rec;
        r.ID = 0;
        // Half the size to the negative side centres the icon on the origin: a 16 pixel icon
        // starts at -8, a 32 pixel one at -16.
        r.POZX = r.POZY = -icon.size / 2;
        r.OBROT = 0;
        r.SZER = r.WYS = icon.size;
        QImage picture;
        const QString path = m_host.imagesDir() + QString::fromLatin1(icon.file);
        if (QFileInfo::exists(path))
            picture.load(path);
        m_surface.uploadTexture(r, TextureSlot::Object, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                false, QStringLiteral("UWS.WTZP2.2021"));
        m_surface.buildObjectList(r, 1.0f);
    }
}

void CanvasEditor::setClientSize(int width, int height)
{
    View.ClientWidth = width;
    View.ClientHeight = height;
    RefitViewport();
}

// The frame list is rebuilt because the scale may have changed. Handle points are not recomputed
// here, so a caller that changes the zoom does that itself, as the wheel handler does.
void CanvasEditor::FitViewport(double a, double b)
{
    if (!m_sheetLoaded)
        return;
    View.FitViewport(a, b);
    m_surface.applyViewport();
    if (Scene.Selected)
        m_surface.buildSelectionFrameList();
}

void CanvasEditor::ComputeHandlePoints()
{
    if (Scene.Selected)
        Handles = ws::ComputeHandlePoints(*Scene.Selected, View.ScaleX, View.ScaleY);
}

void CanvasEditor::BuildGridLayout()
{
    const render::TArkusz *g = geometry();
    if (!g)
        return;
    GridGeometry = ws::BuildGridLayout(Grid, View.PageWidth, View.PageHeight, g->OuterMargin);
}

void CanvasEditor::BuildMarginLayout()
{
    const render::TArkusz *g = geometry();
    if (!g)
        return;
    MarginInputs in;
    in.PageWidth = View.PageWidth;
    in.PageHeight = View.PageHeight;
    in.OuterMargin = g->OuterMargin;
    in.InnerMargin = g->InnerMargin;
    in.Spine = g->Spine;
    in.DoublePages = m_host.genArkusz().Dubel();
    in.IsCover = Scene.IsCover;
    in.LayoutCode = Scene.LayoutCode;
    Margins = ws::BuildMarginLayout(in);
}

// Tests the corners and not the bounding box, so a rotated object is judged by where its corners
// really lie. All four must be inside the margin rectangle, and with a bind zone no part may reach
// into it.
bool CanvasEditor::MarginViolated() const
{
    const doc::TObj *s = Scene.Selected;
    if (!s)
        return false;
    for (int i : {1, 3, 5, 7}) {
        // Handle points are in scaled units, the margin rectangles in page units, hence the
        // division by the scale.
        const doc::PointF p = Handles.P[size_t(i)];
        if (!RectContains(Margins.MarginRect, QPointF(p.X / View.ScaleX, p.Y / View.ScaleY)))
            return true;
    }
    if (!Margins.HasBindZone)
        return false;
    // Catches an object that spans the bind zone with all corners outside it. This rectangle
    // ignores rotation, so the corners are tested as well.
    const QRectF body(s->POZX * 0.3, s->POZY * 0.3, s->SZER * 0.3, s->WYS * 0.3);
    if (body.intersects(Margins.BindZoneRect))
        return true;
    for (int i : {1, 3, 5, 7}) {
        const doc::PointF p = Handles.P[size_t(i)];
        if (RectContains(Margins.BindZoneRect, QPointF(p.X / View.ScaleX, p.Y / View.ScaleY)))
            return true;
    }
    return false;
}

int CanvasEditor::HitTestHandles(int x, int y) const
{
    if (!Scene.Selected)
        return hitNone;
    const QPointF p = View.PageRelative(x, y);
    return ws::HitTestHandles(*Scene.Selected, Handles, {float(p.x()), float(p.y())}, HandlesEnabled, SwapIconShown);
}

// The cursor is sent to the surface only when it changes, since this runs on each hover move.
void CanvasEditor::SetMouseMode(int hitId)
{
    const MouseModeChoice c = ChooseMouseMode(Scene.Selected, hitId);
    MouseMode = c.Mode;
    AnchorHandle = c.Anchor;
    if (CursorIndex != c.Cursor) {
        CursorIndex = c.Cursor;
        m_surface.setCanvasCursor(c.Cursor);
    }
}

// Only the resize modes 1 to 8 have a dragged point and an opposite anchor; moving, rotating and
// swapping leave Drag as it was. The handle points must be current before this call.
void CanvasEditor::StoreDragPoints()
{
    if (MouseMode < 1 || MouseMode > 8)
        return;
    Drag.Dragged = Handles.P[size_t(MouseMode)];
    Drag.Anchor = Handles.P[size_t(AnchorHandle)];
    Drag.FixedAnchor = Drag.Anchor;
    Drag.Centre = Handles.P[0];
}

// MouseMode comes from the last hover move. When it already names a handle or the body, the press
// keeps the selection; only with mmNone does it look for an object.
void CanvasEditor::mousePress(int x, int y, MouseButton button, InputKeys)
{
    if (!hasSheet())
        return;
    PressPoint = View.CanvasToPage(x, y);
    LastCanvasPoint = PressPoint;
    DragStarted = false;
    PressWindowPoint = {x, y};
    if (button == MouseButton::Left) {
        if (MouseMode == mmNone) {
            doc::TObj *hit = HitTestObjects(Scene, View, x, y);
            SelectObject(hit, false);
            // The list id of the object serves as the hit id, so the press that selects an object
            // can go on to drag it without a release between.
            SetMouseMode(Scene.Selected ? Scene.Selected->ListId : 0);
        }
        SwapIconShown = MouseMode == mmSwap;
        if (Scene.Selected && AnchorHandle != 0) {
            ComputeHandlePoints();
            StoreDragPoints();
        }
    }
    m_surface.drawFrame();
    m_host.updateActions();
}

// Goes one of three ways: a left drag edits the selection, a right drag pans a zoomed view, and
// otherwise the handle under the mouse is looked up for the next press.
void CanvasEditor::mouseMove(int x, int y, bool leftHeld, bool rightHeld, InputKeys keys)
{
    if (!hasSheet())
        return;
    if (leftHeld) {
        // Once past the threshold in either direction the drag stays started until the next press,
        // even if the mouse comes back to where it began.
        if (!DragStarted)
            DragStarted = std::abs(x - PressWindowPoint.x()) > DragThreshold
                          || std::abs(y - PressWindowPoint.y()) > DragThreshold;
        // Alt pans the crop from the first pixel, without the threshold. Each step is measured
        // from LastWindowPoint, so that point must be updated before this early return.
        if (Scene.Selected && Scene.Selected->TYP.contains(QLatin1String("FOTKA")) && keys.Alt) {
            PanCrop(x, y);
            LastWindowPoint = {x, y};
            SkipNextPan = false;
            return;
        }
        if (MouseMode == mmSwap && DragStarted) {
            if (!SwapDragRunning)
                StartPhotoSwapDrag();
        } else if (MouseMode != mmNone && DragStarted && HandlesEnabled) {
            DragSelected(x, y, keys);
        }
    } else if (rightHeld && View.Zoom != 0 && !SkipNextPan) {
        // LastWindowPoint follows the mouse below the threshold too, so when panning starts the
        // view moves by the last step only and does not jump by the whole threshold.
        if (Panning || std::abs(x - PressWindowPoint.x()) > DragThreshold
            || std::abs(y - PressWindowPoint.y()) > DragThreshold) {
            Panning = true;
            View.PanX += x - LastWindowPoint.x();
            // Window y grows downwards and PanY upwards: a move from y 100 to y 90 adds 10.
            View.PanY += LastWindowPoint.y() - y;
            RefitViewport();
            m_surface.drawFrame();
        }
    } else if (Scene.Selected) {
        const int id = HitTestHandles(x, y);
        SetMouseMode(id);
        QString hint;
        if (id == hitLowRes1)
            hint = doc::LangText(6015, Scene.Selected->Dpi);
        else if (id == hitLowRes2)
            hint = doc::LangText(6016, Scene.Selected->Dpi);
        m_host.showQualityHint(hint);
    }
    LastWindowPoint = {x, y};
    SkipNextPan = false;
}

// Finishes the picture that the drag left out, then stores it; the rendering has to come first
// because the commit sends EditedImage. Photos resized by an edge and texts were already rendered
// during the drag.
void CanvasEditor::mouseRelease(int x, int y, MouseButton button, InputKeys)
{
    if (!hasSheet())
        return;
    if (EditPending && Scene.Selected) {
        StatusText.clear();
        const doc::TObj &s = *Scene.Selected;
        if (s.TYP == u"KALENDARZ" && isEdgeHandle(MouseMode))
            RerenderSelected();
        else if (s.TYP == u"FOTKA" && isCornerHandle(MouseMode))
            RerenderStandardFrame();
        CommitSelectedObject();
        m_surface.drawFrame();
    }
    // The swap icon appears only after the release that follows a selection, so the press that
    // selects a photo cannot hit it by accident.
    if (button == MouseButton::Left && Scene.Selected && !SwapIconShown) {
        SwapIconShown = SwapIconRule(*Scene.Selected, View.ScaleX, View.ScaleY);
        m_surface.drawFrame();
    }
    // A right release that ended a pan leaves the selection alone; otherwise it selects what lies
    // under the mouse, or nothing.
    if (button == MouseButton::Right && !Panning) {
        doc::TObj *hit = HitTestObjects(Scene, View, x, y);
        SelectObject(hit, true);
        m_host.updateActions();
    }
    Panning = false;
    m_host.updateActions();
}

// With Alt the wheel zooms the crop of a photo, otherwise the view. Crop steps are only marked as
// pending and are stored once on key release, not at each notch.
void CanvasEditor::HandleCanvasWheel(bool up, InputKeys keys)
{
    if (!hasSheet())
        return;
    if (keys.Alt) {
        doc::TObj *s = Scene.Selected;
        if (!s || !s->TYP.contains(QLatin1String("FOTKA")))
            return;
        m_host.locateObject(*s);
        render::ZoomCrop(*s, up, keys.Ctrl);
        renderEditedImage();
        m_surface.buildObjectList(*s, 0.3f);
        s->UpdateQuality(thresholds());
        EditPending = true;
        CommitOnKeyUp = true;
    } else {
        const int step = keys.Ctrl ? 400 : 100;
        // The clamp takes care of large steps: one Ctrl notch down from 100 would give -300 and
        // ends at 0.
        View.Zoom = std::clamp(View.Zoom + (up ? step : -step), 0, CanvasView::ZoomLimit);
        // The point under the mouse, measured from the centre of the window without the pan, with
        // y turned upwards. In a window 800 wide, x = 600 and PanX = 50 give 150.
        FitViewport(LastWindowPoint.x() - View.PanX - View.ClientWidth / 2,
                    View.ClientHeight - LastWindowPoint.y() - View.PanY - View.ClientHeight / 2);
    }
    ComputeHandlePoints();
    m_surface.drawFrame();
    m_host.updateCanvasActions();
    m_surface.drawFrame();
}

void CanvasEditor::keyRelease()
{
    if (!CommitOnKeyUp)
        return;
    CommitOnKeyUp = false;
    CommitSelectedObject();
    m_surface.drawFrame();
}

// Applies one mouse step to the object in memory and shows it; nothing is stored until the
// release. An object without area is refused before any resize arithmetic.
void CanvasEditor::DragSelected(int x, int y, InputKeys keys)
{
    doc::TObj *s = Scene.Selected;
    if (!s || !CanvasScene::hasArea(*s))
        return;
    const QPoint p = View.CanvasToPage(x, y);
    const StepKeys step{keys.Ctrl, keys.Shift};
    const int dpi = m_host.genArkusz().Dpi();
    if (MouseMode == mmMove) {
        MoveSelected(*s, DragAccumulator, p, PressPoint, LastCanvasPoint, step, Grid.Enabled, GridGeometry);
        StatusText = doc::LangText(6009, pixelsToCm(s->POZX, dpi), pixelsToCm(s->POZY, dpi));
    } else if (MouseMode == mmRotate) {
        RotateSelected(*s, p, keys.Ctrl);
        StatusText = doc::LangText(6010, s->OBROT);
    } else if (MouseMode >= 1 && MouseMode <= 8) {
        // The size before the step is kept because the crop is rescaled from the old to the new
        // proportions.
        const int oldW = s->SZER;
        const int oldH = s->WYS;
        ResizeSelected(*s, MouseMode, AnchorHandle, Drag, p, View.ScaleX, View.ScaleY, step, Grid.Enabled,
                       GridGeometry);
        if (s->TYP == u"FOTKA" && isEdgeHandle(MouseMode)) {
            m_host.locateObject(*s);
            render::RescaleCropOnResize(*s, oldW, oldH);
            renderEditedImage();
        } else if (s->TYP == u"TEKST") {
            RerenderSelected();
        }
        s->UpdateQuality(thresholds());
        StatusText = doc::LangText(6011, pixelsToCm(s->SZER, dpi), pixelsToCm(s->WYS, dpi));
        m_surface.buildObjectList(*s, 0.3f);
        ComputeHandlePoints();
        m_surface.buildSelectionFrameList();
    } else {
        return;
    }
    // Runs after each kind of change, since moving and resizing can both carry the centre off the
    // page; the handle points are then computed again for the final position.
    ClampCentreToPage(*s, Scene.SheetWidth, Scene.SheetHeight, Scene.LayoutCode);
    EditPending = true;
    ComputeHandlePoints();
    twoFrames();
}

// Shifts the crop rectangle kept as text in Kadr by the mouse step, taking the rotation into
// account, and clamps it before writing it back. The pending edit is stored by the mouse release.
void CanvasEditor::PanCrop(int x, int y)
{
    doc::TObj *s = Scene.Selected;
    if (!s)
        return;
    m_host.locateObject(*s);
    doc::Rect crop = PanCropRect(doc::TextToRect(s->PARAMS.value(QStringLiteral("Kadr"))), {x, y}, LastWindowPoint,
                                 s->OBROT);
    render::ClampCrop(*s, crop);
    s->PARAMS.setValue(QStringLiteral("Kadr"), doc::RectToText(crop.X, crop.Y, crop.Width, crop.Height));
    renderEditedImage();
    m_surface.buildObjectList(*s, 0.3f);
    EditPending = true;
    twoFrames();
}

bool CanvasEditor::renderEditedImage()
{
    doc::TObj *s = Scene.Selected;
    if (!s)
        return false;
    // Emptied first, so that a failed rendering leaves no older picture behind for the commit to
    // store.
    EditedImage.reset();
    EditedImage = m_host.renderObjectBitmap(*s, render::rmTexture);
    if (!EditedImage)
        return false;
    uploadImage(*s, TextureSlot::Object, *EditedImage, QStringLiteral("UWS.AT.1352"));
    return true;
}

// The shadow follows the picture, so it is rendered only when the new picture succeeded.
void CanvasEditor::RerenderSelected()
{
    doc::TObj *s = Scene.Selected;
    if (!s)
        return;
    m_host.locateObject(*s);
    if (renderEditedImage())
        RerenderShadowTexture(*s, *EditedImage);
}

// Only a frame whose name starts with the standard prefix is rendered again after a corner resize;
// for other photos the existing texture stays in use.
void CanvasEditor::RerenderStandardFrame()
{
    doc::TObj *s = Scene.Selected;
    if (!s || !s->PARAMS.value(QStringLiteral("Ramka")).startsWith(QStringView(doc::kStandardFramePrefix)))
        return;
    renderEditedImage();
}

// Starts the drag that exchanges two photos, with a small picture of the source under the mouse.
// The row is located first because the preview is read from VIEWBIN of the current row.
void CanvasEditor::StartPhotoSwapDrag()
{
    doc::TObj *s = Scene.Selected;
    doc::Album *album = m_host.album();
    if (!s || !album)
        return;
    m_host.locateObject(*s);
    const QImage view = doc::BlobToBitmap(album->sqlObiektyBin(), QStringLiteral("VIEWBIN"));
    float w = float(view.width());
    float h = float(view.height());
    doc::ScaleToLongSide(w, h, 200);
    // A very narrow picture can truncate to 0 on its short side, which would make a null image
    // that cannot be painted; at least 1 pixel is kept.
    QImage bitmap(std::max(1, int(w)), std::max(1, int(h)), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the bitmap is handed to the drag.
        QPainter p(&bitmap);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(bitmap.rect(), view);
    }
    SwapSourceId = s->ID;
    // Set before the drag runs: the drag's own moves must not start it again.
    SwapDragRunning = true;
    m_host.startDragImage(QStringLiteral("ZAMIANAFOTKI"), s->PLIK, bitmap);
}

// With a target the photo is replaced and the object selected; without one a new object is added
// at the page point.
void CanvasEditor::DropPhoto(doc::TObj *target, const QString &kind, const QString &file, int x, int y)
{
    if (target) {
        m_host.replacePhoto(*target, file);
        SelectObject(target, false);
    } else {
        m_host.addImageObject({x, y}, kind, file);
        ComputeHandlePoints();
    }
}

void CanvasEditor::DropCalendar(doc::TObj *target, const QString &kind, const QString &file, int x, int y)
{
    if (target) {
        m_host.applyCalendarFile(*target, file);
    } else {
        m_host.addContentObject({x, y}, kind, file);
        ComputeHandlePoints();
    }
}

// A pouch photo half without a file has nothing to edit. Any half other than 2 is read as 1.
bool BackgroundHalfEditable(const QString &sheetParams, int half)
{
    const QString n = half == 2 ? QStringLiteral("2") : QStringLiteral("1");
    const doc::ParamsText params(sheetParams);
    return !(params.value(QStringLiteral("Typ") + n) == u"OPouchFOTO" && params.value(QStringLiteral("Plik") + n).isEmpty());
}

bool CanvasEditor::CheckBackgroundEditable(int half, bool showMessage)
{
    doc::Album *album = m_host.album();
    if (!album)
        return false;
    const bool editable = BackgroundHalfEditable(album->sqlArkusze().asString(QStringLiteral("PARAMS")), half);
    if (!editable && showMessage)
        DialogService::information(QCoreApplication::applicationName(), doc::LangText(6017));
    return editable;
}

// The half is taken from the last press. CC sheets are edited as a whole, under number 0.
// Otherwise the letter of that half decides: on an LX sheet the left half opens and the right one,
// an X, does nothing.
void CanvasEditor::EditBackground(bool fromAction)
{
    const render::TArkusz *g = geometry();
    if (!g)
        return;
    const int half = View.PageWidth * 0.5 > LastCanvasPoint.x() ? 1 : 2;
    if (!CheckBackgroundEditable(half, fromAction))
        return;
    if (g->SZYK == u"CC") {
        m_host.editBackground(0);
        return;
    }
    // A layout code shorter than the half number gives a null character, which matches neither
    // letter.
    const QChar letter = g->SZYK.size() >= half ? g->SZYK[half - 1] : QChar();
    if (letter == u'L' || letter == u'R')
        m_host.editBackground(half);
}

} // namespace zv::ws
