#pragma once

// The order wizard's rules without its window: which steps and actions are enabled, the album
// check's rows, the customer-data address, the order description that travels with the order
// and the lab's reply taken from its web page. The wizard's form (workspace/form_send_order.h)
// only wires them.

#include "document/obj.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace zv::doc {
class Album;
class AlbumParams;
class MasterParamSource;
} // namespace zv::doc
namespace zv::db {
class Transaction;
}

namespace zv::order {

inline constexpr int kOrderStepCount = 3;

// What UpdateOrderSteps decides from.
struct OrderStepInput {
    int step = 1;                 // 1 to 3
    bool enable = true;           // the flag it is called with
    bool running = false;         // the run flag (generation, preview or send)
    int descriptionLines = 0;     // lines of the order description
    // Step 3 only.
    int generatedCount = 0;
    bool everyTickedGenerated = false;
    bool ftpUsable = false;
    // The lab's reply is being fetched: only Cancel, which stops the fetch, stays enabled.
    bool fetchingReply = false;
};

struct OrderStepState {
    bool stepControl = false;
    bool items[kOrderStepCount] = {};
    bool aBack = false, aNext = false, aCancel = false;
    // Step 3 (left false on the others).
    bool aGenPage = false, aGenAllPages = false, aSave = false, aSend = false, aStop = false;
    bool pageGrid = false;
};
OrderStepState ComputeOrderSteps(const OrderStepInput &in);

// One row of the problems grid: a sheet, or a problem of one of its objects.
struct ProblemRow {
    QString text;
    int picture = 0;      // 0 OK (sheet rows), 1 to 3 the problem class
    int sheetId = 0;
    int objectId = 0;     // 0 on sheet rows
    bool sheetRow() const { return picture == 0; }
};

// The class and text of one object (0: no problem). Photos ("FOTKA" in TYP): an empty place is
// class 3, else the quality class 1 or 2; texts ("TEKST"): an empty TRESC is class 3.
ProblemRow CheckAlbumObject(const doc::TObj &obj, const QString &tresc);

struct AlbumCheck {
    std::vector<ProblemRow> rows;
    int problems = 0;
};
// Every sheet in KOLEJ order with its problem objects. The sheet-change hook is paused during
// the walk; the sheet cursor is left on the last sheet (the caller locates its own).
AlbumCheck CheckAlbum(doc::Album &album, const doc::QualityThresholds &thresholds);

// The customer-data address: the first "<albumid>", "<pagescount>" and "<price>" replaced by
// "albumid=", "pagescount=" and "price=" with the value. Values are percent-encoded, so an album
// value can never add a parameter or change the address's host.
QString CustomerDataUrl(const QString &pattern, const QString &albumId, int pageCount, const QString &price);

// Whether a navigation is the lab's reply: its address ends in exactly ".txt" (after the last
// "."), and its scheme, host and port are those of the customer-data address. A ".txt" link to
// any other place is followed by the browser like any page.
bool IsReplyExtension(const QString &address);
bool IsReplyAddress(const QUrl &target, const QString &customerDataAddress);

// The reply's lines: decoded as UTF-8 when utf8, else by its byte-order mark or as Latin-1.
QStringList DecodeReply(const QByteArray &bytes, bool utf8);
// The reply is fetched into memory up to this size and within this time; a larger or slower
// one is refused.
inline constexpr qint64 kReplyMaxBytes = 1 << 20;
inline constexpr int kReplyTimeoutMs = 60000;

// One row of the album's KALKULATOR.
struct CalculatorRow {
    QString name;
    QString text;
    qint64 price = 0;  // times 10^4
    QString kind;      // TYPCENY
};
std::vector<CalculatorRow> ReadCalculator(db::Transaction &albumTransaction);
// "%s=%s  -  %s/%s" with the price as "#,##0.00" in the user's locale and the price kind's text.
QString CalculatorLine(const CalculatorRow &row);

// The lines after the customer's: category, album, cover, calculator, price and currency.
QStringList OrderDescriptionTail(const doc::AlbumParams &params, const std::vector<CalculatorRow> &calculator);
QStringList CoverTypeLines(const doc::AlbumParams &params);

// The price label's HTML.
QString PriceLabelHtml(const QString &price, const QString &currency);

} // namespace zv::order
