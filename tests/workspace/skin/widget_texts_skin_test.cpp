// The language file's setters and the skin's adapters over plain Qt widgets.

#include "document/ini_strings.h"
#include "document/translation.h"
#include "workspace/common/ui_texts.h"
#include "workspace/skin/skin_engine.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

using namespace zv;

// Checks two ways of changing live Qt widgets: a translated text is sent along a path of names to
// one item through a table of setters, and a skin made of sections and key=value lines is applied
// over a widget tree. Each test builds a small form, makes the call and reads the outcome back
// from the widgets. Names, tags and hints choose the target, so they are set on the widgets before
// the call that looks for them.
TEST(WidgetTexts, ListItemsTreeNodesInTreeOrderAndTheSelectedItemKept)
{
    QWidget form;
    auto *combo = new QComboBox(&form);
    combo->setObjectName("ComboBox1");
    combo->addItems({"one", "two", "three"});
    combo->setCurrentIndex(1);
    auto *tree = new QTreeWidget(&form);
    tree->setObjectName("TreeView1");
    auto *a = new QTreeWidgetItem(tree, {"a"});
    auto *a1 = new QTreeWidgetItem(a, {"a1"});
    auto *b = new QTreeWidgetItem(tree, {"b"});
    const doc::TextSetters setters = ws::WidgetTextSetters();

    EXPECT_TRUE(doc::TranslateComponent(&form, {"ComboBox1", "Items", "x", "2"}, "Third", setters));
    // An index past the end still returns true: the property is known, the text is dropped and no
    // item is added.
    EXPECT_TRUE(doc::TranslateComponent(&form, {"ComboBox1", "Items", "x", "9"}, "Nowhere", setters));
    EXPECT_EQ(combo->itemText(2), "Third");
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1);
    // Nodes count a node, then its children, then its next sibling.
    EXPECT_TRUE(doc::TranslateComponent(&form, {"TreeView1", "Items", "x", "1"}, "child", setters));
    // The count runs over the whole tree: a is 0, a1 is 1, b is 2, and 3 lies past the end and
    // changes nothing.
    EXPECT_TRUE(doc::TranslateComponent(&form, {"TreeView1", "Items", "x", "2"}, "second", setters));
    EXPECT_TRUE(doc::TranslateComponent(&form, {"TreeView1", "Items", "x", "3"}, "none", setters));
    EXPECT_EQ(a->text(0), "a");
    EXPECT_EQ(a1->text(0), "child");
    EXPECT_EQ(b->text(0), "second");
    // A property no setter offers is no text of the component.
    EXPECT_FALSE(doc::TranslateComponent(&form, {"ComboBox1", "styleSheet"}, "x", setters));
    // objectName is a real Qt property, so the refusal shows that the setter table decides what
    // may be written. The paths above find widgets by this name.
    EXPECT_FALSE(doc::TranslateComponent(&form, {"ComboBox1", "objectName"}, "x", setters));
    EXPECT_FALSE(doc::TranslateComponent(&form, {"TreeView1", "Caption"}, "x", setters));
    EXPECT_EQ(combo->objectName(), "ComboBox1");
}

namespace {

// A form of ours, which keeps its class name.
class TForm_Sample : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

doc::TIniStrings skinOf(const QStringList &lines)
{
    doc::TIniStrings s;
    s.setLines(lines);
    return s;
}

} // namespace

TEST(WidgetSkin, AdaptersMapTheLabsPathsOntoPalettesFontsAndStyleSheets)
{
    QWidget form;
    auto *plain = new QLabel("plain", &form);
    // The Tag ends the section key, so this label takes [TLabel1]; the label without a Tag falls
    // under number 0.
    plain->setProperty("Tag", 1);
    auto *html = new QLabel("<a href='x'>link</a>", &form);
    html->setTextFormat(Qt::RichText);
    auto *grid = new QTableWidget(2, 2, &form);
    grid->setStyleSheet("QTableWidget { margin: 1px; }");
    auto *panel = new QWidget(&form);
    // A hint replaces class name and number together: the panel reads [TWorkSpace].
    panel->setProperty("Hint", "TWorkSpace");
    auto *dialog = new QDialog(&form);
    auto *inDialog = new QLabel("in a window of its own", dialog);
    // The same Tag as the plain label, so [TLabel1] would fit here too if the walk entered the
    // dialog.
    inDialog->setProperty("Tag", 1);

    // The Font fields checked below are family, point size, bold and an RRGGBB colour: 102030
    // becomes (0x10, 0x20, 0x30).
    const doc::TIniStrings skin = skinOf({"[TLabel1]", "Font=DejaVu Sans;11;1;102030;1",
                                          "[THTMLabel0]", "URLColor=1F5FAF", "Color=FFFFFF",
                                          "[TAdvStringGrid0]", "SelectionColor=B6CAEA", "SelectionColorTo=96B1E0",
                                          "BorderColor=7F9DB9", "Appearance.Unknown=1",
                                          "[TWorkSpace]", "Color=203040"});
    const QStringList enums = doc::SkinEnumerationTypes();
    ws::TGUI gui;
    gui.SkinComponentTree(form, skin, &enums);

    EXPECT_EQ(plain->font().family(), "DejaVu Sans");
    EXPECT_EQ(plain->font().pointSize(), 11);
    EXPECT_TRUE(plain->font().bold());
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(html->palette().color(QPalette::Link), QColor(0x1F, 0x5F, 0xAF));
    // A child widget does not paint its palette's background unless this is on, so Color would
    // otherwise stay unseen.
    EXPECT_TRUE(html->autoFillBackground());
    // The grid keeps its own rules under the skin's.
    EXPECT_TRUE(grid->styleSheet().startsWith("QTableWidget { margin: 1px; }")) << qPrintable(grid->styleSheet());
    EXPECT_TRUE(grid->styleSheet().contains("stop:0 #b6caea, stop:1 #96b1e0"));
    // Without focus the selection is grey, each stop equal to the mean of the colour's largest and
    // smallest channel: B6CAEA gives (182 + 234) / 2 = 208 = D0, and 96B1E0 gives (150 + 224) / 2
    // = 187 = BB.
    EXPECT_TRUE(grid->styleSheet().contains(":!focus { selection-background-color: qlineargradient(x1:0, y1:0, x2:0, "
                                            "y2:1, stop:0 #d0d0d0, stop:1 #bbbbbb)"));
    EXPECT_TRUE(grid->styleSheet().contains("border: 1px solid #7f9db9"));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0x20, 0x30, 0x40));
    // A window made over the form is a form of its own, skinned when its turn comes.
    EXPECT_NE(inDialog->font().family(), "DejaVu Sans");

    // Keys: a form by its own class name, a shown tooltip is no key.
    TForm_Sample sample;
    sample.setProperty("Tag", 7);
    EXPECT_EQ(ws::SkinKeyOf(sample), "TForm_Sample7");
    QLabel tipped;
    tipped.setToolTip("TWorkSpace");
    EXPECT_EQ(ws::SkinKeyOf(tipped), "TLabel0");
    tipped.setProperty("ShowHint", false);
    EXPECT_EQ(ws::SkinKeyOf(tipped), "TWorkSpace");

    // Applied again, the grid's sheet is rebuilt, not stacked.
    gui.SkinComponentTree(form, skin, &enums);
    // An exact count is needed, as contains() would also pass on a sheet that had grown.
    EXPECT_EQ(grid->styleSheet().count("QTableWidget { margin: 1px; }"), 1);
    EXPECT_EQ(grid->styleSheet().count("border: 1px solid"), 1);
}

#include "widget_texts_skin_test.moc"
