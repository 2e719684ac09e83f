/*
 * Keeps an INI document as a plain list of lines and interprets them anew on each query. parseLine
 * classifies one line, IndexOfKey walks the list while tracking the current header, and the value
 * readers parse the line it found once more. No index sits beside the lines, so an edit to the
 * list needs no other update, but each lookup scans from the top. Loading and saving pass through
 * setText and text.
 */
#include "document/ini_strings.h"

#include "document/text_lines.h"
#include "platform/core/error.h"
#include "platform/core/regular_file.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace zv::doc {

namespace {

enum class LineKind { Empty, Header, Key };

struct ParsedLine {
    LineKind kind = LineKind::Empty;
    QString name;   // section name of a header, key name of a key line
    QString value;  // value of a key line
    QString trimmed;
};

ParsedLine parseLine(const QString &line)
{
    ParsedLine p;
    p.trimmed = trimControls(line);
    if (p.trimmed.isEmpty())
        return p;
    if (p.trimmed.front() == u'[') {
        p.kind = LineKind::Header;
        // Whatever the last character is, it goes: "[Name" heads the section "Nam".
        p.name = p.trimmed.size() >= 2 ? p.trimmed.mid(1, p.trimmed.size() - 2) : QString();
        return p;
    }
    p.kind = LineKind::Key;
    // Only the first "=" splits: "Path = a=b" gives the name "Path" and the value "a=b".
    const qsizetype eq = p.trimmed.indexOf(u'=');
    if (eq < 0) {
        p.value = p.trimmed;
    } else {
        p.name = trimControls(p.trimmed.left(eq));
        p.value = trimControls(p.trimmed.mid(eq + 1));
    }
    return p;
}

bool isHeader(const QString &line)
{
    const QString t = trimControls(line);
    return !t.isEmpty() && t.front() == u'[';
}

bool isEmptyLine(const QString &line)
{
    return trimControls(line).isEmpty();
}

} // namespace

QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    // Stops at begin, so a text of nothing but blanks ends with begin == end and comes out empty.
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

QString TIniStrings::text() const
{
    return joinTextLines(m_lines);
}

void TIniStrings::setText(const QString &text)
{
    m_lines = splitTextLines(text);
}

void TIniStrings::loadFromFile(const QString &path)
{
    // Layouts, shadows and the customer data are a few KiB; the bound keeps a device or an endless
    // file from being read.
    constexpr qint64 kMaxIniBytes = 16 * 1024 * 1024;
    const QByteArray data = ReadRegularFile(path, kMaxIniBytes);
    // Without a byte-order mark the data is taken as UTF-8. The decoder must drop the mark: U+FEFF
    // is above 0x20, so trimControls would keep it and a header on the first line would be read as
    // a key line.
    QStringDecoder decoder(QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8));
    setText(decoder.decode(data));
}

void TIniStrings::saveToFile(const QString &path, bool ownerOnly) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
    // The rights are set on the new file before a byte is in it; the rename keeps them.
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Exception(QStringLiteral("Cannot restrict %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
    // The result needs no check here, because QSaveFile remembers a failed write and commit() then
    // returns false. Until commit() renames the temporary file, the old file stays intact, so a
    // throw above loses nothing.
    file.write(text().toUtf8());
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
}

int TIniStrings::IndexOfKey(const QString &section, const QString &key) const
{
    QString current; // key lines above the first header belong to the empty section
    for (int i = 0; i < m_lines.size(); ++i) {
        const ParsedLine p = parseLine(m_lines[i]);
        // A later header with the same name makes the section current again, so the search goes on
        // through repeated blocks and the first matching line wins.
        if (p.kind == LineKind::Header)
            current = p.name;
        else if (p.kind == LineKind::Key && current == section && p.name == key)
            return i;
    }
    return -1;
}

QString TIniStrings::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const int i = IndexOfKey(section, key);
    // The default stands in for a missing line only: "Key=" is found and gives the empty text, not
    // def.
    return i < 0 ? def : parseLine(m_lines[i]).value;
}

int TIniStrings::ReadInteger(const QString &section, const QString &key, int def) const
{
    const int i = IndexOfKey(section, key);
    return i < 0 ? def : strToIntDef(parseLine(m_lines[i]).value, def);
}

bool TIniStrings::ReadBool(const QString &section, const QString &key, bool def) const
{
    const int i = IndexOfKey(section, key);
    return i < 0 ? def : parseLine(m_lines[i]).value == u"1";
}

bool TIniStrings::ValueExists(const QString &section, const QString &key) const
{
    const int i = IndexOfKey(section, key);
    return i >= 0 && !parseLine(m_lines[i]).value.isEmpty();
}

bool TIniStrings::SectionExists(const QString &section) const
{
    for (const QString &line : m_lines) {
        const ParsedLine p = parseLine(line);
        if (p.kind == LineKind::Header && p.name == section)
            return true;
    }
    return false;
}

void TIniStrings::ReadSections(QStringList &list) const
{
    for (const QString &line : m_lines) {
        const ParsedLine p = parseLine(line);
        if (p.kind == LineKind::Header)
            list.append(p.name);
    }
}

void TIniStrings::ReadSectionLines(const QString &section, QStringList &list) const
{
    bool inBlock = false; // lines above the first header are never section lines
    for (const QString &line : m_lines) {
        const ParsedLine p = parseLine(line);
        if (p.kind == LineKind::Header)
            inBlock = p.name == section;
        else if (p.kind == LineKind::Key && inBlock)
            list.append(p.trimmed);
    }
}

void TIniStrings::WriteString(const QString &section, const QString &key, const QString &value)
{
    const int existing = IndexOfKey(section, key);
    // Handled before the header is added, so clearing a key in a section that does not exist
    // leaves the document unchanged.
    if (trimControls(value).isEmpty()) {
        if (existing >= 0)
            m_lines.removeAt(existing);
        return;
    }
    if (!SectionExists(section))
        m_lines.append(u'[' + section + u']');
    const QString line = key + u'=' + value;
    if (existing >= 0) {
        m_lines[existing] = line;
        return;
    }
    for (int i = 0; i < m_lines.size(); ++i) {
        const ParsedLine p = parseLine(m_lines[i]);
        if (p.kind != LineKind::Header || p.name != section)
            continue;
        // The block ends at its first empty line or at the next header, whichever comes first.
        // With "[A]", "x=1", "", "[B]", writing y=2 to A inserts at index 2, above the empty line.
        // When neither follows, the block reaches the end of the document and the line is appended
        // below.
        for (int j = i + 1; j < m_lines.size(); ++j) {
            if (isEmptyLine(m_lines[j]) || isHeader(m_lines[j])) {
                m_lines.insert(j, line);
                return;
            }
        }
        break;
    }
    m_lines.append(line);
}

void TIniStrings::Tidy()
{
    // From the last line to the first, each line is judged with the line now following it.
    for (int i = int(m_lines.size()) - 1; i >= 0; --i) {
        // Going backwards keeps the indexes still to be visited valid through inserts and
        // removals. For "a", "", "", "[B]" the empty line next to the header stays, and the one
        // before it goes because an empty line now follows it.
        const bool nextIsHeader = i + 1 < m_lines.size() && isHeader(m_lines[i + 1]);
        if (!isEmptyLine(m_lines[i])) {
            if (nextIsHeader)
                m_lines.insert(i + 1, QString());
        } else if (!nextIsHeader) {
            m_lines.removeAt(i);
        }
    }
    if (!m_lines.isEmpty() && isEmptyLine(m_lines.front()))
        m_lines.removeFirst();
}

} // namespace zv::doc
