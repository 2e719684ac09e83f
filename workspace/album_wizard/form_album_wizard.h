#pragma once

// The album wizard's window: step bar, pager, the product, options and scenario pages and the
// bottom bar with the page count and the price. Its rules are the plain code of wizard/ (step
// enabling, thumbnail key moves, the price grid, scenario files, photo matching, the album
// generator); this form wires them. The scenario library and the photo source (folder tree and
// photo list) are handed in by the main window, which also opens the album the generator made.

#include "document/folders.h"
#include "document/master_database.h"
#include "wizard/album_generator.h"
#include "wizard/photo_selection.h"
#include "wizard/price_grid.h"
#include "wizard/product_catalogue.h"
#include "wizard/scenario_file.h"
#include "wizard/wizard_layout.h"
#include "wizard/wizard_rules.h"

#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QTimer>

#include <functional>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QGroupBox;
class QSplitter;

namespace zv::doc {
class MasterDatabase;
class SettingsFile;
}

namespace zv::ws {

class TForm_AlbumWizard;
class PhotoFlowPanel;

// One thumbnail of the product, material or photo lists: its identity in an invisible caption
// (the name) and its tag (the database id); focusable, so the keyboard can walk the list.
class ThumbPanel : public QFrame {
    Q_OBJECT
public:
    enum class Fill { Normal, Hot, Selected };

    ThumbPanel(TForm_AlbumWizard &wizard, QWidget *parent, const QString &name, const QString &caption, int tag,
               int width, int height);
    const QString &caption() const { return m_caption; }
    int tag() const { return m_tag; }
    void setFill(Fill fill);
    Fill fill() const { return m_fill; }
    // Places a child below the ones placed before it, as wide as the panel's inside, at its
    // height for that width (or the given one); what does not fit is clipped at the bottom.
    void addStacked(QWidget *child, int height = -1);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TForm_AlbumWizard &m_wizard;
    QString m_caption;
    int m_tag = 0;
    Fill m_fill = Fill::Normal;
    int m_stackBottom = 2;
};

class TForm_AlbumWizard : public QDialog, public wizard::GenerationHost {
    Q_OBJECT
public:
    // What the generation step needs of the main window.
    struct GenerationContext {
        doc::Folders folders;
        doc::DbCredentials credentials;
        QString companyId;
        QString lastAlbumDir;
        std::function<void(const QString &path)> openAlbum; // the main window's ordinary opening
        render::CalendarRenderer *calendars = nullptr;       // the main window's, for the textures
    };
    // The photo source of the photo step: its widget (placed on the left of the page), the
    // paths chosen in it, its current folder, the photo preview shown next to a control, the
    // marks of the photos already added (its list repaints with them), its browsing started at
    // each showing (at the folder it keeps) and stopped at each close, and its own section of
    // the settings file (its folder and tree height), read and written after the wizard's.
    struct PhotoSource {
        QWidget *widget = nullptr;
        std::function<QStringList()> selectedPaths;
        std::function<QString()> currentFolder;
        std::function<void(const QString &path, QWidget *anchor)> showPreview;
        std::function<void(const QSet<QString> &added)> markAdded;
        std::function<void()> startBrowsing;
        std::function<void()> stopBrowsing;
        std::function<void(const QString &section, const doc::SettingsFile &file)> loadSettings;
        std::function<void(const QString &section, doc::SettingsFile &file)> saveSettings;
    };

    // The scenario library of the scenario step: a browser of the scenarios folder (its
    // folders in a tree, the chosen folder's scenarios as thumbnails), started at each showing
    // with the product model's file mask and the callback that gets the chosen scenario file
    // (empty: none chosen), given a new mask whenever the scenarios are listed, stopped at each
    // close, and its own section of the settings file (tree height and thumbnail size), read and
    // written after the wizard's.
    struct ScenarioSource {
        QWidget *widget = nullptr;
        std::function<void(QWidget *ownerWindow, const QString &rootFolder, const QString &fileMask,
                           std::function<void(const QString &path)> chosen)>
            startBrowsing;
        std::function<void(const QString &fileMask)> setFileMask;
        std::function<void()> stopBrowsing;
        std::function<void(const QString &section, const doc::SettingsFile &file)> loadSettings;
        std::function<void(const QString &section, doc::SettingsFile &file)> saveSettings;
    };

    TForm_AlbumWizard(doc::MasterDatabase &master, const QString &dataDir, const QString &programDir,
                      QWidget *parent = nullptr);
    ~TForm_AlbumWizard() override;

    // The photo step taken out (inne_wizard/skip_step_photos): the generator page is step 4.
    void SkipPhotosStep();
    // Every application event while the wizard is visible: the wheel over the lists, keys on a
    // selected thumbnail. True when the event was consumed.
    bool HandleWizardMessage(QObject *receiver, QEvent *event);

    // The window layout in the settings file (section "FormWizard"). Saving logs a failure
    // under the settings write's tag and goes on.
    void LoadWizardLayout(const doc::SettingsFile &file);
    void SaveWizardLayout(doc::SettingsFile &file);
    const wizard::WizardLayout &wizardLayout() const { return m_layout; }

    void UpdateWizardButtons(bool enabled);
    void GoToWizardStep(int n);
    void ShowPriceBar(bool visible);

    // Set while an album is generated: the wizard then refuses Cancel, Esc and its close box.
    bool running() const override { return m_running; }
    void setRunning(bool running) override { m_running = running; }
    // The generator's host calls.
    void progress(int position, int max, const QString &text) override;
    void processEvents() override;

    void setGenerationContext(GenerationContext context) { m_generation = std::move(context); }
    void setPhotoSource(PhotoSource source);
    void setScenarioSource(ScenarioSource source);

    // The photo step.
    QStringList ListPanelPhotos() const;
    void AddPhotosToPanel(const QStringList &paths); // asks when there would be more photos than places
    void AddSourceFolder();                          // every photo of the current folder and below
    void AddFolderPhotos(const QString &folder);     // a folder dropped from the tree
    void PhotoListDoubleClicked(const QString &path);
    void ClickSelectPhoto(const QString &path, Qt::KeyboardModifiers modifiers);
    void MovePhotoPanel(const QString &target);
    void RefreshPhotoSelection();
    void RefreshAddedMarks();
    void SelectAllPhotos();
    void UnselectAllPhotos();
    void InvertPhotoSelection();
    void DeleteSelectedPhotos();
    void DeleteAllPhotos();
    void ShowCurrentPhoto();
    void UpdatePhotoMatch();
    bool ConfirmPhotoCount(int n);
    // The panels' popup menu with its actions enabled as on opening.
    QMenu *preparePhotoMenu();
    const wizard::PhotoMatch &photoMatch() const { return m_match; }
    const wizard::PhotoPanels &photoPanels() const { return m_photos; }
    PhotoFlowPanel *photoPanel() const { return FlowPanel3; }
    QSlider *thumbSizeSlider() const { return AdvTrackBar2; }
    QTimer &thumbSizeTimer() { return timerRozmiarMiniatur; }
    void timerRozmiarMiniaturTimer();
    QComboBox *matchModeBox() const { return ComboBox1; }
    QLabel *placesLabel() const { return Label7; }
    QLabel *photoCountLabel() const { return Label9; }

    // The generation step.
    void ShowSummary();
    void WarnWithoutScenario();
    wizard::GenerationRequest BuildGenerationRequest() const;
    void aGenerateExecute();
    void aStopExecute();
    QTableWidget *summaryGrid() const { return SG2; }
    QPushButton *generateButton() const { return btnGenerate; }
    QPushButton *stopButton() const { return btnStop; }
    const wizard::GenerationResult &lastGeneration() const { return m_lastGeneration; }
    QString lastGeneratedFile() const { return m_lastFile; }

    // State of the showing (read by the generator and the tests).
    int CurrentStep = 1;
    bool Navigating = false;
    QString CurrencyText;
    int WheelStep = 0;
    int CategoryId = 0;
    ThumbPanel *ProductPanel = nullptr;
    wizard::ProductParams ProductIni;
    int ProductWidth = 0;
    int ProductHeight = 0;
    int ProductDpi = 0;
    ThumbPanel *MaterialPanel = nullptr;
    QDate CalendarStart;
    QString ScenarioFolder;
    QString ALModel;
    wizard::ScenarioGroup Scenario;
    QString ScenarioPath;

    const wizard::PriceGrid &priceGrid() const { return m_grid; }
    const wizard::ScenarioDocument &scenarioDocument() const { return m_scenario; }
    wizard::WizardPage activePage() const;
    int PageCount() const { return m_grid.PageCount(); }
    int SheetCount() const { return m_grid.SheetCount(); }

    // The controls, for the form's tests.
    QTabBar *stepControl() const { return AdvSmoothStepControl1; }
    QTabBar *categoryPager() const { return AdvOfficePager1; }
    QStackedWidget *pager() const { return AdvSmoothTabPager1; }
    QScrollArea *productScrollBox() const { return ScrollBox1; }
    QList<ThumbPanel *> productPanels() const { return m_productPanels; }
    QList<ThumbPanel *> materialPanels() const { return m_materialPanels; }
    QTableWidget *priceGridWidget() const { return SG1; }
    QComboBox *priceDropDown(int row) const;
    QSlider *pageCountSlider() const { return AdvTrackBar1; }
    QLabel *pageCountLabel() const { return Label4; }
    QLabel *priceLabel() const { return Label14; }
    QLabel *totalLabel() const { return Label16; }
    QLabel *currencyLabel() const { return Label17; }
    QGroupBox *materialBox() const { return AdvGroupBox3; }
    QWidget *scenarioPanel() const { return AdvPanel3; }
    QLabel *scenarioImage() const { return Image1; }
    QFrame *scenarioInfoBox() const { return ASInfoPanel1; }
    QLabel *scenarioCaption() const { return ASInfoPanel2; }
    QLabel *scenarioDescription() const { return m_scenarioHtml; }
    QWidget *scenarioPreviewPanel() const { return AdvPanel2; }
    QLabel *noScenarioText() const { return m_noScenario; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Panel handlers.
    void PanelX_OnEnter(ThumbPanel *panel);
    void PanelX_OnClick(ThumbPanel *panel);
    void PanelX_OnDblClick(ThumbPanel *panel);
    void PanelX_OnMouseEnter(ThumbPanel *panel);
    void PanelX_OnMouseLeave(ThumbPanel *panel);
    void PanelX_OnAnchorClick(const QString &link);
    bool IsPanelSelected(const ThumbPanel *panel) const;

    // Steps of the product and options pages.
    void LoadCategories();
    void LoadProducts();
    void SelectProduct(ThumbPanel *panel);
    void BuildPriceGrid();
    void LoadCoverMaterials();
    void AdvTrackBar1Change();
    void CalendarStartPicked(const QDate &date);
    // Steps of the scenario page.
    void ListScenarios();
    void LoadScenario(const QString &path);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Spacing shared by the steps' panels and grids (one file a step).
    static constexpr int kPanelMargin = 3;
    static constexpr int kRowHeight = 26;

    void FormCreate();
    void FormShow();
    void FormClose();
    void PrepareNextPage();
    void AfterPageChange();
    void MoveThumbFocus(ThumbPanel *panel, QKeyEvent *event);
    ThumbPanel *SelectedPanelOfPage() const;
    QWidget *pageWidget(wizard::WizardPage page) const;
    void ClearThumbPanels(QList<ThumbPanel *> &panels);
    void refreshPriceGrid();
    void ShowScenarioInfo();
    void PlaceScenarioInfoPanel();
    void showScenarioPreview(bool on);
    QWidget *makePhotoPage();
    QWidget *makeGeneratorPage();
    int MiddleSheets() const;

    doc::MasterDatabase &m_master;
    QString m_dataDir;
    QString m_programDir;
    bool m_running = false;
    bool m_photoStepSkipped = false;
    bool m_stepSync = false;
    bool m_gridDirty = true; // the price query is "closed": build the grid on the options page
    bool m_filterInstalled = false;
    bool m_scenarioPageShown = false;
    bool m_photoPageShown = false;
    wizard::PriceGrid m_grid;
    QList<wizard::Product> m_products;
    QList<ThumbPanel *> m_productPanels;
    QList<ThumbPanel *> m_materialPanels;
    QList<QComboBox *> m_dropDowns;
    wizard::ScenarioDocument m_scenario;
    wizard::ScenarioInfo m_scenarioInfo;
    QImage m_preview;
    GenerationContext m_generation;
    PhotoSource m_photoSource;
    ScenarioSource m_scenarioSource;
    wizard::PhotoMatch m_match;
    bool m_matchRed = false;
    bool m_finishing = false;
    wizard::GenerationResult m_lastGeneration;
    QString m_lastFile;

    void AddPhotoPanel(const QString &path);
    void LoadPhotoThumbnail(const QString &path);
    void AdvTrackBar2Change();

    wizard::PhotoPanels m_photos;
    QWidget *AdvPanel4 = nullptr; // the photo source's place
    QWidget *AdvPanel5 = nullptr;
    QScrollArea *ScrollBox3 = nullptr;
    PhotoFlowPanel *FlowPanel3 = nullptr;
    QSlider *AdvTrackBar2 = nullptr;
    QTimer timerRozmiarMiniatur;
    QMenu *popmenuPanelFotek = nullptr;
    QAction *aFiles_SelAll = nullptr;
    QAction *aFiles_UnselAll = nullptr;
    QAction *aFiles_InvertSel = nullptr;
    QAction *aFiles_DeleteSel = nullptr;
    QAction *aFiles_DeleteAll = nullptr;
    QAction *aFiles_PhotoView = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label13 = nullptr;
    QProgressBar *AdvProgressBar1 = nullptr;
    QGroupBox *AdvGroupBox4 = nullptr;
    QTableWidget *SG2 = nullptr;
    QPushButton *btnGenerate = nullptr;
    QPushButton *btnStop = nullptr;
    QProgressBar *AdvSmoothProgressBar1 = nullptr;

    QTabBar *AdvSmoothStepControl1 = nullptr;
    QStackedWidget *AdvSmoothTabPager1 = nullptr;
    QWidget *tsProdukt = nullptr;
    QWidget *tsOpcje = nullptr;
    QWidget *tsScenariusz = nullptr;
    QWidget *tsZdjecia = nullptr;
    QWidget *tsGenerator = nullptr;
    QTabBar *AdvOfficePager1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *FlowPanel1 = nullptr;
    QGridLayout *m_productGrid = nullptr;
    QGroupBox *AdvGroupBox1 = nullptr;
    QTableWidget *SG1 = nullptr;
    QGroupBox *AdvGroupBox3 = nullptr;
    QScrollArea *ScrollBox2 = nullptr;
    QWidget *FlowPanel2 = nullptr;
    QHBoxLayout *m_materialRow = nullptr;
    QSplitter *m_scenarioSplit = nullptr;
    QSplitter *m_photoSplit = nullptr; // the photo source's panel and the photo area
    wizard::WizardLayout m_layout;
    QWidget *AdvPanel3 = nullptr; // the scenario source's place
    QWidget *AdvPanel2 = nullptr;
    QLabel *m_noScenario = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *ASInfoPanel1 = nullptr;
    QLabel *ASInfoPanel2 = nullptr;
    QLabel *m_scenarioHtml = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label14 = nullptr;
    QLabel *Label16 = nullptr;
    QLabel *Label17 = nullptr;
    QSlider *AdvTrackBar1 = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace zv::ws
