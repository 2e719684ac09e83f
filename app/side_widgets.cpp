/*
 * Provides a splitter whose handle reports clicks, and a bar of panels chosen by tabs. In the bar,
 * a panel's position in m_panels is also its tab's position in m_buttons and the index the signals
 * carry. Changes to the active index, split position, collapsed flag, images or a panel's caption
 * are stored and then applied by rebuildButtons, which discards the tabs and makes new ones from
 * that state. Unless the bar is collapsed, a tab click goes through setActivePanelIndex and so
 * causes a rebuild itself.
 */
#include "app/side_widgets.h"

#include "workspace/common/ui_texts.h"

#include <QPixmap>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zv::app {

namespace {

// Tells a click from a drag, and swallows the release that ends a double click, so the second
// half of a double click does not undo what the double click did.
class ClickHandle : public QSplitterHandle {
public:
    ClickHandle(Qt::Orientation o, QSplitter *parent) : QSplitterHandle(o, parent) {}

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressPos = e->globalPosition().toPoint();
        m_moved = false;
        QSplitterHandle::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // The distance adds both axes: 1 pixel across and 1 down is 2, still a click; 2 and 1 is
        // 3, a drag. Going back to the start does not clear m_moved.
        if ((e->globalPosition().toPoint() - m_pressPos).manhattanLength() > 2)
            m_moved = true;
        QSplitterHandle::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QSplitterHandle::mouseReleaseEvent(e);
        // A double click arrives as press, release, double click, release. The first release
        // therefore emits handleClicked before handleDoubleClicked follows; the second finds
        // m_afterDouble set, emits nothing and clears it for the next press.
        const bool click = !m_moved && !m_afterDouble;
        m_afterDouble = false;
        if (click)
            emit static_cast<ClickSplitter *>(splitter())->handleClicked();
    }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        // QWidget's own handler would treat this event as another press, so it is not called;
        // m_pressPos and m_moved keep the values of the first press.
        m_afterDouble = true;
        emit static_cast<ClickSplitter *>(splitter())->handleDoubleClicked();
    }

private:
    QPoint m_pressPos;
    bool m_moved = false;
    bool m_afterDouble = false;
};

// The collapsed bar names a panel in text running up its length.
class VerticalCaption : public QWidget {
public:
    explicit VerticalCaption(QWidget *parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
    void setText(const QString &text)
    {
        m_text = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // With the origin at the bottom left corner and a turn of -90 degrees, x runs up the
        // widget, so its height becomes the text's width. At 30 wide and 200 high the text gets
        // 192 by 30 pixels, starting 8 above the bottom.
        QPainter p(this);
        p.translate(0, height());
        p.rotate(-90);
        p.drawText(QRect(8, 0, height() - 8, width()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

ClickSplitter::ClickSplitter(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent)
{
    setOpaqueResize(true); // live resize
}

QSplitterHandle *ClickSplitter::createHandle()
{
    return new ClickHandle(orientation(), this);
}

NavBarPanel::NavBarPanel(const QString &name, const QString &caption, int imageIndex, QWidget *parent)
    : QWidget(parent), m_caption(caption), m_imageIndex(imageIndex)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void NavBarPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    emit captionChanged();
}

NavBar::NavBar(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("NavBarCaption"));
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    m_caption->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_caption);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);
    // Has the same stretch factor as the stack; rebuildButtons shows one of the two at a time, and
    // that one takes the free height.
    m_verticalCaption = new VerticalCaption(this);
    m_verticalCaption->hide();
    layout->addWidget(m_verticalCaption, 1);
    m_buttonArea = new QWidget(this);
    layout->addWidget(m_buttonArea);
    new QVBoxLayout(m_buttonArea);
    m_buttonArea->layout()->setContentsMargins(0, 0, 0, 0);
    m_buttonArea->layout()->setSpacing(1);
}

NavBarPanel *NavBar::addPanel(const QString &name, const QString &caption, int imageIndex)
{
    auto *p = new NavBarPanel(name, caption, imageIndex, m_stack);
    m_stack->addWidget(p);
    m_panels.append(p);
    connect(p, &NavBarPanel::captionChanged, this, [this] { rebuildButtons(); });
    // The stack makes its first widget current by itself; m_active must follow before the rebuild
    // so that the first tab is checked. activePanelChanged is not emitted.
    if (m_active < 0)
        m_active = 0;
    m_splitPos = std::max(m_splitPos, 0);
    rebuildButtons();
    return p;
}

void NavBar::removePanel(NavBarPanel *p)
{
    const int index = m_panels.indexOf(p);
    if (index < 0)
        return;
    m_panels.removeAt(index);
    m_stack->removeWidget(p);
    p->deleteLater();
    // Keeps the same panel active when one before it goes: with three panels and index 2 active,
    // removing index 0 moves it to 1. If the active panel goes, the next one takes its index, or
    // the new last one if there is none; an emptied bar ends at -1. activePanelChanged is not
    // emitted.
    if (m_active >= m_panels.size())
        m_active = m_panels.size() - 1;
    else if (index < m_active)
        --m_active;
    if (m_active >= 0)
        m_stack->setCurrentWidget(m_panels[m_active]);
    m_splitPos = std::min(m_splitPos, static_cast<int>(m_panels.size()));
    rebuildButtons();
}

NavBarPanel *NavBar::panelByName(const QString &name) const
{
    for (NavBarPanel *p : m_panels)
        if (p->objectName() == name)
            return p;
    return nullptr;
}

void NavBar::setActivePanelIndex(int index)
{
    if (index < 0 || index >= m_panels.size())
        return;
    // The rebuild runs even for the index already active: clicking a checkable tab toggles it, and
    // the new button gets the right check state back. Only the signal needs a real change.
    const bool changed = index != m_active;
    m_active = index;
    m_stack->setCurrentWidget(m_panels[index]);
    rebuildButtons();
    if (changed)
        emit activePanelChanged(index);
}

void NavBar::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    rebuildButtons();
}

void NavBar::setSplitterPosition(int position)
{
    // The limit is the present panel count: with 3 panels a 5 becomes 3, and a position set before
    // any panel is added becomes 0.
    m_splitPos = std::clamp(position, 0, static_cast<int>(m_panels.size()));
    rebuildButtons();
}

void NavBar::setCollapsedCaption(const QString &caption)
{
    m_collapsedCaption = caption;
    static_cast<VerticalCaption *>(m_verticalCaption)->setText(caption);
}

int NavBar::tabAt(QPoint pos) const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons[i];
        if (b->isVisible() && QRect(b->mapTo(this, QPoint(0, 0)), b->size()).contains(pos))
            return i;
    }
    return -1;
}

bool NavBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // The filter is installed on the tab buttons only, which makes the cast valid. The
        // position is sent in the bar's coordinates, the ones tabAt takes.
        auto *w = static_cast<QWidget *>(watched);
        emit mouseMovedOver(w->mapTo(this, static_cast<QMouseEvent *>(event)->position().toPoint()));
    }
    return QFrame::eventFilter(watched, event);
}

void NavBar::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    emit mouseLeft();
}

void NavBar::setTabImages(QList<QImage> large, QList<QImage> small)
{
    m_largeImages = std::move(large);
    m_smallImages = std::move(small);
    rebuildButtons();
}

void NavBar::rebuildButtons()
{
    // The call may come from a tab's own clicked handler, so that button must outlive it: it is
    // hidden now and deleted once the event loop runs again.
    for (QToolButton *b : m_buttons) {
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    QLayout *area = m_buttonArea->layout();
    while (QLayoutItem *item = area->takeAt(0)) {
        // A nested layout is its own item.
        if (QLayout *l = item->layout())
            delete l;
        else
            delete item;
    }

    m_stack->setVisible(!m_collapsed);
    m_caption->setText(m_collapsed ? m_collapsedCaption.trimmed()
                                   : (activePanel() ? activePanel()->caption() : QString()));
    m_caption->setVisible(!m_collapsed);
    m_verticalCaption->setVisible(m_collapsed);
    static_cast<VerticalCaption *>(m_verticalCaption)->setText(m_collapsedCaption);

    auto *smallRow = new QHBoxLayout;
    smallRow->setSpacing(1);
    for (int i = 0; i < m_panels.size(); ++i) {
        auto *b = new QToolButton(m_buttonArea);
        b->setObjectName(QStringLiteral("NavBarTab%1").arg(i));
        b->setCheckable(true);
        b->setChecked(i == m_active);
        b->setAutoRaise(true);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        const QString caption = m_panels[i]->caption();
        // With five panels and a split position of 2, tabs 0 and 1 are large and 2 to 4 share the
        // small row; collapsed, all five are small and stacked.
        const bool large = !m_collapsed && i < m_splitPos;
        if (const QImage image = (large ? m_largeImages : m_smallImages).value(m_panels[i]->imageIndex()); !image.isNull()) {
            b->setIcon(QPixmap::fromImage(image));
            b->setIconSize(image.size());
        }
        if (large) {
            b->setText(caption);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setMinimumHeight(28);
            area->addWidget(b);
        } else {
            // A small button shows the panel's picture (its initial when the lab has none) and
            // names the panel in its tool tip.
            b->setText(caption.left(1));
            b->setToolTip(caption);
            b->setFixedSize(30, 28);
            if (m_collapsed)
                area->addWidget(b);
            else
                smallRow->addWidget(b);
        }
        // The captured index stays correct because adding or removing a panel rebuilds the tabs.
        // While collapsed, a click selects nothing here and is only reported.
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (!m_collapsed)
                setActivePanelIndex(i);
            emit tabClicked(i);
        });
        m_buttons.append(b);
    }
    if (m_collapsed) {
        // The row is empty and no layout owns it yet, so it is freed here; in the other branch
        // addLayout takes ownership.
        delete smallRow;
    } else {
        smallRow->addStretch(1);
        static_cast<QVBoxLayout *>(area)->addLayout(smallRow);
    }
}

doc::TextSetters UiTextSetters()
{
    doc::TextSetters t = ws::WidgetTextSetters();
    doc::TextSetter caption;
    caption.componentClass = &NavBarPanel::staticMetaObject;
    caption.property = QStringLiteral("Caption");
    caption.setText = [](QObject &o, const QString &text) { static_cast<NavBarPanel &>(o).setCaption(text); };
    t.setters.prepend(caption);
    return t;
}

} // namespace zv::app
