// The album wizard walked on the demo edition: steps enabled and disabled by the rules, the
// product list, page count, options, material and price in two locales, keys and wheel, and
// Close refused while a generation runs. Its scenario library is tested with the library's
// browser (tests/workspace/library/wizard_scenarios_test.cpp).
#include "document/settings_file.h"
#include "tests/support/x11_probe.h"
#include "tests/workspace/album_wizard/album_wizard_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace zv;
using namespace zv::ws;

using test::AlbumWizardTest;
using test::readText;

// Checks the state right after opening, before any click: the first product is already chosen, so
// Next is enabled. The step after the current one is open and the later ones stay closed.
TEST_F(AlbumWizardTest, ProductStepSelectsTheFirstProductAndOnlyTheNextStepOpens)
{
    open();
    EXPECT_EQ(wizard->CurrentStep, 1);
    EXPECT_EQ(wizard->categoryPager()->count(), 2);
    ASSERT_EQ(wizard->productPanels().size(), 2);
    ASSERT_NE(wizard->ProductPanel, nullptr);
    EXPECT_EQ(wizard->ProductPanel->caption(), QStringLiteral("Classic photo book 30x30"));
    // The 30x30 book has a width of 300, ten units for each one in the caption.
    EXPECT_EQ(wizard->ProductWidth, 300);
    EXPECT_EQ(wizard->ProductIni.ALModel, QStringLiteral("SQ30"));
    EXPECT_EQ(steps(), (QList<bool>{true, true, false, false, false}));
    EXPECT_FALSE(wizard->backButton()->isEnabled());
    EXPECT_TRUE(wizard->nextButton()->isEnabled());
    EXPECT_TRUE(wizard->cancelButton()->isEnabled());
    // The price bar stays hidden on the product page.
    EXPECT_FALSE(wizard->pageCountSlider()->isVisible());
    // A description label of each product carries its HTML text.
    EXPECT_TRUE(wizard->productPanels()[0]->findChild<QLabel *>(QStringLiteral("AlbumLabelDesc1"))->text().contains(
        QStringLiteral("Hardcover with your own photo")));

    // A click on another product chooses it; the other category lists its own.
    QTest::mouseClick(wizard->productPanels()[1], Qt::LeftButton);
    EXPECT_EQ(wizard->ProductPanel->caption(), QStringLiteral("Leather photo book 25x25"));
    // productPanels() follows the category shown: the list shrinks from two panels to one, and the
    // booklet becomes the chosen product without a click.
    wizard->categoryPager()->setCurrentIndex(1);
    ASSERT_EQ(wizard->productPanels().size(), 1);
    EXPECT_EQ(wizard->ProductPanel->caption(), QStringLiteral("Stapled booklet 20x15"));
    EXPECT_TRUE(wizard->nextButton()->isEnabled());
}

// An empty category must clear the choice made in the previous one. If ProductPanel kept its old
// value, Next would lead on with a product that is no longer on the page.
TEST_F(AlbumWizardTest, ACategoryWithoutProductsLeavesNextDisabled)
{
    // Inserted before open(), so that the wizard finds the row when it builds its pages. With the
    // order number 9 the category comes after the two existing ones, at pager index 2.
    changeMaster({QStringLiteral("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (9, 9, 'Empty')")});
    open();
    wizard->categoryPager()->setCurrentIndex(2);
    EXPECT_TRUE(wizard->productPanels().isEmpty());
    EXPECT_EQ(wizard->ProductPanel, nullptr);
    EXPECT_FALSE(wizard->nextButton()->isEnabled());
    // Even step 2 is closed here, whereas a chosen product would open it.
    EXPECT_EQ(steps(), (QList<bool>{true, false, false, false, false}));
}

// Follows one product through the price grid. Row 0 is the page count, rows 1 and 2 are its
// options and row 3 is the footer with the total. The total is the price for the page count, plus
// each option's price, multiplied by the pages where its unit is "page" and taken once where it is
// "album".
TEST_F(AlbumWizardTest, OptionsShowPageCountOptionsMaterialsAndTheTotal)
{
    open();
    QTest::mouseClick(wizard->productPanels()[1], Qt::LeftButton); // leather: materials
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->CurrentStep, 2);
    EXPECT_EQ(wizard->pager()->currentWidget()->objectName(), QStringLiteral("tsOpcje"));
    EXPECT_TRUE(wizard->pageCountSlider()->isVisible());
    EXPECT_TRUE(wizard->totalLabel()->isVisible());
    EXPECT_EQ(steps(), (QList<bool>{true, true, true, false, false}));

    // Eleven steps from 10 pages, the middle one (11 div 2 = 5th) chosen: 14 pages.
    EXPECT_EQ(wizard->pageCountSlider()->maximum(), 11);
    // The slider counts price steps from 1 and not pages: step 1 is 10 pages, step 5 is 14 and
    // step 11 is 20.
    EXPECT_EQ(wizard->pageCountSlider()->value(), 5);
    EXPECT_TRUE(wizard->pageCountSlider()->isEnabled());
    EXPECT_EQ(wizard->PageCount(), 14);
    // One more than the 14 pages for this product; the test with hidden prices has a product where
    // both numbers are equal.
    EXPECT_EQ(wizard->SheetCount(), 15);
    EXPECT_EQ(wizard->pageCountLabel()->text(), QStringLiteral("14"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("76.00"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Paper"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("page"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("album"));
    EXPECT_EQ(wizard->priceDropDown(1)->currentText(), QStringLiteral("Matt 250 g"));
    // The options chosen at first add nothing, so the total equals the price of 14 pages.
    EXPECT_EQ(wizard->totalLabel()->text(), QStringLiteral("76.00"));
    EXPECT_EQ(wizard->currencyLabel()->text(), QStringLiteral("EUR"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("76.00")); // the footer

    // Pearl paper per page: 0.70 x 14; gold foil once.
    wizard->priceDropDown(1)->setCurrentIndex(1);
    // Row 2 is priced per album: 76.00 + 0.70 x 14 + 12.00 = 76.00 + 9.80 + 12.00 = 97.80.
    wizard->priceDropDown(2)->setCurrentIndex(1);
    // The cell shows the price of one page, while the total takes it 14 times.
    EXPECT_EQ(cell(1, 2), QStringLiteral("0.70"));
    EXPECT_EQ(wizard->totalLabel()->text(), QStringLiteral("97.80"));
    // The page-count drop-down moves the slider, the slider the row.
    wizard->priceDropDown(0)->setCurrentIndex(10);
    // Drop-down indexes start at 0 and slider values at 1, so index 10 is slider value 11.
    EXPECT_EQ(wizard->pageCountSlider()->value(), 11);
    EXPECT_EQ(wizard->pageCountLabel()->text(), QStringLiteral("20"));
    EXPECT_EQ(wizard->totalLabel()->text(), QStringLiteral("120.00")); // 94 + 14 + 12
    // The other direction of the link: the slider moves the drop-down. At 10 pages the per-page
    // option costs 0.70 x 10 = 7.00, while the foil stays at 12.00.
    wizard->pageCountSlider()->setValue(1);
    EXPECT_EQ(wizard->priceDropDown(0)->currentText(), QStringLiteral("10"));
    EXPECT_EQ(wizard->totalLabel()->text(), QStringLiteral("83.00")); // 64 + 7 + 12

    // The materials of the product, the first chosen without a click.
    ASSERT_TRUE(wizard->materialBox()->isVisible());
    ASSERT_EQ(wizard->materialPanels().size(), 2);
    // MaterialPanel points to one of the listed panels, so the choice is compared by address here
    // and by tag after the click below.
    EXPECT_EQ(wizard->MaterialPanel, wizard->materialPanels()[0]);
    EXPECT_EQ(wizard->MaterialPanel->caption(), QStringLiteral("Black leather"));
    EXPECT_EQ(wizard->MaterialPanel->fill(), ThumbPanel::Fill::Selected);
    QTest::mouseClick(wizard->materialPanels()[1], Qt::LeftButton);
    EXPECT_EQ(wizard->MaterialPanel->tag(), 2);
    // Just one material is marked at a time: choosing the second has to put the first back to its
    // normal fill.
    EXPECT_EQ(wizard->materialPanels()[0]->fill(), ThumbPanel::Fill::Normal);

    // Back to the products and another one: the grid is built anew, without materials.
    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    // Going back closes step 3 again, because a new product may change the options it was reached
    // with.
    EXPECT_EQ(steps(), (QList<bool>{true, true, false, false, false}));
    QTest::mouseClick(wizard->productPanels()[0], Qt::LeftButton);
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    // The first product has no materials, so the box that was visible for the leather book must be
    // hidden again and not left over.
    EXPECT_FALSE(wizard->materialBox()->isVisible());
    EXPECT_EQ(cell(1, 0), QStringLiteral("Paper"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("page, except one"));
    // The pearl paper and the foil chosen for the other product do not carry over: the total is
    // the bare price of this one.
    EXPECT_EQ(wizard->totalLabel()->text(), QStringLiteral("49.90"));
}

// The default locale decides how prices are written, while the sums stay the same. The decimal
// comma must appear in the cells and in the total alike.
TEST_F(AlbumWizardTest, PricesFollowTheUsersLocale)
{
    // Set before open(), so that the wizard is built under the German locale. TearDown() sets the
    // default back for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    open();
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    EXPECT_EQ(cell(0, 2), QStringLiteral("49,90"));
    wizard->priceDropDown(3)->setCurrentIndex(2); // the linen box, 24.00
    EXPECT_EQ(cell(3, 2), QStringLiteral("24,00"));
    wizard->priceDropDown(1)->setCurrentIndex(2); // pearl paper, 0.90 per page of 14
    // 49.90 for 14 pages + 24.00 for the box + 0.90 x 14 = 12.60 for the paper gives 86.50.
    EXPECT_EQ(wizard->totalLabel()->text(), QStringLiteral("86,50"));
}

// Two settings in one run: prices hidden for one product, and a default page count of 0, which
// picks the first price step instead of the middle one.
TEST_F(AlbumWizardTest, HiddenPricesAndTheFirstPageCount)
{
    // The statement replaces the whole PARAMS text of product 1, so no other section of it
    // remains. ascii_char(10) puts the line break between the section name and its key.
    changeMaster({QStringLiteral("update ALBUMY set PARAMS = '[Cennik]' || ascii_char(10) || 'UkryjCeny=1' where ID = 1"),
                  QStringLiteral("update PARAMETRY set WARTOSC = '0' where NAZWA = 'default_page_count'")});
    open();
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    // Step 1 is 10 pages; with the untouched database the same product opens at 14.
    EXPECT_EQ(wizard->pageCountSlider()->value(), 1);
    EXPECT_EQ(wizard->PageCount(), 10);
    EXPECT_EQ(wizard->SheetCount(), 10); // no cover section
    // The page count stays visible although the price labels beside it are hidden.
    EXPECT_TRUE(wizard->pageCountLabel()->isVisible());
    EXPECT_FALSE(wizard->totalLabel()->isVisible());
    EXPECT_FALSE(wizard->priceLabel()->isVisible());
    EXPECT_EQ(cell(0, 2), QString());
    EXPECT_EQ(cell(0, 3), QString());
    wizard->priceDropDown(3)->setCurrentIndex(1); // the cardboard box still counts
    // The label is hidden but still filled, so its text can be read to check the sum.
    EXPECT_EQ(wizard->totalLabel()->text(), QStringLiteral("9.90"));
}

// Tests the rule for open steps at the far end and on the way back: the steps up to the current
// one and the one after it are enabled.
TEST_F(AlbumWizardTest, TheLastStepSummarisesAndGoingBackClosesTheStepsBehind)
{
    open();
    // Four clicks lead from step 1 to step 5, without a scenario or photos being chosen on the
    // way.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->CurrentStep, 5);
    EXPECT_FALSE(wizard->nextButton()->isEnabled());
    EXPECT_TRUE(wizard->summaryGrid()->isVisible());
    EXPECT_TRUE(wizard->generateButton()->isVisible());
    EXPECT_FALSE(wizard->stopButton()->isVisible());
    EXPECT_EQ(steps(), (QList<bool>{true, true, true, true, true}));
    // From step 4 back to step 2: step 3 stays reachable, step 4 is closed.
    wizard->stepControl()->setCurrentIndex(3);
    // Tab indexes start at 0 and CurrentStep at 1, so index 1 is step 2. One jump back over two
    // steps closes all beyond step 3.
    wizard->stepControl()->setCurrentIndex(1);
    EXPECT_EQ(wizard->CurrentStep, 2);
    EXPECT_EQ(steps(), (QList<bool>{true, true, true, false, false}));
    // A step change while one runs is ignored.
    wizard->Navigating = true;
    wizard->GoToWizardStep(3);
    EXPECT_EQ(wizard->CurrentStep, 2);
    wizard->Navigating = false;
}

// Without the photo page the step numbers and the pages no longer match one to one: step 4 shows
// the generator page. Next must therefore stop at step 4 and not at a fixed number.
TEST_F(AlbumWizardTest, WithoutThePhotoStepGenerationIsTheFourthStep)
{
    wizard = std::make_unique<TForm_AlbumWizard>(master, dataDir, test::programDir());
    // Called before the window is shown, which is why this test builds the wizard itself.
    wizard->SkipPhotosStep();
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    ASSERT_EQ(wizard->stepControl()->count(), 4);
    EXPECT_EQ(wizard->stepControl()->tabText(3), QStringLiteral("Generating album"));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard->pager()->currentWidget()->objectName(), QStringLiteral("tsGenerator"));
    EXPECT_FALSE(wizard->nextButton()->isEnabled());
}

// Keyboard, double click and wheel on the product list. Keys have to move the selection and the
// focus together, as the next key goes to the panel with the focus.
TEST_F(AlbumWizardTest, KeysWalkTheProductListAndTheWheelScrollsItOnlyUnderTheMouse)
{
    open();
    ThumbPanel *first = wizard->productPanels()[0];
    ThumbPanel *second = wizard->productPanels()[1];
    first->setFocus();
    QTest::keyClick(first, Qt::Key_End);
    EXPECT_EQ(wizard->ProductPanel, second);
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Home);
    EXPECT_EQ(wizard->ProductPanel, first);
    // Both products stand in one row: Down finds nothing and the focus stays.
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(wizard->ProductPanel, first);

    // A double click on a product goes on to the options.
    QTest::mouseDClick(second, Qt::LeftButton);
    EXPECT_EQ(wizard->CurrentStep, 2);
    EXPECT_EQ(wizard->ProductPanel, second);

    // The wheel is refused by the slider and acts on the product list only under the mouse.
    const int before = wizard->pageCountSlider()->value();
    // The event is built by hand and sent straight to the slider. An angle of 120 is one notch of
    // a common wheel, which a plain QSlider would take as a change of value.
    QWheelEvent up(QPointF(5, 5), wizard->pageCountSlider()->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120),
                   Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(wizard->pageCountSlider(), &up);
    EXPECT_EQ(wizard->pageCountSlider()->value(), before);
    // The same event is refused with WheelStep at 0 and taken with 1, so this field and not the
    // event's position decides. A true result means that the wizard has used the wheel itself.
    wizard->WheelStep = 0;
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    EXPECT_FALSE(wizard->HandleWizardMessage(wizard->productScrollBox()->viewport(), &down));
    wizard->WheelStep = 1;
    EXPECT_TRUE(wizard->HandleWizardMessage(wizard->productScrollBox()->viewport(), &down));
}

// Escape, the window's close and the Cancel button are three separate ways out, and each has to be
// held back while a generation runs.
TEST_F(AlbumWizardTest, CloseAndEscapeAreRefusedWhileAGenerationRuns)
{
    open();
    // Only the running state is switched on; no generation is started, so nothing can end it
    // during the test.
    wizard->setRunning(true);
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_TRUE(wizard->isVisible());
    wizard->close();
    EXPECT_TRUE(wizard->isVisible());
    QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(wizard->isVisible());
    wizard->setRunning(false);
    // The same key that was refused above now closes the dialog, so the refusal hung on the
    // running state alone.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    // A new showing starts again from step 1.
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    EXPECT_EQ(wizard->CurrentStep, 1);
    EXPECT_EQ(wizard->productPanels().size(), 2);
}

// A round trip of the layout: sizes read from a file shape the page, and the same sizes come back
// after saving.
TEST_F(AlbumWizardTest, TheScenarioListKeepsItsWidthInTheSettingsFile)
{
    const QString path = dataDir + QStringLiteral("settings.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[FormWizard]\r\nPanelScenariosSize=300\r\nPanelFilesSize=260\r\n");
    }
    wizard = std::make_unique<TForm_AlbumWizard>(master, dataDir, test::programDir());
    // Loaded before the window is shown, so the panel gets its stored width when its page first
    // appears.
    wizard->LoadWizardLayout(doc::SettingsFile(path));
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    // The width is checked on step 3, once the panel's page is on screen and has been laid out.
    EXPECT_EQ(wizard->scenarioPanel()->width(), 300);
    wizard->reject();
    doc::SettingsFile file(path);
    wizard->SaveWizardLayout(file);
    // Read through a second SettingsFile on the same path, so the values come from what was saved.
    // The file written above has no third value; the 100 is a default.
    EXPECT_EQ(wizard::ReadWizardLayout(doc::SettingsFile(path)), (wizard::WizardLayout{300, 260, 100}));
}

// The calendar row is put in at row 1 and pushes the options down by one, so the paper row is
// found at 2 here and at 1 in the other tests.
TEST_F(AlbumWizardTest, ACalendarProductWithOnePriceStepShowsTheCalendarRowAndThePickedDate)
{
    // Both changes concern product 1, which the wizard selects on opening. Deleting the prices
    // above 10 pages leaves the single step of 10.
    changeMaster({QStringLiteral("update ALBUMY set PARAMS = '[Rozkladowka]' || ascii_char(10) || 'Kalendarz=1' where ID = 1"),
                  QStringLiteral("delete from CENNIK where ALBUMID = 1 and ILSTRON > 10")});
    open();
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    // One price step: the slider cannot move.
    EXPECT_FALSE(wizard->pageCountSlider()->isEnabled());
    EXPECT_EQ(wizard->PageCount(), 10);
    EXPECT_EQ(cell(1, 0), QStringLiteral("Calendar starts on"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("0.00"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("album"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("Calendar"));
    auto *button = qobject_cast<QToolButton *>(wizard->priceGridWidget()->cellWidget(1, 1));
    ASSERT_NE(button, nullptr);
    // The expected date is worked out from today with the wizard's own function, so the test does
    // not depend on the day it runs.
    EXPECT_EQ(button->text(), doc::DateToText(wizard::DefaultCalendarStart(QDate::currentDate())));
    // Calls the handler directly, without opening a calendar. The button fetched above is read
    // again afterwards, so the pick changes its text in place: 1 May 2027 becomes "01-05-2027".
    wizard->CalendarStartPicked(QDate(2027, 5, 1));
    EXPECT_EQ(wizard->CalendarStart, QDate(2027, 5, 1));
    EXPECT_EQ(button->text(), QStringLiteral("01-05-2027"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("Paper")); // the options follow the calendar row
}

// Runs the whole path from product to finished album with real files. The dialogs are recorded in
// order, so the first and the last of them can be checked: the question for the file name and the
// closing message.
TEST_F(AlbumWizardTest, PhotosSummaryAndGenerateOpenTheNewAlbum)
{
    const QString edition = QStringLiteral(ZV_BUILD_DIR "/edition/");
    const QString work = test::newTempFolder(QStringLiteral("generate"));
    QStringList photos;
    for (int i = 0; i < 8; ++i) {
        QImage img(400, 300, QImage::Format_RGB32);
        // Hues 0 to 280 in steps of 40 give each photo a colour of its own.
        img.fill(QColor::fromHsv(i * 40, 150, 230));
        photos << work + QStringLiteral("photo%1.jpg").arg(i);
        ASSERT_TRUE(img.save(photos.last(), "JPEG"));
    }
    // One of them only the start of a photo, as a broken copy leaves it: no place gets it, and
    // the box at the end names it.
    {
        // The whole content is read first for its length, then the file is cut to half. The header
        // stays in place, so the file still begins like a proper JPEG.
        QFile f(photos[5]);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        ASSERT_TRUE(f.resize(bytes.size() / 2));
    }
    open();
    QString opened;
    TForm_AlbumWizard::GenerationContext context;
    // The temp folder is created before its path is handed over in the context.
    QDir().mkpath(work + QStringLiteral("temp"));
    context.folders = doc::makeFolders(test::programDir(), work, edition, work + QStringLiteral("temp/"));
    context.credentials = doc::readDbCredentials(doc::editionConfigPath(edition));
    context.companyId = QStringLiteral("DEMO");
    context.lastAlbumDir = work;
    // Stores the path instead of opening an editor; it is compared with the chosen target at the
    // end.
    context.openAlbum = [&](const QString &path) { opened = path; };
    wizard->setGenerationContext(context);
    const QString target = work + QStringLiteral("new.kdv2");
    // Replaces the fixture's responder, whose empty reply names no file to save. Requests still go
    // to the same list.
    DialogService::setResponder([&](const DialogService::Request &r) {
        dialogs << r;
        DialogService::Reply reply;
        reply.answer = DialogService::Answer::Yes;
        if (r.kind == DialogService::Request::Kind::SaveFile)
            reply.path = target;
        return reply;
    });

    // Product, options, a scenario (as its library reports the chosen one), then the photos.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    // The scenario is loaded by path, without a click in the library. Its SQ30 matches the ALModel
    // of the first product.
    wizard->LoadScenario(dataDir + QStringLiteral("Scenarios/Calendars/Calendar.SQ30.scenar"));
    ASSERT_TRUE(wizard->scenarioDocument().active());
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->activePage(), wizard::WizardPage::Photos);
    wizard->AddPhotosToPanel(photos);
    wizard->AddPhotosToPanel(photos.mid(0, 2)); // already there: no second entry
    // Eight entries in the order they were added, although ten paths were passed in.
    EXPECT_EQ(wizard->ListPanelPhotos(), photos);
    EXPECT_EQ(wizard->photoCountLabel()->text(), QStringLiteral("8"));
    // The loaded scenario provides places for photos; without one there are none.
    EXPECT_NE(wizard->placesLabel()->text(), QStringLiteral("0"));
    EXPECT_TRUE(wizard->nextButton()->isEnabled());

    // Cleared so that the check below sees just the dialogs raised on entering the last step.
    dialogs.clear();
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->activePage(), wizard::WizardPage::Generator);
    EXPECT_TRUE(dialogs.isEmpty()); // a scenario is loaded: no warning
    ASSERT_GE(wizard->summaryGrid()->rowCount(), 4);
    EXPECT_EQ(wizard->summaryGrid()->item(1, 1)->text(), wizard->ProductPanel->caption());

    // The finished album is announced by the information beep, which the display rings.
    test::X11Probe display;
    // The watch starts before the click, so a beep that comes early is not missed.
    ASSERT_TRUE(display.watchBell());
    QTest::mouseClick(wizard->generateButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return display.bells() > 0; }, 30000)) << "no beep reached the display";
    ASSERT_FALSE(dialogs.isEmpty());
    EXPECT_EQ(dialogs.first().kind, DialogService::Request::Kind::SaveFile);
    EXPECT_EQ(dialogs.first().defaultSuffix, QStringLiteral("kdv2"));
    EXPECT_EQ(wizard->lastGeneration().status, wizard::GenerationResult::Status::Completed);
    // One bad photo does not spoil the run: the status is still Completed and just the cut file is
    // listed.
    EXPECT_EQ(wizard->lastGeneration().unreadable, QStringList{photos[5]});
    ASSERT_EQ(dialogs.last().kind, DialogService::Request::Kind::Information);
    EXPECT_TRUE(dialogs.last().text.contains(photos[5])) << dialogs.last().text.toStdString();
    EXPECT_EQ(opened, target);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_FALSE(wizard->running());
}

// The warning must come at each entry to the last step, not once per wizard, and its text depends
// on whether photos are in the list.
TEST_F(AlbumWizardTest, WithoutAScenarioTheLastStepWarnsOnEveryEntry)
{
    open();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    // The file does not exist; the test needs an entry in the list, not a picture. A dialog raised
    // by adding it is dropped by the clear() below.
    wizard->PhotoListDoubleClicked(QStringLiteral("/nowhere/a.jpg"));
    dialogs.clear();
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].text.count(u'\n'), 2); // three lines with photos selected
    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    wizard->DeleteAllPhotos();
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    // The list was not cleared in between, so 2 means exactly one more warning on the second
    // entry. Going back and deleting the photos raised none.
    ASSERT_EQ(dialogs.size(), 2);
    // Without photos the text has two lines, one fewer than before.
    EXPECT_EQ(dialogs[1].text.count(u'\n'), 1);
}
