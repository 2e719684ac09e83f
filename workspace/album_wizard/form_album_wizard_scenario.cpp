// The album wizard's scenario step: the scenarios of the product's folder, the chosen one's
// preview and its information panel.

#include "workspace/album_wizard/form_album_wizard.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "platform/imaging/codec.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace zv::ws {

namespace {

// The lowest byte is red and the third is blue, so 0x0000FF gives pure red and 0xFF0000 pure blue.
// The top byte is ignored and the result is fully opaque.
QColor colorOfTColor(doc::TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Unlike colorOfTColor this keeps the alpha. The panel fill uses it, while the background behind
// it is rebuilt from red, green and blue alone.
QColor colorOfText(const QString &text)
{
    const doc::ARGB c = doc::TextToARGB(text);
    return QColor(qRed(c), qGreen(c), qBlue(c), qAlpha(c));
}

// Positions 0..8 in reading order as Qt alignments; others top-left.
Qt::Alignment alignmentOf(int position)
{
    // The check keeps both array indexes below within 0..2. Position 5, for example, gives column
    // 5 % 3 = 2 and row 5 / 3 = 1, that is right and vertically centred.
    if (position < 0 || position > 8)
        return Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[position % 3] | v[position / 3];
}

} // namespace

// --- Scenario page ------------------------------------------------------------------------------

void TForm_AlbumWizard::ListScenarios()
{
    try {
        // An empty path takes LoadScenario's reset branch, so the scenario chosen before is
        // dropped before the model is read again and the file mask follows it.
        LoadScenario(QString());
        ALModel = ProductIni.ALModel;
        // The library lists the model's scenarios; the user chooses one in it.
        if (m_scenarioSource.setFileMask)
            m_scenarioSource.setFileMask(wizard::ScenarioFileMask(ALModel));
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UWZ.WS.1005"), e.message());
    }
}

void TForm_AlbumWizard::showScenarioPreview(bool on)
{
    ASInfoPanel1->setVisible(on);
}

// Everything of the previous scenario is cleared before the new path is looked at, so an empty,
// missing or unreadable file never leaves the old scenario active. ScenarioPath is set only once
// the file, its information and its group have been read, so a non-empty path means a loaded
// scenario.
void TForm_AlbumWizard::LoadScenario(const QString &path)
{
    m_preview = QImage();
    Image1->clear();
    showScenarioPreview(false);
    m_scenario.Clear();
    Scenario = {};
    ScenarioPath.clear();

    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // The panel's own text (no scenario, an empty album) shows again.
        QPalette p = AdvPanel2->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        AdvPanel2->setPalette(p);
        m_noScenario->setPalette(p);
        UpdateWizardButtons(true);
        return;
    }
    // The preview has its own try block: a damaged picture is logged and the scenario itself is
    // still loaded.
    try {
        if (std::optional<QImage> preview = imaging::loadImageFileIfExists(wizard::ScenarioPreviewPath(path))) {
            m_preview = *preview;
            // m_preview keeps the full-size picture, while the label gets a copy fitted to the
            // panel's present size.
            Image1->setPixmap(QPixmap::fromImage(
                m_preview.scaled(AdvPanel2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UAW.ZS.954"), e.message());
    }
    try {
        m_scenario.Load(path);
        // This has to follow Load, because it reads the loaded information and places the panel
        // only while m_scenario is active.
        ShowScenarioInfo();
        Scenario = wizard::ReadScenarioGroup(m_scenario.group());
        ScenarioPath = path;
        // Shown last, so a failure in any step above leaves the information panel hidden.
        showScenarioPreview(true);
    } catch (const Exception &e) {
        m_scenario.Clear();
        Scenario = {};
        doc::LogError(QStringLiteral("UAW.ZS.954"), doc::LangTextOr(18008, QStringLiteral("The scenario could not be read:"))
                                                        + u'\n' + path + QStringLiteral("\n\n") + e.message());
    }
    UpdateWizardButtons(true);
}

void TForm_AlbumWizard::ShowScenarioInfo()
{
    // The information is kept in a member because PlaceScenarioInfoPanel computes the geometry
    // from it.
    m_scenarioInfo = wizard::ReadScenarioInfo(m_scenario.info());
    const wizard::ScenarioInfo &info = m_scenarioInfo;

    const doc::FontSpec nameFont = doc::TextToFont(info.NameFont);
    ASInfoPanel2->setText(info.Name);
    ASInfoPanel2->setAlignment(alignmentOf(info.NameAlign));
    ASInfoPanel2->setFont(nameFont.toQFont());
    // The labels are styled transparent, so their colour goes through the style sheet too.
    ASInfoPanel2->setStyleSheet(
        QStringLiteral("background: transparent; color: %1;").arg(colorOfTColor(nameFont.Color).name()));

    const doc::FontSpec descFont = doc::TextToFont(info.DescFont);
    m_scenarioHtml->setText(wizard::ScenarioDescriptionHtml(info.Desc, info.DescAlign));
    m_scenarioHtml->setAlignment(alignmentOf(info.DescAlign));
    m_scenarioHtml->setFont(descFont.toQFont());
    m_scenarioHtml->setStyleSheet(
        QStringLiteral("background: transparent; color: %1;").arg(colorOfTColor(descFont.Color).name()));

    const QColor fill = colorOfText(info.IPColor);
    // The object name selector limits the fill to the panel itself; a bare declaration would also
    // reach the labels inside it.
    ASInfoPanel1->setStyleSheet(QStringLiteral("#ASInfoPanel1 { background-color: rgba(%1, %2, %3, %4); border: none; }")
                                    .arg(fill.red())
                                    .arg(fill.green())
                                    .arg(fill.blue())
                                    .arg(fill.alpha()));
    ASInfoPanel1->layout()->setContentsMargins(info.IPPadding, info.IPPadding, info.IPPadding, info.IPPadding);
    PlaceScenarioInfoPanel();

    // The panel and its text take the scenario's colour, which hides the no-scenario text.
    const QColor bg = colorOfText(info.BgColor);
    // Window and text get the same opaque colour. LoadScenario puts back black on white when no
    // scenario is chosen.
    QPalette p = AdvPanel2->palette();
    p.setColor(QPalette::Window, QColor(bg.red(), bg.green(), bg.blue()));
    p.setColor(QPalette::WindowText, QColor(bg.red(), bg.green(), bg.blue()));
    AdvPanel2->setPalette(p);
    m_noScenario->setPalette(p);
}

// Works from the panel's current size and the information stored last, so it can be repeated
// whenever the size changes. Without an active scenario the geometry stays as it is.
void TForm_AlbumWizard::PlaceScenarioInfoPanel()
{
    if (!AdvPanel2 || !m_scenario.active())
        return;
    ASInfoPanel1->setGeometry(wizard::PlaceScenarioInfoPanel(AdvPanel2->width(), AdvPanel2->height(), m_scenarioInfo));
    ASInfoPanel1->raise();
}

} // namespace zv::ws
