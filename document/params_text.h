#pragma once

#include "platform/core/error.h"

#include <QString>
#include <QStringList>

namespace zv::doc {

// A parameter text that does not fit its column, or a name or value that would break the
// line structure. Nothing is changed when it is thrown.
class ParamsTextError : public Exception {
public:
    explicit ParamsTextError(const QString &message) : Exception(message, Kind::Conversion) {}
};

// The PARAMS text of sheets and objects: one name=value pair a line, lines joined with CR LF
// (the text ends with CR LF after its last line) and split at CR, LF or CR LF.
//
// The name is the text before the first "=", matched without regard to letter case; the first
// matching line wins; nothing is trimmed. Setting a key to the empty text deletes its line,
// setting an absent key appends a line, so an empty value and an absent key are the same.
//
// The stored text must fit the column's 1024 characters. A change that would pass that is
// refused with ParamsTextError rather than cut short, since a cut text loses or corrupts the
// keys at its end; a value holding a line break, or a name that is empty or holds "=" or a
// line break, is refused for the same reason (it would read back as other keys).
class ParamsText {
public:
    static constexpr int MaxLength = 1024;

    ParamsText() = default;
    // Throws ParamsTextError when the text is longer than MaxLength.
    explicit ParamsText(const QString &text) { setText(text); }

    QString text() const;
    void setText(const QString &text);
    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines);
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear() { m_lines.clear(); }
    bool operator==(const ParamsText &other) const = default;

    // Index of the first line whose name matches, or -1.
    int indexOfName(const QString &name) const;
    // Everything after the first "=" of that line, or the empty text.
    QString value(const QString &name) const;
    bool contains(const QString &name) const { return indexOfName(name) >= 0; }
    void setValue(const QString &name, const QString &value);

    // Length of the stored text (lines plus their CR LF).
    int textLength() const { return lengthOf(m_lines); }

private:
    static int lengthOf(const QStringList &lines);
    static void checkLength(const QStringList &lines);

    QStringList m_lines;
};

// The name=value reading rules of a parameter text applied to any list of lines (resource
// files such as ".shadow" files follow them but are not bound to the column's length).
int indexOfParamName(const QStringList &lines, const QString &name);
QString paramValue(const QStringList &lines, const QString &name);

} // namespace zv::doc
