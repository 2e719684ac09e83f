#pragma once

#include <QString>
#include <QStringList>

namespace zv::doc {

// The line rules shared by every text kept as lines (INI documents, parameter texts, content
// lines): a CR, an LF or a CR LF pair ends a line, and a line break at the very end adds no
// empty line, so the empty text has no lines at all.
inline QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// Every line followed by CR LF: the form in which the album stores lines and the form the
// program's documents are written in, so files stay byte-identical between editions.
inline QString joinTextLines(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

} // namespace zv::doc
