/*
 * Checks the two passes over SQL text: turning named parameters into question marks and cutting a
 * script into single statements. Both tests walk a table of cases and compare the result exactly.
 * Quotes and comments matter to both, because a colon or semicolon inside them is plain text.
 */
#include "platform/db/sql_text.h"

#include <gtest/gtest.h>

namespace zv::db {
namespace {

// Names come back in upper case, one for each question mark and in the same order, so a repeated
// name is repeated: :x, :x, :y gives X, X, Y. A doubled quote, as in 'it''s :x', does not end the
// literal.
TEST(NamedParams, ReplacesNamesOutsideQuotesAndComments)
{
    struct Case {
        const char *sql;
        const char *text;
        QStringList names;
    };
    const Case cases[] = {
        {"select * from T where A = :a and B = :Bee", "select * from T where A = ? and B = ?", {"A", "BEE"}},
        {"update T set X = :x where X = :x or Y = :y", "update T set X = ? where X = ? or Y = ?", {"X", "X", "Y"}},
        {"select ':x' from T where S = :s", "select ':x' from T where S = ?", {"S"}},
        {"select 'it''s :x' from T where S = :s", "select 'it''s :x' from T where S = ?", {"S"}},
        {"select \"A:B\" from T where S = :s_1$", "select \"A:B\" from T where S = ?", {"S_1$"}},
        {"-- :c is a comment\nselect :d from T", "-- :c is a comment\nselect ? from T", {"D"}},
        {"select /* :e */ :f from T", "select /* :e */ ? from T", {"F"}},
        {"select a:1, ': unclosed", "select a:1, ': unclosed", {}},
        {"where ARKUSZ_ID = :arkid\norder by KOLEJ, ID", "where ARKUSZ_ID = ?\norder by KOLEJ, ID", {"ARKID"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const NamedSql n = convertNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(n.text, QString::fromUtf8(c.text));
        EXPECT_EQ(n.names, c.names);
    }
}

// Statements come back without their terminator and without comments before them, and empty ones
// are dropped. SET TERM is consumed, not returned: after "set term !! ;" the text "A; B!!" is one
// statement, "A; B", until the semicolon is restored.
TEST(SplitScript, SplitsOnTerminatorOutsideQuotesAndComments)
{
    struct Case {
        const char *name;
        const char *script;
        QStringList statements;
    };
    const Case cases[] = {
        {"plain", "create table A (X integer);\ninsert into A values (1);",
         {"create table A (X integer)", "insert into A values (1)"}},
        {"quoted semicolon", "insert into A values ('a;b');", {"insert into A values ('a;b')"}},
        {"comments", "-- first; not a statement\n/* two; */ select 1 from X; -- tail;",
         {"select 1 from X"}},
        {"comment inside kept", "select 1 /* ; */ from X;", {"select 1 /* ; */ from X"}},
        {"no final terminator", "select 1 from X", {"select 1 from X"}},
        {"empty statements", " ; ;\n;", {}},
        {"set term",
         "SET TERM ^ ;\ncreate trigger T for A as begin X = 1; end^\nSET TERM ; ^\nselect 2 from X;",
         {"create trigger T for A as begin X = 1; end", "select 2 from X"}},
        {"set term lower case, two characters", "set term !! ;\nA; B!!\nset term ; !!\nC;", {"A; B", "C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitScript(QString::fromUtf8(c.script)), c.statements);
    }
}

} // namespace
} // namespace zv::db
