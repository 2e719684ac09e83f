-- The lab's master database: read-only configuration of one edition.

CREATE TABLE PARAMETRY (
  ID INTEGER NOT NULL PRIMARY KEY,
  SEKCJA VARCHAR(16),
  NAZWA VARCHAR(32),
  WARTOSC VARCHAR(256)
);
