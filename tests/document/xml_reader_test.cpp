/*
 * Checks the bounds that ParseXmlDocument puts on depth, attributes, elements and length, and its
 * refusal of document type declarations. Small generators build texts of an exact shape, so each
 * bound on shape is tried at the limit, where the text must be read, and one past it, where an
 * Exception of kind Protocol must come. Further tests make sure that markup characters inside
 * comments, values and sections don't count towards the bounds and that a refusal names its line.
 */
#include "document/xml_reader.h"
#include "platform/core/error.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::doc;

namespace {

// The root is level 1, so nested(64) has its innermost element at level 64.
QString nested(int depth)
{
    return QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth);
}

QString withAttributes(int count)
{
    QString text = QStringLiteral("<r><e");
    // The names run a0, a1 and so on, because a name repeated in one element would make the text
    // malformed for another reason than the count.
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" a%1='%1'").arg(i);
    return text + QStringLiteral("/></r>");
}

// The root counts as one of the elements, so flat(10000) writes 9999 children.
QString flat(int elements)
{
    return QStringLiteral("<r>") + QStringLiteral("<e/>").repeated(elements - 1) + QStringLiteral("</r>");
}

} // namespace

TEST(XmlReader, ShapesAtTheLimitsAreRead)
{
    const QDomDocument deep = ParseXmlDocument(nested(kMaxXmlDepth));
    int depth = 0;
    for (QDomElement e = deep.documentElement(); !e.isNull(); e = e.firstChildElement())
        ++depth;
    EXPECT_EQ(depth, kMaxXmlDepth);
    EXPECT_EQ(ParseXmlDocument(withAttributes(kMaxXmlAttributes)).documentElement().firstChildElement().attributes().count(),
              kMaxXmlAttributes);
    EXPECT_EQ(ParseXmlDocument(flat(kMaxXmlElements)).documentElement().childNodes().count(), kMaxXmlElements - 1);
    // Empty elements and siblings add no depth.
    EXPECT_NO_THROW(ParseXmlDocument(QStringLiteral("<r>") + QStringLiteral("<x><y/></x>").repeated(1000) +
                                     QStringLiteral("</r>")));
}

TEST(XmlReader, MarkupInsideCommentsValuesAndSectionsIsNotCounted)
{
    // The tree stands at the depth limit, so any "<" below that were taken for an element or a
    // declaration would refuse it.
    const int outer = kMaxXmlDepth - 2;
    // With the limit at 64 there are 62 outer elements; r is level 63 and t level 64, so one
    // opening miscounted before or inside t would push the count to 65.
    const QString text = QStringLiteral("<?xml version=\"1.0\"?><!-- <!DOCTYPE x> <a><a><a> -->") +
                         QStringLiteral("<a>").repeated(outer) +
                         QStringLiteral("<r v=\"' > &apos;\" w='\"'><?pi <!DOCTYPE z> <a> '?>"
                                        "<t><![CDATA[<!DOCTYPE q><c><c> ' \"]]></t> it's \"quoted\" text</r>") +
                         QStringLiteral("</a>").repeated(outer);
    const QDomDocument doc = ParseXmlDocument(text);
    QDomElement r = doc.documentElement();
    while (r.tagName() == u"a")
        r = r.firstChildElement();
    // The entity in v is decoded to an apostrophe, and the bracket stays plain text.
    EXPECT_EQ(r.attribute(QStringLiteral("v")), QStringLiteral("' > '"));
    EXPECT_EQ(r.firstChildElement(QStringLiteral("t")).text(), QStringLiteral("<!DOCTYPE q><c><c> ' \""));
}

TEST(XmlReader, RefusalsAndMalformedTexts)
{
    struct Row {
        const char *what;
        QString text;
        const char *message; // a part of the message
    };
    // The forged sizes come after small ones, so that a reader without the bounds fails
    // at once instead of working for minutes.
    const Row rows[] = {
        {"one level too deep", nested(kMaxXmlDepth + 1), "nested deeper than 64"},
        {"one attribute too many", withAttributes(kMaxXmlAttributes + 1), "more than 64 attributes"},
        {"one element too many", flat(kMaxXmlElements + 1), "more than 10000 elements"},
        {"internal entities", QStringLiteral("<!DOCTYPE s [<!ENTITY a \"aaaa\">]><s>&a;</s>"), "document type"},
        {"external entity", QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE s SYSTEM \"file:///etc/passwd\"><s/>"),
         "document type"},
        {"a declaration after the root", QStringLiteral("<s></s><!ENTITY a 'b'>"), "document type"},
        {"too long", QString(kMaxXmlChars + 1, u' '), "longer than"},
        {"100,000 levels", nested(100000), "nested deeper"},
        {"1,000,000 levels", nested(1000000), "nested deeper"},
        {"200,000 attributes", withAttributes(200000), "attributes"},
        {"unclosed", QStringLiteral("<s><a></s>"), "Line 1"},
        {"empty", QString(), "Line"},
        {"text only", QStringLiteral("words"), "Line"},
        {"an undeclared entity", QStringLiteral("<s>&x;</s>"), "Line"},
        {"an unclosed comment", QStringLiteral("<s><!-- </s>"), "Line"},
        {"an unclosed value", QStringLiteral("<s a='1></s>"), "Line"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        try {
            ParseXmlDocument(r.text);
            // FAIL returns from the whole test, so rows after an accepted text are not tried.
            FAIL() << "accepted";
        } catch (const Exception &e) {
            EXPECT_EQ(e.kind(), Exception::Kind::Protocol);
            EXPECT_TRUE(e.message().contains(QLatin1String(r.message))) << e.message().toStdString();
        }
    }
}

TEST(XmlReader, ARefusalNamesTheLine)
{
    const QString text = QStringLiteral("<r>\n<x>\n") + nested(kMaxXmlDepth) + QStringLiteral("\n</x></r>");
    try {
        ParseXmlDocument(text);
        FAIL() << "accepted";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Line 3: "))) << e.message().toStdString();
    }
}
