#pragma once

// The small line language of the movable holidays: assignments of integer expressions or date
// functions to variables, and "return" lines whose values are the script's results. Values are
// texts: 32-bit integers, dates "YYYY-MM-DD" and quoted texts (only as function arguments).

#include "platform/core/error.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::cal {

// An error that ends a run: a division or remainder by zero, or an integer result that does
// not fit 32 bits where the hardware would trap (INT_MIN / -1, INT_MIN % -1, -INT_MIN).
class ScriptError : public Exception {
public:
    explicit ScriptError(const QString &message) : Exception(message) {}
};

class TMathScript {
public:
    // Bounds no lab's script comes near (the demo's is 1.3 KB, its longest expression 9 tokens):
    // past them the work of a run would grow without end, so such a script is not run at all.
    static constexpr qsizetype kMaxScriptChars = 64 * 1024;
    static constexpr int kMaxExpressionTokens = 256;

    // Evaluates the lines in order and appends every returned value to output. Errors never
    // escape: they become error lines of the run's own work list, and an error that ends the
    // run keeps the values returned before it. A script past the bounds is refused whole:
    // nothing of it runs and the reason is returned; none when the script ran.
    static std::optional<QString> RunScript(const QStringList &script, QStringList &output);
    // The same, handing back the whole work list (variables, "$" results, error lines); a
    // refused script's list is its one error line.
    static QStringList RunScriptWorkList(const QStringList &script);

    // One expression with the variables of the work list (name=value lines). Throws ScriptError
    // for the faults that end a run; a failing function gives "Error: " + message.
    static QString EvalExpression(const QString &expression, const QStringList &work);
    // Each of ( ) * / % + - , is a token; the text between them the others; all trimmed,
    // empty ones dropped.
    static QStringList TokeniseExpression(const QString &expression);
    // Integer arithmetic over tokens by the language's own precedence; the single remaining
    // token, "Error" when the expression does not reduce within 200 passes.
    static QString EvalArithmetic(QStringList tokens);

    // A text is an integer when it reads as a 32-bit signed integer that writes back the same.
    static bool IsInteger(const QString &text, int *value = nullptr);

private:
    class WorkList;
    struct Run;
    static Run runScript(const QStringList &script);
    static QString evaluate(QStringList tokens, const WorkList &work);
};

// The date patterns of the script's formatdate: d, dd (day), ddd, dddd (weekday names), m, mm
// (month), mmm, mmmm (month names), yy, yyyy (year); text in single or double quotes and every
// other character stand as they are.
QString FormatScriptDate(const QDate &date, const QString &pattern);

} // namespace zv::cal
