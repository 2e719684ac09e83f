/*
 * Gives each test a new database file with known tables and rows, plus an open connection and a
 * transaction on it. The script runs through that transaction, and tests go on working in it. A
 * counting helper looks at the same file from a connection of its own, so a test can tell what has
 * really been committed.
 */
#pragma once

// A fresh database in a temporary folder, built from a small script of our own.

#include "platform/db/database.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <memory>

namespace zv::db::test {

// The three names differ only in case or a trailing space, for tests of comparison. The generator
// is set to 100, above the IDs in use, so its next step of one gives 101 and cannot collide.
inline const char *const kSchema = R"SQL(
-- Tables of the database tests: one of every column kind the album uses.
CREATE GENERATOR GEN_ITEMS_ID;

CREATE TABLE ITEMS (
  ID INTEGER NOT NULL PRIMARY KEY,
  KOLEJ INTEGER,
  NAME VARCHAR(32),
  CODE CHAR(2),
  PRICE NUMERIC(18,4),
  BIG BIGINT,
  RATIO DOUBLE PRECISION,
  DATA BLOB SUB_TYPE 0,
  TXT BLOB SUB_TYPE 1 SEGMENT SIZE 80 CHARACTER SET UNICODE_FSS
);

/* A second table whose trigger and computed column only show after a reread. */
CREATE TABLE NOTES (
  ID INTEGER NOT NULL PRIMARY KEY,
  BODY VARCHAR(64),
  STAMP VARCHAR(16),
  TWICE COMPUTED BY (ID * 2)
);

SET TERM ^ ;
CREATE TRIGGER NOTES_BI FOR NOTES ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  -- a comment; with a semicolon inside the body
  IF (NEW.STAMP IS NULL) THEN NEW.STAMP = 'by trigger';
END^
SET TERM ; ^

INSERT INTO ITEMS (ID, KOLEJ, NAME, CODE) VALUES (1, 10, 'Abc', 'LR');
INSERT INTO ITEMS (ID, KOLEJ, NAME, CODE) VALUES (2, 20, 'abc', 'C');
INSERT INTO ITEMS (ID, KOLEJ, NAME, CODE) VALUES (3, 30, 'abc ', 'XR');
SET GENERATOR GEN_ITEMS_ID TO 100;
)SQL";

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_params.path = zv::test::newTempFolder(QStringLiteral("db")) + QStringLiteral("test.fdb");
        m_params.user = QStringLiteral("sysdba");
        m_params.password = QStringLiteral("masterkey");
        // The file has to exist before the connection, and the connection before the transaction.
        Database::create(m_params);
        m_db.connect(m_params);
        m_tr = std::make_unique<Transaction>(m_db);
        executeScript(*m_tr, QString::fromUtf8(kSchema));
    }

    // Counts rows through a second, independent connection (sees only committed data).
    int committedCount(const QString &where = QString())
    {
        Database other;
        other.connect(m_params);
        Transaction tr(other);
        Query q(tr);
        // The condition is appended as it stands, so it must bring its own "where"; an empty one
        // counts all rows.
        q.setSql(QStringLiteral("select count(*) as N from ITEMS ") + where);
        q.exec();
        EXPECT_TRUE(q.next());
        return q.asInt(QStringLiteral("N"));
    }

    ConnectParams m_params;
    Database m_db;
    // Declared after m_db and so destroyed before it: the transaction ends while its connection
    // still exists.
    std::unique_ptr<Transaction> m_tr;
};

} // namespace zv::db::test
