/*
 * Finds scenario files, reads their XML and converts the parts into what the preview and the
 * generated sheets use. A ScenarioDocument holds the parsed tree and hands out its Info, Group and
 * Layout elements, which callers pass on to the free functions. Those functions keep no state and
 * go through shared value readers, so a missing element or attribute turns into a default instead
 * of an error. Sheet output is written key by key into a TIniStrings supplied by the caller.
 */
#include "wizard/scenario_file.h"

#include "document/ini_strings.h"
#include "document/text_lines.h"
#include "document/xml_reader.h"
#include "platform/core/error.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace zv::wizard {

namespace {

// The text of an element when its content is text (or empty), else none.
std::optional<QString> textOf(const QDomElement &e)
{
    if (e.isNull())
        return std::nullopt;
    // A single child element disqualifies the whole content, while comments do not. An empty
    // element passes and yields an empty string, which callers can tell apart from none.
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement())
            return std::nullopt;
    return e.text();
}

// " 12 " gives 12; "12px", an empty text and a number beyond the int range give def.
int toDecimal(const QString &text, int def)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

} // namespace

QString ScenarioFileMask(const QString &model)
{
    return QStringLiteral("*.") + model + QStringLiteral(".scenar");
}

QStringList ListScenarioFiles(const QString &folder, const QString &model)
{
    // The leading dot belongs to the ending: for model "M1", "a.M1.scenar" matches and
    // "aM1.scenar" does not. Comparing plain endings also means that wildcard characters in a
    // model have no special effect.
    const QString ending = QStringLiteral(".") + model + QStringLiteral(".scenar");
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().endsWith(ending, Qt::CaseInsensitive))
            out << path;
    }
    // The directory iterator promises no order, so the list is sorted to come out the same way
    // each time.
    std::sort(out.begin(), out.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

QString ScenarioPreviewPath(const QString &scenarioPath)
{
    return scenarioPath + QStringLiteral(".png");
}

QString ScenarioInfoText(const QDomElement &element, const QString &name, const QString &def)
{
    if (element.isNull())
        return def;
    // An element that is present but empty overrides the default with an empty text; only a
    // missing child or one with nested elements gives def.
    return textOf(element.firstChildElement(name)).value_or(def);
}

int ScenarioInfoInt(const QDomElement &element, const QString &name, int def)
{
    const std::optional<QString> t = element.isNull() ? std::nullopt : textOf(element.firstChildElement(name));
    // Unlike the text reader, an empty element ends up at def here, because an empty string is no
    // number.
    return t ? toDecimal(*t, def) : def;
}

QString ScenarioAttrText(const QDomElement &element, const QString &name, const QString &def)
{
    // hasAttribute separates an absent attribute, which gives def, from an empty one, which is
    // returned as empty text.
    if (element.isNull() || !element.hasAttribute(name))
        return def;
    return element.attribute(name);
}

int ScenarioAttrInt(const QDomElement &element, const QString &name, int def)
{
    if (element.isNull() || !element.hasAttribute(name))
        return def;
    return toDecimal(element.attribute(name), def);
}

ScenarioInfo ReadScenarioInfo(const QDomElement &info)
{
    // The struct's own initial values serve as the defaults: each field is passed in as its own
    // fallback, so changing a default in the header is enough.
    ScenarioInfo s;
    s.Name = ScenarioInfoText(info, QStringLiteral("Name"), s.Name);
    s.NameAlign = ScenarioInfoInt(info, QStringLiteral("NameAlign"), s.NameAlign);
    s.NameFont = ScenarioInfoText(info, QStringLiteral("NameFont"), s.NameFont);
    s.Desc = doc::splitTextLines(ScenarioInfoText(info, QStringLiteral("Desc"), QString()));
    s.DescAlign = ScenarioInfoInt(info, QStringLiteral("DescAlign"), s.DescAlign);
    s.DescFont = ScenarioInfoText(info, QStringLiteral("DescFont"), s.DescFont);
    // An empty colour element gives the default too.
    const QString ip = ScenarioInfoText(info, QStringLiteral("IPColor"), QString());
    if (!ip.isEmpty())
        s.IPColor = ip;
    const QString bg = ScenarioInfoText(info, QStringLiteral("BgColor"), QString());
    if (!bg.isEmpty())
        s.BgColor = bg;
    s.IPMargX = ScenarioInfoInt(info, QStringLiteral("IPMargX"), s.IPMargX);
    s.IPMargY = ScenarioInfoInt(info, QStringLiteral("IPMargY"), s.IPMargY);
    s.IPWidth = ScenarioInfoInt(info, QStringLiteral("IPWidth"), s.IPWidth);
    s.IPHeight = ScenarioInfoInt(info, QStringLiteral("IPHeight"), s.IPHeight);
    s.IPPosition = ScenarioInfoInt(info, QStringLiteral("IPPosition"), s.IPPosition);
    s.IPPadding = ScenarioInfoInt(info, QStringLiteral("IPPadding"), s.IPPadding);
    return s;
}

// Positions number a three by three grid row by row, so the word depends on the column alone: 1, 4
// and 7 are all "center".
QString ScenarioAlignWord(int position)
{
    switch (position) {
    case 0: case 3: case 6: return QStringLiteral("left");
    case 1: case 4: case 7: return QStringLiteral("center");
    case 2: case 5: case 8: return QStringLiteral("right");
    default: return QString();
    }
}

QString ScenarioDescriptionHtml(const QStringList &lines, int descAlign)
{
    // A position outside 0..8 leaves the word empty, and the paragraphs then carry an empty align
    // attribute.
    const QString word = ScenarioAlignWord(descAlign);
    QString html;
    for (const QString &line : lines)
        html += QStringLiteral("<P align=\"") + word + QStringLiteral("\">") + line + QStringLiteral(" </P>");
    return html;
}

// Margins are insets at the edges but offsets from the centre in the middle row and column. In an
// 800 by 600 panel with the default box of 200 by 200 and margins of 10, position 6 gives left 10
// and top 600 - 200 - 10 = 390, while position 4 gives left 310 and top 210. A position outside
// 0..8 falls back to the top left corner. The box is not clipped to the panel.
QRect PlaceScenarioInfoPanel(int panelWidth, int panelHeight, const ScenarioInfo &info)
{
    const int p = info.IPPosition;
    const int w = info.IPWidth;
    const int h = info.IPHeight;
    const int mx = info.IPMargX;
    const int my = info.IPMargY;
    int left = mx;
    int top = my;
    if (p == 1 || p == 4 || p == 7)
        left = (panelWidth - w) / 2 + mx;
    else if (p == 2 || p == 5 || p == 8)
        left = panelWidth - w - mx;
    if (p == 3 || p == 4 || p == 5)
        top = (panelHeight - h) / 2 + my;
    else if (p == 6 || p == 7 || p == 8)
        top = panelHeight - h - my;
    return QRect(left, top, w, h);
}

ScenarioGroup ReadScenarioGroup(const QDomElement &group)
{
    ScenarioGroup g;
    g.CountA = ScenarioAttrInt(group, QStringLiteral("CountA"), 0);
    g.CountC = ScenarioAttrInt(group, QStringLiteral("CountC"), 0);
    if (group.isNull())
        return g;
    // Counts nodes of every type, while i below counts Layout elements only. With five layouts,
    // CountA 1 and CountC 1, n is 5: layout 1 is opening, 2 to 4 are middle, and 5 is closing
    // because 5 > 4. One comment in the group makes n 6, and layout 5 then counts as middle.
    const int n = group.childNodes().count();
    int i = 0;
    for (QDomNode node = group.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || node.nodeName() != u"Layout")
            continue;
        ++i;
        const int photos = ScenarioAttrInt(node.toElement(), QStringLiteral("PhotoCount"), 0);
        // A layout that meets both conditions is still added once. When the two counts cover the
        // whole group there are no middle layouts, and the minimum stays at 100, above the maximum
        // of 0.
        if (i <= g.CountA || i > n - g.CountC) {
            g.EdgePhotoCount += photos;
        } else {
            g.MiddlePhotoCounts << QString::number(photos);
            g.MinMiddlePhotos = std::min(g.MinMiddlePhotos, photos);
            g.MaxMiddlePhotos = std::max(g.MaxMiddlePhotos, photos);
        }
    }
    return g;
}

void ScenarioDocument::Load(const QString &path)
{
    // Clearing before the file is read means that a failed read leaves the document inactive
    // instead of still showing the previous scenario.
    Clear();
    LoadText(doc::ReadTextFile(path));
}

void ScenarioDocument::LoadText(const QString &text)
{
    Clear();
    // If parsing throws, the root has not been set yet, so active() keeps returning false.
    m_doc = doc::ParseXmlDocument(text);
    m_root = m_doc.documentElement();
}

void ScenarioDocument::Clear()
{
    m_root = QDomElement();
    m_doc = QDomDocument();
}

QList<QDomElement> ScenarioDocument::layouts() const
{
    QList<QDomElement> out;
    // Without a loaded document group() is a null element, the search finds nothing and the list
    // is empty.
    for (QDomElement e = group().firstChildElement(QStringLiteral("Layout")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Layout")))
        out << e;
    return out;
}

void DefaultBackground(doc::TIniStrings &document, const QString &layoutCode, const QString &defBgColor)
{
    const QString section = QStringLiteral("Background");
    const auto write = [&](const char *key, const QString &value) {
        document.WriteString(section, QString::fromLatin1(key), value);
    };
    const QString kolor = QStringLiteral("KOLOR");
    const QString none = QStringLiteral("NULL");
    // Both codes are stored as SZYK "CC", so the colour needs only the keys ending in 1. A code
    // that matches no branch writes nothing and leaves the section as it was.
    if (layoutCode == u"LR" || layoutCode == u"CC") {
        write("SZYK", QStringLiteral("CC"));
        write("Typ1", kolor);
        write("KolorA1", defBgColor);
    } else if (layoutCode == u"XR") {
        write("SZYK", QStringLiteral("XR"));
        write("Typ1", none);
        write("Typ2", kolor);
        write("KolorA2", defBgColor);
    } else if (layoutCode == u"LX") {
        write("SZYK", QStringLiteral("LX"));
        write("Typ1", kolor);
        write("KolorA1", defBgColor);
        write("Typ2", none);
    }
}

void LayoutXmlToIni(doc::TIniStrings &document, const QDomElement &layout, const QString &layoutCode,
                    bool withBackground, const std::function<bool()> &running)
{
    const bool oneSided = layoutCode.contains(u'X');
    // Every code other than "LX" gets "2" here, but the digit is used only when oneSided is set.
    const QChar half = layoutCode == u"LX" ? u'1' : u'2';
    int k = 0;
    // k advances for every child node, including comments and skipped sections, because the loop
    // header increments it even after continue. With the children Background, Object, Object the
    // sections are named Object2 and Object3, whether or not the Background is converted.
    for (QDomNode node = layout.firstChild(); !node.isNull(); node = node.nextSibling(), ++k) {
        if (!node.isElement())
            continue;
        QString section = node.nodeName();
        if (section == u"Object")
            section += QString::number(k + 1);
        const bool background = section == u"Background";
        if (background && !withBackground)
            continue;
        for (QDomNode keyNode = node.firstChild(); !keyNode.isNull(); keyNode = keyNode.nextSibling()) {
            if (!keyNode.isElement())
                continue;
            QString key = keyNode.nodeName();
            // On an "XR" sheet "Typ" becomes "Typ2" and "Typ2" stays as it is; on "LX" the key
            // "KolorA" becomes "KolorA1". SZYK describes the sheet as a whole and so takes no
            // digit.
            if (background && oneSided && key != u"SZYK" && !key.endsWith(half))
                key += half;
            // Writes go over whatever the document already holds; nothing is cleared first, so
            // keys that the layout does not mention keep their earlier values.
            document.WriteString(section, key, keyNode.toElement().text());
        }
        // Asked only between sections, so a stop never leaves one half converted, though the
        // sections written so far remain. An empty function means the conversion runs to the end.
        if (running && !running())
            return;
    }
}

} // namespace zv::wizard
