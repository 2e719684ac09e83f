#include "calendar/math_script.h"

#include <QLocale>

#include <climits>
#include <cstdint>

namespace zv::cal {

namespace {

const QString kPrecedence = QStringLiteral("*/%+-()");
const QString kSplitChars = QStringLiteral("()*/%+-,");

int precedenceOf(const QString &token)
{
    if (token.size() != 1)
        return -1;
    return int(kPrecedence.indexOf(token.at(0)));
}

// The index of the variable's line in the work list, names compared ignoring letter case.
int indexOfVariable(const QStringList &work, const QString &name)
{
    for (int i = 0; i < work.size(); ++i) {
        const QString &line = work[i];
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int tokenInt(const QStringList &tokens, int index)
{
    if (index >= tokens.size())
        throw Exception(QStringLiteral("Argument %1 is missing").arg(index));
    int v = 0;
    if (!TMathScript::IsInteger(tokens[index], &v))
        throw ConversionError(tokens[index]);
    return v;
}

const QString &tokenAt(const QStringList &tokens, int index)
{
    if (index >= tokens.size())
        throw Exception(QStringLiteral("Argument %1 is missing").arg(index));
    return tokens[index];
}

int datePart(const QString &text, int from, int length)
{
    const QString part = text.mid(from, length);
    bool ok = false;
    const int v = part.toInt(&ok);
    if (!ok || part.trimmed() != part)
        throw ConversionError(part);
    return v;
}

// A date argument by position: year in characters 1-4, month in 6-7, day in 9-10.
QDate dateArgument(const QStringList &tokens, int index)
{
    const QString &text = tokenAt(tokens, index);
    const QDate d(datePart(text, 0, 4), datePart(text, 5, 2), datePart(text, 8, 2));
    if (!d.isValid())
        throw Exception(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

QDate makeDate(int y, int m, int d)
{
    const QDate date(y, m, d);
    if (!date.isValid() || y < 1 || y > 9999)
        throw Exception(QStringLiteral("%1-%2-%3 is not a valid date").arg(y).arg(m).arg(d));
    return date;
}

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A quoted argument without its first and last character.
QString quotedArgument(const QStringList &tokens, int index)
{
    const QString &t = tokenAt(tokens, index);
    return t.size() >= 2 ? t.mid(1, t.size() - 2) : QString();
}

QString intText(int v)
{
    return QString::number(v);
}

int negate(int v)
{
    if (v == INT_MIN)
        throw ScriptError(QStringLiteral("Integer overflow"));
    return -v;
}

// Wrapping 32-bit arithmetic, except where the processor would trap.
int applyOperator(QChar op, int l, int r)
{
    const auto ul = uint32_t(l), ur = uint32_t(r);
    switch (op.unicode()) {
    case u'*':
        return int(int32_t(ul * ur));
    case u'+':
        return int(int32_t(ul + ur));
    case u'-':
        return int(int32_t(ul - ur));
    case u'/':
    case u'%':
        if (r == 0)
            throw ScriptError(QStringLiteral("Division by zero"));
        if (l == INT_MIN && r == -1)
            throw ScriptError(QStringLiteral("Integer overflow"));
        return op == u'/' ? l / r : l % r;
    }
    return 0;
}

class Arithmetic {
public:
    explicit Arithmetic(QStringList tokens) : t(std::move(tokens)) {}

    QString run()
    {
        int passes = 0;
        while (t.size() > 1) {
            removeSingleParentheses();
            for (const QChar op : QStringView(u"*/%+-")) {
                for (;;) {
                    unaryRules();
                    if (!applyFirst(op))
                        break;
                }
            }
            if (++passes > 200)
                t = QStringList{QStringLiteral("Error")};
        }
        return t.isEmpty() ? QString() : t.front();
    }

private:
    bool isInt(int i, int *v = nullptr) const { return i >= 0 && i < t.size() && TMathScript::IsInteger(t[i], v); }

    void removeSingleParentheses()
    {
        bool found = true;
        while (found) {
            found = false;
            for (int i = 0; i + 2 < t.size(); ++i) {
                if (t[i] == u"(" && t[i + 2] == u")") {
                    t.removeAt(i + 2);
                    t.removeAt(i);
                    found = true;
                    break;
                }
            }
        }
    }

    void unaryRules()
    {
        for (int i = 0; i < t.size();) {
            if (t[i] == u"+" && (i == 0 || t[i - 1] == u"("))
                t.removeAt(i);
            else
                ++i;
        }
        for (int i = int(t.size()) - 2; i >= 0; --i) {
            if (i >= t.size() - 1 || t[i] != u"-")
                continue;
            int v = 0;
            if (!isInt(i + 1, &v))
                continue;
            if (i == 0 || (t[i - 1].size() == 1 && QStringView(u"(*/%+-").contains(t[i - 1].at(0)))) {
                t[i + 1] = intText(negate(v));
                t.removeAt(i);
            }
        }
    }

    // The first place from the second token to the last but one where op applies.
    bool applyFirst(QChar op)
    {
        const int opPos = int(kPrecedence.indexOf(op));
        for (int j = 1; j + 1 < t.size(); ++j) {
            if (t[j].size() != 1 || t[j].at(0) != op)
                continue;
            int l = 0, r = 0;
            if (!isInt(j - 1, &l) || !isInt(j + 1, &r))
                continue;
            if (j >= 2 && t[j - 2] == u"-") {
                // a - b op c is a + (-b) op c
                t[j - 2] = QStringLiteral("+");
                l = negate(l);
                t[j - 1] = intText(l);
            }
            const bool beforeOk = j < 2 || precedenceOf(t[j - 2]) >= opPos;
            const bool afterOk = j + 2 >= t.size() || precedenceOf(t[j + 2]) >= opPos;
            if (beforeOk && afterOk) {
                t[j - 1] = intText(applyOperator(op, l, r));
                t.removeAt(j + 1);
                t.removeAt(j);
                return true;
            }
            unaryRules();
        }
        return false;
    }

    QStringList t;
};

} // namespace

bool TMathScript::IsInteger(const QString &text, int *value)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < INT_MIN || v > INT_MAX || QString::number(v) != text)
        return false;
    if (value)
        *value = int(v);
    return true;
}

QStringList TMathScript::TokeniseExpression(const QString &expression)
{
    QStringList tokens;
    QString current;
    const auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            tokens.append(s);
        current.clear();
    };
    for (const QChar c : expression) {
        if (kSplitChars.contains(c)) {
            flush();
            tokens.append(QString(c));
        } else {
            current += c;
        }
    }
    flush();
    return tokens;
}

QString TMathScript::EvalArithmetic(QStringList tokens)
{
    return Arithmetic(std::move(tokens)).run();
}

QString TMathScript::EvalExpression(const QString &expression, const QStringList &work)
{
    QStringList tokens = TokeniseExpression(expression);
    for (QString &token : tokens) {
        const int i = indexOfVariable(work, token);
        if (i >= 0)
            token = work[i].mid(work[i].indexOf(u'=') + 1);
    }
    if (tokens.isEmpty())
        return QString();
    const QString function = tokens.front().toLower();
    try {
        if (function == u"date")
            return dateText(makeDate(tokenInt(tokens, 2), tokenInt(tokens, 4), tokenInt(tokens, 6)));
        if (function == u"formatdate") {
            const QDate d = dateArgument(tokens, 2);
            const QString format = quotedArgument(tokens, 4);
            const QString before = quotedArgument(tokens, 6);
            const QString after = quotedArgument(tokens, 8);
            return (before + FormatScriptDate(d, format) + after).trimmed();
        }
        if (function == u"incday") {
            const QDate d = dateArgument(tokens, 2);
            int n = 0;
            if (tokenAt(tokens, 4) == u"-") {
                const QString text = QStringLiteral("-") + tokenAt(tokens, 5);
                if (!IsInteger(text, &n))
                    throw ConversionError(text);
            } else {
                n = tokenInt(tokens, 4);
            }
            const QDate moved = d.addDays(n);
            if (!moved.isValid() || moved.year() < 1 || moved.year() > 9999)
                throw Exception(QStringLiteral("The date is out of range"));
            return dateText(moved);
        }
    } catch (const ScriptError &) {
        throw;
    } catch (const Exception &e) {
        return QStringLiteral("Error: ") + e.message();
    }
    const QString result = EvalArithmetic(tokens);
    return IsInteger(result) ? result : QStringLiteral("Error");
}

QStringList TMathScript::RunScriptWorkList(const QStringList &script)
{
    QStringList lines;
    lines.reserve(script.size());
    for (const QString &raw : script) {
        const qsizetype eq = raw.indexOf(u'=');
        if (eq >= 0)
            lines.append(raw.left(eq).trimmed() + u'=' + raw.mid(eq + 1).trimmed());
        else
            lines.append(raw.trimmed());
    }

    QStringList work;
    for (const QString &line : lines) {
        if (line.contains(QStringLiteral("//")) || line.startsWith(u'['))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq >= 0 ? line.left(eq) : QString();
        const QString expression = eq >= 0 ? line.mid(eq + 1) : QString();
        try {
            if (eq >= 0 && name.toLower() == u"return") {
                work.append(u'$' + EvalExpression(expression, work));
            } else if (!name.isEmpty()) {
                const QString value = EvalExpression(expression, work);
                const int i = indexOfVariable(work, name);
                if (value.isEmpty()) {
                    if (i >= 0)
                        work.removeAt(i);
                } else if (i >= 0) {
                    work[i] = name + u'=' + value;
                } else {
                    work.append(name + u'=' + value);
                }
            } else if (!line.isEmpty()) {
                work.append(QStringLiteral("Error: '") + line + QStringLiteral("' ???"));
            }
        } catch (const Exception &e) {
            work.append(QStringLiteral("Error: ") + e.message());
            break;
        }
    }
    return work;
}

void TMathScript::RunScript(const QStringList &script, QStringList &output)
{
    for (const QString &line : RunScriptWorkList(script))
        if (line.startsWith(u'$'))
            output.append(line.mid(1));
}

QString FormatScriptDate(const QDate &date, const QString &pattern)
{
    const QLocale locale;
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        if (lower != u'd' && lower != u'm' && lower != u'y') {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == lower)
            ++run;
        i += run;
        if (lower == u'd') {
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            else if (run == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (lower == u'm') {
            if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            else if (run == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
        } else {
            if (run <= 2)
                out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        }
    }
    return out;
}

} // namespace zv::cal
