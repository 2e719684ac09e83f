/*
 * Exercises the property grid in two settings: with rows added by hand, and bound to a table in a
 * copied database. The first covers how kinds and states are drawn, how cell editors pass their
 * values on and how the colour picker returns one; the second covers the yes/no texts, change
 * reports and clearing. Rows are addressed by their position, so the order in which they are added
 * is part of every check.
 */
#include "editors/frame_tabela.h"

#include "editors/form_color.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace zv;
using namespace zv::ed;

namespace {
// Rows 0 to 7 in the order added: group Look holds rows 1 to 4, group More holds 6 and 7, and the
// switch in row 6 governs row 7. A row inserted in between shifts the numbers used in the tests.
struct FrameTest : ::testing::Test {
    FrameTest()
    {
        frame.resize(300, 400);
        frame.AddPropertyRow("Look", "", "0", "Group", "", "", "", "LOOK");
        frame.AddPropertyRow("Tint", "00FF00", "0", "ColorRGB", "", "", "", "TINT");
        // The value is a zero-based index into the lines of the list: "1" shows "two", and picking
        // "three" stores "2".
        frame.AddPropertyRow("Kind", "1", "0", "Combo", "one\ntwo\nthree", "", "", "KIND");
        frame.AddPropertyRow("Count", "3", "0", "Number", "", "1", "9", "COUNT");
        frame.AddPropertyRow("Code", "", "0", "Text", "00-000", "", "", "CODE");
        frame.AddPropertyRow("More", "", "0", "Group", "", "", "", "MORE");
        frame.AddPropertyRow("Extra", "0", "0", "GroupOnOff", "", "", "", "EXTRA");
        // Empty, with a 1 where Count has its minimum: this makes the row invalid as soon as its
        // switch is ticked.
        frame.AddPropertyRow("Note", "", "0", "Text", "", "1", "", "NOTE");
        frame.show();
        // A constructor cannot use ASSERT, which returns from the function, so a failure here is
        // recorded and the test still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    QTableWidget *grid() { return frame.grid(); }
    QPoint centre(int row, int column) { return grid()->visualRect(grid()->model()->index(row, column)).center(); }
    // Returns the first child of the wanted type, or null if the row's kind opens something else.
    // An editor of the same type that is still open could be found in its place, so close one
    // before opening the next.
    template <typename Editor>
    Editor *openEditor(int row)
    {
        grid()->setCurrentCell(row, 1);
        grid()->editItem(grid()->item(row, 1));
        return grid()->findChild<Editor *>();
    }

    TFrame_Tabela frame;
};
} // namespace

TEST_F(FrameTest, RowsShowTheirKindsAndStates)
{
    EXPECT_EQ(grid()->columnSpan(0, 0), 2);
    EXPECT_EQ(grid()->item(2, 1)->text(), "two");
    EXPECT_FALSE(grid()->item(1, 1)->icon().isNull()); // the swatch button
    EXPECT_EQ(grid()->item(6, 1)->checkState(), Qt::Unchecked);
    // Under the unticked switch the row is greyed and cannot be edited, so it is not invalid.
    EXPECT_EQ(grid()->item(7, 1)->background().color(), TFrame_Tabela::disabledCellColor());
    EXPECT_FALSE(grid()->item(7, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(frame.AllPropertiesValid());
    grid()->item(6, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(grid()->item(7, 1)->background().color(), TFrame_Tabela::invalidCellColor());
    EXPECT_EQ(grid()->item(7, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(frame.AllPropertiesValid());

    // A click on a group row collapses exactly its rows and a second one shows them again.
    grid()->setCurrentCell(7, 1);
    // The current cell is in the other group, which lets the test see that a click on a group row
    // folds it without taking over the current row.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(0, 0));
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(grid()->isRowHidden(r)) << r;
    EXPECT_FALSE(grid()->isRowHidden(6));
    EXPECT_EQ(grid()->currentRow(), 7);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre(0, 0));
    EXPECT_FALSE(grid()->isRowHidden(2));
}

TEST_F(FrameTest, EditorsPerKindHandTheirValueToTheModel)
{
    auto *combo = openEditor<QComboBox>(2);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    grid()->setCurrentCell(3, 1); // leaving the cell commits the editor
    EXPECT_EQ(frame.model().PropertyValueOfRow(2), "2");

    auto *spin = openEditor<QSpinBox>(3);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 9);
    spin->stepUp(); // every step is stored at once
    EXPECT_EQ(grid()->item(3, 1)->text(), "4");
    spin->setValue(7);
    EXPECT_EQ(grid()->item(3, 1)->text(), "7");
    grid()->setCurrentCell(2, 1);
    EXPECT_EQ(grid()->item(3, 1)->text(), "7");

    auto *edit = openEditor<QLineEdit>(4);
    ASSERT_NE(edit, nullptr);
    // The property's 0 becomes a 9 in the Qt mask: there 9 demands a digit, while 0 would let it
    // be left out.
    EXPECT_EQ(edit->inputMask(), "99-999");
    // Removed by hand because the colour row also opens a QLineEdit, and the search must not
    // return this one.
    delete edit;

    auto *colour = openEditor<QLineEdit>(1);
    ASSERT_NE(colour, nullptr);
    colour->setText("ab12cd");
    grid()->setCurrentCell(2, 1);
    // Typed in lower case and written back in upper case when the cell is left.
    EXPECT_EQ(grid()->item(1, 1)->text(), "AB12CD");
}

TEST_F(FrameTest, TheSwatchOpensThePickerAndItsColourComesBack)
{
    // The shared picker that the frame opens as well, so its state can be checked from here.
    TForm_Color &picker = Form_Color();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, frame.swatchRect(1).center());
    ASSERT_TRUE(picker.isVisible());
    EXPECT_FALSE(picker.model().alphaMode());
    // Six digits carry no alpha, so 00FF00 is opened as fully opaque.
    EXPECT_EQ(picker.model().color(), 0xFF00FF00u);
    picker.aOKExecute();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(grid()->item(1, 1)->text(), "00FF00FF"); // a picked colour is written with eight digits
}

TEST(FrameOverTheMaster, CustomerDataShowsReadOnlyWithTheWizardsYesNoTexts)
{
    const QString path = test::newTempFolder("frame-master") + "MASTER20.FDB";
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_BUILD_DIR) + "/edition/MASTER20.FDB", path));
    // QFile::copy takes over the permissions of the source, so a copy of a read-only file has to
    // be made writable.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database database;
    database.connect({path, "sysdba", "pinecrawl"});
    {
        db::Transaction tr(database);
        // Declared after the transaction it is bound to, so it is destroyed first; the block ends
        // both before the disconnect.
        TFrame_Tabela frame;
        int changes = 0;
        frame.LoadGroupPictures(test::sourceDir() + "data/program/Images");
        frame.BindPropertyTable(tr, "DANEKLIENTA", false, Qt::AlignRight,
                                [&](const QString &, const QString &, const QString &) { ++changes; }, false);
        // Set after the binding, so rows that are already filled have to take on the new texts.
        frame.SetYesNoTexts("Ja", "Nein");
        frame.resize(400, 600);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QTableWidget *g = frame.grid();
        ASSERT_EQ(g->rowCount(), 19);
        EXPECT_FALSE(g->item(0, 0)->icon().isNull()); // the group picture
        EXPECT_EQ(g->item(12, 1)->text(), "Nein");
        EXPECT_EQ(g->item(13, 1)->background().color(), TFrame_Tabela::disabledCellColor());
        g->item(12, 1)->setCheckState(Qt::Checked);
        EXPECT_EQ(g->item(12, 1)->text(), "Ja");
        EXPECT_EQ(g->item(13, 1)->background().color(), TFrame_Tabela::invalidCellColor()); // Company is required
        EXPECT_EQ(changes, 1);
        // The tick changed the cell and was reported once, but the frame itself wrote nothing: the
        // table still holds 0.
        EXPECT_EQ(db::selectValue(tr, "select WARTOSC from DANEKLIENTA where ID = 13").toString(), "0");
        frame.ClearGrid();
        EXPECT_FALSE(g->isEnabled());
        // A cleared grid keeps one row and is disabled, not emptied to zero rows.
        EXPECT_EQ(g->rowCount(), 1);
        tr.rollback();
    }
    database.disconnect();
}
