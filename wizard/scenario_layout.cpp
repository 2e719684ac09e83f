/*
 * Builds the ini document that dresses one generated sheet and passes it to the page-layout form.
 * The document is layered from the weakest source to the strongest: default background, scenario
 * layout, then the sheet's own keys. The caller's list of layouts is consumed as sheets are built,
 * so the order of the calls decides which sheet gets which layout.
 */
#include "wizard/scenario_layout.h"

#include "wizard/scenario_file.h"

namespace zv::wizard {

doc::TIniStrings BuildScenarioLayout(const ScenarioDocument &scenario, QList<QDomElement> &layouts,
                                     const ScenarioSheet &sheet, const std::function<bool()> &running)
{
    doc::TIniStrings document;
    if (sheet.defaultBackground)
        DefaultBackground(document, sheet.layoutCode, sheet.defBgColor);
    // takeFirst needs a non-empty list, hence the test. With two layouts loaded, the third sheet
    // gets none.
    if (scenario.active() && !layouts.isEmpty())
        LayoutXmlToIni(document, layouts.takeFirst(), sheet.layoutCode, true, running);
    if (sheet.copyTypes) {
        // The sheet's own division too: a scenario written for another one must not split or
        // join the pouch's halves.
        document.WriteString(QStringLiteral("Background"), QStringLiteral("SZYK"), sheet.layoutCode);
        document.WriteString(QStringLiteral("Background"), QStringLiteral("Typ1"), sheet.typ1);
        document.WriteString(QStringLiteral("Background"), QStringLiteral("Typ2"), sheet.typ2);
    }
    return document;
}

void ApplyScenarioLayout(TForm_PageLayout &pages, const ScenarioDocument &scenario, QList<QDomElement> &layouts,
                         const ScenarioSheet &sheet, const QString &stepText,
                         TForm_PageLayout::ProgressFunction progress, void *userData,
                         const std::function<bool()> &running)
{
    const doc::TIniStrings document = BuildScenarioLayout(scenario, layouts, sheet, running);
    pages.ApplyPageLayout(document, std::move(progress), userData, stepText, false);
}

} // namespace zv::wizard
