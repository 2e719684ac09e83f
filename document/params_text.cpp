/*
 * Reads and edits a list of name=value lines, converting to and from one text only in text() and
 * setText(). Replacing the lines and setting a value both check the length before touching the
 * stored list, so a refused change leaves the old lines whole. The name lookup sits in free
 * functions that the class shares with plain line lists.
 */
#include "document/params_text.h"

#include "document/text_lines.h"

namespace zv::doc {

namespace {
bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}
} // namespace

int indexOfParamName(const QStringList &lines, const QString &name)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" has no name and is passed over, though it still counts towards the
        // length.
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString paramValue(const QStringList &lines, const QString &name)
{
    const int i = indexOfParamName(lines, name);
    if (i < 0)
        return QString();
    const QString &line = lines[i];
    // Only the first "=" separates, so "a=b=c" gives "b=c" for the name a.
    return line.mid(line.indexOf(u'=') + 1);
}

int ParamsText::lengthOf(const QStringList &lines)
{
    qsizetype n = 0;
    // The 2 is the CR LF after each line, the last included: "a=1" and "b=2" make 10.
    for (const QString &line : lines)
        n += line.size() + 2;
    return int(qMin<qsizetype>(n, INT_MAX));
}

void ParamsText::checkLength(const QStringList &lines)
{
    const int n = lengthOf(lines);
    if (n > MaxLength)
        throw ParamsTextError(QStringLiteral("The parameter text would be %1 characters long, more than %2")
                                  .arg(n)
                                  .arg(MaxLength));
}

QString ParamsText::text() const
{
    return joinTextLines(m_lines);
}

void ParamsText::setText(const QString &text)
{
    setLines(splitTextLines(text));
}

void ParamsText::setLines(const QStringList &lines)
{
    checkLength(lines);
    m_lines = lines;
}

int ParamsText::indexOfName(const QString &name) const
{
    return indexOfParamName(m_lines, name);
}

QString ParamsText::value(const QString &name) const
{
    return paramValue(m_lines, name);
}

void ParamsText::setValue(const QString &name, const QString &value)
{
    if (name.isEmpty() || name.contains(u'=') || hasLineBreak(name))
        throw ParamsTextError(QStringLiteral("'%1' cannot be a parameter name").arg(name));
    if (hasLineBreak(value))
        throw ParamsTextError(QStringLiteral("The value of the parameter %1 holds a line break").arg(name));

    // Work is done on a copy, which replaces the stored lines only after the length check.
    QStringList lines = m_lines;
    const int i = indexOfParamName(lines, name);
    if (value.isEmpty()) {
        if (i >= 0)
            lines.removeAt(i);
    } else if (i >= 0) {
        // The line keeps its place but takes the caller's spelling of the name.
        lines[i] = name + u'=' + value;
    } else {
        lines.append(name + u'=' + value);
    }
    checkLength(lines);
    m_lines = std::move(lines);
}

} // namespace zv::doc
