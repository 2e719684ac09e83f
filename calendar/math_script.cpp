#include "calendar/math_script.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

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

// The key a work-list line is found by: the name before its first "=", each UTF-16 unit folded
// as the case-insensitive comparison folds it, surrogates replaced by one mark (their folding
// depends on the pair), so that names the comparison finds equal share a key. A lookup confirms
// with the comparison itself.
QString variableKey(QStringView name)
{
    QString key(name.size(), Qt::Uninitialized);
    QChar *out = key.data();
    for (const QChar c : name)
        *out++ = c.isSurrogate() ? QChar(0xFFFF) : QChar(QChar::toCaseFolded(c.unicode()));
    return key;
}

} // namespace

// The run's work list: its lines in order (variables "name=value", results "$value" and error
// lines) with an index from each line's name to the lines that carry it, so that finding a
// variable costs the same in a script of any length. The first line whose name matches is the
// one a lookup finds, as a scan from the top would.
class TMathScript::WorkList {
public:
    WorkList() = default;
    explicit WorkList(const QStringList &lines)
    {
        for (const QString &line : lines)
            append(line);
    }

    void append(const QString &line)
    {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0)
            m_index[variableKey(QStringView(line).left(eq))].push_back(m_lines.size());
        m_lines.push_back(line);
    }

    // The value of the first line whose name equals the name, letter case ignored.
    const QString *find(const QString &name, qsizetype *at = nullptr) const
    {
        const auto it = m_index.constFind(variableKey(name));
        if (it == m_index.cend())
            return nullptr;
        for (const qsizetype i : *it) {
            const QString &line = *m_lines[i];
            if (QStringView(line).left(line.indexOf(u'=')).compare(name, Qt::CaseInsensitive) == 0) {
                if (at)
                    *at = i;
                return &line;
            }
        }
        return nullptr;
    }

    std::optional<QString> value(const QString &name) const
    {
        const QString *line = find(name);
        if (!line)
            return std::nullopt;
        return line->mid(line->indexOf(u'=') + 1);
    }

    // An existing variable is overwritten in its place, a new one added at the end, and an empty
    // value removes the variable.
    void assign(const QString &name, const QString &value)
    {
        qsizetype at = -1;
        if (!find(name, &at)) {
            if (!value.isEmpty())
                append(name + u'=' + value);
            return;
        }
        if (!value.isEmpty()) {
            m_lines[at] = name + u'=' + value; // the same name, so the same key
            return;
        }
        const auto it = m_index.find(variableKey(name));
        it->removeOne(at);
        if (it->isEmpty())
            m_index.erase(it);
        m_lines[at].reset();
    }

    QStringList lines() const
    {
        QStringList out;
        for (const std::optional<QString> &line : m_lines)
            if (line)
                out.append(*line);
        return out;
    }

private:
    std::vector<std::optional<QString>> m_lines; // removed lines stay as holes
    QHash<QString, QList<qsizetype>> m_index;    // positions in order, holes left out
};

struct TMathScript::Run {
    WorkList Work;
    std::optional<QString> Refusal; // set when the script was not run
};

namespace {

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

// The passes over the token list. A pass is a function of the list alone, so a pass that changes
// nothing would be repeated unchanged up to the pass limit: the expression is then "Error" at
// once. The unary rules change nothing when run again on a list they have already settled, so
// they run only after a change.
class Arithmetic {
public:
    explicit Arithmetic(QStringList tokens) : t(std::move(tokens)) {}

    QString run()
    {
        int passes = 0;
        while (t.size() > 1) {
            const quint64 before = m_changes;
            removeSingleParentheses();
            for (const QChar op : QStringView(u"*/%+-")) {
                for (;;) {
                    unaryRules();
                    if (!applyFirst(op))
                        break;
                }
            }
            if (m_changes == before || ++passes > 200)
                t = QStringList{QStringLiteral("Error")};
        }
        return t.isEmpty() ? QString() : t.front();
    }

private:
    bool isInt(int i, int *v = nullptr) const { return i >= 0 && i < t.size() && TMathScript::IsInteger(t[i], v); }

    void changed()
    {
        ++m_changes;
        m_unsettled = true;
    }

    // Always the leftmost "(" t ")" first; a removal at i can make a new one only from i - 2 on.
    void removeSingleParentheses()
    {
        for (int i = 0; i + 2 < t.size();) {
            if (t[i] == u"(" && t[i + 2] == u")") {
                t.removeAt(i + 2);
                t.removeAt(i);
                changed();
                i = std::max(0, i - 2);
            } else {
                ++i;
            }
        }
    }

    void unaryRules()
    {
        if (!m_unsettled)
            return;
        for (int i = 0; i < t.size();) {
            if (t[i] == u"+" && (i == 0 || t[i - 1] == u"(")) {
                t.removeAt(i);
                ++m_changes;
            } else {
                ++i;
            }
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
                ++m_changes;
            }
        }
        m_unsettled = false;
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
                changed();
            }
            const bool beforeOk = j < 2 || precedenceOf(t[j - 2]) >= opPos;
            const bool afterOk = j + 2 >= t.size() || precedenceOf(t[j + 2]) >= opPos;
            if (beforeOk && afterOk) {
                t[j - 1] = intText(applyOperator(op, l, r));
                t.removeAt(j + 1);
                t.removeAt(j);
                changed();
                return true;
            }
            unaryRules();
        }
        return false;
    }

    QStringList t;
    quint64 m_changes = 0;
    bool m_unsettled = true; // changed since the unary rules last ran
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
    return evaluate(TokeniseExpression(expression), WorkList(work));
}

QString TMathScript::evaluate(QStringList tokens, const WorkList &work)
{
    for (QString &token : tokens)
        if (std::optional<QString> value = work.value(token))
            token = std::move(*value);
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
    const QString result = EvalArithmetic(std::move(tokens));
    return IsInteger(result) ? result : QStringLiteral("Error");
}

namespace {

// One line of a script as the run sees it.
struct ScriptLine {
    enum Kind { Ignored, Return, Assignment, Malformed } kind = Ignored;
    QString name;
    QString text;        // the normalised line
    QStringList tokens;  // of the expression
};

ScriptLine parseLine(const QString &raw)
{
    ScriptLine line;
    const qsizetype eq = raw.indexOf(u'=');
    line.text = eq >= 0 ? raw.left(eq).trimmed() + u'=' + raw.mid(eq + 1).trimmed() : raw.trimmed();
    if (line.text.contains(QStringLiteral("//")) || line.text.startsWith(u'['))
        return line;
    const qsizetype at = line.text.indexOf(u'=');
    line.name = at >= 0 ? line.text.left(at) : QString();
    if (at >= 0 && line.name.toLower() == u"return")
        line.kind = ScriptLine::Return;
    else if (!line.name.isEmpty())
        line.kind = ScriptLine::Assignment;
    else if (!line.text.isEmpty())
        line.kind = ScriptLine::Malformed;
    if (line.kind == ScriptLine::Return || line.kind == ScriptLine::Assignment)
        line.tokens = TMathScript::TokeniseExpression(line.text.mid(at + 1));
    return line;
}

} // namespace

TMathScript::Run TMathScript::runScript(const QStringList &script)
{
    Run run;
    qsizetype chars = 0;
    for (const QString &raw : script)
        chars += raw.size() + 1;
    if (chars > kMaxScriptChars) {
        run.Refusal = QStringLiteral("The script is longer than %1 characters").arg(kMaxScriptChars);
        return run;
    }
    std::vector<ScriptLine> lines;
    lines.reserve(script.size());
    for (const QString &raw : script) {
        lines.push_back(parseLine(raw));
        if (lines.back().tokens.size() > kMaxExpressionTokens) {
            run.Refusal = QStringLiteral("The expression '%1' has more than %2 tokens")
                              .arg(lines.back().text.left(60))
                              .arg(kMaxExpressionTokens);
            return run;
        }
    }

    WorkList &work = run.Work;
    for (ScriptLine &line : lines) {
        try {
            switch (line.kind) {
            case ScriptLine::Ignored:
                break;
            case ScriptLine::Return:
                work.append(u'$' + evaluate(std::move(line.tokens), work));
                break;
            case ScriptLine::Assignment:
                work.assign(line.name, evaluate(std::move(line.tokens), work));
                break;
            case ScriptLine::Malformed:
                work.append(QStringLiteral("Error: '") + line.text + QStringLiteral("' ???"));
                break;
            }
        } catch (const Exception &e) {
            work.append(QStringLiteral("Error: ") + e.message());
            break;
        }
    }
    return run;
}

QStringList TMathScript::RunScriptWorkList(const QStringList &script)
{
    const Run run = runScript(script);
    if (run.Refusal)
        return {QStringLiteral("Error: ") + *run.Refusal};
    return run.Work.lines();
}

std::optional<QString> TMathScript::RunScript(const QStringList &script, QStringList &output)
{
    const Run run = runScript(script);
    for (const QString &line : run.Work.lines())
        if (line.startsWith(u'$'))
            output.append(line.mid(1));
    return run.Refusal;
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
