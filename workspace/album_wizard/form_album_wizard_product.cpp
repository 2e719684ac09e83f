// The album wizard's product and options steps: the catalogue's categories and products as
// panels, the price grid of the chosen product, the sheet count and the cover materials.

#include "workspace/album_wizard/form_album_wizard.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "platform/imaging/codec.h"
#include "workspace/common/date_picker.h"
#include "workspace/skin/skin_engine.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zv::ws {

namespace {

// Decodes a picture from the catalogue and scales it to the given height, keeping its proportions.
// Empty or undecodable data gives a null pixmap, so one bad picture is logged under the tag and
// does not stop the list from being built.
QPixmap pictureOf(const QByteArray &blob, int height, const QString &tag)
{
    if (blob.isEmpty())
        return {};
    try {
        const QImage img = imaging::decodeImage(blob, {}, QStringLiteral("Catalogue picture"));
        return QPixmap::fromImage(img.scaledToHeight(height, Qt::SmoothTransformation));
    } catch (const Exception &e) {
        doc::LogError(tag, e.message());
        return {};
    }
}

// "<P align="center">line</P>" per line of a product description.
QString centredParagraphs(const QString &text)
{
    // Lines are put in without escaping, so tags in a description keep their effect in the
    // rich-text label. Removing the carriage return copes with Windows line ends: "a\r\nb" gives
    // two paragraphs, a and b. An empty text gives one empty paragraph.
    QString html;
    for (const QString &line : text.split(u'\n'))
        html += QStringLiteral("<P align=\"center\">") + QString(line).remove(u'\r') + QStringLiteral("</P>");
    return html;
}

} // namespace

// --- Product page -------------------------------------------------------------------------------

void TForm_AlbumWizard::LoadCategories()
{
    // Removing, adding and choosing tabs all change the current tab. m_stepSync marks these
    // changes as made by the code and not by the user, and stays set until the right tab is
    // chosen.
    m_stepSync = true;
    while (AdvOfficePager1->count() > 0)
        AdvOfficePager1->removeTab(0);
    const QList<wizard::Category> categories = wizard::LoadCategories(m_master.IBTransactionMaster());
    for (const wizard::Category &c : categories) {
        const int index = AdvOfficePager1->addTab(c.Name);
        AdvOfficePager1->setTabData(index, c.Id);
        if (const QPixmap icon = pictureOf(c.Icon, 24, QStringLiteral("UAW.FS.163")); !icon.isNull())
            AdvOfficePager1->setTabIcon(index, QIcon(icon));
    }
    // With no categories there is no current tab and CategoryId becomes 0; otherwise both point to
    // the first one. LoadProducts reads CategoryId, so it has to run after this.
    AdvOfficePager1->setCurrentIndex(categories.isEmpty() ? -1 : 0);
    m_stepSync = false;
    CategoryId = categories.isEmpty() ? 0 : categories.first().Id;
}

// Replaces all product panels with those of CategoryId and selects the first one. With no
// products, ProductPanel stays null, and the code that uses it checks for that.
void TForm_AlbumWizard::LoadProducts()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll box may still be narrow before its page has been laid out, so the window's width
    // less 40 serves as a lower limit.
    const int boxWidth = std::max(ScrollBox1->width(), width() - 40);
    // The lab's panel size (the skin's "TThumbPanelFillNORM" Width and Height).
    const int columns = std::max(1, (boxWidth - scrollBar - 6) / std::max(1, GUI().ThumbPanelWidth));
    // The panels share the full width evenly. With a box of 1000, a scroll bar of 16 and a skin
    // width of 240, 978 / 240 gives 4 columns and 978 / 4 = 244 pixels each, less 4 and the two
    // margins. A narrow box still gets one column.
    const int panelWidth = (boxWidth - scrollBar - 6) / columns - 4 - 2 * kPanelMargin;

    // ProductPanel points to one of the panels cleared here, so it is set to null at once, before
    // anything can use it. The check on the first panel further down depends on this too.
    ClearThumbPanels(m_productPanels);
    ProductPanel = nullptr;
    // The list is kept beyond this method: SelectProduct and BuildGenerationRequest find the
    // product in it by the Id stored as the panel's tag.
    m_products = wizard::LoadProducts(m_master.IBTransactionMaster(), CategoryId);
    for (int i = 0; i < m_products.size(); ++i) {
        const wizard::Product &p = m_products[i];
        const int n = i + 1;
        auto *panel = new ThumbPanel(*this, FlowPanel1, QStringLiteral("AlbumPanel%1").arg(n), p.Name, p.Id, panelWidth,
                                     GUI().ThumbPanelHeight);
        auto *image = new QLabel;
        image->setObjectName(QStringLiteral("AlbumImage%1").arg(n));
        image->setAlignment(Qt::AlignCenter);
        image->setFixedHeight(132);
        image->setPixmap(pictureOf(p.Icon, 132, QStringLiteral("UAW.FS.163")));
        // Clicks on the picture and the name pass through to the panel, which handles selection.
        // The description does not get this attribute, because its links must receive clicks.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *name = new QLabel(p.Name.trimmed());
        name->setObjectName(QStringLiteral("AlbumLabelName%1").arg(n));
        name->setAlignment(Qt::AlignCenter);
        name->setWordWrap(true);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *desc = new QLabel(centredParagraphs(p.Description));
        desc->setObjectName(QStringLiteral("AlbumLabelDesc%1").arg(n));
        desc->setTextFormat(Qt::RichText);
        desc->setWordWrap(true);
        // QLabel emits linkActivated only while it does not open links itself, so this setting is
        // what brings them to PanelX_OnAnchorClick.
        desc->setOpenExternalLinks(false);
        desc->setFocusPolicy(Qt::NoFocus);
        connect(desc, &QLabel::linkActivated, this, &TForm_AlbumWizard::PanelX_OnAnchorClick);
        panel->addStacked(image, 132);
        panel->addStacked(name);
        panel->addStacked(desc);
        // Fills row by row: with 4 columns, the sixth panel (i = 5) goes to row 1, column 1.
        m_productGrid->addWidget(panel, i / columns, i % columns);
        m_productPanels << panel;
    }
    ScrollBox1->verticalScrollBar()->setValue(0);
    FlowPanel1->adjustSize();
    // Giving focus can already select the first panel; the comparison below keeps it from being
    // entered a second time.
    if (!m_productPanels.isEmpty()) {
        ThumbPanel *first = m_productPanels.first();
        first->setFocus(Qt::OtherFocusReason);
        // Focus comes only to a visible window; select it in any case.
        if (ProductPanel != first)
            PanelX_OnEnter(first);
    }
}

// Takes over the product's size, resolution and parameters, and drops what was chosen for the
// previous one: a scenario picked before the product was changed has to be picked again.
void TForm_AlbumWizard::SelectProduct(ThumbPanel *panel)
{
    ProductPanel = panel;
    const auto it = std::find_if(m_products.begin(), m_products.end(),
                                 [panel](const wizard::Product &p) { return p.Id == panel->tag(); });
    if (it == m_products.end())
        return;
    ProductWidth = it->Width;
    ProductHeight = it->Height;
    ProductDpi = it->Dpi;
    ProductIni = wizard::ReadProductParams(it->Params);
    // Grid, materials and scenario depend on the product: built again when reached.
    m_gridDirty = true;
    // Hiding the box has an effect beyond its look: ShowSummary names a material only if this box
    // counts as visible.
    AdvGroupBox3->hide();
    m_scenario.Clear();
    ASInfoPanel1->hide();
}

// --- Options page -------------------------------------------------------------------------------

QComboBox *TForm_AlbumWizard::priceDropDown(int row) const
{
    // Null is a normal answer here: it stands for a calendar row, which has a button instead, and
    // for a row outside the grid.
    return row >= 0 && row < m_dropDowns.size() ? m_dropDowns[row] : nullptr;
}

// Builds the grid's data, then one table row for each entry with its own editor, then the footer
// and the slider. Prices and current values are not written here; refreshPriceGrid fills them in
// at the end.
void TForm_AlbumWizard::BuildPriceGrid()
{
    try {
        db::Transaction &tr = m_master.IBTransactionMaster();
        const int productId = ProductPanel ? ProductPanel->tag() : 0;
        m_grid.Build(wizard::LoadPriceSteps(tr, productId), wizard::LoadOptions(tr, productId), ProductIni,
                     m_master.params().MasterParam(QStringLiteral("inne_wizard"), QStringLiteral("default_page_count"),
                                                   QStringLiteral("1")),
                     CalendarStart, QLocale(), doc::LangTextOr(18006, QStringLiteral("Number of pages")),
                     doc::LangTextOr(18007, QStringLiteral("Calendar starts on")));
        // Cleared only once the data is built. If loading throws, the flag stays set and the grid
        // still counts as needing a build.
        m_gridDirty = false;

        const QList<wizard::PriceGridRow> &rows = m_grid.rows();
        SG1->clearContents();
        // One row more than the data, for the total. refreshPriceGrid uses this count to tell
        // whether the table matches the data.
        SG1->setRowCount(int(rows.size()) + 1);
        m_dropDowns.clear();
        for (int r = 0; r < rows.size(); ++r) {
            const wizard::PriceGridRow &row = rows[r];
            SG1->setItem(r, 0, new QTableWidgetItem(row.name));
            // The price and type cells start empty but must exist, since refreshPriceGrid writes
            // to them without checking for null.
            auto *price = new QTableWidgetItem;
            price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            SG1->setItem(r, 2, price);
            SG1->setItem(r, 3, new QTableWidgetItem);
            QStringList lines;
            // Column 4 keeps the choices as plain text, with value and price on alternating lines:
            // two choices give four lines.
            for (const auto &c : row.choices)
                lines << c.first << c.second;
            SG1->setItem(r, 4, new QTableWidgetItem(row.kind == wizard::PriceGridRow::Kind::Calendar
                                                        ? QStringLiteral("Calendar")
                                                        : lines.join(u'\n')));
            if (row.kind == wizard::PriceGridRow::Kind::Calendar) {
                auto *button = new QToolButton;
                button->setObjectName(QStringLiteral("CalendarButton"));
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
                connect(button, &QToolButton::clicked, this, [this, button] {
                    // One picker serves all calls: the first click makes it as a child of the
                    // wizard, and later clicks find it there.
                    auto *picker = findChild<TForm_Calendar *>();
                    if (!picker)
                        picker = new TForm_Calendar(this);
                    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
                    picker->ShowDatePicker(anchor, this, CalendarStart,
                                           [this](const QDate &d) { CalendarStartPicked(d); });
                });
                SG1->setCellWidget(r, 1, button);
                // Keeps the list in step with the table, so that index r in m_dropDowns is always
                // the editor of row r.
                m_dropDowns << nullptr;
                continue;
            }
            // The drop-down: value and price in two columns.
            auto *combo = new QComboBox;
            combo->setObjectName(QStringLiteral("SG1GridDropDown%1").arg(r));
            auto *model = new QStandardItemModel(0, 2, combo);
            for (const auto &c : row.choices) {
                auto *priceItem = new QStandardItem(c.second);
                priceItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                model->appendRow({new QStandardItem(c.first), priceItem});
            }
            auto *view = new QTreeView;
            view->setHeaderHidden(true);
            view->setRootIsDecorated(false);
            view->setItemsExpandable(false);
            combo->setView(view);
            combo->setModel(model);
            // Comes after setModel, because the view has no columns to size or hide until it has a
            // model. The price column is hidden only in row 0, and only when the product hides
            // prices.
            view->setColumnWidth(0, SG1->columnWidth(1));
            view->setColumnHidden(1, r == 0 && m_grid.hidePrices());
            combo->setEnabled(!row.choices.isEmpty());
            // Connected after the model is set: a new model makes the box choose its first item,
            // which would otherwise count as the user's choice.
            connect(combo, &QComboBox::currentIndexChanged, this, [this, r](int index) {
                // refreshPriceGrid sets the index itself under m_stepSync. Without this test, that
                // would call Choose and refresh again from within the refresh. An index of -1
                // means that no choice fits the value.
                if (m_stepSync || index < 0)
                    return;
                m_grid.Choose(r, index);
                if (r == 0) {
                    // Row 0 and the slider show the same step. The flag lets the slider follow
                    // without AdvTrackBar1Change setting the position once more.
                    m_stepSync = true;
                    AdvTrackBar1->setValue(m_grid.position());
                    m_stepSync = false;
                }
                refreshPriceGrid();
            });
            SG1->setCellWidget(r, 1, combo);
            m_dropDowns << combo;
        }
        // Footer: the total in a larger font.
        const int footer = int(rows.size());
        auto *totalName = new QTableWidgetItem(doc::LangTextOr(18005, QStringLiteral("Total")));
        totalName->setTextAlignment(Qt::AlignCenter);
        auto *total = new QTableWidgetItem;
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont big = SG1->font();
        // The total is 1.4 times the table's font size, so 10 points become 14, and its row is
        // made 1.3 times as high to fit.
        big.setPointSize(int(big.pointSizeF() * 1.4));
        big.setBold(true);
        totalName->setFont(big);
        total->setFont(big);
        SG1->setItem(footer, 1, totalName);
        SG1->setItem(footer, 2, total);
        SG1->setRowHeight(footer, int(kRowHeight * 1.3));

        m_stepSync = true;
        // The limits are kept at 1 or more even for a grid without steps, and the slider is
        // enabled only when there are two steps or more to choose from. The flag keeps these
        // settings from being taken for a move by the user.
        AdvTrackBar1->setMaximum(std::max(1, m_grid.stepCount()));
        AdvTrackBar1->setValue(std::max(1, m_grid.position()));
        AdvTrackBar1->setEnabled(m_grid.stepCount() > 1);
        m_stepSync = false;
        refreshPriceGrid();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.PO.844"), e.message());
    }
}

// Copies the state of m_grid into the table, the editors and the total labels. Every change to
// m_grid has to be followed by this call, as nothing else updates what the user sees.
void TForm_AlbumWizard::refreshPriceGrid()
{
    const QList<wizard::PriceGridRow> &rows = m_grid.rows();
    // Leaves if the table was not built for the present rows, where cells used below could be
    // missing.
    if (SG1->rowCount() != rows.size() + 1)
        return;
    m_stepSync = true;
    for (int r = 0; r < rows.size(); ++r) {
        const wizard::PriceGridRow &row = rows[r];
        SG1->item(r, 2)->setText(row.price);
        // The stored code shows as its text.
        QString type = row.type;
        if (type == u"A")
            type = doc::LangTextOr(18002, QStringLiteral("album"));
        else if (type == u"K")
            type = doc::LangTextOr(18003, QStringLiteral("page, except one"));
        else if (type == u"R")
            type = doc::LangTextOr(18004, QStringLiteral("page"));
        SG1->item(r, 3)->setText(type);
        // The cell shows a translated text, so the code itself is kept as data beside it.
        SG1->item(r, 3)->setData(Qt::UserRole, row.type);
        if (auto *combo = priceDropDown(r)) {
            const auto it = std::find_if(row.choices.begin(), row.choices.end(),
                                         [&row](const auto &c) { return c.first == row.value; });
            // A value that is not among the choices leaves the box empty instead of showing a
            // wrong one.
            combo->setCurrentIndex(it == row.choices.end() ? -1 : int(it - row.choices.begin()));
        } else if (auto *button = qobject_cast<QToolButton *>(SG1->cellWidget(r, 1))) {
            button->setText(row.value);
        }
    }
    m_stepSync = false;
    const QString total = m_grid.TotalText();
    SG1->item(int(rows.size()), 2)->setText(total);
    Label4->setText(QString::number(m_grid.PageCount()));
    // Label16 and Label17 are more than display: ShowSummary and BuildGenerationRequest read the
    // price and the currency from them.
    Label16->setText(total);
    Label17->setText(CurrencyText);
}

void TForm_AlbumWizard::AdvTrackBar1Change()
{
    if (m_stepSync)
        return;
    // The grid takes the position first, so the refresh also moves the drop-down of row 0 to the
    // new step.
    m_grid.SetPosition(AdvTrackBar1->value());
    refreshPriceGrid();
    // A different step can change the number of sheets and with it the places, so the match is
    // computed again if the photo page is showing.
    if (activePage() == wizard::WizardPage::Photos)
        UpdatePhotoMatch();
}

void TForm_AlbumWizard::CalendarStartPicked(const QDate &date)
{
    // The date is kept twice: CalendarStart goes into the request and into a later BuildPriceGrid,
    // while the grid's own copy feeds the row on screen.
    CalendarStart = date;
    m_grid.SetCalendarStart(date);
    refreshPriceGrid();
}

// Builds a single row of panels for the materials the product allows and chooses the first.
// Without materials the box is hidden and MaterialPanel stays null, so the request carries none.
void TForm_AlbumWizard::LoadCoverMaterials()
{
    try {
        ClearThumbPanels(m_materialPanels);
        MaterialPanel = nullptr;
        if (ProductIni.Materials.isEmpty()) {
            AdvGroupBox3->hide();
            return;
        }
        AdvGroupBox3->show();
        // Sizes follow the height of the scroll box, less the scroll bar. At a height of 180 with
        // a bar of 16, the panel gets 158 and the picture 134, both less the two margins; the
        // picture never goes below 8.
        const int h = ScrollBox2->height();
        const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QList<wizard::CoverMaterial> materials =
            wizard::LoadCoverMaterials(m_master.IBTransactionMaster(), ProductIni.Materials);
        for (int i = 0; i < materials.size(); ++i) {
            const wizard::CoverMaterial &m = materials[i];
            const int n = i + 1;
            auto *panel = new ThumbPanel(*this, FlowPanel2, QStringLiteral("SkoraPanel%1").arg(n), m.Name, m.Id, 150,
                                         h - s - 6 - 2 * kPanelMargin);
            panel->setToolTip(m.Name);
            auto *image = new QLabel;
            image->setObjectName(QStringLiteral("SkoraImage%1").arg(n));
            image->setAlignment(Qt::AlignCenter);
            image->setPixmap(pictureOf(m.Picture, std::max(8, h - s - 30 - 2 * kPanelMargin), QStringLiteral("UWZ.WS.976")));
            image->setScaledContents(false);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *name = new QLabel;
            name->setObjectName(QStringLiteral("SkoraLabel%1").arg(n));
            name->setAlignment(Qt::AlignCenter);
            // The name is cut to 140 pixels to fit the panel's 150; the tooltip set above shows it
            // in full.
            name->setText(name->fontMetrics().elidedText(m.Name, Qt::ElideRight, 140));
            name->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The picture gets what the name leaves of the panel's height. The label must have its
            // text by now, because its size hint depends on it.
            const int imageHeight = panel->height() - name->sizeHint().height() - 8;
            panel->addStacked(image, imageHeight);
            panel->addStacked(name);
            m_materialRow->addWidget(panel);
            m_materialPanels << panel;
        }
        if (!m_materialPanels.isEmpty()) {
            // The first material is chosen without a click, and not focused.
            MaterialPanel = m_materialPanels.first();
            // The panel is marked directly, since no click or focus arrives to do it.
            MaterialPanel->setFill(ThumbPanel::Fill::Selected);
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UWZ.WS.976"), e.message());
    }
}

} // namespace zv::ws
