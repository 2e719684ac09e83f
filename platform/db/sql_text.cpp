/*
 * Scans SQL text character by character to replace named parameters and to cut scripts into
 * statements. Both scanners first let one shared helper jump over quoted text and comments, so a
 * colon or terminator inside those has no effect. Only characters outside them are then
 * interpreted, and nothing here checks whether the SQL is valid.
 */
#include "platform/db/sql_text.h"

#include <QRegularExpression>

namespace zv::db {

namespace {

bool isIdentStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isIdentChar(QChar c)
{
    return isIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

// If a quoted string, quoted name or comment starts at i, returns the index just past its end
// (the text's end when it is not closed); otherwise returns i.
qsizetype skipNonCode(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    // For 'it''s' the first call stops after 'it' and the next one, starting at the second quote
    // of the pair, covers 's', so no character between them is taken for code.
    if (c == u'\'' || c == u'"') {
        // A doubled quote inside is an escaped one: leaving and entering again handles it.
        const qsizetype end = s.indexOf(c, i + 1);
        return end < 0 ? n : end + 1;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        const qsizetype end = s.indexOf(u'\n', i + 2);
        return end < 0 ? n : end + 1;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

bool isComment(const QString &s, qsizetype i)
{
    // Must recognise the same openings as skipNonCode(), which jumps over quotes and comments
    // alike and doesn't say which it found.
    return i + 1 < s.size() && ((s[i] == u'-' && s[i + 1] == u'-') || (s[i] == u'/' && s[i + 1] == u'*'));
}

} // namespace

NamedSql convertNamedParams(const QString &sql)
{
    NamedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipNonCode(sql, i);
        if (skipped != i) {
            out.text += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        // A colon not followed by a letter or underscore is copied unchanged. For "id = :id" the
        // text becomes "id = ?" and the name ID is recorded.
        if (sql[i] == u':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.text += u'?';
            i = j;
            continue;
        }
        out.text += sql[i];
        ++i;
    }
    return out;
}

QStringList splitScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral(R"(^SET\s+TERM\s+(\S+)$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    const qsizetype n = script.size();
    qsizetype start = -1; // first character of code of the current statement
    qsizetype i = 0;

    auto finish = [&](qsizetype end) {
        if (start < 0)
            return;
        const QString text = script.mid(start, end - start).trimmed();
        start = -1;
        if (text.isEmpty())
            return;
        // "SET TERM ^ ;" is ended by the old terminator, so the text matched here is "SET TERM ^"
        // and "^" takes over from the next statement on. The command itself isn't added to the
        // list.
        const QRegularExpressionMatch m = setTerm.match(text);
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            statements << text;
    };

    while (i < n) {
        if (script.at(i).isSpace()) {
            ++i;
            continue;
        }
        const bool comment = isComment(script, i);
        const qsizetype skipped = skipNonCode(script, i);
        if (skipped != i) {
            // A quoted part can begin a statement, but a comment can't. Comments after the first
            // character of code stay in the statement's text.
            if (!comment && start < 0)
                start = i;
            i = skipped;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(terminator)) {
            const qsizetype length = terminator.size(); // finish() may change the terminator
            finish(i);
            i += length;
            continue;
        }
        if (start < 0)
            start = i;
        ++i;
    }
    // The last statement needs no terminator.
    finish(n);
    return statements;
}

} // namespace zv::db
