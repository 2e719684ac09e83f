#pragma once

// The album generator: a new album file from the empty template "NewAlbum.fdot", filled with
// the wizard's choices. It takes one plain request (product, price rows, material, calendar
// start, scenario, photos in order), so it runs headless as well as under the wizard, which
// only builds the request, answers the host calls and opens the result.

#include "document/ini_strings.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace zv::doc {
struct DbCredentials;
struct Folders;
} // namespace zv::doc

namespace zv::render {
class CalendarRenderer;
} // namespace zv::render

namespace zv::wizard {

// One data row of the wizard's price grid as shown: name, chosen value, price text, price type.
struct GenerationPriceRow {
    QString name;
    QString text;
    QString price;
    QString type;
};

struct GenerationRequest {
    QString companyId;
    int categoryId = 0;
    QString categoryName;
    int productId = 0;
    QString productName;
    int productWidth = 0; // mm
    int productHeight = 0;
    int productDpi = 0;
    QString productParams; // the product's INI text
    QString priceText;     // the total as shown
    QString currencyText;
    QList<GenerationPriceRow> priceRows;
    int sheetCount = 0; // the cover included
    // The chosen cover material (id 0: none).
    int materialId = 0;
    QString materialName;
    QByteArray materialPicture;
    QString materialLayout; // "K" tile, "R" stretch
    QDate calendarStart;
    QString scenarioPath; // empty: the album is made without a scenario
    bool placesToPhotos = false; // match mode "Number of places to number of photos"
    QStringList photos;          // in the order they fill the album
    QLocale locale;              // of the price texts
};

// What the generator asks of its caller between steps.
class GenerationHost {
public:
    virtual ~GenerationHost() = default;
    // One step done of max; text says what.
    virtual void progress(int position, int max, const QString &text);
    // Lets the window paint and Stop be pressed.
    virtual void processEvents() {}
    // The running flag: cleared by Stop and by failures that end the run.
    virtual bool running() const = 0;
    virtual void setRunning(bool running) = 0;
};

struct GenerationResult {
    enum class Status { Completed, Stopped, Failed, NoTemplate, CopyFailed };
    Status status = Status::Failed;
    QString message;          // of a failure
    QStringList remaining;    // photos that got no place (or were not reached)
    QStringList unreadable;   // photos that could not be read: their places stay empty
    QDate calendarStart;      // advanced past the dates placed
    int sheetsMade = 0;
    QList<int> failedSheets;  // numbers of the sheets a failure left missing or half made
};

// --- The plain rules ---------------------------------------------------------------------------

// Which layout (0-based position among the group's children, -1 for none) each of the S sheets
// that take a layout gets: the opening layouts first, the closing ones last, the middle ones
// cycled. Counts larger than the children are clamped; without middle layouts the middle
// sheets get -1.
QList<int> SheetLayoutPositions(int sheets, int children, int countA, int countC);

// One exchange pass over the middle sheets (positions countA … countA + middleSheets − 1 of
// list): lowering while the places exceed photoCount, raising while they fall short. counts:
// the photo count of every layout by position.
void BalanceLayouts(QList<int> &list, const QList<int> &counts, int countA, int middleLayouts, int middleSheets,
                    int photoCount, int minMiddle, int maxMiddle, bool lower);

// The division code of sheet n: "LR", "CC", "XR" or "LX".
QString SheetLayoutCode(int n, int sheetCount, bool doublePage, bool hasCover, const QString &coverKind,
                        const doc::TIniStrings &product);

// The album parameter rows (section, key, value) in the order they are written; values cut to
// 32 characters. A material cover with one FotkaPozRozm key and no FotkaIlosc gets
// FotkaIlosc=1 and FotkaPozRozm1 written into product.
struct AlbumParamRow {
    QString section, key, value;
    bool operator==(const AlbumParamRow &) const = default;
};
QList<AlbumParamRow> AlbumParameterRows(const GenerationRequest &request, doc::TIniStrings &product);

// A pouch cover's window, "x;y;w;h" in pixels of the whole cover sheet.
QString PouchWindowRect(bool back, const doc::TIniStrings &product, int coverWidth, int coverHeight, int spineWidth,
                        int dpi);

// The photo windows of a "SKORA+FOTKA" cover as a page-layout document (Rect in percent of
// the sheet). A single-page product has no spine and no back page: its windows are placed on
// the one cover page.
doc::TIniStrings CoverPhotoWindows(const doc::TIniStrings &product, int coverWidth, int coverHeight, int spineWidth,
                                   bool doublePage);

// The next calendar date: a month on for "Month" (the day clamped), a week for "Week".
QDate NextCalendarDate(const QDate &date, const QString &calendarType);

// What the box that ends a run adds about the photos it could not read (their places stay
// empty): text 18034, then the first ten paths a line each, then text 18035 with the number of
// the rest; empty when every photo was read.
QString UnreadablePhotosText(const QStringList &unreadable);

// What the box that ends a run adds about the sheets a failure left missing or half made:
// text 18036, then each sheet's name (text 18029 for the cover, 18028 for a spread) a line
// each; empty when every sheet was made.
QString FailedSheetsText(const QList<int> &failedSheets);

// --- The run -------------------------------------------------------------------------------------

// Copies the template over the target (an existing file removed first) and leaves it readable
// and writable by its owner alone. False (logged) when that fails.
bool CopyAlbumTemplate(const QString &templatePath, const QString &target);

// Generates the album file at path from programDir + "NewAlbum.fdot". Retaining commits after
// the parameters, the price rows, the options and every sheet; the running flag is tested
// after each sheet and after each converted scenario section. calendars: the program's calendar
// renderer, which draws the calendars' textures and the sheet thumbnails (it stays the
// caller's); none draws every calendar as the placeholder picture.
GenerationResult GenerateAlbumFile(const GenerationRequest &request, const QString &path, const doc::Folders &folders,
                                   const doc::DbCredentials &credentials, GenerationHost &host,
                                   render::CalendarRenderer *calendars);

} // namespace zv::wizard
