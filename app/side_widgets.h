#pragma once

#include "document/translation.h"

#include <QFrame>
#include <QImage>
#include <QList>
#include <QSplitter>
#include <QSplitterHandle>
#include <QString>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QGridLayout;

namespace zv::app {

// A splitter whose handle reports a plain click and a double click.
class ClickSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit ClickSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

signals:
    void handleClicked();
    void handleDoubleClicked();

protected:
    QSplitterHandle *createHandle() override;
};

// One panel of the library bar; the language file sets its caption (UiTextSetters).
class NavBarPanel : public QWidget {
    Q_OBJECT
public:
    NavBarPanel(const QString &name, const QString &caption, int imageIndex, QWidget *parent = nullptr);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int imageIndex() const { return m_imageIndex; }

signals:
    void captionChanged();

private:
    QString m_caption;
    int m_imageIndex = 0;
};

// The library bar on the right: a stack of panels chosen by tab buttons. The first
// splitterPosition() tabs are large buttons with their caption, the rest small buttons in a row,
// each with its panel's picture and caption as tool tip. Collapsed, only a column of small
// buttons shows, and the collapsed caption names a panel.
class NavBar : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString collapsedCaption READ collapsedCaption WRITE setCollapsedCaption)
public:
    explicit NavBar(QWidget *parent = nullptr);

    NavBarPanel *addPanel(const QString &name, const QString &caption, int imageIndex);
    // Detaches a panel and deletes it with its contents.
    void removePanel(NavBarPanel *panel);
    int panelCount() const { return m_panels.size(); }
    NavBarPanel *panel(int index) const { return m_panels.value(index); }
    NavBarPanel *panelByName(const QString &name) const;

    int activePanelIndex() const { return m_active; }
    NavBarPanel *activePanel() const { return panel(m_active); }
    void setActivePanelIndex(int index);

    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    int splitterPosition() const { return m_splitPos; }
    void setSplitterPosition(int position);

    QString collapsedCaption() const { return m_collapsedCaption; }
    void setCollapsedCaption(const QString &caption);

    // The skin's pictures of the large and the small tabs, by the panels' image indexes.
    void setTabImages(QList<QImage> large, QList<QImage> small);

    // The tab under a point of the bar, -1 for none.
    int tabAt(QPoint pos) const;
    QToolButton *tabButton(int index) const { return m_buttons.value(index); }

signals:
    void activePanelChanged(int index);
    void tabClicked(int index);
    void mouseMovedOver(QPoint pos);
    void mouseLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuildButtons();

    QLabel *m_caption = nullptr;
    QWidget *m_verticalCaption = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_buttonArea = nullptr;
    QList<NavBarPanel *> m_panels;
    QList<QToolButton *> m_buttons;
    QList<QImage> m_largeImages;
    QList<QImage> m_smallImages;
    int m_active = -1;
    bool m_collapsed = false;
    int m_splitPos = 0;
    QString m_collapsedCaption = QStringLiteral("Collapsed");
};

// The texts the language file may set on the program's windows: the widgets' own and the
// library bar panels' captions.
doc::TextSetters UiTextSetters();

} // namespace zv::app
