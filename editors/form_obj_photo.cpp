/*
 * Runs the modal crop editor for one photo object: a scaled photo in a fixed panel, a crop
 * rectangle that the mouse moves or resizes, and tools that change the full-size image. Execute
 * borrows the record, loads a preview and enters the dialog loop; the view and handle widgets pass
 * their mouse events to the form, which changes m_crop and redraws. The crop is held in view
 * pixels, and m_sx and m_sy convert it from and to photo pixels at load and commit. The full-size
 * image is read when a tool first needs it, and m_fullChanged decides whether it is handed back.
 * Storing waits for CommitPhotoEdit, reached by OK or by Yes in the question at closing.
 */
#include "editors/form_obj_photo.h"

#include "document/geometry.h"
#include "document/image_blob.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/object_operations.h"
#include "document/shadow_frame.h"
#include "document/swatch.h"
#include "editors/form_color_filter.h"
#include "editors/form_effects.h"
#include "editors/form_red_eye.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "render/gen_arkusz.h"
#include "render/photo_crop.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::ed {

namespace {

const QString kTag = QStringLiteral("UOP.");
constexpr QSize kPanelSize(640, 480);
constexpr int kHandleSide = 16;

// Qt keeps override cursors on a stack, so each set needs one restore. Tying the pair to a scope
// keeps them matched on early returns and exceptions; copying is barred because a copy would
// restore twice.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Odd numbers are corners and even ones are sides. Opposite handles differ by 4 and share a
// cursor, so 1 and 5 lie on the diagonal from top left to bottom right, and 4 and 8 fall to the
// default.
Qt::CursorShape handleCursor(int number)
{
    switch (number) {
    case 1:
    case 5: return Qt::SizeFDiagCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    case 2:
    case 6: return Qt::SizeVerCursor;
    default: return Qt::SizeHorCursor;
    }
}

// Text that is no number, zero and negative values all give the fallback. The photo's width and
// height are read this way and used as divisors, so a positive fallback keeps the scales finite.
int paramInt(const doc::TObj &obj, const char *key, int fallback)
{
    bool ok = false;
    const int v = obj.PARAMS.value(QString::fromLatin1(key)).toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

} // namespace

// The view: shows the editor's back buffer and hands the mouse to the form.
class PhotoCropImage : public QWidget {
public:
    PhotoCropImage(TForm_ObjPhoto &form, QWidget *parent) : QWidget(parent), m_form(form)
    {
        setObjectName(QStringLiteral("Image1"));
        // Without tracking, Qt sends moves only while a button is down, and the cursor that marks
        // the movable area would not follow a plain hover.
        setMouseTracking(true);
    }
    QImage picture;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, picture);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form.viewPressed(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // Moves are passed on with the button up as well: the form uses those to set the cursor
        // and the others to drag.
        m_form.viewMoved(e->position().toPoint(), e->buttons() & Qt::LeftButton);
    }

private:
    TForm_ObjPhoto &m_form;
};

// One of the eight handles, named "imgUchwyt01" .. "imgUchwyt08".
class PhotoCropHandle : public QWidget {
public:
    PhotoCropHandle(TForm_ObjPhoto &form, int number, QWidget *parent) : QWidget(parent), m_form(form), m_number(number)
    {
        // handleMoved reads the number back from the two digits of this name, so the nine letters
        // before them and the padding to two digits must stay.
        setObjectName(QStringLiteral("imgUchwyt%1").arg(number, 2, 10, QLatin1Char('0')));
        setFixedSize(kHandleSide, kHandleSide);
        setCursor(handleCursor(number));
    }
    int number() const { return m_number; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // drawRect with a one pixel pen covers one pixel more than the rectangle's size. On the 16
        // pixel widget the fill is 10 by 10, and the outline's rectangle of 9 by 9 lands exactly
        // on the fill's edge.
        p.fillRect(rect().adjusted(3, 3, -3, -3), Qt::white);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form.handlePressed(*this, e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (e->buttons() & Qt::LeftButton)
            m_form.handleMoved(*this, e->position().toPoint());
    }

private:
    TForm_ObjPhoto &m_form;
    int m_number;
};

TForm_ObjPhoto::TForm_ObjPhoto(ObjectDialogHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("Form_ObjPhoto"));
    setWindowTitle(host.text(4000, QStringLiteral("Edit photo")));
    setModal(true);

    auto *layout = new QHBoxLayout(this);
    AdvPanel2 = new QWidget(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    AdvPanel2->setFixedSize(kPanelSize);
    // Siblings stack in order of creation: the frame lies under the image and shows as a rim
    // around it, and the handles come on top. The handles belong to the panel, not to the image,
    // so one on the photo's edge is not cut off at the image's border.
    Shape1 = new QFrame(AdvPanel2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    Shape1->setStyleSheet(QStringLiteral("background-color: #a0a0a0;"));
    Image1 = new PhotoCropImage(*this, AdvPanel2);
    for (int i = 0; i < 8; ++i)
        m_handles[size_t(i)] = new PhotoCropHandle(*this, i + 1, AdvPanel2);
    layout->addWidget(AdvPanel2);

    auto *side = new QVBoxLayout;
    layout->addLayout(side);
    auto makeAction = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto makeButton = [this](QAction *a, QBoxLayout *into) {
        auto *b = new QPushButton(a->text(), this);
        // The leading "a" of the action's name gives way to "btn": "aOK" becomes "btnOK".
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(1));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // The button copies the action's state on changes only, so code enables, hides or renames
        // the action and leaves the button alone. The initial state needs no copy, as both start
        // enabled and visible.
        connect(a, &QAction::changed, b, [a, b] {
            b->setEnabled(a->isEnabled());
            b->setVisible(a->isVisible());
            b->setText(a->text());
        });
        into->addWidget(b);
        return b;
    };
    aFrameRatio1x1 = makeAction("aFrameRatio1x1", QStringLiteral("1:1"));
    aFrameRatio4x3 = makeAction("aFrameRatio4x3", QStringLiteral("4:3"));
    aFrameRatio3x4 = makeAction("aFrameRatio3x4", QStringLiteral("3:4"));
    aFrameRatioMax = makeAction("aFrameRatioMax", QStringLiteral("Max"));
    aColorFilter = makeAction("aColorFilter", QStringLiteral("Color filter"));
    aEffects = makeAction("aEffects", QStringLiteral("Effects"));
    aRedEyeCorrection = makeAction("aRedEyeCorrection", QStringLiteral("Red Eye Correction"));
    aReloadFromFile = makeAction("aReloadFromFile", QStringLiteral("Reload from file"));
    aOK = makeAction("aOK", QStringLiteral("OK"));
    aCancel = makeAction("aCancel", QStringLiteral("Cancel"));

    auto *group = new QGroupBox(QStringLiteral("Frame proportions"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *groupLayout = new QVBoxLayout(group);
    for (QAction *a : {aFrameRatio1x1, aFrameRatio4x3, aFrameRatio3x4, aFrameRatioMax})
        makeButton(a, groupLayout);
    side->addWidget(group);
    for (QAction *a : {aColorFilter, aEffects, aRedEyeCorrection, aReloadFromFile})
        makeButton(a, side);
    side->addStretch(1);
    QPushButton *ok = makeButton(aOK, side);
    ok->setDefault(true);
    makeButton(aCancel, side);

    connect(aFrameRatio1x1, &QAction::triggered, this, [this] { SetFrameRatio(crop::kPhotoRatio1x1); });
    connect(aFrameRatio4x3, &QAction::triggered, this, [this] { SetFrameRatio(crop::kPhotoRatio4x3); });
    connect(aFrameRatio3x4, &QAction::triggered, this, [this] { SetFrameRatio(crop::kPhotoRatio3x4); });
    connect(aFrameRatioMax, &QAction::triggered, this, [this] { aFrameRatioMaxExecute(); });
    connect(aColorFilter, &QAction::triggered, this, [this] { aColorFilterExecute(); });
    connect(aEffects, &QAction::triggered, this, [this] { aEffectsExecute(); });
    connect(aRedEyeCorrection, &QAction::triggered, this, [this] { aRedEyeCorrectionExecute(); });
    connect(aReloadFromFile, &QAction::triggered, this, [this] { aReloadFromFileExecute(); });
    connect(aOK, &QAction::triggered, this, [this] { aOKExecute(); });
    connect(aCancel, &QAction::triggered, this, [this] { aCancelExecute(); });

    // Activation only refreshes the view's cursor under the pointer, which stays where it is.
    Timer1.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        // The dialog may have been hidden in the 10 ms since the timer was started.
        if (Image1->isVisible())
            UpdateViewCursor(Image1->mapFromGlobal(QCursor::pos()));
    });
}

TForm_ObjPhoto::~TForm_ObjPhoto() = default;

QSize TForm_ObjPhoto::viewSize() const
{
    return Image1->size();
}

QWidget *TForm_ObjPhoto::view() const
{
    return Image1;
}

QWidget *TForm_ObjPhoto::handle(int number) const
{
    return number >= 1 && number <= 8 ? m_handles[size_t(number - 1)] : nullptr;
}

QAction *TForm_ObjPhoto::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void TForm_ObjPhoto::ApplyPhotoFeatureSwitches(const QMap<QString, bool> &visible)
{
    // A name missing from the map counts as visible. The keys are the actions' object names, such
    // as "aEffects".
    aColorFilter->setVisible(visible.value(aColorFilter->objectName(), true));
    aEffects->setVisible(visible.value(aEffects->objectName(), true));
}

int TForm_ObjPhoto::Execute(doc::TObj &obj)
{
    // The record is borrowed for the length of this call and must outlive it. The image tools and
    // the commit do nothing while the pointer is null.
    m_obj = &obj;
    // A move cursor left from an earlier run would let viewMoved drag before the pointer has been
    // tested against the new crop.
    Image1->unsetCursor();
    int result = QDialog::Rejected;
    if (LoadPhotoIntoEditor()) {
        UpdateProportionControls();
        RedrawEditor();
        // The flags are cleared after the setup and before the loop starts, so only what the user
        // does counts as a change.
        m_modified = false;
        m_proportionsChanged = false;
        UpdateReloadAction();
        result = exec();
    }
    // Runs after a failed load too, so that no images stay in memory between two edits.
    ReleaseState();
    m_obj = nullptr;
    return result;
}

// Prepares the editor for m_obj: the picture's place in the panel, the back buffer, the scales and
// the crop. Returns false, after logging, when the host throws while locating the object or
// reading its preview.
bool TForm_ObjPhoto::LoadPhotoIntoEditor()
{
    m_full = QImage();
    m_fullChanged = false;
    QImage preview;
    try {
        m_host.locateObject(*m_obj);
        preview = m_host.storedPicture(*m_obj, QStringLiteral("VIEWBIN"));
    } catch (const Exception &e) {
        doc::LogError(kTag + QStringLiteral("FS.1"),
                      QStringLiteral("The photo of object %1 cannot be edited: %2").arg(m_obj->ID).arg(e.message()), true);
        return false;
    }
    m_sourcePath = m_obj->PLIK;
    // Proportions are held as the width's share of width plus height: a 400 by 300 picture gives
    // 400 / 700, about 0.571, and a square gives 0.5.
    const float r = float(preview.width()) / float(preview.width() + preview.height());
    const QRect place = doc::FitControlInParent(AdvPanel2->size(), r, 8);
    // The view gets its size before anything else is worked out, since SetEditorPreview scales to
    // it and viewSize reports it to the crop functions.
    Image1->setGeometry(place);
    Shape1->setGeometry(place.adjusted(-2, -2, 2, 2));
    m_back = imaging::newBitmap(place.width(), place.height());
    SetEditorPreview(preview);
    m_fotoSzer = paramInt(*m_obj, "FotoSzer", 1);
    m_fotoWys = paramInt(*m_obj, "FotoWys", 1);
    // View pixels per photo pixel: a photo 3000 wide shown 600 wide gives 0.2, so a crop of 1500
    // photo pixels is 300 in the view. The two axes have their own factors because the view's
    // sides are whole pixels.
    m_sx = float(place.width()) / float(m_fotoSzer);
    m_sy = float(place.height()) / float(m_fotoWys);
    const doc::Rect kadr = doc::TextToRect(m_obj->PARAMS.value(QStringLiteral("Kadr")));
    m_crop = crop::PhotoCropFromKadr(kadr, m_sx, m_sy);
    // A crop without extent has no proportions to keep, so the square's 0.5 stands in and the
    // division by zero is avoided.
    m_ratio = kadr.Width + kadr.Height > 0 ? float(kadr.Width) / float(kadr.Width + kadr.Height) : 0.5f;
    return true;
}

void TForm_ObjPhoto::SetEditorPreview(const QImage &photo)
{
    // Scaling once here lets every redraw during a drag paint the ready picture. Call it again
    // whenever the image or the view's size changes.
    m_cached = doc::ResizeImage(photo, Image1->width(), Image1->height());
}

void TForm_ObjPhoto::UpdateProportionControls()
{
    // A photo window of a material cover keeps its proportions.
    const bool free = m_obj && m_obj->TYP == u"FOTKA";
    // Side handles change the proportions, so they are hidden for other types. The corner handles
    // stay, as they resize with m_ratio kept.
    for (int n : {2, 4, 6, 8})
        m_handles[size_t(n - 1)]->setVisible(free);
    for (QAction *a : {aFrameRatio1x1, aFrameRatio4x3, aFrameRatio3x4, aFrameRatioMax})
        a->setEnabled(free);
}

void TForm_ObjPhoto::UpdateReloadAction()
{
    // The file can appear or vanish while the dialog is open, so this is asked again after the
    // tools, the ratio buttons and a reload.
    aReloadFromFile->setEnabled(!m_sourcePath.isEmpty() && imaging::pictureFileExists(m_sourcePath));
}

// Rebuilds the whole back buffer from m_cached and m_crop, hands it to the view and moves the
// handles along. Code that changes either of the two must call this for the change to show.
void TForm_ObjPhoto::RedrawEditor()
{
    if (m_back.isNull())
        return;
    const int w = m_back.width(), h = m_back.height();
    const QRect c = crop::PhotoCropPixels(m_crop);
    {
        QPainter p(&m_back);
        // Source mode overwrites the pixels of the previous frame instead of blending with them;
        // the switch back to SourceOver lets the checkerboard show through transparent parts of
        // the photo.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        doc::FillCheckerboardSize(p, w, h);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, m_cached);
        // The veil and the stripes are clipped to the area outside the crop, so the part that is
        // kept shows in its true colours.
        const QRegion outside = QRegion(0, 0, w, h).subtracted(QRegion(c));
        p.setClipRegion(outside);
        p.fillRect(0, 0, w, h, QColor(255, 255, 255, 128));
        if (const auto stripes = crop::PhotoStripeSet(m_back.size())) {
            for (int i = 0; i < stripes->Count; ++i) {
                const QColor colour = i % 2 ? QColor(255, 255, 255, 16) : QColor(0, 0, 0, 16);
                p.setPen(QPen(colour, stripes->Pen));
                const int e = stripes->Step;
                // Each stripe is a diagonal on which x + y equals (i - 1) * e. With a step of 20
                // and i = 3 it runs from (-20, 60) to (60, -20) and crosses the view's left and
                // top edges at 40. Starting and ending off the view hides the line ends.
                p.drawLine(-e, i * e, i * e, -e);
            }
        }
        p.setClipping(false);
        p.setPen(QPen(QColor(0, 0, 0, 64), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(c);
    }
    // QImage shares its pixels on assignment, so this copies none; the next redraw detaches m_back
    // when it starts painting. The block above ends the painter first.
    Image1->picture = m_back;
    Image1->update();
    PlaceCropHandles();
}

void TForm_ObjPhoto::PlaceCropHandles()
{
    const QRect c = crop::PhotoCropPixels(m_crop);
    for (PhotoCropHandle *h : m_handles) {
        // The point is in view coordinates, while the handles are placed in the panel, hence the
        // view's position is added. Half the handle's size then centres it: a point at 100 puts a
        // 16 pixel handle at 92.
        const QPoint at = Image1->pos() + crop::PhotoHandlePoint(c, h->number());
        h->move(at.x() - h->width() / 2, at.y() - h->height() / 2);
        h->raise();
        h->update();
    }
}

void TForm_ObjPhoto::UpdateViewCursor(QPoint p)
{
    // The cursor set here also serves as state: viewMoved drags the crop only while it is the move
    // cursor.
    if (crop::PhotoPointInCrop(m_crop, p) && Image1->rect().contains(p))
        Image1->setCursor(Qt::SizeAllCursor);
    else
        Image1->unsetCursor();
}

void TForm_ObjPhoto::viewPressed(QPoint p)
{
    // Keeping the distance from the crop's corner to the pointer lets the crop follow without a
    // jump. Pressed at x = 120 with the crop at 100, the offset is 20.
    m_pressOffset = QPoint(int(float(p.x()) - m_crop.X), int(float(p.y()) - m_crop.Y));
}

void TForm_ObjPhoto::viewMoved(QPoint p, bool leftButton)
{
    if (!leftButton) {
        UpdateViewCursor(p);
        return;
    }
    // The cursor was decided by the last move without a button and is left alone during a drag. So
    // a press outside the crop moves nothing, even if the pointer then crosses it, and a running
    // drag goes on when the pointer leaves it.
    if (Image1->cursor().shape() != Qt::SizeAllCursor)
        return;
    crop::PhotoMoveCrop(m_crop, p, m_pressOffset, viewSize());
    RedrawEditor();
    m_modified = true;
}

void TForm_ObjPhoto::handlePressed(PhotoCropHandle &, QPoint p)
{
    m_handlePress = p;
}

void TForm_ObjPhoto::handleMoved(PhotoCropHandle &handle, QPoint p)
{
    // Where the handle's centre now is, in the view's coordinates.
    const QPoint centre(p.x() + handle.width() / 2 - m_handlePress.x(), p.y() + handle.height() / 2 - m_handlePress.y());
    // Positions arrive relative to the handle, which itself moves with every redraw, so each event
    // is mapped through the screen into the view. Pressed at x = 3 and now at 13, the centre is 13
    // + 8 - 3 = 18, ten pixels right of the old centre at 8.
    const QPoint inView = Image1->mapFromGlobal(handle.mapToGlobal(centre));
    const int number = handle.objectName().mid(9, 2).toInt();
    // Corners resize with m_ratio kept. A side changes the proportions, and the new value is
    // stored so that later corner drags keep it.
    if (number % 2) {
        crop::PhotoDragCorner(m_crop, number, doc::PointF{float(inView.x()), float(inView.y())}, viewSize(), m_ratio);
    } else {
        m_ratio = crop::PhotoDragSide(m_crop, number, inView, viewSize());
        m_proportionsChanged = true;
    }
    RedrawEditor();
    m_modified = true;
}

void TForm_ObjPhoto::SetFrameRatio(float ratio)
{
    m_ratio = ratio;
    crop::PhotoSetFrameRatio(m_crop, ratio, viewSize());
    RedrawEditor();
    m_modified = true;
    m_proportionsChanged = true;
    UpdateReloadAction();
}

void TForm_ObjPhoto::aFrameRatioMaxExecute()
{
    const QSize v = viewSize();
    m_crop = {0, 0, float(v.width()), float(v.height())};
    // Taken from the photo's own size, since the view's sides are rounded to whole pixels: 3000 by
    // 2000 gives 0.6.
    m_ratio = float(m_fotoSzer) / float(m_fotoSzer + m_fotoWys);
    RedrawEditor();
    m_modified = true;
    m_proportionsChanged = true;
    UpdateReloadAction();
}

// Reads the full-size image once per edit and keeps it in m_full, which holds all earlier tool
// results and so must not be read again. Reading does not set m_fullChanged. On failure the error
// is logged, m_full stays null and the caller has to stop.
bool TForm_ObjPhoto::EnsureFullImage()
{
    if (!m_full.isNull())
        return true;
    try {
        m_full = imaging::toPremultiplied(m_host.storedPicture(*m_obj, QStringLiteral("FULLBIN")));
        return true;
    } catch (const Exception &e) {
        doc::LogError(kTag + QStringLiteral("FI.1"),
                      QStringLiteral("The full-size photo of object %1 cannot be read: %2").arg(m_obj->ID).arg(e.message()),
                      true);
        return false;
    }
}

void TForm_ObjPhoto::AfterImageTool(const QImage &before)
{
    // A tool closed with OK but nothing changed leaves the stored photo as it is.
    if (m_full != before)
        m_fullChanged = true;
    SetEditorPreview(m_full);
    RedrawEditor();
    m_modified = true;
}

// Runs a tool directly on m_full. A tool that returns false must leave the image as it was,
// because nothing is put back here.
void TForm_ObjPhoto::RunImageTool(const std::function<bool(QImage &)> &tool)
{
    if (!m_obj)
        return;
    {
        // The scope ends before the tool opens, so the hourglass covers just the reading and not
        // the tool's own dialog.
        WaitCursor wait;
        if (!EnsureFullImage())
            return;
    }
    // This shares pixels with m_full until the tool writes to it; then m_full detaches and the old
    // picture stays here for the comparison.
    const QImage before = m_full;
    if (tool(m_full))
        AfterImageTool(before);
    UpdateReloadAction();
}

void TForm_ObjPhoto::aColorFilterExecute()
{
    RunImageTool([](QImage &picture) { return Form_ColorFilter().FilterPicture(picture); });
}

void TForm_ObjPhoto::aEffectsExecute()
{
    RunImageTool([](QImage &picture) { return Form_Effects().ApplyEffectTo(picture); });
}

void TForm_ObjPhoto::aRedEyeCorrectionExecute()
{
    if (!m_obj)
        return;
    {
        WaitCursor wait;
        if (!EnsureFullImage())
            return;
    }
    // This tool works on a copy, so a cancelled correction leaves m_full untouched.
    QImage corrected = m_full;
    if (Form_RedEyeCorrection().CorrectPicture(corrected, m_sourcePath,
                                               m_obj->PARAMS.value(QString::fromLatin1(doc::kOrientationKey)))) {
        const QImage before = m_full;
        // The crop is in the photo's pixels: the result keeps the photo's size.
        if (corrected.size() != m_full.size())
            corrected = doc::ResizeImage(std::move(corrected), m_full.width(), m_full.height());
        m_full = imaging::toPremultiplied(corrected);
        AfterImageTool(before);
    }
    UpdateReloadAction();
}

void TForm_ObjPhoto::aReloadFromFileExecute()
{
    if (!m_obj || m_sourcePath.isEmpty())
        return;
    QImage loaded;
    {
        WaitCursor wait;
        try {
            loaded = imaging::loadImageFile(m_sourcePath);
        } catch (const Exception &e) {
            doc::LogError(kTag + QStringLiteral("RFF.1"),
                          QStringLiteral("The file %1 could not be loaded: %2").arg(m_sourcePath, e.message()), true);
            UpdateReloadAction();
            return;
        }
        // The stored photo may have been turned or mirrored since the file was placed.
        loaded = doc::ApplyOrientation(loaded, m_obj->PARAMS.value(QString::fromLatin1(doc::kOrientationKey)));
    }
    // The crop and the stored size describe the photo as it was placed; a file of another size
    // (edited elsewhere since) would not match them.
    if (loaded.size() != QSize(m_fotoSzer, m_fotoWys)) {
        // A missing translation comes back empty, and the English text takes its place. Like a
        // failed load, this path returns before m_full is touched, so earlier tool results
        // survive.
        QString text = doc::LangText(4002, m_sourcePath);
        if (text.isEmpty())
            text = QStringLiteral("The file \"%1\" no longer has the size of the photo being edited; it was not "
                                  "reloaded.")
                       .arg(m_sourcePath);
        doc::LogError(kTag + QStringLiteral("RFF.2"), text, true);
        UpdateReloadAction();
        return;
    }
    m_full = imaging::toPremultiplied(loaded);
    // Set without comparing pixels, unlike after a tool: a reloaded file counts as a new photo and
    // is stored at commit.
    m_fullChanged = true;
    SetEditorPreview(m_full);
    RedrawEditor();
    m_modified = true;
    UpdateReloadAction();
}

// Builds the edited record and its images and gives them to the host in one call at the end. The
// steps build on each other: the crop sets the frame, the frame sets aspect and quality, and the
// finished record is what gets rendered.
void TForm_ObjPhoto::CommitPhotoEdit()
{
    if (!m_obj)
        return;
    WaitCursor wait;
    // The changes go into a copy, so the borrowed record is not half edited while the images are
    // being made.
    doc::TObj edited = *m_obj;
    const doc::Rect k = crop::PhotoKadrFromCrop(m_crop, m_sx, m_sy, QSize(m_fotoSzer, m_fotoWys));
    edited.PARAMS.setValue(QStringLiteral("Kadr"), doc::RectToText(k.X, k.Y, k.Width, k.Height));
    // Moving the crop or resizing it by a corner keeps the proportions, so the object's frame is
    // left as it is in those cases.
    if (m_proportionsChanged)
        render::FitFrameToCrop(edited);
    // What the record would read back from its row: the aspect and the print quality of the new crop.
    edited.Aspect = doc::TObj::aspectOf(edited.SZER, edited.WYS);
    const render::TGenArkusz &g = m_host.geometry();
    edited.UpdateQuality({g.Dpi(), g.LowRes1(), g.LowRes2()});
    m_host.locateObject(edited);
    std::optional<QImage> texture;
    if (m_fullChanged && !m_full.isNull()) {
        // The changed photo has not been stored yet, so the texture is rendered from the image in
        // memory. The reduced copy, 900 by 600 for a photo of 3000 by 2000, leaves fewer pixels to
        // render.
        const QImage source = doc::ScaleImage(m_full, 0.3f);
        texture = m_host.renderObjectFrom(edited, source);
    } else {
        texture = m_host.renderObjectBitmap(edited);
    }
    std::optional<QImage> shadow;
    // The shadow is derived from the texture, so without a texture there is none either.
    if (texture && m_host.hasShadowTexture(edited))
        shadow = doc::RenderObjectShadow(*texture, edited);
    // A null pointer tells the host that there is no such image to hand over; for the full-size
    // photo it means unchanged. The others point to locals and are valid for this call only.
    m_host.storePhotoImages(edited, m_fullChanged && !m_full.isNull() ? &m_full : nullptr, texture ? &*texture : nullptr,
                            shadow ? &*shadow : nullptr);
}

void TForm_ObjPhoto::aOKExecute()
{
    // Commits even when nothing was changed; m_modified matters only for the question at closing.
    CommitPhotoEdit();
    m_modified = false;
    accept();
}

void TForm_ObjPhoto::aCancelExecute()
{
    // Drops the changes without asking. With the flag cleared, a close event on the way out would
    // pass without the question too.
    m_modified = false;
    reject();
}

// Closing the window with changes pending asks first. Yes commits and No discards; Cancel ignores
// the event, so the dialog stays open with its changes and the flag still set.
void TForm_ObjPhoto::closeEvent(QCloseEvent *event)
{
    if (!m_modified) {
        QDialog::closeEvent(event);
        return;
    }
    switch (m_host.askYesNoCancel(m_host.text(4000, windowTitle()),
                                  m_host.text(4001, QStringLiteral("The photo has been changed. Do you want to save the "
                                                                   "changes?")))) {
    case ObjectDialogHost::Reply::Yes:
        CommitPhotoEdit();
        m_modified = false;
        // QDialog's own closeEvent ends in reject, which would make Execute report a cancelled
        // edit, so this branch finishes with Accepted itself.
        done(QDialog::Accepted);
        event->accept();
        break;
    case ObjectDialogHost::Reply::No:
        m_modified = false;
        QDialog::closeEvent(event);
        break;
    case ObjectDialogHost::Reply::Cancel: event->ignore(); break;
    }
}

void TForm_ObjPhoto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Timer1.start();
}

void TForm_ObjPhoto::ReleaseState()
{
    Timer1.stop();
    m_full = QImage();
    m_cached = QImage();
    // A null back buffer also turns RedrawEditor into a no-op until the next load. The crop, ratio
    // and scales are not reset here, since a successful load sets them anew.
    m_back = QImage();
    Image1->picture = QImage();
    m_fullChanged = false;
    m_modified = false;
}

} // namespace zv::ed
