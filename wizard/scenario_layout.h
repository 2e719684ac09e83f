#pragma once

// The page-layout document a generated sheet gets from the loaded scenario: the default
// background of its layout code, then the scenario's next layout, and for a pouch cover the
// sheet's own background kinds. The generator applies it through TForm_PageLayout.

#include "document/ini_strings.h"
#include "wizard/page_layout.h"

#include <QDomElement>
#include <QList>
#include <QString>

#include <functional>

namespace zv::wizard {

class ScenarioDocument;

struct ScenarioSheet {
    QString layoutCode;       // UKLAD of the sheet being generated
    QString defBgColor;       // the product's DefBgColor
    bool defaultBackground = false;
    bool copyTypes = false;   // a pouch cover keeps its own Typ1, Typ2 and SZYK
    QString typ1, typ2;       // the sheet parameters' Typ1 and Typ2
};

// The document for one sheet: the default background when asked; with a loaded scenario, the
// first layout of `layouts` (taken off the list; none left adds nothing) converted with its
// background; the sheet's Typ1, Typ2 and SZYK over it when copyTypes is set. running as for
// LayoutXmlToIni.
doc::TIniStrings BuildScenarioLayout(const ScenarioDocument &scenario, QList<QDomElement> &layouts,
                                     const ScenarioSheet &sheet, const std::function<bool()> &running = {});

// Builds the document and applies it to the current sheet (no texture rebuild).
void ApplyScenarioLayout(TForm_PageLayout &pages, const ScenarioDocument &scenario, QList<QDomElement> &layouts,
                         const ScenarioSheet &sheet, const QString &stepText,
                         TForm_PageLayout::ProgressFunction progress, void *userData,
                         const std::function<bool()> &running = {});

} // namespace zv::wizard
