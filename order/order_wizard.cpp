/*
 * Works out what the order wizard may do and the texts it exchanges with the lab. Most functions
 * depend on their arguments plus the language texts or locale; CheckAlbum and ReadCalculator read
 * the database, and CheckAlbum also moves the album's sheet and object cursors. For the order
 * description, the rows from ReadCalculator go into OrderDescriptionTail, which formats them with
 * CalculatorLine and inserts the output of CoverTypeLines. For the reply, IsReplyAddress judges a
 * navigation and DecodeReply turns fetched bytes into lines.
 */
#include "order/order_wizard.h"

#include "document/album.h"
#include "document/lang_text.h"
#include "document/params.h"
#include "platform/db/database.h"

#include <QLocale>
#include <QStringDecoder>

namespace zv::order {

OrderStepState ComputeOrderSteps(const OrderStepInput &in)
{
    OrderStepState s;
    // Only step 2 can be unready, when the description has no lines.
    const bool ready = in.step != 2 || in.descriptionLines > 0;
    const bool enable = in.enable && !in.fetchingReply;
    const bool busy = in.running || in.fetchingReply;
    s.stepControl = !busy;
    // Marks the steps that can be reached: on step 2 with a description the first two items are
    // set, without one only the first.
    for (int i = 0; i < kOrderStepCount; ++i)
        s.items[i] = ready ? i < in.step + 1 : i < in.step;
    // Back and Next follow the enable flag and the fetch, not the running flag, so a caller that
    // wants them off during a run passes enable as false.
    s.aBack = enable && in.step > 1;
    s.aNext = enable && in.step < kOrderStepCount && ready;
    s.aCancel = in.enable || in.fetchingReply;
    if (in.step == 3) {
        // The count is tested as well, so that with nothing generated Save and Send stay off even
        // if everyTickedGenerated is true.
        const bool complete = in.generatedCount != 0 && in.everyTickedGenerated;
        s.aGenPage = !busy;
        s.aGenAllPages = !busy;
        s.aSave = !busy && complete;
        s.aSend = !busy && complete && in.ftpUsable;
        s.aStop = in.running;
        s.pageGrid = !busy;
    }
    return s;
}

ProblemRow CheckAlbumObject(const doc::TObj &obj, const QString &tresc)
{
    ProblemRow r;
    r.objectId = obj.ID;
    // TYP is searched for the word rather than compared, and photos are tested first, so a type
    // holding both words counts as a photo. A missing file takes precedence over quality, and a
    // quality other than 1 or 2 leaves picture at 0, meaning no problem.
    if (obj.TYP.contains(u"FOTKA")) {
        if (obj.PLIK.isEmpty()) {
            r.picture = 3;
            r.text = doc::LangText(19005, obj.KOLEJ);
        } else if (obj.Quality == 1) {
            r.picture = 1;
            r.text = doc::LangText(6015, obj.Dpi);
        } else if (obj.Quality == 2) {
            r.picture = 2;
            r.text = doc::LangText(6016, obj.Dpi);
        }
    } else if (obj.TYP.contains(u"TEKST")) {
        if (tresc.isEmpty()) {
            r.picture = 3;
            r.text = doc::LangText(19006, obj.KOLEJ);
        }
    }
    return r;
}

AlbumCheck CheckAlbum(doc::Album &album, const doc::QualityThresholds &thresholds)
{
    AlbumCheck check;
    db::DataSet &sheets = album.sqlArkusze();
    db::ScrollHookPause pause(sheets);
    if (sheets.isEmpty())
        return check;
    for (sheets.first(); !sheets.eof(); sheets.next()) {
        const int sheetId = sheets.asInt(QStringLiteral("ID"));
        const int kolej = sheets.asInt(QStringLiteral("KOLEJ"));
        // The sheet's objects have to be selected before sqlObiekty is walked below.
        album.SelectSheetObjects(sheetId);
        ProblemRow sheetRow;
        sheetRow.text = kolej == 0 ? doc::LangText(19003) : doc::LangText(19002, kolej);
        sheetRow.sheetId = sheetId;
        // The sheet row goes in ahead of its problems and is added even when there are none; it
        // does not count in problems.
        check.rows.push_back(sheetRow);
        db::DataSet &objects = album.sqlObiekty();
        if (!objects.isEmpty()) {
            for (objects.first(); !objects.eof(); objects.next()) {
                const doc::TObj obj(objects, album.sqlObiektyBin(), thresholds);
                // TRESC comes from sqlObiektyBin, not from the object, so this relies on that data
                // set standing at the same object as the cursor.
                ProblemRow r = CheckAlbumObject(obj, album.sqlObiektyBin().asString(QStringLiteral("TRESC")));
                if (r.picture == 0)
                    continue;
                r.sheetId = sheetId;
                r.objectId = objects.asInt(QStringLiteral("ID"));
                ++check.problems;
                check.rows.push_back(r);
                if (objects.recNo() == objects.recordCount())
                    break;
            }
        }
        // Stops without a further next() on the last sheet, which is where the caller expects to
        // find the cursor.
        if (sheets.recNo() == sheets.recordCount())
            break;
    }
    return check;
}

namespace {

// QString's own replace by text would change every occurrence; this one changes the first and
// returns the text as it was when the placeholder is absent.
QString replaceFirst(QString text, const QString &placeholder, const QString &with)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), with);
    return text;
}

// Everything but letters, digits and "-._~" is escaped: "A&B 1" becomes "A%26B%201".
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString CustomerDataUrl(const QString &pattern, const QString &albumId, int pageCount, const QString &price)
{
    // The replacements run one after another on the same text. Since encoding also escapes "<" and
    // ">", an album identifier containing "<price>" is not taken for a placeholder by the later
    // steps.
    QString text = replaceFirst(pattern, QStringLiteral("<albumid>"), QStringLiteral("albumid=") + encoded(albumId));
    text = replaceFirst(text, QStringLiteral("<pagescount>"), QStringLiteral("pagescount=") + QString::number(pageCount));
    return replaceFirst(text, QStringLiteral("<price>"), QStringLiteral("price=") + encoded(price));
}

bool IsReplyExtension(const QString &address)
{
    const qsizetype dot = address.lastIndexOf(u'.');
    // The case-sensitive comparison covers everything from the last dot to the end, query
    // included: "a.txt" matches, "a.TXT" and "a.txt?x=1" do not.
    return dot >= 0 && QStringView(address).mid(dot) == u".txt";
}

bool IsReplyAddress(const QUrl &target, const QString &customerDataAddress)
{
    if (!IsReplyExtension(target.toString(QUrl::FullyEncoded)))
        return false;
    // Strict parsing makes a malformed customer-data address invalid, and then no target is
    // accepted as the reply.
    const QUrl page(customerDataAddress, QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!page.isValid() || (scheme != u"http" && scheme != u"https"))
        return false;
    // Default ports are filled in, so an https address with ":443" equals one without a port. The
    // empty-host test stops two addresses without a host from matching each other.
    return scheme == page.scheme().toLower() && !target.host().isEmpty()
           && target.host().compare(page.host(), Qt::CaseInsensitive) == 0
           && target.port(scheme == u"https" ? 443 : 80) == page.port(scheme == u"https" ? 443 : 80);
}

QStringList DecodeReply(const QByteArray &bytes, bool utf8)
{
    QString text;
    if (utf8) {
        QByteArray b = bytes;
        if (b.startsWith("\xEF\xBB\xBF"))
            b.remove(0, 3);
        text = QString::fromUtf8(b);
    } else if (auto bom = QStringConverter::encodingForData(bytes)) {
        // This flag keeps the byte-order mark as a character in the decoded text, hence its
        // removal below; otherwise it would stick to the first line.
        QStringDecoder decoder(*bom, QStringDecoder::Flag::ConvertInitialBom);
        text = decoder(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = QString::fromLatin1(bytes);
    }
    // CR LF pairs go first; if lone CRs were replaced before them, each pair would become two line
    // ends and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Drops only the piece after the final line end: "a\r\nb\r\n" gives "a" and "b", while earlier
    // blank lines stay. An empty reply gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::vector<CalculatorRow> ReadCalculator(db::Transaction &albumTransaction)
{
    std::vector<CalculatorRow> rows;
    db::Query q(albumTransaction);
    q.setSql(QStringList{QStringLiteral("select *"), QStringLiteral("from KALKULATOR"), QStringLiteral("order by ID")});
    q.exec();
    // CENA is scaled by 10^4, so 12.50 is held as 125000. TYPCENY is trimmed because
    // CalculatorLine compares the kind exactly, and a padded "A " would get the wrong text.
    while (q.next())
        rows.push_back({q.asString(QStringLiteral("NAZWA")), q.asString(QStringLiteral("TEKST")),
                        q.asScaled(QStringLiteral("CENA"), 4), q.asString(QStringLiteral("TYPCENY")).trimmed()});
    q.close();
    return rows;
}

QString CalculatorLine(const CalculatorRow &row)
{
    // A kind other than "A" or "K", an empty one included, gets the third text.
    const int kindText = row.kind == u"A" ? 19007 : row.kind == u"K" ? 19008 : 19009;
    const QString price = QLocale().toString(double(row.price) / 10000.0, 'f', 2);
    // Passing all the values in one arg call fills the places in a single pass, so a "%2" inside a
    // name stays as typed.
    return QStringLiteral("%1=%2  -  %3/%4").arg(row.name, row.text, price, doc::LangText(kindText));
}

// An unknown or empty kind yields no lines at all, and the cover section then goes without a Type.
QStringList CoverTypeLines(const doc::AlbumParams &p)
{
    const QString o = QStringLiteral("okladka");
    const QString kind = p.AlbumParam(o, QStringLiteral("rodzaj"), {});
    QStringList l;
    auto material = [&] {
        l << QStringLiteral("MaterialID=") + p.AlbumParam(o, QStringLiteral("skoraid"), {})
          << QStringLiteral("Material=Name") + p.AlbumParam(o, QStringLiteral("skoranazwa"), {});
    };
    if (kind == u"FOTO") {
        l << QStringLiteral("Type=Photographic");
    } else if (kind == u"SKORA") {
        l << QStringLiteral("Type=Material");
        material();
    } else if (kind == u"SKORA+FOTKA") {
        l << QStringLiteral("Type=Material+Photo");
        material();
        // The photo keys are numbered from 1: a count of 2 reads FotkaPozRozm1 and FotkaPozRozm2.
        // With a count of 0 only the PhotoCount line is written.
        const int count = p.AlbumParamInt(o, QStringLiteral("FotkaIlosc"), 0);
        l << QStringLiteral("PhotoCount=") + QString::number(count);
        for (int i = 1; i <= count; ++i)
            l << QStringLiteral("PhotoPosSize%1=").arg(i) + p.AlbumParam(o, QStringLiteral("FotkaPozRozm%1").arg(i), {});
    } else if (kind == u"OPOUCH") {
        // The back defaults to "1", so an album without this value reports "Yes"; a stored value
        // other than "1" reports "No".
        l << QStringLiteral("Type=OPouchCover")
          << QStringLiteral("OPouchBack=")
                 + (p.AlbumParam(o, QStringLiteral("OPouchTyl"), QStringLiteral("1")) == u"1" ? QStringLiteral("Yes")
                                                                                               : QStringLiteral("No"))
          << QStringLiteral("OPouchMarginLTRB=") + p.AlbumParam(o, QStringLiteral("OPouchMarginLTRB"), {})
          << QStringLiteral("OPouchColor=") + p.AlbumParam(o, QStringLiteral("OPouchKolor"), {});
    }
    return l;
}

// Each section opens with an empty line, which also parts the first one from the lines it is
// appended to. A key is written even when its value is empty.
QStringList OrderDescriptionTail(const doc::AlbumParams &p, const std::vector<CalculatorRow> &calculator)
{
    const QString a = QStringLiteral("album");
    const QString s = QStringLiteral("strona");
    const QString o = QStringLiteral("okladka");
    QStringList l;
    l << QString() << QStringLiteral("[CATEGORY]")
      << QStringLiteral("ID=") + p.AlbumParam(a, QStringLiteral("kategoriaid"), QStringLiteral("0"))
      << QStringLiteral("Name=") + p.AlbumParam(a, QStringLiteral("kategorianazwa"), {});
    l << QString() << QStringLiteral("[ALBUM]")
      << QStringLiteral("ID=") + p.AlbumParam(a, QStringLiteral("szablonid"), QStringLiteral("0"))
      << QStringLiteral("Name=") + p.AlbumParam(a, QStringLiteral("szablonnazwa"), {})
      << QStringLiteral("Width=") + p.AlbumParam(s, QStringLiteral("szer"), {})
      << QStringLiteral("Height=") + p.AlbumParam(s, QStringLiteral("wys"), {})
      << QStringLiteral("DPI=") + p.AlbumParam(a, QStringLiteral("dpi"), {});
    // Section and key are both "okladka"; without that flag the whole cover section is left out.
    if (p.AlbumParamBool(o, o, false)) {
        l << QString() << QStringLiteral("[COVER]") << QStringLiteral("Width=") + p.AlbumParam(o, QStringLiteral("szer"), {})
          << QStringLiteral("Height=") + p.AlbumParam(o, QStringLiteral("wys"), {})
          << QStringLiteral("SpineWidth=") + p.AlbumParam(o, QStringLiteral("grzbietszer"), {});
        l << CoverTypeLines(p);
        // The album wizard stores the inner side as "wewstrona"; the mixed-case name is read
        // only for an album that carries no such row.
        l << QStringLiteral("Inside=")
                 + p.AlbumParam(o, QStringLiteral("wewstrona"), p.AlbumParam(o, QStringLiteral("WewStrona"), {}))
          << QStringLiteral("InsideColor=") + p.AlbumParam(o, QStringLiteral("CovInsColor"), {});
    }
    // The heading is written even with no calculator rows, because Price and Currency belong to
    // this section and follow the rows.
    l << QString() << QStringLiteral("[CALCULATOR]");
    for (const CalculatorRow &row : calculator)
        l << CalculatorLine(row);
    l << QStringLiteral("Price=") + p.AlbumParam(a, QStringLiteral("cena"), {})
      << QStringLiteral("Currency=") + p.AlbumParam(a, QStringLiteral("waluta"), {});
    return l;
}

// Price and currency are escaped, so a "<" or "&" in them shows as text; the language text goes in
// unescaped.
QString PriceLabelHtml(const QString &price, const QString &currency)
{
    return QStringLiteral("<P align=\"center\">") + doc::LangText(19043) + QStringLiteral(" <b>") + price.toHtmlEscaped()
           + QStringLiteral("</b> ") + currency.toHtmlEscaped() + QStringLiteral(" </P>");
}

} // namespace zv::order
