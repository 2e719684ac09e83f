#pragma once

#include "document/ini_strings.h"

#include <QString>

#include <concepts>
#include <span>
#include <variant>
#include <vector>

namespace zv::doc {

// One argument of a numbered text: an integer, a real or a text.
class LangArg {
public:
    template <std::integral T>
    LangArg(T v) : m_value(qint64(v)) {}
    template <std::floating_point T>
    LangArg(T v) : m_value(double(v)) {}
    LangArg(const QString &v) : m_value(v) {}
    LangArg(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}

    const std::variant<qint64, double, QString> &value() const { return m_value; }

private:
    std::variant<qint64, double, QString> m_value;
};

// Installs the language table (the translation loader does, after reading the language file).
void setLanguageTable(const TIniStrings &table);
const TIniStrings &languageTable();

// The raw numbered text: the value of the first line of the whole table whose part before the
// first "=" is the decimal number (letter case ignored, nothing trimmed), everything after that
// "=" untrimmed; the empty text when there is no such line.
QString langTextFormat(int number);

// printf-style formatting of a format text that comes from a data file, so it is parsed here and
// never handed to the C library. Conversions: %d %i %u %x %X %c take an integer, %s a text,
// %f %e %g a real (C locale), each with the flags "-", "0", "+", " ", a width and a precision;
// "%%" is one percent sign. Every conversion takes the next argument; one whose argument is
// missing or of another kind is written as it stands in the format, and so is anything that is
// no conversion of this list (a trailing "%", "%n", "%p"). A width or precision over 1000 makes
// the conversion literal too.
QString formatLangText(const QString &format, std::span<const LangArg> args);

// The numbered text formatted with the arguments; empty for a number that has no text.
template <typename... Args>
QString LangText(int number, const Args &...args)
{
    const std::vector<LangArg> list{LangArg(args)...};
    return formatLangText(langTextFormat(number), list);
}

// The numbered text, or the fallback where the language file has none.
inline QString LangTextOr(int number, const QString &fallback)
{
    const QString text = LangText(number);
    return text.isEmpty() ? fallback : text;
}

} // namespace zv::doc
