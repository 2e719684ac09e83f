/*
 * Keeps a whole INI file as a list of text lines and answers each read by scanning that list
 * again, so lines it cannot interpret survive a rewrite. One pair of searches bounds a section, a
 * third looks for the key inside it, and the typed reads and writes all go through the string
 * versions. A write changes a copy of the lines, saves the copy at once or leaves that to a later
 * flush, and only then replaces the list in memory.
 */
#include "document/settings_file.h"

#include "document/text_lines.h"
#include "platform/core/error.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace zv::doc {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[name]" with blanks allowed around it and around the name; the name ends at the first "]".
bool headerName(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    // Without a closing bracket the rest of the line is the name, so "[Dirs" still opens the
    // section Dirs; with one, text after it is ignored.
    const qsizetype close = t.indexOf(u']');
    *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

// "name=value"; a line without "=" is no key line.
bool keyLine(const QString &line, QString *name, QString *value)
{
    // The first "=" separates, so "a=b=c" gives the name "a" and the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *name = line.left(eq).trimmed();
    // A null value pointer is allowed: findKey needs the name alone.
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

SettingsFile::SettingsFile(QString path, Writes writes, LineEnd lineEnd)
    : m_path(std::move(path))
    , m_writes(writes)
    , m_lineEnd(lineEnd)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // Only a byte-order mark decides the encoding here; bytes without one are decoded as UTF-8.
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    // A mark left in front would become part of the first line, and a header there would no longer
    // start with "[".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    m_lines = splitTextLines(text);
}

int SettingsFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i)
        if (headerName(m_lines[i], &name) && sameName(name, section))
            return i;
    return -1;
}

// Gives the index one past the block: the next header of whatever name, or the number of lines for
// the last block.
int SettingsFile::sectionEnd(int header) const
{
    QString name;
    int i = header + 1;
    while (i < m_lines.size() && !headerName(m_lines[i], &name))
        ++i;
    return i;
}

int SettingsFile::findKey(const QString &section, const QString &key) const
{
    const int header = findSection(section);
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    QString name;
    for (int i = header + 1; i < end; ++i)
        if (keyLine(m_lines[i], &name, nullptr) && sameName(name, key))
            return i;
    return -1;
}

bool SettingsFile::keyExists(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QString SettingsFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int i = findKey(section, key);
    // The default stands for a missing key only. A key with nothing after "=" gives the empty
    // text.
    if (i < 0)
        return def;
    QString name, value;
    keyLine(m_lines[i], &name, &value);
    return value;
}

int SettingsFile::readInteger(const QString &section, const QString &key, int def) const
{
    return strToIntDef(readString(section, key, QString()), def);
}

bool SettingsFile::readBool(const QString &section, const QString &key, bool def) const
{
    // The default travels as 1 or 0. A word such as "true" is no integer, so it gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void SettingsFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        throw Exception(QStringLiteral("Cannot write [%1] %2 to %3: the text holds a line break")
                            .arg(section, key, m_path),
                        Exception::Kind::IO);
    QStringList lines = m_lines;
    const QString line = key + u'=' + value;
    // The index found in m_lines also fits the copy, because nothing has been inserted into it
    // yet.
    const int existing = findKey(section, key);
    if (existing >= 0) {
        lines[existing] = line;
    } else {
        const int header = findSection(section);
        if (header >= 0) {
            // After the section's last non-empty line, so blank lines between sections stay.
            int at = sectionEnd(header);
            // With the header at 0, a key at 1, a blank at 2 and the next header at 3, at drops
            // from 3 to 2. The lower bound keeps the new line below its header when the block
            // holds only blanks.
            while (at > header + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, line);
        } else {
            // One blank line sets the new section off, unless the document is empty or already
            // ends in one.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(u'[' + section + u']');
            lines.append(line);
        }
    }
    // save() throws before m_lines is replaced, so after a failed write the reads still give the
    // old values.
    if (m_writes == Writes::Immediate)
        save(lines);
    m_lines = lines;
}

void SettingsFile::clear()
{
    m_lines.clear();
}

void SettingsFile::flush() const
{
    save(m_lines);
}

void SettingsFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void SettingsFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsFile::save(const QStringList &lines) const
{
    QByteArray bytes;
    for (const QString &l : lines) {
        bytes += l.toUtf8();
        bytes += m_lineEnd == LineEnd::CRLF ? "\r\n" : "\n";
    }
    // Written beside and moved into place, so a failed write never leaves half a file.
    QSaveFile file(m_path);
    // The old file is replaced by commit() alone. When opening or writing fails, commit() is not
    // reached and QSaveFile drops its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Unable to write to %1").arg(m_path), Exception::Kind::IO);
}

} // namespace zv::doc
