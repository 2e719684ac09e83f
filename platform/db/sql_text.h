#pragma once

// Reading SQL text without an engine: named parameters and script statements.

#include <QString>
#include <QStringList>

namespace zv::db {

struct NamedSql {
    QString text;      // the statement with every ":name" replaced by "?"
    QStringList names; // the parameters in order of appearance, upper case (a name may repeat)
};

// Turns ":name" into "?" outside quoted strings, quoted names and comments.
NamedSql convertNamedParams(const QString &sql);

// Splits a script into its statements: ";" ends a statement unless it is inside quotes or a
// comment; "SET TERM x ;" changes the terminator (for triggers and procedures). Comments before
// a statement are dropped, empty statements skipped.
QStringList splitScript(const QString &script);

} // namespace zv::db
