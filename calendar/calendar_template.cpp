/*
 * Parses a calendar's XML text into a DOM document and answers ";"-joined path lookups from it.
 * The typed readers get their text from GetCalendarParam, which locates the element through find,
 * so after a failed load they fall back to empty values or the caller's defaults.
 * ValidateCalendarTemplate gathers the values into a CalendarSettings, and FitTemplateToAspect
 * writes a new size back into the document. Loading comes first, then validation, then fitting,
 * because fitting computes from the validated Width and Height.
 */
#include "calendar/calendar_template.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "document/xml_reader.h"
#include "platform/core/error.h"

#include <QLocale>

#include <cmath>

namespace zv::cal {

bool CalendarTemplate::LoadCalendarTemplate(const QString &text)
{
    // Dropping the old document before parsing keeps a failed load from leaving the previous
    // template to answer lookups.
    deactivate();
    try {
        m_doc = doc::ParseXmlDocument(text);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UOC.WK.1277"), e.message());
        return false;
    }
    m_active = true;
    return true;
}

void CalendarTemplate::deactivate()
{
    m_doc = QDomDocument();
    m_active = false;
}

QDomElement CalendarTemplate::find(const QString &path) const
{
    if (!m_active)
        return {};
    QDomElement current = m_doc.documentElement();
    const QStringList names = path.split(u';');
    for (qsizetype n = 0; n < names.size(); ++n) {
        // "WeekNumbers;" splits into "WeekNumbers" and an empty name, and the walk stops at the
        // group. An empty path has n == 0 here, so it searches for a nameless element and finds
        // nothing.
        if (n == names.size() - 1 && names[n].isEmpty() && n > 0)
            break; // a trailing ";" adds nothing
        QDomElement match;
        for (QDomNode child = current.lastChild(); !child.isNull(); child = child.previousSibling()) {
            if (child.isElement() && child.nodeName() == names[n]) {
                match = child.toElement();
                break;
            }
        }
        if (match.isNull())
            return {};
        current = match;
    }
    return current;
}

QString CalendarTemplate::GetCalendarParam(const QString &path) const
{
    const QDomElement e = find(path);
    if (e.isNull())
        return QString();
    const QString text = e.text();
    const QString type = e.attribute(QStringLiteral("type"));
    if (text.isEmpty() || type == u"FILE" || type == u"STRING")
        return text;
    const QLocale locale;
    // One letter plus 64 more make the length limit. Only the first slash counts: "left/top"
    // becomes "Left/Top", but "a/b/c" becomes "A/B/c".
    QString value = locale.toUpper(text.left(1)) + text.mid(1, 64);
    const qsizetype slash = value.indexOf(u'/');
    if (slash >= 0)
        value = value.left(slash + 1) + locale.toUpper(value.mid(slash + 1, 1)) + value.mid(slash + 2, 64);
    return value;
}

void CalendarTemplate::SetCalendarParam(const QString &path, const QString &value)
{
    // The element is a handle on the node inside m_doc, so changes made through it reach the
    // document. The loop removes nested elements too, so a group's path would lose the whole
    // group's contents.
    QDomElement e = find(path);
    if (e.isNull())
        return;
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    if (!value.isEmpty())
        e.appendChild(m_doc.createTextNode(value));
}

QString CalendarTemplate::SaveXml() const
{
    return m_doc.toString(2);
}

// Tries the user's locale, then the C locale. Where the comma is the decimal sign, "2,5" is read
// by the first and "2.5" by the second. "nan" and "inf" fail the finite test and end in def, as
// empty text does.
double CalendarTemplate::GetReal(const QString &path, double def) const
{
    const QString text = GetCalendarParam(path).trimmed();
    // Digit grouping is never read: "2,7" must not become 27 where a comma groups digits.
    QLocale user;
    user.setNumberOptions(user.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = user.toDouble(text, &ok);
    if (ok && std::isfinite(v))
        return v;
    QLocale c = QLocale::c();
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
    const double cv = c.toDouble(text, &ok);
    return ok && std::isfinite(cv) ? cv : def;
}

// Whole numbers only: "12.5" gives def, not 12.
int CalendarTemplate::GetInt(const QString &path, int def) const
{
    bool ok = false;
    const int v = GetCalendarParam(path).trimmed().toInt(&ok);
    return ok ? v : def;
}

QString CalendarTemplate::GetString(const QString &path) const
{
    const QString v = GetCalendarParam(path);
    return v.size() >= 2 ? v.mid(1, v.size() - 2) : QString();
}

// The prefix must bring its own ";", as in "WeekNumbers;". Bold with underline gives 1 | 4 = 5.
int CalendarTemplate::ReadFontStyle(const QString &prefix) const
{
    int style = 0;
    if (GetBool(prefix + QStringLiteral("Bold")))
        style |= 1;
    if (GetBool(prefix + QStringLiteral("Italic")))
        style |= 2;
    if (GetBool(prefix + QStringLiteral("Underline")))
        style |= 4;
    return style;
}

bool ValidateCalendarTemplate(const CalendarTemplate &tpl, CalendarSettings &s)
{
    // The reset keeps values of an earlier template out of s. An inactive template yields three
    // empty words and so fails below, with the fields after Structure still at their defaults.
    s = CalendarSettings();
    s.CalendarType = tpl.GetCalendarParam(QStringLiteral("CalendarType"));
    s.Width = tpl.GetInt(QStringLiteral("Width"), 500);
    s.Height = tpl.GetInt(QStringLiteral("Height"), 400);
    s.Orientation = tpl.GetCalendarParam(QStringLiteral("Orientation"));
    s.Structure = tpl.GetCalendarParam(QStringLiteral("Structure"));
    if (s.CalendarType.isEmpty() || s.Orientation.isEmpty() || s.Structure.isEmpty()) {
        doc::LogError(QStringLiteral("UOC.WPP.1295"), doc::LangText(17002, s.CalendarType, s.Orientation, s.Structure), true);
        return false;
    }
    s.HeadlineShown = tpl.GetBool(QStringLiteral("Headline;Show"));
    s.WeekNumbersShown = tpl.GetBool(QStringLiteral("WeekNumbers;Show"));
    s.WeekFontName = tpl.GetCalendarParam(QStringLiteral("WeekNumbers;FontName"));
    s.WeekFontSize = tpl.GetReal(QStringLiteral("WeekNumbers;FontSize"), 20);
    s.WeekFontStyle = tpl.ReadFontStyle(QStringLiteral("WeekNumbers;"));
    s.WeekPosX = tpl.GetReal(QStringLiteral("WeekNumbers;PosX"), 0);
    s.WeekPosY = tpl.GetReal(QStringLiteral("WeekNumbers;PosY"), 0);
    s.WeekColor = tpl.GetColor(QStringLiteral("WeekNumbers;Color"));
    s.WeekAdjustX = tpl.GetCalendarParam(QStringLiteral("WeekNumbers;AdjustX"));
    s.WeekAdjustY = tpl.GetCalendarParam(QStringLiteral("WeekNumbers;AdjustY"));
    // Any orientation but "Vertical" flips to "Vertical". A "Month" calendar with orientation
    // "Vertical" therefore gets week direction "Vertical", but "Horizontal" once its structure is
    // "Table".
    const QString flipped = s.Orientation == u"Vertical" ? QStringLiteral("Horizontal") : QStringLiteral("Vertical");
    if (s.Structure == u"Table")
        s.WeekDirection = flipped;
    else if (s.CalendarType == u"Month")
        s.WeekDirection = s.Orientation;
    else
        s.WeekDirection = flipped;
    return true;
}

// Keeps the sum of the sides and shares it out anew: 500 x 400 with aspect 0.75 gives 675 x 225.
// Only the template changes; s keeps the old size until the template is validated again.
void FitTemplateToAspect(CalendarTemplate &tpl, const CalendarSettings &s, float aspect)
{
    if (aspect == 0)
        return;
    const float sum = float(s.Width) + float(s.Height);
    const float w = aspect * sum + 0.5f;
    const float h = sum - w + 0.5f;
    tpl.SetCalendarParam(QStringLiteral("Width"), QString::number(qint64(w)));
    tpl.SetCalendarParam(QStringLiteral("Height"), QString::number(qint64(h)));
}

} // namespace zv::cal
