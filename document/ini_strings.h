#pragma once

#include <QString>
#include <QStringList>

namespace zv::doc {

// An INI document held as its lines: section headers in square brackets and name=value lines.
// Unlike a file-backed INI reader it keeps every line as it stands (comments, order, repeated
// sections) and can be filled from any text and written back.
//
// The rules look at a line after trimming blanks and control characters from both ends; the
// stored line keeps them. A header is a line beginning with "[", its name the line without its
// first and last character. Any other non-empty line is a key line: name before the first "=",
// value after it, both trimmed; a line without "=" has the empty name and the whole line as
// value. Key lines above the first header belong to the section with the empty name. Names are
// compared exactly, and all blocks headed by the same name count as one section.
class TIniStrings {
public:
    TIniStrings() = default;

    // The lines as text, each followed by CR LF; reading splits at CR, LF or CR LF.
    QString text() const;
    void setText(const QString &text);
    // UTF-8 (a byte-order mark, UTF-8 or UTF-16, is honoured and dropped); only a regular file of
    // at most 16 MiB is read. Throw zv::Exception.
    void loadFromFile(const QString &path);
    // ownerOnly: the file is readable and writable by its owner alone (mode 0600), also when it
    // was there before with wider rights; for personal data such as the customer's.
    void saveToFile(const QString &path, bool ownerOnly = false) const;

    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    void append(const QString &line) { m_lines.append(line); }
    int count() const { return int(m_lines.size()); }
    void clear() { m_lines.clear(); }
    bool operator==(const TIniStrings &other) const = default;

    // Index of the first key line of the section with this name, or -1.
    int IndexOfKey(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // The value by the platform's integer rules (sign, decimal, "$" or "0x" hexadecimal);
    // def when it is no integer or the line is missing.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // True exactly for the value "1"; def only when the line is missing.
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    // The line exists and its value is not empty.
    bool ValueExists(const QString &section, const QString &key) const;
    bool SectionExists(const QString &section) const;
    // Appends every header's name in line order, duplicates kept; list is not cleared.
    void ReadSections(QStringList &list) const;
    // Appends the trimmed key lines of every block headed by section; list is not cleared.
    void ReadSectionLines(const QString &section, QStringList &list) const;
    // Sets a key: a value that trims to empty removes its line; an existing line is replaced in
    // place; a new one goes at the end of the section's first block (the header is appended to
    // the document first when missing). The line is key=value exactly as passed.
    void WriteString(const QString &section, const QString &key, const QString &value);
    // Exactly one empty line before every header but the first line, no other empty lines.
    void Tidy();

private:
    QStringList m_lines;
};

// Trims what the INI rules trim: blanks and control characters (every code up to U+0020).
QString trimControls(const QString &text);

} // namespace zv::doc
