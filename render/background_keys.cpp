/*
 * Edits the background lines of one sheet's PARAMS text, where the last digit of a key tells which
 * half it describes and SZYK tells how the halves combine. The plain setters write fixed keys
 * built from a stem and a suffix. The layout changes (split, merge, fit) walk the lines instead
 * and act on whatever ends in the digit, so a key this code does not name moves with its half.
 * Where a half moves, its keys are copied before the source half is reset, as the reset drops the
 * values.
 */
#include "render/background_keys.h"

#include "platform/core/error.h"

namespace zv::render {

namespace {

// The whole sheet and the left page share suffix 1, so they occupy the same keys and SZYK alone
// tells them apart. Any value other than 2 ends up there too.
QString suffixOf(int half)
{
    return half == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

QString key(const char *stem, const QString &suffix)
{
    return QLatin1String(stem) + suffix;
}

bool endsWithChar(const QString &name, QChar c)
{
    return !name.isEmpty() && name.back() == c;
}

} // namespace

// "Typ1=KOLOR" gives "Typ1". A line without "=", or one starting with it, gives an empty name,
// which endsWithChar rejects: the copying walks pass over such lines and the reset keeps them.
QString ParamsLineName(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

void SetDefaultColorBackground(doc::ParamsText &params, const QString &defaultColor)
{
    doc::ParamsText p = params;
    p.setValue(QStringLiteral("SZYK"), QStringLiteral("CC"));
    p.setValue(QStringLiteral("Typ1"), QStringLiteral("KOLOR"));
    p.setValue(QStringLiteral("KolorA1"), defaultColor);
    params = std::move(p);
}

void SetColorBackground(doc::ParamsText &params, int half, const QString &defaultColor)
{
    doc::ParamsText p = params;
    const QString n = suffixOf(half);
    // On a text with SZYK "LR", half 1 changes just Typ1 and KolorA1 and the right page keeps its
    // background.
    if (p.value(QStringLiteral("SZYK")).isEmpty() || half == 0)
        p.setValue(QStringLiteral("SZYK"), QStringLiteral("CC"));
    p.setValue(key("Typ", n), QStringLiteral("KOLOR"));
    p.setValue(key("KolorA", n), defaultColor);
    params = std::move(p);
}

void SetPhotoBackgroundKeys(doc::ParamsText &params, const QString &file, int width, int height, int half,
                            const QString &crop)
{
    // suffixOf would turn a stray value such as 3 into suffix 1 and overwrite the left page's
    // photo, hence the check before anything is written.
    if (half < 0 || half > 2)
        return;
    doc::ParamsText p = params;
    const QString n = suffixOf(half);
    if (half == 0)
        p.setValue(QStringLiteral("SZYK"), QStringLiteral("CC"));
    p.setValue(key("Typ", n), QStringLiteral("FOTKA"));
    p.setValue(key("Plik", n), file);
    p.setValue(key("Kadr", n), crop);
    p.setValue(key("FotoSzer", n), QString::number(width));
    p.setValue(key("FotoWys", n), QString::number(height));
    // The new photo went to suffix 1, so clearing suffix 2 cannot touch it. An empty value removes
    // the key.
    if (half == 0) {
        // Only the photo keys of the right page go; its colour keys stay, unread under "CC".
        for (const char *stem : {"Typ", "Plik", "Kadr", "FotoSzer", "FotoWys"})
            p.setValue(key(stem, QStringLiteral("2")), QString());
    }
    params = std::move(p);
}

// SZYK is left alone as well, and halves 0 and 1 write the same keys.
void SetPouchWindowPhotoKeys(doc::ParamsText &params, const QString &file, int width, int height, int half,
                             const QString &crop)
{
    doc::ParamsText p = params;
    const QString n = suffixOf(half);
    p.setValue(key("Plik", n), file);
    p.setValue(key("Kadr", n), crop);
    p.setValue(key("FotoSzer", n), QString::number(width));
    p.setValue(key("FotoWys", n), QString::number(height));
    params = std::move(p);
}

void SplitSpreadBackgroundKeys(doc::ParamsText &params, int half, const QString &keepCrop)
{
    doc::ParamsText p = params;
    // With half 1, "Plik1=a.jpg" also becomes "Plik2=a.jpg". With half 2 the target is suffix 1
    // itself: each line is rewritten with its own value and only the crop changes.
    const QString other = half == 1 ? QStringLiteral("2") : QStringLiteral("1");
    p.setValue(QStringLiteral("SZYK"), QStringLiteral("LR"));
    // Lines appended during the walk are walked too; they end in the other suffix, or replace
    // their own line in place, so the walk ends.
    for (int i = 0; i < p.count(); ++i) {
        const QString line = p.lines().at(i);
        const QString name = ParamsLineName(line);
        if (!endsWithChar(name, u'1'))
            continue;
        const QString target = name.left(name.size() - 1) + other;
        // The old crop framed the picture for the whole sheet and does not fit the proportions of
        // one page, so it is replaced. For other keys everything after the first "=" is taken, so
        // a value may contain "=" itself.
        const QString value = name.startsWith(QStringLiteral("Kadr"), Qt::CaseInsensitive)
                                  ? keepCrop
                                  : line.mid(name.size() + 1);
        p.setValue(target, value);
    }
    params = std::move(p);
}

bool MergeToWholeSpreadKeys(doc::ParamsText &params)
{
    doc::ParamsText p = params;
    // Read before SZYK is overwritten below. "XR" gives 1, "LX" gives 2 and a code without X gives
    // 0; only 1 means that the picture sits under suffix 2, where a whole-sheet background is not
    // read.
    const qsizetype x = p.value(QStringLiteral("SZYK")).indexOf(u'X') + 1;
    p.setValue(QStringLiteral("SZYK"), QStringLiteral("CC"));
    if (x != 1) {
        params = std::move(p);
        return false;
    }
    CopyBackgroundHalfKeys(p, u'2', u'1');
    ResetBackgroundHalfKeys(p, 2, QString());
    params = std::move(p);
    return true;
}

// A "CC" text fitted to "XR" gets its suffix 1 keys copied to 2, SZYK "XR" and Typ1 "NULL". Fitted
// to "LR" it stays "CC", because a layout without X does not change SZYK, and just loses its
// suffix 2 keys.
void FitBackgroundToLayout(doc::ParamsText &params, const QString &uklad)
{
    doc::ParamsText p = params;
    const int x = int(uklad.indexOf(u'X') + 1);
    QString z = p.value(QStringLiteral("SZYK"));
    // Has to come before the reset of half x, which for "XR" is half 1 and would delete the only
    // copy of the background.
    if (z == u"CC" && uklad == u"XR")
        CopyBackgroundHalfKeys(p, u'1', u'2');
    if (x != 0 && z != uklad) {
        z = uklad;
        p.setValue(QStringLiteral("SZYK"), uklad);
    }
    if (z == u"CC")
        ResetBackgroundHalfKeys(p, 2, QString());
    if (x != 0)
        ResetBackgroundHalfKeys(p, x, QStringLiteral("NULL"));
    // Matters when the text says "LX" but the layout has no X: x is then 0 and the reset above did
    // not run.
    if (z == u"LX")
        p.setValue(QStringLiteral("Typ2"), QStringLiteral("NULL"));
    params = std::move(p);
}

void RefitPhotoBackgrounds(doc::ParamsText &params, const CropFunction &defaultCrop)
{
    doc::ParamsText p = params;
    auto refitHalf = [&](int half) {
        const QString n = suffixOf(half);
        const int w = strToIntDef(p.value(key("FotoSzer", n)), 0);
        const int h = strToIntDef(p.value(key("FotoWys", n)), 0);
        p.setValue(key("Kadr", n), defaultCrop(w, h, half));
    };
    // Halves 0 and 1 read the same keys, but the crop function must be told which one is meant, as
    // the crop follows the proportions of the area covered.
    if (p.value(QStringLiteral("Typ1")) == u"FOTKA")
        refitHalf(p.value(QStringLiteral("SZYK")) == u"CC" ? 0 : 1);
    if (p.value(QStringLiteral("Typ2")) == u"FOTKA")
        refitHalf(2);
    params = std::move(p);
}

// Values are copied verbatim, crops included, unlike in SplitSpreadBackgroundKeys. The source
// lines stay, so a caller that wants a move resets the source half afterwards.
void CopyBackgroundHalfKeys(doc::ParamsText &params, QChar from, QChar to)
{
    doc::ParamsText p = params;
    for (int i = 0; i < p.count(); ++i) {
        const QString line = p.lines().at(i);
        const QString name = ParamsLineName(line);
        if (!endsWithChar(name, from))
            continue;
        p.setValue(name.left(name.size() - 1) + to, line.mid(name.size() + 1));
    }
    params = std::move(p);
}

// With n 2 and value "NULL", the lines Typ2=FOTKA, Plik2=a.jpg, Typ1=KOLOR become Typ2=NULL,
// Typ1=KOLOR. The list is rebuilt line by line so that repeated names go too.
void ResetBackgroundHalfKeys(doc::ParamsText &params, int n, const QString &value)
{
    const QChar digit = QChar(u'0' + n % 10);
    const QString typ = QStringLiteral("Typ") + digit;
    QStringList kept;
    bool typSeen = false;
    for (const QString &line : params.lines()) {
        const QString name = ParamsLineName(line);
        if (!endsWithChar(name, digit)) {
            kept.append(line);
            continue;
        }
        // The first Typ<n> line keeps its place; a later one (shadowed until now) would show
        // through once the first is removed.
        if (!typSeen && name.compare(typ, Qt::CaseInsensitive) == 0) {
            typSeen = true;
            kept.append(line);
        }
    }
    doc::ParamsText p;
    p.setLines(kept);
    p.setValue(typ, value);
    params = std::move(p);
}

} // namespace zv::render
