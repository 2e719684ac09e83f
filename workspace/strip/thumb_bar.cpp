/*
 * Shows an album's sheets as a row or column of thumbnails and lets the user pick, reorder, insert
 * and delete them. FillThumbBar reads the sheet rows into a list of entries, and each entry gets
 * its widgets only when its slot comes into view. Selection, press and hover are remembered as
 * sheet ids, so they survive a reordering of the list. Mouse events of the thumbnails and arrows
 * arrive through eventFilter, which turns them into clicks, drags, hovers and scroll steps. A
 * click moves the album's sheet cursor, while changes to the sheets themselves go to the host.
 * Sizes are computed first, then positions, then the selection frame and the arrows, since each
 * step reads the result of the one before.
 */
#include "workspace/strip/thumb_bar.h"

#include "document/album.h"
#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "platform/db/database.h"
#include "workspace/common/dialog_service.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>

namespace zv::ws {

namespace {

// The red part sits in the lowest byte and the blue in the third, the reverse of the usual RRGGBB
// order: 0x4040BF gives red 0xBF, green 0x40, blue 0x40. clNone carries no colour, so the caller's
// default stands in.
QColor fromTColor(doc::TColor c, QColor def)
{
    if (c == doc::clNone)
        return def;
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The arrows drawn in code, for an edition without arrow pictures.
QPixmap arrowPicture(int direction, bool hot)   // 0 left, 1 right, 2 up, 3 down
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hot ? QColor(0xD0, 0x30, 0x30) : QColor(0x60, 0x60, 0x60));
    QPolygon tri;
    switch (direction) {
    case 0: tri << QPoint(11, 2) << QPoint(11, 14) << QPoint(4, 8); break;
    case 1: tri << QPoint(5, 2) << QPoint(5, 14) << QPoint(12, 8); break;
    case 2: tri << QPoint(2, 11) << QPoint(14, 11) << QPoint(8, 4); break;
    default: tri << QPoint(2, 5) << QPoint(14, 5) << QPoint(8, 12); break;
    }
    p.drawPolygon(tri);
    return pm;
}

// Gives the fallback both for an absent file and for one that does not decode, so the result is
// null only if the fallback is. LoadThumbBarPictures passes the picture now in use, which
// therefore stays when the folder has no replacement.
QPixmap loadIfExists(const QString &path, const QPixmap &fallback)
{
    if (!QFileInfo(path).isFile())
        return fallback;
    QPixmap pm(path);
    return pm.isNull() ? fallback : pm;
}

const QString kSwapKind = QStringLiteral("ZAMIANAFOTKI");

// The kind of a drag that started in this program ("kind\nfile" under our own type); empty for
// any other drag.
QString ownDragKind(const QDropEvent &event)
{
    static const QString type = QStringLiteral("application/x-zorvintelle-drag");
    const QMimeData *mime = event.mimeData();
    // Qt gives a source object only for a drag begun in the same application, so a matching type
    // from another running copy is not enough.
    if (!event.source() || !mime || !mime->hasFormat(type))
        return QString();
    const QString text = QString::fromUtf8(mime->data(type));
    // "ZAMIANAFOTKI\nphoto.jpg" gives "ZAMIANAFOTKI". Without a line break indexOf gives -1, and
    // left(-1) returns the whole text, so a bare kind works too.
    return text.left(text.indexOf(u'\n'));
}

} // namespace

TFrame_ThumbBar::TFrame_ThumbBar(doc::Album &album, ThumbBarHost &host, QWidget *parent)
    : QWidget(parent), m_album(album), m_host(host)
{
    setObjectName(QStringLiteral("ThumbBar"));
    setAutoFillBackground(true);
    // The cursor is read through this replaceable function everywhere in the strip, so the hover
    // timers and drags can be driven without a real mouse.
    CursorPos = [] { return QCursor::pos(); };
    // Twice the system's distance, so that a slightly unsteady click still selects a sheet and
    // does not start moving it.
    m_dragDistance = 2 * QApplication::startDragDistance();

    m_shape1 = new QFrame(this);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->hide();
    m_imgToLeft = new QLabel(this);
    m_imgToLeft->setObjectName(QStringLiteral("imgToLeft"));
    m_imgToRight = new QLabel(this);
    m_imgToRight->setObjectName(QStringLiteral("imgToRight"));
    for (QLabel *a : {m_imgToLeft, m_imgToRight}) {
        a->hide();
        // The arrows take drops only to receive the drag events that make the strip scroll;
        // eventFilter ignores every move over them.
        a->setAcceptDrops(true);
        a->setAttribute(Qt::WA_Hover);
        a->installEventFilter(this);
    }
    m_backNormal = arrowPicture(0, false);
    m_backHot = arrowPicture(0, true);
    m_forwardNormal = arrowPicture(1, false);
    m_forwardHot = arrowPicture(1, true);
    m_upNormal = arrowPicture(2, false);
    m_upHot = arrowPicture(2, true);
    m_downNormal = arrowPicture(3, false);
    m_downHot = arrowPicture(3, true);

    aSheetIns = new QAction(QStringLiteral("Insert sheet"), this);
    aSheetIns->setObjectName(QStringLiteral("aSheetIns"));
    aSheetAdd = new QAction(QStringLiteral("Add sheet"), this);
    aSheetAdd->setObjectName(QStringLiteral("aSheetAdd"));
    aSheetDel = new QAction(QStringLiteral("Delete sheet"), this);
    aSheetDel->setObjectName(QStringLiteral("aSheetDel"));
    aThumbBarOnTop = new QAction(QStringLiteral("Thumbnail bar at the top"), this);
    aThumbBarOnTop->setObjectName(QStringLiteral("aThumbBarOnTop"));
    aThumbBarOnLeft = new QAction(QStringLiteral("Thumbnail bar at the left"), this);
    aThumbBarOnLeft->setObjectName(QStringLiteral("aThumbBarOnLeft"));
    // The group is exclusive, so checking one side unchecks the other. The actions are connected
    // through triggered, which setChecked does not emit; FillThumbBar and placeSide can therefore
    // set the marks without calling placeSide again.
    auto *group = new QActionGroup(this);
    for (QAction *a : {aThumbBarOnTop, aThumbBarOnLeft}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    aThumbBarOnTop->setChecked(true);
    connect(aSheetIns, &QAction::triggered, this, [this] { aSheetInsExecute(); });
    connect(aSheetAdd, &QAction::triggered, this, [this] { aSheetAddExecute(); });
    connect(aSheetDel, &QAction::triggered, this, [this] { aSheetDelExecute(); });
    connect(aThumbBarOnTop, &QAction::triggered, this, [this] { placeSide(false); });
    connect(aThumbBarOnLeft, &QAction::triggered, this, [this] { placeSide(true); });

    popmenuPasekMiniatur = new QMenu(this);
    popmenuPasekMiniatur->setObjectName(QStringLiteral("popmenuPasekMiniatur"));
    popmenuPasekMiniatur->addAction(aThumbBarOnTop);
    popmenuPasekMiniatur->addAction(aThumbBarOnLeft);
    popmenuMiniatura = new QMenu(this);
    popmenuMiniatura->setObjectName(QStringLiteral("popmenuMiniatura"));
    popmenuMiniatura->addActions({aSheetIns, aSheetAdd, aSheetDel});
    popmenuMiniatura->addSeparator();
    popmenuMiniatura->addActions({aThumbBarOnTop, aThumbBarOnLeft});
    connect(popmenuMiniatura, &QMenu::aboutToShow, this, [this] { popmenuMiniaturaPopup(); });
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // Each resize restarts this timer, so during a run of resizes the selection is scrolled into
    // view once, 50 ms after the last of them.
    m_timerPanelResize.setSingleShot(true);
    m_timerPanelResize.setInterval(50);
    connect(&m_timerPanelResize, &QTimer::timeout, this, [this] { ScrollSelectionIntoView(); });
    m_timerZmianaStrony.setInterval(1000);
    connect(&m_timerZmianaStrony, &QTimer::timeout, this, [this] { timerZmianaStronyTimer(); });
    connect(&m_timerPrzesunMiniatury, &QTimer::timeout, this, [this] { timerPrzesunMiniaturyTimer(); });
    // The default look until a skin document says otherwise: without it the selection frame
    // would have no colour at all.
    ApplyThumbBarSkin(doc::TIniStrings());
}

TFrame_ThumbBar::~TFrame_ThumbBar() = default;

// --- Filling ----------------------------------------------------------------------------------

void TFrame_ThumbBar::FillThumbBar(db::DataSet &sheets, float spreadAspect, bool onLeft)
{
    // The loop below moves the data set's cursor over every row, so the current record is kept
    // here and put back before the hook pause ends.
    const int recNo = sheets.recNo();
    m_spreadAspect = spreadAspect;
    m_onLeft = onLeft;
    aThumbBarOnTop->setChecked(!onLeft);
    aThumbBarOnLeft->setChecked(onLeft);
    // Must come before the loop: it resets m_currentId, which the loop sets again on reaching the
    // current record.
    freeThumbs();
    // Only a pointer is kept, for reading stored pictures later when thumbnails scroll in. The
    // transaction has to outlive that use; ClearThumbBar drops the pointer.
    m_sheetRows = &sheets.transaction();
    {
        db::ScrollHookPause pause(sheets);
        const int n = sheets.recordCount();
        for (int r = 1; r <= n; ++r) {
            sheets.setRecNoSilently(r);
            Entry e;
            e.Id = sheets.asInt(QStringLiteral("ID"));
            e.Kolej = sheets.asInt(QStringLiteral("KOLEJ"));
            e.Uklad = sheets.asString(QStringLiteral("UKLAD")).trimmed();
            e.Movable = ThumbMovable(e.Kolej, e.Uklad);
            if (r == 1)
                m_coverFirst = e.Kolej == 0;
            // The widgets, and the stored picture they show, are made when the thumbnail first
            // comes into view: an album of hundreds of sheets shows a dozen of them.
            if (r == recNo)
                m_currentId = e.Id;
            m_thumbs.append(e);
        }
        sheets.setRecNoSilently(recNo);
    }
    LayoutThumbs();
    placeSelectionFrame();
    // The pictures depend on the side the strip is on and give the arrow labels their size, which
    // UpdateScrollArrows needs to centre them. This order has to stay.
    showArrowPictures(true);
    UpdateScrollArrows();
    m_shape1->setVisible(currentIndex() >= 0);
    m_imgToLeft->raise();
    m_imgToRight->raise();
}

// With the transaction pointer gone, storedPicture returns a null image and runs no query, so the
// strip no longer depends on the album's database.
void TFrame_ThumbBar::ClearThumbBar()
{
    freeThumbs();
    m_sheetRows = nullptr;
    UpdateScrollArrows();
    m_shape1->hide();
}

void TFrame_ThumbBar::freeThumbs()
{
    for (Entry &e : m_thumbs) {
        // An entry that never came into view has no widgets; the three are made together, so
        // testing one is enough.
        if (!e.Thumb)
            continue;
        // Deleted later: a click handler of a thumbnail may be what refills the strip.
        e.Shape->hide();
        // Deferred deletion happens only back in the event loop, so without hiding them the old
        // widgets would stay visible among the new ones.
        e.Thumb->hide();
        e.Label->hide();
        e.Shape->deleteLater();
        e.Thumb->deleteLater();
        e.Label->deleteLater();
    }
    m_thumbs.clear();
    m_currentId = 0;
    m_pressedId = 0;
    m_hoveredId = 0;
    m_thumbDragging = false;
    m_thumbsReordered = false;
    m_leftPressed = false;
}

// Id 0 stands for no sheet, which is how a cleared selection, press or hover turns into index -1.
int TFrame_ThumbBar::indexOfId(int id) const
{
    if (id == 0)
        return -1;
    for (int k = 0; k < m_thumbs.size(); ++k)
        if (m_thumbs[k].Id == id)
            return k;
    return -1;
}

// Finds the entry by its picture or its label. The frame behind them is not looked for, as it has
// no event filter. Widgets that freeThumbs has given up are no longer in the list and give -1.
int TFrame_ThumbBar::indexOfWidget(const QObject *w) const
{
    for (int k = 0; k < m_thumbs.size(); ++k)
        if (m_thumbs[k].Thumb == w || m_thumbs[k].Label == w)
            return k;
    return -1;
}

void TFrame_ThumbBar::makeWidgets(int index)
{
    Entry &e = m_thumbs[index];
    if (e.Thumb)
        return;
    // The id is padded to four digits: sheet 7 gets "Shape0007", "Thumb0007" and "Label0007".
    // timerZmianaStronyTimer recognises a thumbnail by the "Thumb" at the start of its name.
    const QString digits = QStringLiteral("%1").arg(e.Id, 4, 10, QLatin1Char('0'));
    e.Shape = new QFrame(this);
    e.Shape->setObjectName(QStringLiteral("Shape") + digits);
    e.Thumb = new QLabel(this);
    e.Thumb->setObjectName(QStringLiteral("Thumb") + digits);
    e.Thumb->setScaledContents(true);
    e.Thumb->setCursor(Qt::PointingHandCursor);
    e.Thumb->setProperty("uklad", e.Uklad);   // kept as data: the strip shows no hints
    e.Thumb->setProperty("sheetId", e.Id);
    e.Thumb->setMouseTracking(true);
    e.Thumb->setAcceptDrops(true);
    // A picture handed to SetThumbImage before the widgets existed is newer than the stored one
    // and wins. PictureSet marks it, so even an empty image given that way keeps the database from
    // being asked.
    const QImage picture = e.PictureSet ? e.Picture : storedPicture(e.Id);
    if (!picture.isNull())
        e.Thumb->setPixmap(QPixmap::fromImage(picture));
    // The label now holds the pixmap, so the image copy is released and does not take memory
    // twice.
    e.Picture = QImage();
    e.Label = new QLabel(this);
    e.Label->setObjectName(QStringLiteral("Label") + digits);
    e.Label->setAlignment(Qt::AlignCenter);
    e.Label->setFont(m_font.toQFont());
    // The text has to be in place before placeEntry, which works out the label's width from its
    // length.
    e.Label->setText(ThumbLabelText(index, m_coverFirst));
    for (QWidget *w : {static_cast<QWidget *>(e.Thumb), static_cast<QWidget *>(e.Label)}) {
        w->installEventFilter(this);
        w->setAttribute(Qt::WA_Hover);
    }
    updateLabelLook(index);
    placeEntry(e, thumbPlace(index));
    // Widgets added to a parent that is already visible stay hidden until shown.
    e.Shape->show();
    e.Thumb->show();
    e.Label->show();
}

QImage TFrame_ThumbBar::storedPicture(int sheetId) const
{
    QImage picture;
    if (!m_sheetRows)
        return picture;
    // The album's own transaction sees the sheet rows posted since the strip was filled.
    try {
        db::Query q(*m_sheetRows);
        q.setSql(QStringLiteral("select MINIATURA from ARKUSZE where ID = :id"));
        q.bind(QStringLiteral("id"), sheetId);
        q.exec();
        if (q.next())
            picture.loadFromData(q.value(QStringLiteral("MINIATURA")).toByteArray());
        q.close();
    } catch (const Exception &) {
        // A thumbnail that cannot be read stays blank, as one never rendered does.
    }
    return picture;
}

bool TFrame_ThumbBar::slotInView(QPoint at) const
{
    // A strip with no room yet (the album fills it before the window gives it its size) shows
    // nothing: its thumbnails are made once it has a size they fit in.
    if (rect().isEmpty() || m_sizes.ThumbWidth <= 0 || m_sizes.ThumbHeight <= 0)
        return false;
    // The slot includes the 2-pixel rim of the frame. For a thumbnail 100 wide in a horizontal
    // strip, x = -101 covers -103 to 0 and still counts as in view, while x = -102 ends at -1 and
    // does not.
    return QRect(at.x() - 2, at.y() - 2, m_sizes.ThumbWidth + 4, m_sizes.ThumbHeight + 4).intersects(rect());
}

// Tests where the widgets stand now, not where their slot is, so the entry must already have them.
// The label is tested as well because a long text can make it wider than its thumbnail.
bool TFrame_ThumbBar::inView(const Entry &e) const
{
    return e.Shape->geometry().intersects(rect()) || e.Label->geometry().intersects(rect());
}

QLabel *TFrame_ThumbBar::thumbAt(int index) const
{
    if (index < 0 || index >= m_thumbs.size())
        return nullptr;
    // Making a thumbnail's widgets, or moving ones out of view to its slot, changes nothing
    // anyone sees: callers get the widgets where the layout puts them.
    auto *self = const_cast<TFrame_ThumbBar *>(this);
    const Entry &e = m_thumbs[index];
    if (!e.Thumb)
        self->makeWidgets(index);
    else if (!(m_thumbDragging && e.Id == m_pressedId) && !inView(e))
        self->placeEntry(e, thumbPlace(index));
    return e.Thumb;
}

QLabel *TFrame_ThumbBar::labelAt(int index) const
{
    // thumbAt has to run first: it makes the label along with the thumbnail and rejects an index
    // out of range.
    return thumbAt(index) ? m_thumbs[index].Label : nullptr;
}

int TFrame_ThumbBar::sheetIdAt(int index) const
{
    return index >= 0 && index < m_thumbs.size() ? m_thumbs[index].Id : 0;
}

// recNo counts from 1, as the data set does. A number outside the list gives id 0, which means no
// selection, and the frame is hidden.
void TFrame_ThumbBar::SelectThumb(int recNo)
{
    if (m_thumbs.isEmpty())
        return;
    const int old = currentIndex();
    // Undoes the raising done by thumbPressed, so that the pressed sheet's frame goes back behind
    // the thumbnails.
    if (const int p = pressedIndex(); p >= 0 && m_thumbs[p].Shape)
        m_thumbs[p].Shape->lower();
    m_currentId = sheetIdAt(recNo - 1);
    placeSelectionFrame();
    if (old >= 0)
        updateLabelLook(old);
    if (currentIndex() >= 0)
        updateLabelLook(currentIndex());
    m_shape1->setVisible(currentIndex() >= 0);
    ScrollSelectionIntoView();
}

void TFrame_ThumbBar::SetCurrentThumbImage(const QImage &bitmap)
{
    // Without a selection the index is -1 and the number 0, which SetThumbImage turns away.
    SetThumbImage(bitmap, currentIndex() + 1);
}

void TFrame_ThumbBar::SetThumbImage(const QImage &bitmap, int n)
{
    if (n < 1 || n > m_thumbs.size())
        return;
    Entry &e = m_thumbs[n - 1];
    if (e.Thumb) {
        e.Thumb->setPixmap(QPixmap::fromImage(bitmap));
    } else {
        // No widgets yet: the image waits in the entry until makeWidgets uses it.
        e.Picture = bitmap;
        e.PictureSet = true;
    }
}

void TFrame_ThumbBar::LoadThumbBarPictures(const QString &folder)
{
    const QString f = folder.endsWith(u'/') ? folder : folder + u'/';
    m_backNormal = loadIfExists(f + "ThumbnailsLeft_activ.png", m_backNormal);
    m_backHot = loadIfExists(f + "ThumbnailsLeft_hot.png", m_backHot);
    m_forwardNormal = loadIfExists(f + "ThumbnailsRight_activ.png", m_forwardNormal);
    m_forwardHot = loadIfExists(f + "ThumbnailsRight_hot.png", m_forwardHot);
    m_upNormal = loadIfExists(f + "ThumbnailsUp_activ.png", m_upNormal);
    m_upHot = loadIfExists(f + "ThumbnailsUp_hot.png", m_upHot);
    m_downNormal = loadIfExists(f + "ThumbnailsDown_activ.png", m_downNormal);
    m_downHot = loadIfExists(f + "ThumbnailsDown_hot.png", m_downHot);
    // The label backgrounds are kept as paths because the style sheet loads them itself. Unlike
    // the arrows, a missing file clears the path, and updateLabelLook then paints a flat colour.
    const auto picture = [](const QString &path) { return QFileInfo(path).isFile() ? path : QString(); };
    m_labelActive = picture(f + "ThumbnailsLabel_activ.png");
    m_labelInactive = picture(f + "ThumbnailsLabel_noactiv.png");
    showArrowPictures(true);
}

void TFrame_ThumbBar::ApplyThumbBarSkin(const doc::TIniStrings &skin)
{
    const QString s = QStringLiteral("TThumbPage");
    // A missing key reads as the default text, and a value that comes out as clNone falls back to
    // the default's colour, so each key always yields a usable colour.
    const auto colour = [&](const char *key, const char *def) {
        return fromTColor(doc::TextToTColor(skin.ReadString(s, QLatin1String(key), QLatin1String(def))),
                          fromTColor(doc::TextToTColor(QLatin1String(def)), Qt::black));
    };
    m_borderColor = colour("BorderColor", "808080");
    m_borderColorHot = colour("BorderColorHot", "FF0000");
    m_color = colour("Color", "FFFFFF");
    m_font = doc::TextToFont(skin.ReadString(s, QStringLiteral("Font"), QStringLiteral("Tahoma;8;0;000000;1")));
    m_fontHotColor = colour("FontHotColor", "FFFFFF");
    m_metrics.Margin = skin.ReadInteger(s, QStringLiteral("Margin"), 7);
    m_selBorderColor = colour("SelBorderColor", "BF4040");
    m_selColor = colour("SelColor", "FF0000");
    m_metrics.SelWidth = skin.ReadInteger(s, QStringLiteral("SelWidth"), 3);
    m_metrics.Space = skin.ReadInteger(s, QStringLiteral("Space"), 10);
    // Only the selection frame is restyled here. Thumbnails take the stored font when they are
    // made and the colours when their look is next updated; the margins count from the next
    // LayoutThumbs.
    m_shape1->setStyleSheet(QStringLiteral("QFrame { border: 1px solid %1; background: %2; }")
                                .arg(m_selBorderColor.name(), m_selColor.name()));
}

// --- Prices -----------------------------------------------------------------------------------

void TFrame_ThumbBar::LoadPriceList(db::Transaction &master, int productId)
{
    m_priceList.LoadPriceList(master, productId);
}

void TFrame_ThumbBar::RecalculateAlbumPrice()
{
    // The price depends on the page count, which follows from the number of sheets and from
    // whether the first is a cover, so every insert and delete on this strip's menu calls this
    // afterwards.
    order::RecalculateAlbumPrice(m_album, m_priceList, order::PageCount(thumbCount(), m_coverFirst));
}

// --- Layout -----------------------------------------------------------------------------------

int TFrame_ThumbBar::panelAcross() const
{
    // The size across the row of thumbnails, which decides how large they can be; panelLength is
    // the size along the row, in which they scroll.
    return m_onLeft ? width() : height();
}

int TFrame_ThumbBar::panelLength() const
{
    return m_onLeft ? height() : width();
}

SelectionFrame TFrame_ThumbBar::currentSelection() const
{
    // The frame widget itself holds the selection's position, so callers must place it before they
    // rely on this.
    const QRect g = m_shape1->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void TFrame_ThumbBar::setFirst(int first)
{
    (m_onLeft ? m_firstTop : m_firstLeft) = first;
}

QPoint TFrame_ThumbBar::thumbPlace(int index) const
{
    // Only the first slot's position is stored, so scrolling changes one number. With a first
    // position of 10 and a pitch of 110, index 3 stands at 10 + 3 * 110 = 340.
    const int along = (m_onLeft ? m_firstTop : m_firstLeft) + index * m_sizes.pitch();
    const int across = AcrossPosition(m_metrics);
    return m_onLeft ? QPoint(across, along) : QPoint(along, across);
}

void TFrame_ThumbBar::LayoutThumbs()
{
    m_sizes = ComputeThumbSizes(panelAcross(), m_spreadAspect, m_onLeft, m_metrics);
    // Read before anything moves: the frame's old place tells FirstPosition where the selection
    // stood before the new sizes. With no selection the first sheet is used as the current one.
    const SelectionFrame sel = currentSelection();
    const int cur = std::max(currentIndex(), 0);
    const int first = FirstPosition(thumbCount(), panelLength(), m_sizes, cur, m_onLeft ? sel.Top : sel.Left,
                                    m_onLeft ? sel.Height : sel.Width);
    m_firstLeft = m_onLeft ? AcrossPosition(m_metrics) : first;
    m_firstTop = m_onLeft ? first : AcrossPosition(m_metrics);
    repositionAll();
}

void TFrame_ThumbBar::placeEntry(const Entry &e, QPoint at)
{
    // The computed sizes can be negative in a strip that is too small, so they are cut off at 0.
    e.Thumb->setGeometry(at.x(), at.y(), std::max(m_sizes.ThumbWidth, 0), std::max(m_sizes.ThumbHeight, 0));
    e.Thumb->raise();
    e.Shape->setGeometry(at.x() - 2, at.y() - 2, m_sizes.ThumbWidth + 4, m_sizes.ThumbHeight + 4);
    e.Shape->lower();
    // An estimate of one font size per character plus 20 for padding: "12" at size 8 gives 2 * 8 +
    // 20 = 36. On a thumbnail 100 wide the label then starts (100 - 36) / 2 = 32 from its left
    // edge and sits on its bottom edge.
    const int w = int(e.Label->text().size()) * m_font.Size + 20;
    const int h = e.Label->fontMetrics().height() + 2;
    e.Label->setGeometry(at.x() + (m_sizes.ThumbWidth - w) / 2, at.y() + m_sizes.ThumbHeight - h, w, h);
    e.Label->raise();
}

void TFrame_ThumbBar::repositionAll(int except)
{
    // Only what is or was in view moves: a thumbnail that stays outside keeps its old place
    // until it comes in, so a scroll step costs the same for any number of sheets.
    for (int k = 0; k < m_thumbs.size(); ++k) {
        // The dragged thumbnail follows the mouse, so a scroll during the drag must not pull it
        // back to its slot.
        if (k == except)
            continue;
        Entry &e = m_thumbs[k];
        const QPoint at = thumbPlace(k);
        if (!e.Thumb) {
            if (slotInView(at))
                makeWidgets(k);
        } else if (slotInView(at) || inView(e)) {
            placeEntry(e, at);
        }
    }
    placeSelectionFrame();
}

QPoint TFrame_ThumbBar::thumbPos(int index) const
{
    // Every thumbnail but the one being dragged stands at its slot, wherever its widgets were
    // last put.
    const Entry &e = m_thumbs[index];
    if (m_thumbDragging && e.Id == m_pressedId && e.Thumb)
        return e.Thumb->pos();
    return thumbPlace(index);
}

void TFrame_ThumbBar::placeSelectionFrame()
{
    const int cur = currentIndex();
    if (cur < 0)
        return;
    const QPoint at = thumbPos(cur);
    const SelectionFrame f = SelectionFrameFor(at.x(), at.y(), m_sizes, m_metrics);
    m_shape1->setGeometry(f.Left, f.Top, f.Width, f.Height);
    // Lowered after the thumbnails' own frames, so it ends up beneath all of them.
    m_shape1->lower();
}

void TFrame_ThumbBar::updateLabelLook(int index)
{
    const Entry &e = m_thumbs[index];
    if (!e.Thumb)
        return;   // its widgets take the look when they are made
    // The label is highlighted for the selected and the hovered sheet alike, but the hot border
    // below is for the hovered one only.
    const bool active = e.Id == m_currentId || e.Id == m_hoveredId;
    const QColor text = active ? m_fontHotColor : fromTColor(m_font.Color, Qt::black);
    e.Label->setProperty("active", active);
    const QString &fill = active ? m_labelActive : m_labelInactive;
    QString css = QStringLiteral("QLabel { color: %1; ").arg(text.name());
    if (fill.isEmpty())
        css += active ? QStringLiteral("background: #c04040; ") : QStringLiteral("background: #e0e0e0; ");
    else
        css += QStringLiteral("border-image: url(\"%1\") 0 0 0 0 stretch stretch; ").arg(fill);
    e.Label->setStyleSheet(css + u'}');
    e.Shape->setStyleSheet(QStringLiteral("QFrame { border: 1px solid %1; background: %2; }")
                               .arg((e.Id == m_hoveredId ? m_borderColorHot : m_borderColor).name(), m_color.name()));
}

void TFrame_ThumbBar::showArrowPictures(bool hot)
{
    m_imgToLeft->setPixmap(m_onLeft ? (hot ? m_upHot : m_upNormal) : (hot ? m_backHot : m_backNormal));
    m_imgToRight->setPixmap(m_onLeft ? (hot ? m_downHot : m_downNormal) : (hot ? m_forwardHot : m_forwardNormal));
    // The arrow pictures may differ in size, so the labels are fitted to them; UpdateScrollArrows
    // places the arrows by that size.
    m_imgToLeft->adjustSize();
    m_imgToRight->adjustSize();
}

void TFrame_ThumbBar::UpdateScrollArrows()
{
    const int first = firstPosition();
    const bool back = !m_thumbs.isEmpty() && ScrollBackArrowVisible(first, m_sizes);
    const bool forward = !m_thumbs.isEmpty() && ScrollForwardArrowVisible(first, thumbCount(), panelLength(), m_sizes);
    const QSize b = m_imgToLeft->size();
    const QSize f = m_imgToRight->size();
    if (!m_onLeft) {
        m_imgToLeft->move(0, (height() - b.height()) / 2);
        m_imgToRight->move(width() - f.width(), (height() - f.height()) / 2);
    } else {
        m_imgToLeft->move((width() - b.width()) / 2, 0);
        m_imgToRight->move((width() - f.width()) / 2, height() - f.height());
    }
    m_imgToLeft->setVisible(back);
    m_imgToRight->setVisible(forward);
    m_imgToLeft->raise();
    m_imgToRight->raise();
}

void TFrame_ThumbBar::ScrollThumbs(int target)
{
    // Callers may ask for any position, as clickArrow does at the ends of the strip; the clamp
    // here is what limits it.
    target = ClampScrollTarget(target, thumbCount(), panelLength(), m_sizes);
    const int dragged = m_thumbDragging ? pressedIndex() : -1;
    const QList<int> steps = ScrollSteps(firstPosition(), target);
    for (int i = 0; i < steps.size(); ++i) {
        setFirst(steps[i]);
        repositionAll(dragged);
        // Lets each step be painted, so the scroll is seen as movement. After the last step the
        // caller's own return to the event loop does that.
        if (i + 1 < steps.size())
            QCoreApplication::processEvents();
    }
}

void TFrame_ThumbBar::ScrollSelectionIntoView()
{
    if (currentIndex() < 0)
        return;
    const SelectionFrame s = currentSelection();
    // An empty result means that no scroll is called for. The arrows are refreshed either way,
    // since callers also come here after a change of size or selection.
    const auto target = ScrollIntoViewTarget(firstPosition(), m_onLeft ? s.Top : s.Left,
                                             m_onLeft ? s.Height : s.Width, panelLength());
    if (target)
        ScrollThumbs(*target);
    UpdateScrollArrows();
}

void TFrame_ThumbBar::clickArrow(bool back)
{
    QLabel *arrow = back ? m_imgToLeft : m_imgToRight;
    showArrowPictures(false);
    // Going back moves the first slot forward by one pitch, which brings earlier sheets in: from
    // -210 with a pitch of 110 it goes to -100, and a forward click goes to -320, both before
    // clamping.
    ScrollThumbs(firstPosition() + (back ? m_sizes.pitch() : -m_sizes.pitch()));
    UpdateScrollArrows();
    if (arrow->underMouse())
        showArrowPictures(true);
}

void TFrame_ThumbBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_thumbs.isEmpty()) {
        UpdateScrollArrows();
        return;
    }
    LayoutThumbs();
    placeSelectionFrame();
    UpdateScrollArrows();
    m_timerPanelResize.start();
}

void TFrame_ThumbBar::placeSide(bool left)
{
    (left ? aThumbBarOnLeft : aThumbBarOnTop)->setChecked(true);
    // Worked out from the sizes of the side being left, so it has to come before LayoutThumbs
    // replaces them.
    const int size = SideChangeStripSize(m_sizes, m_spreadAspect, left, m_metrics);
    // Set before the host moves the strip, because a resize during that call lays the thumbnails
    // out by this flag.
    m_onLeft = left;
    m_host.PlaceThumbBar(left, size);
    LayoutThumbs();
    placeSelectionFrame();
    showArrowPictures(true);
    UpdateScrollArrows();
}

// --- Mouse ------------------------------------------------------------------------------------

bool TFrame_ThumbBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_imgToLeft || watched == m_imgToRight) {
        const bool back = watched == m_imgToLeft;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                clickArrow(back);
            return true;
        case QEvent::Enter:
        case QEvent::Leave:
            showArrowPictures(event->type() == QEvent::Enter);
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Never a drop target: the enter is taken only so that the moves keep coming.
            auto *de = static_cast<QDragMoveEvent *>(event);
            DragOverArrow(back, ownDragKind(*de), static_cast<QWidget *>(watched)->mapToGlobal(de->position().toPoint()));
            if (event->type() == QEvent::DragEnter)
                de->acceptProposedAction();
            else
                de->ignore();
            return true;
        }
        default:
            return false;
        }
    }
    const int k = indexOfWidget(watched);
    // A thumbnail waiting for deletion after a refill still sends its events here but has no entry
    // any more.
    if (k < 0)
        return QWidget::eventFilter(watched, event);
    const Entry &e = m_thumbs[k];
    // Label positions in the thumbnail's coordinates.
    const QPoint offset = watched == e.Label ? e.Label->pos() - e.Thumb->pos() : QPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        thumbPressed(k, me->position().toPoint() + offset, me->button());
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        thumbMoved(k, me->position().toPoint() + offset, me->buttons());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && !m_thumbDragging)
            thumbClicked(k);   // the click comes before the release, so a drag's end is no click
        // The click above can load a sheet and refill the strip, which leaves k and e out of date,
        // so the widget is looked up again and the release is dropped if it has gone.
        if (indexOfWidget(watched) >= 0)
            thumbReleased(indexOfWidget(watched));
        return true;
    }
    case QEvent::ContextMenu: {
        auto *ce = static_cast<QContextMenuEvent *>(event);
        // The press that came before has already set m_pressedId, whatever the button, and the
        // menu's commands act on that sheet.
        popmenuMiniatura->popup(ce->globalPos());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *de = static_cast<QDragMoveEvent *>(event);
        if (watched == e.Thumb)
            DragOverThumb(k, ownDragKind(*de), e.Thumb->mapToGlobal(de->position().toPoint()));
        if (event->type() == QEvent::DragEnter)
            de->acceptProposedAction();
        else
            de->ignore();
        return true;
    }
    case QEvent::Enter:
        setHover(k, true);
        return false;
    case QEvent::Leave:
        setHover(k, false);
        return false;
    default:
        return false;
    }
}

void TFrame_ThumbBar::setHover(int index, bool inside)
{
    const int id = m_thumbs[index].Id;
    // The mouse may reach a thumbnail before the last one hears it left (a leave lost to a
    // menu or a drag, or coming late): the hover moves, and a late leave changes nothing.
    if (!inside && m_hoveredId != id)
        return;
    // Moving from sheet 5 to sheet 6 without a leave: 5 is found as the old one and loses its
    // highlight here, 6 gets it, and the late leave of 5 stops at the test above.
    const int old = indexOfId(m_hoveredId);
    m_hoveredId = inside ? id : 0;
    if (old >= 0 && old != index)
        updateLabelLook(old);
    updateLabelLook(index);
}

// Marks a sheet as pressed without a mouse event, for the menu commands. An index out of range
// leaves none pressed.
void TFrame_ThumbBar::pressThumb(int index)
{
    m_pressedId = sheetIdAt(index);
}

void TFrame_ThumbBar::thumbPressed(int index, QPoint posInThumb, Qt::MouseButton button)
{
    const Entry &e = m_thumbs[index];
    // The grip point inside the thumbnail; DragThumb keeps it under the cursor.
    m_thumbPressPoint = posInThumb;
    m_pressedId = e.Id;
    if (e.Id == m_currentId)
        m_shape1->raise();
    e.Shape->raise();
    e.Thumb->raise();
    e.Label->raise();
    m_imgToLeft->raise();
    m_imgToRight->raise();
    // Only a left press can turn into a drag, though any button marks the sheet for the menu.
    m_leftPressed = button == Qt::LeftButton;
}

void TFrame_ThumbBar::thumbMoved(int index, QPoint posInThumb, Qt::MouseButtons buttons)
{
    if (m_leftPressed && !m_thumbDragging && (buttons & Qt::LeftButton) && m_thumbs[index].Id == m_pressedId) {
        const QPoint d = posInThumb - m_thumbPressPoint;
        // The move has to exceed the distance on one axis: with a distance of 20, a move of 20 is
        // still a click and 21 starts the drag.
        if (std::abs(d.x()) > m_dragDistance || std::abs(d.y()) > m_dragDistance) {
            // A sheet that may not move never enters the drag state, so releasing the button over
            // it still counts as a click.
            m_thumbDragging = m_thumbs[index].Movable;
            if (m_thumbDragging)
                m_thumbs[index].Label->hide();
        }
    }
    if (!m_thumbDragging || m_thumbs[index].Id != m_pressedId)
        return;
    DragThumb(index, posInThumb);
    // The mouse stays grabbed by the dragged thumbnail, so the arrow gets no events of its own and
    // is looked for under the cursor. Every move restarts the half second, and the strip scrolls
    // only once the mouse rests.
    QWidget *under = childAt(mapFromGlobal(CursorPos()));
    if (under == m_imgToLeft || under == m_imgToRight) {
        m_hoverCursor = CursorPos();
        m_hoverControl = under;
        m_timerPrzesunMiniatury.start(500);
    }
}

void TFrame_ThumbBar::DragThumb(int index, QPoint m)
{
    // A copy, because the move within the list below would leave a reference pointing at another
    // entry. The widget pointers in it stay good.
    Entry dragged = m_thumbs[index];
    // m is measured inside the thumbnail, which moves along, so the difference to the grip is the
    // step still to make: gripped at (30, 20) and now at (45, 20), it moves 15 to the right.
    const QPoint to = dragged.Thumb->pos() + (m - m_thumbPressPoint);
    dragged.Thumb->move(to);
    dragged.Shape->move(to - QPoint(2, 2));

    QList<int> positions;
    QList<bool> movable;
    for (int k = 0; k < m_thumbs.size(); ++k) {
        const QPoint at = thumbPos(k);
        positions << (m_onLeft ? at.y() : at.x());
        movable << m_thumbs[k].Movable;
    }
    const std::optional<DragDisplacement> d = DragStep(positions, movable, index, firstPosition(), m_sizes);
    if (d) {
        const Entry &shifted = m_thumbs[d->Index];
        const QPoint across = thumbPlace(d->Index);
        // One out of view keeps no widgets to move: it is made at its new slot when it comes in.
        if (shifted.Thumb) {
            // The neighbour takes over the dragged sheet's old index and so its page text. It is
            // placed before the list changes, while both indexes still mean the old order.
            shifted.Label->setText(ThumbLabelText(index, m_coverFirst));
            placeEntry(shifted, m_onLeft ? QPoint(across.x(), d->Position) : QPoint(d->Position, across.y()));
        }
        // From here on the list has the new order, but the host hears of it only at the release,
        // however many neighbours were passed on the way.
        m_thumbs.move(index, d->Index);
        m_thumbsReordered = true;
        dragged.Shape->raise();
        dragged.Thumb->raise();
    }
    // The arrows stay on top, so that the mouse can rest on one while dragging.
    m_imgToLeft->raise();
    m_imgToRight->raise();
    if (dragged.Id == m_currentId) {
        const SelectionFrame f = SelectionFrameFor(dragged.Thumb->x(), dragged.Thumb->y(), m_sizes, m_metrics);
        m_shape1->setGeometry(f.Left, f.Top, f.Width, f.Height);
    }
}

void TFrame_ThumbBar::thumbReleased(int index)
{
    Q_UNUSED(index);
    const int dragged = pressedIndex();
    if (m_thumbDragging) {
        // Cleared before repositioning, since thumbPos reports the loose position while it is set
        // and the selection frame would miss the slot.
        m_thumbDragging = false;
        repositionAll();
    }
    if (m_thumbsReordered && dragged >= 0) {
        m_thumbs[dragged].Label->setText(ThumbLabelText(dragged, m_coverFirst));
        // Placed again where it already stands, because the new text can change the label's width
        // and centring.
        placeEntry(m_thumbs[dragged], m_thumbs[dragged].Thumb->pos());
        QList<int> ids;
        for (const Entry &e : m_thumbs)
            ids << e.Id;
        // Cleared before the host is told, so that nothing the host sets off here can take the
        // same reordering for a new one.
        m_thumbsReordered = false;
        m_host.ReorderSheets(ids, currentIndex() + 1);
    }
    m_thumbsReordered = false;
    // Looked up afresh, as the host may have refilled the strip, which leaves no pressed sheet.
    // Otherwise the label hidden at the start of the drag is shown again.
    if (const int p = pressedIndex(); p >= 0 && m_thumbs[p].Label) {
        m_thumbs[p].Label->show();
        m_thumbs[p].Label->raise();
    }
    m_imgToLeft->raise();
    m_imgToRight->raise();
    m_leftPressed = false;
}

void TFrame_ThumbBar::thumbClicked(int index)
{
    if (m_thumbDragging)
        return;
    // Taken before m_currentId changes, so that the sheet being left can lose its highlight.
    const int old = currentIndex();
    if (const int p = pressedIndex(); p >= 0 && m_thumbs[p].Shape)
        m_thumbs[p].Shape->lower();
    m_currentId = m_thumbs[index].Id;
    placeSelectionFrame();
    if (old >= 0)
        updateLabelLook(old);
    updateLabelLook(index);
    m_shape1->show();
    ScrollSelectionIntoView();
    // Paints the new selection before the sheet is loaded, so the click answers at once. The index
    // is looked up anew below, since events handled here may change the list.
    QCoreApplication::processEvents();
    // The sheet cursor's hook commits, loads the sheet and calls SelectThumb.
    m_album.sqlArkusze().setRecNo(indexOfId(m_currentId) + 1);
}

// --- Menu -------------------------------------------------------------------------------------

void TFrame_ThumbBar::popmenuMiniaturaPopup()
{
    const int p = pressedIndex();
    const Entry *e = p >= 0 ? &m_thumbs[p] : nullptr;
    const ThumbMenuState s = ThumbMenuEnabling(m_priceList, thumbCount(), m_coverFirst, p, e ? e->Uklad : QString(),
                                               e && e->Movable);
    aSheetAdd->setEnabled(s.SheetAdd);
    // Inserting and deleting need a pressed sheet, so both stay off without one, whatever the
    // price list allows. Adding does not need one.
    aSheetIns->setEnabled(s.SheetIns && e);
    aSheetDel->setEnabled(s.SheetDel && e);
}

void TFrame_ThumbBar::aSheetInsExecute()
{
    const int p = pressedIndex();
    if (p < 0)
        return;
    // The index counts from 0 and the host's position from 1: with the third sheet pressed, p is 2
    // and the host gets 3.
    m_host.InsertSheet(p + 1);
    RecalculateAlbumPrice();
}

void TFrame_ThumbBar::aSheetAddExecute()
{
    const int n = thumbCount();
    // The layout of the last sheet helps decide the position; an empty strip passes an empty text
    // and a count of 0.
    m_host.InsertSheet(AddSheetPosition(n, n > 0 ? m_thumbs.last().Uklad : QString()));
    RecalculateAlbumPrice();
}

void TFrame_ThumbBar::aSheetDelExecute()
{
    const int p = pressedIndex();
    if (p < 0)
        return;
    // The question names the sheet by its label. labelAt makes the widgets if the pressed sheet
    // has none, so the text is there even for one out of view.
    const QString caption = labelAt(p)->text();
    if (DialogService::question(doc::LangText(1000), doc::LangText(22002, caption)))
        m_host.DeleteSheet(m_thumbs[p].Id);
    LayoutThumbs();
    RecalculateAlbumPrice();
}

// --- Drags of other kinds over the strip --------------------------------------------------------

void TFrame_ThumbBar::DragOverThumb(int index, const QString &kind, QPoint globalCursor)
{
    m_hoverCursor = globalCursor;
    m_hoverControl = thumbAt(index);
    // Stopped and started again on every move, so the second counts from the last one. Only a
    // photo swap over a sheet other than the current one starts it; that sheet then opens and the
    // photo can be dropped there.
    m_timerZmianaStrony.stop();
    if (sheetIdAt(index) != m_currentId && kind == kSwapKind)
        m_timerZmianaStrony.start(1000);
}

void TFrame_ThumbBar::DragOverArrow(bool back, const QString &kind, QPoint globalCursor)
{
    m_hoverCursor = globalCursor;
    m_hoverControl = back ? m_imgToLeft : m_imgToRight;
    m_timerPrzesunMiniatury.stop();
    // The same timer serves a thumbnail being dragged onto an arrow, with the same half second
    // before the first scroll.
    if (kind == kSwapKind)
        m_timerPrzesunMiniatury.start(500);
}

void TFrame_ThumbBar::timerZmianaStronyTimer()
{
    // The timer repeats by itself, so it is stopped to act once for each rest of the mouse.
    m_timerZmianaStrony.stop();
    QWidget *c = m_hoverControl;
    // The cursor has to be exactly where the last drag event left it; if it has moved on, the
    // sheet is not opened.
    if (c && c->objectName().startsWith(u"Thumb") && CursorPos() == m_hoverCursor) {
        const int k = indexOfWidget(c);
        if (k >= 0)
            thumbClicked(k);
    }
}

void TFrame_ThumbBar::timerPrzesunMiniaturyTimer()
{
    m_timerPrzesunMiniatury.stop();
    QWidget *c = m_hoverControl;
    if ((c == m_imgToLeft || c == m_imgToRight) && CursorPos() == m_hoverCursor) {
        clickArrow(c == m_imgToLeft);
        // After the first wait of 500 ms the scrolling goes on with 100 ms between steps for as
        // long as the cursor rests on the arrow. Once it has moved, the test above fails and the
        // timer stays stopped until another move over an arrow starts it.
        m_timerPrzesunMiniatury.start(100);
    }
}

} // namespace zv::ws
