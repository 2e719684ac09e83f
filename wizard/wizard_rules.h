#pragma once

// The album wizard's rules as plain functions: which steps and buttons are enabled, where the
// keyboard moves the focus in a thumbnail list, which page count the slider starts at. The
// wizard form only feeds them its state and applies what they answer.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

namespace zv::wizard {

// The wizard's pages in pager order; step n shows page n − 1 (with the photo step skipped the
// generator page is step 4).
enum class WizardPage { Product, Options, Scenario, Photos, Generator };

struct WizardButtonInputs {
    WizardPage page = WizardPage::Product;
    int currentStep = 1;        // 1-based
    int stepCount = 5;          // step actions of the step control
    bool productSelected = false;
    bool photoMatchRed = false; // more photos than places
    bool enabled = true;        // false while a longer operation runs
};

struct WizardButtons {
    QList<bool> steps; // per step action, 0-based
    bool back = false;
    bool next = false;
    bool cancel = false;
    bool operator==(const WizardButtons &) const = default;
};

// The current and every earlier step may be clicked, the next one too when the page lets the
// user advance; Back from step 2 on, Next up to the last step when advancing is allowed.
WizardButtons UpdateWizardButtons(const WizardButtonInputs &in);

// Keys of a thumbnail list.
enum class ThumbKey { Up, Down, PageUp, PageDown, Home, End, Other };

// Rows one screen of the list holds: the scroll box's height by the row height (the panel's
// height and its margin above and below), at least 0.
int ThumbPageRows(int scrollBoxHeight, int panelHeight, int margin);
// The row delta of a key: Up −1, Down +1, Page Up −rows, Page Down rows + 1; 0 for the others.
int ThumbRowDelta(ThumbKey key, int pageRows);

// Where a key moves the focus from the panel at `from` (the panels' rectangles in their list,
// in list order; all have the same margin). Home and End go to the first and last panel; a row
// delta d looks for the panel at d rows from the start in the same column and, when there is
// none, one row closer to the start, up to |d| times, so a move past the end lands on the
// farthest panel within reach. -1 when no panel is found (the focus stays) or the key is not
// one of the list's.
int MoveThumbFocus(const QList<QRect> &panels, int from, ThumbKey key, int pageRows, int margin);

// The slider position for the master parameter inne_wizard/default_page_count among `steps`
// price steps: "0" the first, "1" (also absent or unreadable) the middle (steps div 2, at
// least 1), any other number the last. 1 when there are no steps.
int DefaultPageCountPosition(const QString &defaultPageCount, int steps);

// The options box's margins on its page: centred at most 900 pixels wide, and vertically by the
// height its grid rows (and the material box, when shown) need.
struct OptionsBoxMargins {
    int horizontal = 0; // left and right
    int vertical = 0;   // top and bottom
    bool operator==(const OptionsBoxMargins &) const = default;
};
OptionsBoxMargins CenterOptionsBox(int pageWidth, int pageHeight, int rowHeight, int rowCount, int materialBoxHeight);

} // namespace zv::wizard
