/*
 * Helpers for applying one object's look to many others: they collect the values to copy, count
 * the objects concerned, place the progress bar and read the background of one half of a sheet.
 * They are free functions that keep no state between calls. Only the counting reaches the
 * database, through the album's own transaction.
 */
#include "workspace/canvas/apply_to_all.h"

#include "document/album.h"
#include "document/obj.h"

namespace zv::ws {

// An unknown kind returns empty parameters and content.
ApplyParams CollectApplyParams(const QString &kind, const doc::TObj &selection,
                               const std::function<bool(const QString &)> &fileExists)
{
    ApplyParams out;
    const doc::ParamsText &p = selection.PARAMS;
    if (kind == QLatin1String("RAMKA")) {
        const QString frame = p.value(QStringLiteral("Ramka"));
        out.params.setValue(QStringLiteral("Ramka"), frame);
        // The mask is named after the frame, so frame "a" looks for "a.mask". Without a checker,
        // or when the file is missing, no mask line is set.
        if (!frame.isEmpty() && fileExists && fileExists(frame + QStringLiteral(".mask")))
            out.params.setValue(QStringLiteral("Maska"), frame + QStringLiteral(".mask"));
        // Only the absence of a shadow goes along with a frame; another shadow value is not
        // copied.
        if (p.value(QStringLiteral("Cien")) == QLatin1String("NoShadow"))
            out.params.setValue(QStringLiteral("Cien"), QStringLiteral("NoShadow"));
    } else if (kind == QLatin1String("MASKA")) {
        out.params.setValue(QStringLiteral("Maska"), p.value(QStringLiteral("Maska")));
        // An empty frame line, so the mask replaces any frame: the one line that stands empty.
        QStringList lines = out.params.lines();
        lines << QStringLiteral("Ramka=");
        out.params.setLines(lines);
    } else if (kind == QLatin1String("CIEN")) {
        out.params.setValue(QStringLiteral("Cien"), p.value(QStringLiteral("Cien")));
    } else if (kind == QLatin1String("KALENDARZ")) {
        out.content = selection.TRESC;
    }
    return out;
}

QRect applyProgressRect(const QSize &canvas, int barHeight)
{
    // Narrow canvases keep 25 pixels free on each side: 300 gives 250. At 450 both rules give 400,
    // so the width does not jump.
    const int width = canvas.width() <= 450 ? canvas.width() - 50 : 400;
    return {(canvas.width() - width) / 2, (canvas.height() - barHeight) / 2, width, barHeight};
}

int countApplyObjects(doc::Album &album, const QString &objectKind, bool wholeAlbum)
{
    // This kind counts as nothing and skips the query.
    if (objectKind == QLatin1String("XXX"))
        return 0;
    db::Query q(album.IBTransactionAlbum());
    // The constant condition lets each filter be appended with "and", whichever of them apply.
    QString sql = QStringLiteral("select count(*) as N from OBIEKTY where 1 = 1");
    if (!objectKind.isEmpty())
        sql += QStringLiteral(" and TYP = :kind");
    if (!wholeAlbum)
        sql += QStringLiteral(" and ARKUSZ_ID = :sheet");
    q.setSql(sql);
    // The bindings repeat the conditions used to build the text, so each placeholder present gets
    // its value; keep the two in step.
    if (!objectKind.isEmpty())
        q.bind(QStringLiteral("kind"), objectKind);
    if (!wholeAlbum)
        q.bind(QStringLiteral("sheet"), album.currentSheetId());
    q.exec();
    const int n = q.next() ? q.asInt(QStringLiteral("N")) : 0;
    q.close();
    return n;
}

render::BgColorFile bgColorOfHalf(const doc::ParamsText &sheetParams, const QString &suffix)
{
    render::BgColorFile f;
    f.ColorA = sheetParams.value(QStringLiteral("KolorA") + suffix);
    const QString b = sheetParams.value(QStringLiteral("KolorB") + suffix);
    // ColorB is left at its default when the sheet has no second colour, instead of being set to
    // an empty text.
    if (!b.isEmpty())
        f.ColorB = b;
    f.GradAngle = sheetParams.value(QStringLiteral("GradKat") + suffix);
    return f;
}

// A press exactly in the middle belongs to the second half: on a width of 200, 99 gives "1" and
// 100 gives "2".
QString backgroundHalfAt(double pageWidth, double pressX)
{
    return pageWidth * 0.5 > pressX ? QStringLiteral("1") : QStringLiteral("2");
}

} // namespace zv::ws
