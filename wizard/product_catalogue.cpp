/*
 * Reads catalogue rows through the caller's transaction and copies them into plain value lists, so
 * the results do not depend on an open query. Each loader prepares its statement, binds its
 * parameters if it has some, executes and walks the rows, leaving the order to the database.
 * Settings kept as INI text inside a product row go through TIniStrings, and ParseIdList serves
 * both places that need material ids from it.
 */
#include "wizard/product_catalogue.h"

#include "document/ini_strings.h"
#include "platform/db/database.h"

namespace zv::wizard {

// The text "4, x,,9,4" gives 4, 9, 4. A number too large for int fails the conversion and is
// dropped like any other unreadable field.
QList<int> ParseIdList(const QString &text)
{
    QList<int> ids;
    for (const QString &field : text.split(u',')) {
        bool ok = false;
        const int id = field.trimmed().toInt(&ok, 10);
        if (ok)
            ids << id;
    }
    return ids;
}

ProductParams ReadProductParams(const QString &paramsText)
{
    doc::TIniStrings ini;
    ini.setText(paramsText);
    const auto text = [&ini](const char *section, const char *key, const QString &def) {
        return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), def).trimmed();
    };
    const auto flag = [&ini](const char *section, const char *key, bool def) {
        return ini.ReadBool(QString::fromLatin1(section), QString::fromLatin1(key), def);
    };

    // The order of the reads matters: DoublePage comes before the two flags that depend on it, and
    // DefBgColor before the colour that falls back to it.
    ProductParams p;
    p.CalendarKind = ini.ReadInteger(QStringLiteral("Rozkladowka"), QStringLiteral("Kalendarz"), 0);
    p.DoublePage = flag("Rozkladowka", "Podwojna", false);
    // With DoublePage off, Staple and Indent are both false whatever the text says. With it on and
    // neither key present, Staple is false but Indent true.
    p.Staple = p.DoublePage && flag("Rozkladowka", "Zszywka", false);
    p.Indent = p.DoublePage && flag("Rozkladowka", "Wciecie", true);
    p.DefBgColor = text("Rozkladowka", "DefBgColor", QStringLiteral("FFFFFF"));
    // Presence of the section alone decides, so the cover counts even when the keys below fall
    // back to their defaults. PriceGrid adds one sheet on the strength of this flag.
    p.HasCover = ini.SectionExists(QStringLiteral("Okladka"));
    p.CoverKind = text("Okladka", "Rodzaj", QStringLiteral("FOTO"));
    p.InnerSide = text("Okladka", "WewStrona", QStringLiteral("EDIT"));
    p.CovInsColor = text("Okladka", "CovInsColor", p.DefBgColor);
    p.HidePrices = flag("Cennik", "UkryjCeny", false);
    // A missing key gives an empty list here, whereas ProductMaterialIds falls back to "0" and
    // gives a list holding the id 0.
    p.Materials = ParseIdList(text("Okladka", "Materialy", QString()));
    p.ALModel = text("Inne", "ALModel", QString());
    return p;
}

QList<Category> LoadCategories(db::Transaction &master)
{
    db::Query q(master);
    q.setSql(QStringLiteral("select ID, NAZWA, IKONA from KATEGORIE order by KOLEJ"));
    q.exec();
    QList<Category> out;
    while (q.next())
        out << Category{q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("NAZWA")),
                        q.value(QStringLiteral("IKONA")).toByteArray()};
    return out;
}

QList<Product> LoadProducts(db::Transaction &master, int categoryId)
{
    db::Query q(master);
    q.setSql(QStringList{QStringLiteral("select ID, KATEGORIAID, NAZWA, OPIS, SZER, WYS, DPI, PARAMS, IKONA"),
                         QStringLiteral("from ALBUMY where KATEGORIAID = :kategid order by KOLEJ")});
    q.bind(QStringLiteral("kategid"), categoryId);
    q.exec();
    QList<Product> out;
    while (q.next()) {
        Product p;
        p.Id = q.asInt(QStringLiteral("ID"));
        p.CategoryId = q.asInt(QStringLiteral("KATEGORIAID"));
        p.Name = q.asString(QStringLiteral("NAZWA"));
        p.Description = q.asString(QStringLiteral("OPIS"));
        p.Width = q.asInt(QStringLiteral("SZER"));
        p.Height = q.asInt(QStringLiteral("WYS"));
        p.Dpi = q.asInt(QStringLiteral("DPI"));
        p.Params = q.asString(QStringLiteral("PARAMS"));
        p.Icon = q.value(QStringLiteral("IKONA")).toByteArray();
        out << p;
    }
    return out;
}

QList<PriceStep> LoadPriceSteps(db::Transaction &master, int productId)
{
    db::Query q(master);
    // The sort by ILSTRON gives slider positions their meaning: PriceGrid treats position n as the
    // n-th step of this list, so a different order would make the slider jump between page counts.
    q.setSql(QStringLiteral("select ILSTRON, CENA from CENNIK where ALBUMID = :albumid order by ILSTRON"));
    q.bind(QStringLiteral("albumid"), productId);
    q.exec();
    QList<PriceStep> out;
    // CENA is read with the same scale, 4, as the choice prices in LoadOptions, so amounts from
    // both tables can be added together.
    while (q.next())
        out << PriceStep{q.asInt(QStringLiteral("ILSTRON")), q.asScaled(QStringLiteral("CENA"), 4)};
    return out;
}

QList<ProductOption> LoadOptions(db::Transaction &master, int productId)
{
    // Works in two passes: the first collects all options, the second fills in the choices of
    // each. An option without choices stays in the list with an empty Choices, which the grid
    // shows at price 0.
    QList<ProductOption> out;
    {
        // The inner block ends this query's life before the choices query is created.
        db::Query q(master);
        q.setSql(QStringLiteral("select ID, NAZWA, TYPCENY from ALBUMOPCJE1 where ALBUMID = :albumid order by ID"));
        q.bind(QStringLiteral("albumid"), productId);
        q.exec();
        while (q.next())
            out << ProductOption{q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("NAZWA")),
                                 q.asString(QStringLiteral("TYPCENY")).trimmed(), {}};
    }
    // One statement serves all options; only the bound id changes from one execution to the next.
    db::Query choices(master);
    choices.setSql(QStringLiteral(
        "select TEKST, CENA from ALBUMOPCJE2 where ALBUMOPCJA1ID = :albumopcja1id order by ID"));
    for (ProductOption &option : out) {
        choices.bind(QStringLiteral("albumopcja1id"), option.Id);
        choices.exec();
        while (choices.next())
            option.Choices << OptionChoice{choices.asString(QStringLiteral("TEKST")),
                                           choices.asScaled(QStringLiteral("CENA"), 4)};
        // Ends the current result before the loop binds the next option's id and executes again.
        choices.close();
    }
    return out;
}

QList<int> ProductMaterialIds(db::Transaction &master, int productId)
{
    db::Query q(master);
    q.setSql(QStringList{QStringLiteral("select PARAMS"), QStringLiteral("from ALBUMY"),
                         QStringLiteral("where ID = :albumid")});
    q.bind(QStringLiteral("albumid"), productId);
    q.exec();
    // An unknown product returns an empty list, which differs from a known product without the
    // key: that one returns the single id 0.
    if (!q.next())
        return {};
    doc::TIniStrings ini;
    ini.setText(q.asString(QStringLiteral("PARAMS")));
    return ParseIdList(ini.ReadString(QStringLiteral("Okladka"), QStringLiteral("Materialy"), QStringLiteral("0")));
}

QList<CoverMaterial> LoadCoverMaterials(db::Transaction &master, const QList<int> &ids)
{
    // An empty list would produce "in ()", which is not valid SQL.
    if (ids.isEmpty())
        return {};
    // One placeholder per id; the ids themselves are bound, never written into the statement.
    QStringList names;
    // Two ids give the names ":id0, :id1". The number is the index in the list, not the id, and
    // the bind loop below must use the same numbering, without the colon.
    for (int i = 0; i < ids.size(); ++i)
        names << QStringLiteral(":id%1").arg(i);
    db::Query q(master);
    q.setSql(QStringLiteral("select ID, NAZWA, FOTO, UKLAD from SKORY where ID in (%1) order by KOLEJ")
                 .arg(names.join(QStringLiteral(", "))));
    // A repeated id gets a placeholder of its own, yet its row still comes back once, since IN
    // only tests membership. The result follows KOLEJ, not the order of ids.
    for (int i = 0; i < ids.size(); ++i)
        q.bind(QStringLiteral("id%1").arg(i), ids[i]);
    q.exec();
    QList<CoverMaterial> out;
    while (q.next())
        out << CoverMaterial{q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("NAZWA")),
                             q.value(QStringLiteral("FOTO")).toByteArray(), q.asString(QStringLiteral("UKLAD")).trimmed()};
    return out;
}

} // namespace zv::wizard
