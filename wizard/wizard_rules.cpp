/*
 * Answers the wizard form's questions about buttons, focus, margins and the starting page count by
 * plain arithmetic on its arguments, keeping no state between calls. A key press is turned into a
 * row delta first, and the delta is then matched against the panels' rectangles.
 */
#include "wizard/wizard_rules.h"

#include "platform/core/error.h"

#include <algorithm>
#include <cstdlib>

namespace zv::wizard {

WizardButtons UpdateWizardButtons(const WizardButtonInputs &in)
{
    bool canAdvance = true;
    if (in.page == WizardPage::Product)
        canAdvance = in.productSelected;
    else if (in.page == WizardPage::Photos)
        canAdvance = !in.photoMatchRed;

    WizardButtons out;
    // At step 2 of 5, reach is 3 and tabs 0 to 2 are enabled; when the page holds the user back it
    // is 2, which leaves tabs 0 and 1.
    const int reach = canAdvance ? in.currentStep + 1 : in.currentStep;
    for (int i = 0; i < in.stepCount; ++i)
        out.steps << (in.enabled && i < reach);
    out.back = in.enabled && in.currentStep > 1;
    out.next = in.enabled && in.currentStep < in.stepCount && canAdvance;
    out.cancel = in.enabled;
    return out;
}

int ThumbPageRows(int scrollBoxHeight, int panelHeight, int margin)
{
    const int row = panelHeight + 2 * margin;
    if (row <= 0 || scrollBoxHeight <= 0)
        return 0;
    // A box 500 high with panels of 150 and a margin of 5 gives 500 / 160 = 3 whole rows.
    return scrollBoxHeight / row;
}

int ThumbRowDelta(ThumbKey key, int pageRows)
{
    switch (key) {
    case ThumbKey::Up: return -1;
    case ThumbKey::Down: return 1;
    case ThumbKey::PageUp: return -pageRows;
    case ThumbKey::PageDown: return pageRows + 1;
    default: return 0;
    }
}

int MoveThumbFocus(const QList<QRect> &panels, int from, ThumbKey key, int pageRows, int margin)
{
    // Tested before Home and End, so an empty list gives -1 and not index 0.
    if (from < 0 || from >= panels.size())
        return -1;
    if (key == ThumbKey::Home)
        return 0;
    if (key == ThumbKey::End)
        return int(panels.size()) - 1;
    const int d = ThumbRowDelta(key, pageRows);
    if (d == 0)
        return -1;

    const QRect start = panels[from];
    const int row = start.height() + 2 * margin;
    const auto panelAt = [&panels](QPoint p) {
        for (int i = 0; i < panels.size(); ++i)
            if (panels[i].contains(p))
                return i;
        return -1;
    };
    // The probe stands inside the target row's panel, a row height per step away.
    QPoint probe(start.left(), start.top() + d * row);
    // Page Down with 3 rows a page gives d = 4. From the top of a three-row list the probe misses
    // at rows 4 and 3 and lands at row 2.
    const int back = d > 0 ? -row : row;
    for (int tries = std::abs(d); tries > 0; --tries) {
        const int hit = panelAt(probe);
        if (hit >= 0)
            return hit == from ? -1 : hit;
        probe.ry() += back;
    }
    return -1;
}

OptionsBoxMargins CenterOptionsBox(int pageWidth, int pageHeight, int rowHeight, int rowCount, int materialBoxHeight)
{
    OptionsBoxMargins m;
    m.horizontal = std::max(0, (pageWidth - 900) / 2);
    const int needed = rowHeight * rowCount + 80 + materialBoxHeight;
    // For a page 800 high, 7 rows of 25 and no material box, needed is 255 and the margin is (800
    // - 280.5 - 20) / 2, cut to 249.
    m.vertical = std::max(0, int((pageHeight - needed * 1.1 - 20) * 0.5));
    return m;
}

int DefaultPageCountPosition(const QString &defaultPageCount, int steps)
{
    if (steps <= 0)
        return 1;
    const int mode = strToIntDef(defaultPageCount.trimmed(), 1);
    if (mode == 0)
        return 1;
    // Seven steps start at 3; a single step would give 0 and is raised to 1.
    if (mode == 1)
        return std::max(1, steps / 2);
    return steps;
}

} // namespace zv::wizard
