#pragma once

// The thumbnail strip: one thumbnail per sheet in sheet order, the current one marked; a click
// switches the sheet, a drag reorders, the menu inserts, appends and deletes sheets within the
// price list's page counts and the price follows. The arithmetic is in thumb_bar_layout.h, the
// prices in order/album_price.h; this widget holds the controls and wires them.

#include "document/codecs.h"
#include "order/album_price.h"
#include "workspace/strip/thumb_bar_layout.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;

namespace zv::db {
class DataSet;
class Transaction;
} // namespace zv::db
namespace zv::doc {
class Album;
class TIniStrings;
} // namespace zv::doc

namespace zv::ws {

// What the strip asks of the main window: the sheet operations of the album (which refill the
// strip through the album's view) and the strip's place in the window.
class ThumbBarHost {
public:
    virtual ~ThumbBarHost() = default;
    // A new sheet at the 1-based record position.
    virtual void InsertSheet(int position) = 0;
    virtual void DeleteSheet(int sheetId) = 0;
    // The sheet ids in their new order and the current sheet's record position afterwards.
    virtual void ReorderSheets(const QList<int> &sheetIds, int recNo) = 0;
    // Top (false) or left (true), and the strip's size across.
    virtual void PlaceThumbBar(bool left, int size) = 0;
};

class TFrame_ThumbBar : public QWidget {
    Q_OBJECT

public:
    TFrame_ThumbBar(doc::Album &album, ThumbBarHost &host, QWidget *parent = nullptr);
    ~TFrame_ThumbBar() override;

    void FillThumbBar(db::DataSet &sheets, float spreadAspect, bool onLeft);
    void ClearThumbBar();
    // 1-based record number of the sheet that became current.
    void SelectThumb(int recNo);
    void SetCurrentThumbImage(const QImage &bitmap);
    void SetThumbImage(const QImage &bitmap, int n);
    void LoadThumbBarPictures(const QString &folder);
    void ApplyThumbBarSkin(const doc::TIniStrings &skin);

    void LoadPriceList(db::Transaction &master, int productId);
    void RecalculateAlbumPrice();
    order::PriceList &PriceList() { return m_priceList; }

    // A platform drag over a thumbnail or an arrow (the canvas's photo swap): the sheet switches
    // after the cursor rests 1000 ms over another sheet's thumbnail, the strip scrolls after
    // 500 ms over an arrow; only for the kind "ZAMIANAFOTKI".
    void DragOverThumb(int index, const QString &kind, QPoint globalCursor);
    void DragOverArrow(bool back, const QString &kind, QPoint globalCursor);

    // The menu of the thumbnail last pressed: enables its actions.
    void popmenuMiniaturaPopup();
    void ScrollThumbs(int target);
    void ScrollSelectionIntoView();
    void LayoutThumbs();

    QAction *aSheetIns = nullptr;
    QAction *aSheetAdd = nullptr;
    QAction *aSheetDel = nullptr;
    QAction *aThumbBarOnTop = nullptr;
    QAction *aThumbBarOnLeft = nullptr;
    QMenu *popmenuMiniatura = nullptr;
    QMenu *popmenuPasekMiniatur = nullptr;

    // State the window and the tests read.
    int thumbCount() const { return int(m_thumbs.size()); }
    QLabel *thumbAt(int index) const;
    QLabel *labelAt(int index) const;
    int sheetIdAt(int index) const;
    int currentIndex() const { return indexOfId(m_currentId); }
    int pressedIndex() const { return indexOfId(m_pressedId); }
    bool coverFirst() const { return m_coverFirst; }
    bool onLeft() const { return m_onLeft; }
    int firstPosition() const { return m_onLeft ? m_firstTop : m_firstLeft; }
    const ThumbSizes &sizes() const { return m_sizes; }
    const ThumbBarMetrics &metrics() const { return m_metrics; }
    QFrame *selectionFrame() const { return m_shape1; }
    QLabel *backArrow() const { return m_imgToLeft; }
    QLabel *forwardArrow() const { return m_imgToRight; }
    // The cursor's screen position (the drag timers compare it); tests may replace it.
    std::function<QPoint()> CursorPos;
    // Presses a thumbnail as a right click does before its menu opens.
    void pressThumb(int index);
    void clickArrow(bool back);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry {
        int Id = 0;
        int Kolej = 0;
        QString Uklad;
        bool Movable = false;
        // A picture set before the widgets were made; else they show the stored one.
        QImage Picture;
        bool PictureSet = false;
        // Made when the thumbnail first comes into view (or is asked for).
        QFrame *Shape = nullptr;
        QLabel *Thumb = nullptr;
        QLabel *Label = nullptr;
    };

    void freeThumbs();
    int indexOfId(int id) const;
    int indexOfWidget(const QObject *w) const;
    int panelAcross() const;
    int panelLength() const;
    QPoint thumbPlace(int index) const;
    QPoint thumbPos(int index) const;
    void makeWidgets(int index);
    bool slotInView(QPoint at) const;
    QImage storedPicture(int sheetId) const;
    bool inView(const Entry &e) const;
    void placeEntry(const Entry &e, QPoint at);
    void repositionAll(int except = -1);
    void placeSelectionFrame();
    void updateLabelLook(int index);
    void UpdateScrollArrows();
    void showArrowPictures(bool hot);
    void setFirst(int first);
    SelectionFrame currentSelection() const;

    void thumbClicked(int index);
    void thumbPressed(int index, QPoint posInThumb, Qt::MouseButton button);
    void thumbMoved(int index, QPoint posInThumb, Qt::MouseButtons buttons);
    void thumbReleased(int index);
    void DragThumb(int index, QPoint posInThumb);
    void setHover(int index, bool inside);
    void placeSide(bool left);

    void aSheetInsExecute();
    void aSheetAddExecute();
    void aSheetDelExecute();
    void timerZmianaStronyTimer();
    void timerPrzesunMiniaturyTimer();

    doc::Album &m_album;
    ThumbBarHost &m_host;
    order::PriceList m_priceList;
    ThumbBarMetrics m_metrics;
    QColor m_borderColor{0x80, 0x80, 0x80};
    QColor m_borderColorHot{0xFF, 0, 0};
    QColor m_color{0xFF, 0xFF, 0xFF};
    QColor m_selBorderColor{0xBF, 0x40, 0x40};
    QColor m_selColor{0xFF, 0, 0};
    doc::FontSpec m_font;
    QColor m_fontHotColor{0xFF, 0xFF, 0xFF};
    QPixmap m_backNormal, m_backHot, m_forwardNormal, m_forwardHot;
    QPixmap m_upNormal, m_upHot, m_downNormal, m_downHot;
    QString m_labelActive, m_labelInactive;   // fill pictures, empty when missing

    QList<Entry> m_thumbs;
    db::Transaction *m_sheetRows = nullptr;   // where the stored pictures are read
    bool m_coverFirst = false;
    bool m_onLeft = false;
    float m_spreadAspect = 0.5f;
    ThumbSizes m_sizes;
    int m_firstLeft = 0;
    int m_firstTop = 0;
    int m_currentId = 0;
    int m_pressedId = 0;
    int m_hoveredId = 0;
    QPoint m_thumbPressPoint;
    bool m_leftPressed = false;
    bool m_thumbDragging = false;
    bool m_thumbsReordered = false;
    int m_dragDistance = 0;
    QPoint m_hoverCursor;
    QPointer<QWidget> m_hoverControl;

    QFrame *m_shape1 = nullptr;
    QLabel *m_imgToLeft = nullptr;
    QLabel *m_imgToRight = nullptr;
    QTimer m_timerPanelResize;
    QTimer m_timerZmianaStrony;
    QTimer m_timerPrzesunMiniatury;
};

} // namespace zv::ws
