#pragma once

// The lab's catalogue as the album wizard reads it from the master database: categories,
// products with their parameter text, price steps, options with their choices and cover
// materials. Every value reaches the database as a bound parameter.

#include "order/album_price.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zv::db {
class Transaction;
}

namespace zv::wizard {

// A comma-separated list of ids (the product's Okladka/Materialy): each field trimmed and read
// as a decimal integer; empty and unreadable fields are left out, the order and repeats kept.
QList<int> ParseIdList(const QString &text);

// What the wizard reads of a product's PARAMS text (an INI document).
struct ProductParams {
    int CalendarKind = 0;     // Rozkladowka/Kalendarz
    bool DoublePage = false;  // Rozkladowka/Podwojna
    bool Staple = false;      // Rozkladowka/Zszywka, only with DoublePage
    bool Indent = false;      // Rozkladowka/Wciecie (default on), only with DoublePage
    bool HasCover = false;    // the Okladka section is there
    QString CoverKind = QStringLiteral("FOTO");
    QString InnerSide = QStringLiteral("EDIT");
    QString DefBgColor = QStringLiteral("FFFFFF");
    QString CovInsColor = QStringLiteral("FFFFFF"); // default DefBgColor
    bool HidePrices = false;  // Cennik/UkryjCeny
    QList<int> Materials;     // Okladka/Materialy
    QString ALModel;          // Inne/ALModel: the scenario model
    bool operator==(const ProductParams &) const = default;
};
// Booleans are true only for "1", texts trimmed; an empty or unreadable text gives every default.
ProductParams ReadProductParams(const QString &paramsText);

struct Category {
    int Id = 0;
    QString Name;
    QByteArray Icon;
};

struct Product {
    int Id = 0;
    int CategoryId = 0;
    QString Name;
    QString Description; // HTML, one paragraph per line
    int Width = 0;       // millimetres
    int Height = 0;
    int Dpi = 0;
    QString Params;      // the INI text
    QByteArray Icon;
};

struct PriceStep {
    int Pages = 0;        // ILSTRON
    order::Amount Price = 0;
};

struct OptionChoice {
    QString Text;
    order::Amount Price = 0;
};

struct ProductOption {
    int Id = 0;
    QString Name;
    QString PriceType; // TYPCENY
    QList<OptionChoice> Choices;
};

struct CoverMaterial {
    int Id = 0;
    QString Name;
    QByteArray Picture;
    QString Layout; // UKLAD
};

// Categories in KOLEJ order.
QList<Category> LoadCategories(db::Transaction &master);
// The products of one category in KOLEJ order.
QList<Product> LoadProducts(db::Transaction &master, int categoryId);
// The price steps of one product by page count.
QList<PriceStep> LoadPriceSteps(db::Transaction &master, int productId);
// The options of one product in ID order, each with its choices in ID order.
QList<ProductOption> LoadOptions(db::Transaction &master, int productId);
// The cover material ids of a product (ALBUMY.PARAMS, Okladka/Materialy, "0" when missing);
// none for an unknown product.
QList<int> ProductMaterialIds(db::Transaction &master, int productId);
// The materials whose ID is in ids, in KOLEJ order; none for an empty list.
QList<CoverMaterial> LoadCoverMaterials(db::Transaction &master, const QList<int> &ids);

} // namespace zv::wizard
