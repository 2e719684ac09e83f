#pragma once

#include <QString>
#include <QStringList>

namespace zv::doc {

// A settings file in the classic INI dialect, read and written key by key: "[Section]" headers
// and "key=value" lines. Section and key names match without regard to letter case, names and
// values are trimmed, the first matching section block and line win. Integers are decimal (the
// platform's integer rules, so "$1F" and "0x1F" read too); booleans are written 1 and 0 and read
// true for any integer but 0. Every write goes to the file at once, so the keys written before a
// failure stay written.
//
// Unlike QSettings nothing is escaped or quoted, and a line the reader does not understand is
// kept as it stands. Text is UTF-8 (a byte-order mark is honoured); lines end with LF when written,
// or CR LF for files that other programs of the lab read.
class SettingsFile {
public:
    enum class Writes { Immediate, OnFlush };
    enum class LineEnd { LF, CRLF };

    // Reads the file when it is there; a missing or unreadable file reads as empty. With
    // Writes::OnFlush the writes change the document only and flush() writes the file once.
    explicit SettingsFile(QString path, Writes writes = Writes::Immediate, LineEnd lineEnd = LineEnd::LF);

    const QString &path() const { return m_path; }

    bool keyExists(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // def when the key is missing or its value is no integer.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    // Replace the key's line in place, or add it at the end of its section (the section at the
    // end of the file when missing), then write the whole file. Throw zv::Exception when the file
    // cannot be written (nothing changes then) and for a name or value holding a line break,
    // which would end up as lines of their own.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Erases every section and key (written with the next write or flush).
    void clear();
    // Writes the whole document; throws zv::Exception when the file cannot be written.
    void flush() const;

private:
    // Line ranges of the first block of a section: header index, or -1.
    int findSection(const QString &section) const;
    int sectionEnd(int header) const;
    int findKey(const QString &section, const QString &key) const;
    void save(const QStringList &lines) const;

    QString m_path;
    Writes m_writes = Writes::Immediate;
    LineEnd m_lineEnd = LineEnd::LF;
    QStringList m_lines;
};

} // namespace zv::doc
