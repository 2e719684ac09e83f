#pragma once

#include <QString>
#include <exception>
#include <string>

namespace zv {

// The one base of every failure the program reports. Handlers catch this, log the
// message with their location tag and carry on.
class Exception : public std::exception {
public:
    enum class Kind { General, NotFound, Locked, IO, Protocol, Conversion, Database };

    explicit Exception(QString message, Kind kind = Kind::General)
        : m_message(std::move(message)), m_kind(kind), m_utf8(m_message.toStdString()) {}

    const QString &message() const noexcept { return m_message; }
    Kind kind() const noexcept { return m_kind; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    Kind m_kind;
    std::string m_utf8;
};

// A text that should be a number and is not (strict conversion).
class ConversionError : public Exception {
public:
    explicit ConversionError(const QString &text)
        : Exception(QStringLiteral("'%1' is not a valid integer value").arg(text), Kind::Conversion) {}
};

// Strict integer conversion: optional sign and decimal digits (or $hex), surrounding blanks
// refused, as the settings and switch readers need. Throws ConversionError.
int strToInt(const QString &text);
// The same, returning the default instead of throwing.
int strToIntDef(const QString &text, int def);

} // namespace zv
