/*
 * Admits XML text in two stages. A scan of the raw characters counts elements, nesting and quoted
 * values against the header's limits and throws at the first one exceeded; only then does
 * QDomDocument parse the same text. The scan has to come first, since it keeps an oversized tree
 * from being built. Both stages fail with an Exception of Kind::Protocol.
 */
#include "document/xml_reader.h"

#include "platform/core/error.h"

namespace zv::doc {

namespace {

[[noreturn]] void refuse(QStringView text, qsizetype at, const QString &what)
{
    const qsizetype line = 1 + text.left(at).count(u'\n');
    throw Exception(QStringLiteral("Line %1: %2").arg(line).arg(what), Exception::Kind::Protocol);
}

// One pass over the markup: comments, CDATA sections and processing instructions are skipped
// whole, quoted attribute values inside a tag too, so every "<" counted is one the parser reads
// as markup. A text that is no XML may end the pass early; the parser then refuses it.
void CheckXmlShape(QStringView text)
{
    if (text.size() > kMaxXmlChars)
        refuse(text, 0, QStringLiteral("the document is longer than %1 characters").arg(kMaxXmlChars));
    // Gives the index just past the terminator, or -1 when there is none, which ends the scan.
    const auto skipPast = [&](qsizetype from, QStringView end) {
        const qsizetype at = text.indexOf(end, from);
        return at < 0 ? -1 : at + end.size();
    };
    int depth = 0;
    int elements = 0;
    qsizetype i = 0;
    while ((i = text.indexOf(u'<', i)) >= 0) {
        const QStringView rest = text.mid(i);
        // Comments and CDATA also begin with "<!", so both must be tested before the branch that
        // refuses every other "<!".
        if (rest.startsWith(u"<!--")) {
            i = skipPast(i + 4, u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            i = skipPast(i + 9, u"]]>");
        } else if (rest.startsWith(u"<?")) {
            i = skipPast(i + 2, u"?>");
        } else if (rest.startsWith(u"<!")) {
            refuse(text, i, QStringLiteral("a document type declaration is not allowed"));
        } else if (rest.startsWith(u"</")) {
            --depth;
            i = skipPast(i + 2, u">");
        } else {
            if (++elements > kMaxXmlElements)
                refuse(text, i, QStringLiteral("more than %1 elements").arg(kMaxXmlElements));
            // The count is raised before the test, so 64 open elements pass and the 65th is
            // refused.
            if (++depth > kMaxXmlDepth)
                refuse(text, i, QStringLiteral("elements nested deeper than %1").arg(kMaxXmlDepth));
            int attributes = 0;
            qsizetype j = i + 1;
            for (; j < text.size(); ++j) {
                const QChar c = text[j];
                if (c == u'"' || c == u'\'') {
                    if (++attributes > kMaxXmlAttributes)
                        refuse(text, i, QStringLiteral("more than %1 attributes on one element").arg(kMaxXmlAttributes));
                    // Jumps to the matching quote, so the ">" in a="x>y" does not end the tag.
                    j = text.indexOf(c, j + 1);
                    if (j < 0)
                        return;
                } else if (c == u'>') {
                    if (text[j - 1] == u'/')
                        --depth; // an empty element closes itself
                    break;
                }
            }
            // No ">" before the end of the text leaves j at the size and stops the scan.
            i = j < text.size() ? j + 1 : -1;
        }
        if (i < 0)
            return;
    }
}

} // namespace

QDomDocument ParseXmlDocument(const QString &text)
{
    CheckXmlShape(text);
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, false, &error, &line, &column))
        throw Exception(QStringLiteral("Line %1, column %2: %3").arg(line).arg(column).arg(error),
                        Exception::Kind::Protocol);
    if (document.documentElement().isNull())
        throw Exception(QStringLiteral("The document has no document element"), Exception::Kind::Protocol);
    return document;
}

} // namespace zv::doc
