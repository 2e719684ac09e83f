// The album wizard's last step: its page, the summary, the generation request built from the
// earlier steps and the run of the generator with its progress and Stop.

#include "workspace/album_wizard/form_album_wizard.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "workspace/album_wizard/photo_flow_panel.h"
#include "workspace/common/dialog_service.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::ws {

// Builds the page once, with an empty table that ShowSummary fills later. Generate and Stop sit in
// the same button row and take turns: Stop starts hidden, and aGenerateExecute swaps the two for
// the length of a run.
QWidget *TForm_AlbumWizard::makeGeneratorPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    AdvGroupBox4 = new QGroupBox(QStringLiteral("Summary:"));
    AdvGroupBox4->setObjectName(QStringLiteral("AdvGroupBox4"));
    AdvGroupBox4->setFixedWidth(600); // narrower pages clip it at their edges
    auto *gl = new QVBoxLayout(AdvGroupBox4);
    SG2 = new QTableWidget(0, 2);
    SG2->setObjectName(QStringLiteral("SG2"));
    SG2->horizontalHeader()->hide();
    SG2->verticalHeader()->hide();
    SG2->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Column 1 takes whatever width column 0 leaves free, so long values get the room and the
    // names keep their 260 pixels.
    SG2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    SG2->setColumnWidth(0, 260);
    SG2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG2->setSelectionMode(QAbstractItemView::NoSelection);
    gl->addWidget(SG2, 1);
    auto *buttons = new QHBoxLayout;
    btnGenerate = new QPushButton(QStringLiteral("Generate"));
    btnGenerate->setObjectName(QStringLiteral("btnGenerate"));
    btnStop = new QPushButton(QStringLiteral("Stop"));
    btnStop->setObjectName(QStringLiteral("btnStop"));
    // With auto-default off, pressing Enter in the dialog does not start or stop a run by
    // accident.
    for (QPushButton *b : {btnGenerate, btnStop})
        b->setAutoDefault(false);
    btnStop->hide();
    connect(btnGenerate, &QPushButton::clicked, this, &TForm_AlbumWizard::aGenerateExecute);
    connect(btnStop, &QPushButton::clicked, this, &TForm_AlbumWizard::aStopExecute);
    buttons->addStretch();
    buttons->addWidget(btnGenerate);
    buttons->addWidget(btnStop);
    buttons->addStretch();
    gl->addLayout(buttons);
    l->addStretch();
    l->addWidget(AdvGroupBox4, 0, Qt::AlignHCenter);
    AdvSmoothProgressBar1 = new QProgressBar;
    AdvSmoothProgressBar1->setObjectName(QStringLiteral("AdvSmoothProgressBar1"));
    AdvSmoothProgressBar1->setFixedWidth(600);
    AdvSmoothProgressBar1->hide();
    l->addWidget(AdvSmoothProgressBar1, 0, Qt::AlignHCenter);
    l->addStretch();
    return page;
}

// --- Generation step ----------------------------------------------------------------------------

void TForm_AlbumWizard::ShowSummary()
{
    // The rows are collected first because their number varies: the price grid adds its own, and
    // the price row is left out for products that hide prices. The table is then sized from the
    // finished list.
    QList<QPair<QString, QString>> rows;
    rows << qMakePair(doc::LangTextOr(18017, QStringLiteral("Category")), AdvOfficePager1->tabText(AdvOfficePager1->currentIndex()));
    rows << qMakePair(doc::LangTextOr(18018, QStringLiteral("Product")), ProductPanel ? ProductPanel->caption() : QString());
    QString cover;
    // isVisibleTo asks whether the box would show if the options page were showing. A plain
    // isVisible would be false here, since another page is in front when the summary is made.
    const bool material = AdvGroupBox3->isVisibleTo(tsOpcje) && MaterialPanel;
    // The first branch that fits wins. With the kind "SKORA+FOTKA" and a material named "Black",
    // the row reads "Black. With a photo window". If a "SKORA" kind has no material to name, it
    // falls through to the last branch and shows the kind's code itself.
    if (!ProductIni.HasCover)
        cover = doc::LangTextOr(18019, QStringLiteral("No cover"));
    else if (ProductIni.CoverKind == u"FOTO")
        cover = doc::LangTextOr(18020, QStringLiteral("Photo cover"));
    else if (ProductIni.CoverKind == u"SKORA" && material)
        cover = MaterialPanel->caption();
    else if (ProductIni.CoverKind == u"SKORA+FOTKA" && material)
        cover = MaterialPanel->caption() + QStringLiteral(". ") + doc::LangTextOr(18021, QStringLiteral("With a photo window"));
    else if (ProductIni.CoverKind == u"OPOUCH")
        cover = doc::LangTextOr(18022, QStringLiteral("Photo pouch"));
    else
        cover = ProductIni.CoverKind;
    rows << qMakePair(doc::LangTextOr(18023, QStringLiteral("Cover")), cover);
    for (const wizard::PriceGridRow &row : m_grid.rows())
        rows << qMakePair(row.name, row.value);
    // Label16 and Label17 hold the total and the currency as refreshPriceGrid last wrote them, so
    // the grid must be up to date before the summary is shown.
    if (!ProductIni.HidePrices)
        rows << qMakePair(doc::LangTextOr(18024, QStringLiteral("Price")), Label16->text() + u' ' + Label17->text());
    // The method can run again on each visit: the row count follows the new list, and setItem
    // deletes the item it replaces.
    SG2->setRowCount(int(rows.size()));
    QFont bold = SG2->font();
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r) {
        auto *name = new QTableWidgetItem(rows[r].first);
        name->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *value = new QTableWidgetItem(rows[r].second);
        value->setFont(bold);
        SG2->setItem(r, 0, name);
        SG2->setItem(r, 1, value);
    }
    // The table grows with its rows up to 600 pixels; beyond that it scrolls. The 4 extra pixels
    // leave room around the rows.
    SG2->setMinimumHeight(std::min(600, int(rows.size()) * kRowHeight + 4));
    WarnWithoutScenario();
}

// Tells the user what a run without a scenario gives, and does nothing when one is active. It only
// informs: the user can still press Generate afterwards.
void TForm_AlbumWizard::WarnWithoutScenario()
{
    if (m_scenario.active())
        return;
    QString text = doc::LangTextOr(18025, QStringLiteral("No scenario chosen.")) + u'\n'
                   + doc::LangTextOr(18026, QStringLiteral("The album is created with empty pages."));
    // The line about photos is added only if some were chosen, as it would make no sense with an
    // empty list.
    if (m_photos.count() > 0)
        text += u'\n' + doc::LangTextOr(18027, QStringLiteral("The selected photos are not placed."));
    DialogService::information(windowTitle(), text.trimmed());
}

// Gathers the choices of all earlier steps into one value. aGenerateExecute takes it before the
// run starts, so the generator works from this copy and not from the widgets.
wizard::GenerationRequest TForm_AlbumWizard::BuildGenerationRequest() const
{
    wizard::GenerationRequest r;
    r.companyId = m_generation.companyId;
    r.categoryId = CategoryId;
    r.categoryName = AdvOfficePager1->tabText(AdvOfficePager1->currentIndex());
    // The panel's tag is the product's Id, given to it in LoadProducts; the parameters are looked
    // up by that Id in the list the panels were built from. Without a chosen product these fields
    // keep their defaults.
    if (ProductPanel) {
        r.productId = ProductPanel->tag();
        r.productName = ProductPanel->caption();
        for (const wizard::Product &p : m_products)
            if (p.Id == r.productId)
                r.productParams = p.Params;
    }
    r.productWidth = ProductWidth;
    r.productHeight = ProductHeight;
    r.productDpi = ProductDpi;
    r.priceText = Label16->text();
    r.currencyText = Label17->text();
    for (const wizard::PriceGridRow &row : m_grid.rows())
        r.priceRows << wizard::GenerationPriceRow{row.name, row.value, row.price, row.type};
    r.sheetCount = SheetCount();
    if (MaterialPanel) {
        r.materialId = MaterialPanel->tag();
        r.materialName = MaterialPanel->caption();
        // The panel knows only the material's Id and name, so the picture and layout are read from
        // the database here. If reading fails, the error is logged and the request goes on with
        // the Id and name alone.
        try {
            for (const wizard::CoverMaterial &m :
                 wizard::LoadCoverMaterials(m_master.IBTransactionMaster(), {MaterialPanel->tag()})) {
                r.materialPicture = m.Picture;
                r.materialLayout = m.Layout;
            }
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("UAW.MCB.2790"), e.message());
        }
    }
    r.calendarStart = CalendarStart;
    // ScenarioPath is sent only with an active scenario, so a path left over from a cleared one
    // never reaches the generator.
    r.scenarioPath = m_scenario.active() ? ScenarioPath : QString();
    // Index 1 is "Number of places to number of photos"; UpdatePhotoMatch tests the same index,
    // and the order of the items in makePhotoPage must stay in step with both.
    r.placesToPhotos = ComboBox1->currentIndex() == 1;
    r.photos = ListPanelPhotos();
    return r;
}

// Shows one step of the run in the bar and in the main window's title. The maximum is raised to at
// least 1, which avoids a division by zero and the bar's busy look for an empty range. Position 3
// of 8 gives 3 * 100 / 8 = 37, so the title starts with "37% - ".
void TForm_AlbumWizard::progress(int position, int max, const QString &text)
{
    AdvSmoothProgressBar1->setMaximum(std::max(1, max));
    AdvSmoothProgressBar1->setValue(std::min(position, std::max(1, max)));
    AdvSmoothProgressBar1->setFormat(u' ' + text);
    // repaint draws at once, without waiting for control to return to the event loop.
    AdvSmoothProgressBar1->repaint();
    if (QWidget *main = parentWidget())
        main->setWindowTitle(QString::number(position * 100 / std::max(1, max)) + QStringLiteral("% - ")
                             + doc::LangTextOr(1000, QStringLiteral("Zorvintelle")));
}

// aGenerateExecute does not return to the event loop until the generator ends, so a click on Stop
// can only arrive during a run when events are handled here.
void TForm_AlbumWizard::processEvents()
{
    QApplication::processEvents();
}

// A yes only clears m_running; nothing is torn down here. The clean-up stays in aGenerateExecute,
// which goes on once GenerateAlbumFile has returned.
void TForm_AlbumWizard::aStopExecute()
{
    if (DialogService::question(doc::LangTextOr(1000, QStringLiteral("Zorvintelle")),
                                doc::LangTextOr(18016, QStringLiteral("Stop generating the album?"))))
        m_running = false;
}

// Carries a run from the file question to the closing message in one call. Only a completed album
// closes the wizard; every other outcome leaves it open with the photos that were not used, ready
// for another try.
void TForm_AlbumWizard::aGenerateExecute()
{
    // A click can come in while events are handled during the run, or while a closing message is
    // open and Generate is already visible again. m_finishing covers that second case.
    if (m_running || m_finishing)
        return;
    const QString file = DialogService::saveFile(
        windowTitle(), m_generation.lastAlbumDir,
        {doc::LangTextOr(1003, QStringLiteral("Albums")) + QStringLiteral(" (*.kdv2 *.fdb)"), doc::LangTextOr(1004, QStringLiteral("All files")) + QStringLiteral(" (*)")},
        QStringLiteral("kdv2"));
    if (file.isEmpty()) {
        UpdateWizardButtons(true);
        return;
    }
    // Remembered before the run, so the folder is kept even if the run fails. A file
    // "D:/Albums/Summer.kdv2" leaves "D:/Albums/" for the next save dialog.
    m_generation.lastAlbumDir = QFileInfo(file).absolutePath() + u'/';
    const wizard::GenerationRequest request = BuildGenerationRequest();

    btnGenerate->hide();
    btnStop->show();
    UpdateWizardButtons(false);
    AdvSmoothProgressBar1->setValue(0);
    AdvSmoothProgressBar1->show();
    // Override cursors are stacked, so this one needs exactly one restore, made right after the
    // generator returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lastFile = file;
    m_lastGeneration = wizard::GenerateAlbumFile(request, file, m_generation.folders, m_generation.credentials, *this,
                                                 m_generation.calendars);
    QApplication::restoreOverrideCursor();
    if (QWidget *main = parentWidget())
        main->setWindowTitle(doc::LangTextOr(1000, QStringLiteral("Zorvintelle")));

    // The photos placed are used up: a second Generate after a Stop takes the rest.
    const QStringList remaining = m_lastGeneration.remaining;
    {
        // The selection serves here as a tool for deleting. With a, b and c in the panel and only
        // c remaining, a and b are selected and deleted, and c stays for the next run.
        QStringList used;
        for (const QString &p : m_photos.paths())
            if (!remaining.contains(p))
                used << p;
        m_photos.setSelected(used);
        m_photos.deleteSelected();
        FlowPanel3->panelsChanged();
        RefreshAddedMarks();
    }
    // The run hands back a calendar date, and the wizard goes on from it: the next request and the
    // date picker both read CalendarStart.
    CalendarStart = m_lastGeneration.calendarStart;

    // Finishing: the controls come back once, whatever the outcome.
    m_finishing = true;
    btnGenerate->show();
    btnStop->hide();
    AdvSmoothProgressBar1->hide();
    AdvSmoothProgressBar1->setValue(0);
    // Every box that ends a run names the sheets a failure left missing or half made and the
    // photos it could not read (their places stay empty).
    const QString unreadable = wizard::UnreadablePhotosText(m_lastGeneration.unreadable);
    const QString failedSheets = wizard::FailedSheetsText(m_lastGeneration.failedSheets);
    // Takes the text by value and returns it with the failed sheets first, then the unreadable
    // photos, each after a blank line. An empty part adds nothing, so a run without failures shows
    // the plain message.
    auto withWhatFailed = [&](QString text) {
        for (const QString &more : {failedSheets, unreadable})
            if (!more.isEmpty())
                text += QStringLiteral("\n\n") + more;
        return text;
    };
    using Status = wizard::GenerationResult::Status;
    switch (m_lastGeneration.status) {
    // A completed run can still have failed sheets; the message then becomes a warning. Unreadable
    // photos alone keep it an information box, but are listed in it.
    case Status::Completed:
        DialogService::flashMainWindow();
        if (failedSheets.isEmpty())
            DialogService::information(windowTitle(), withWhatFailed(doc::LangTextOr(18032, QStringLiteral("The album is ready."))));
        else
            DialogService::warning(windowTitle(), withWhatFailed(doc::LangTextOr(18032, QStringLiteral("The album is ready."))));
        if (m_generation.openAlbum)
            m_generation.openAlbum(file);
        // This branch returns before the common ending below, so it has to clear the flag itself,
        // and does so before the dialog closes.
        m_finishing = false;
        accept();
        return;
    // A failure with a reason is a warning that quotes it. Without a reason the user gets the same
    // text as after a Stop.
    case Status::Failed:
        if (!m_lastGeneration.message.isEmpty())
            DialogService::warning(windowTitle(), withWhatFailed(doc::LangTextOr(18014, QStringLiteral("The album was not generated."))
                                                                 + u'\n' + m_lastGeneration.message));
        else
            DialogService::information(windowTitle(),
                                       withWhatFailed(doc::LangTextOr(18033, QStringLiteral("The album was not completed."))));
        break;
    case Status::Stopped:
        DialogService::information(windowTitle(),
                                   withWhatFailed(doc::LangTextOr(18033, QStringLiteral("The album was not completed."))));
        break;
    // These two outcomes show no box here; the wizard simply becomes usable again.
    case Status::NoTemplate:
    case Status::CopyFailed:
        break;
    }
    m_finishing = false;
    UpdateWizardButtons(true);
}

} // namespace zv::ws
