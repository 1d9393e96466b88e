-- The fixture every engine loads, written so that all of them read it as is
-- (ClickHouse's tables in its own types: Nullable where a column holds NULL):
-- NULLs, mixed case, Unicode, dates, timestamps, decimals and doubles.
/* engines: postgresql mysql sqlite duckdb */ CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(40), born DATE,
  joined TIMESTAMP, score DECIMAL(10, 2), ratio DOUBLE PRECISION, active BOOLEAN);
/* engines: clickhouse */ CREATE TABLE people (id Int32, name Nullable(String), city Nullable(String), born Nullable(Date32),
  joined Nullable(DateTime64(6)), score Nullable(Decimal(10, 2)), ratio Nullable(Float64), active Nullable(Bool))
  ENGINE = MergeTree ORDER BY id SETTINGS enable_block_number_column = 1, enable_block_offset_column = 1;
INSERT INTO people VALUES
  (1, 'Alice', 'Paris', '1990-01-15', '2020-03-01 09:30:00', 12.50, 0.25, TRUE),
  (2, 'bob', 'paris', '1985-07-04', '2021-11-30 23:59:59', 7.25, 1.5, FALSE),
  (3, 'Zoë', 'Zürich', '2000-02-29', '2019-06-15 12:00:00', NULL, 2.0, TRUE),
  (4, 'Ángel', NULL, NULL, NULL, 100.00, NULL, NULL),
  (5, 'carol', 'Berlin', '1978-12-31', '2022-01-01 00:00:00', -3.75, -0.5, FALSE),
  (6, 'Dave', 'berlin', '1995-05-05', '2020-03-01 09:30:00', 0.00, 3.125, TRUE),
  (7, NULL, 'Paris', '1990-01-15', '2023-07-20 18:45:10', 12.50, 0.125, TRUE),
  (8, 'Eve', 'Tōkyō', '1969-07-20', '2018-02-28 06:00:00', 42.42, 10.0, FALSE);
/* engines: postgresql mysql sqlite duckdb */ CREATE TABLE orders (id INTEGER PRIMARY KEY, person_id INTEGER, amount DECIMAL(10, 2), placed DATE,
  note VARCHAR(60));
/* engines: clickhouse */ CREATE TABLE orders (id Int32, person_id Nullable(Int32), amount Nullable(Decimal(10, 2)),
  placed Nullable(Date32), note Nullable(String))
  ENGINE = MergeTree ORDER BY id SETTINGS enable_block_number_column = 1, enable_block_offset_column = 1;
INSERT INTO orders VALUES
  (1, 1, 20.00, '2024-01-05', 'first'),
  (2, 1, 35.50, '2024-02-10', NULL),
  (3, 2, 12.25, '2024-01-20', 'Gift'),
  (4, 3, 99.99, '2024-03-01', 'gift'),
  (5, 3, 0.01, '2024-03-01', ''),
  (6, 5, 250.00, '2023-12-31', 'Year end'),
  (7, 6, NULL, '2024-02-29', 'leap'),
  (8, 9, 5.00, '2024-04-01', 'no person'),
  (9, 8, 64.00, NULL, 'Ünïcode'),
  (10, 2, 12.25, '2024-01-21', 'gift');
/* engines: postgresql mysql sqlite duckdb */ CREATE TABLE words (id INTEGER PRIMARY KEY, v VARCHAR(20), grp INTEGER);
/* engines: clickhouse */ CREATE TABLE words (id Int32, v Nullable(String), grp Nullable(Int32))
  ENGINE = MergeTree ORDER BY id SETTINGS enable_block_number_column = 1, enable_block_offset_column = 1;
INSERT INTO words VALUES
  (1, 'b', 1), (2, 'a', 1), (3, 'c', 1), (4, 'B', 2), (5, 'A', 2), (6, 'ä', 2), (7, NULL, 2),
  (8, 'apple', 3), (9, 'Banana', 3), (10, 'banana', 3);
/* engines: postgresql mysql sqlite duckdb */ CREATE TABLE t (a INTEGER, b INTEGER);
/* engines: clickhouse */ CREATE TABLE t (a Nullable(Int32), b Nullable(Int32))
  ENGINE = MergeTree ORDER BY tuple() SETTINGS enable_block_number_column = 1, enable_block_offset_column = 1;
INSERT INTO t VALUES (1, 10), (2, NULL), (3, 30), (NULL, 40), (5, 50), (2, 20);
/* engines: postgresql mysql sqlite duckdb */ CREATE TABLE nums (n INTEGER PRIMARY KEY);
/* engines: clickhouse */ CREATE TABLE nums (n Int32)
  ENGINE = MergeTree ORDER BY n SETTINGS enable_block_number_column = 1, enable_block_offset_column = 1;
INSERT INTO nums VALUES
  (1), (2), (3), (4), (5), (6), (7), (8), (9), (10),
  (11), (12), (13), (14), (15), (16), (17), (18), (19), (20),
  (21), (22), (23), (24), (25), (26), (27), (28), (29), (30),
  (31), (32), (33), (34), (35), (36), (37), (38), (39), (40);
-- A sequence, which SQLite has no form of, on the other engines alone.
/* engines: postgresql mysql duckdb */ CREATE SEQUENCE ticket_numbers START WITH 1;
-- Indexes for SQLite's INDEXED BY: partial ones, which only a query whose
-- WHERE holds the same term can use, so no other case's plan changes.
/* engines: sqlite */ CREATE INDEX t_b_hint ON t (b) WHERE b <> -1;
/* engines: sqlite */ CREATE INDEX "t a hint" ON t (a) WHERE a <> -1;
-- A column whose name holds a dot, one name only where it is quoted.
/* engines: postgresql sqlite duckdb */ CREATE TABLE dotted (id INTEGER PRIMARY KEY, "a.b" INTEGER);
/* engines: mysql */ CREATE TABLE dotted (id INTEGER PRIMARY KEY, `a.b` INTEGER);
/* engines: clickhouse */ CREATE TABLE dotted (id Int32, "a.b" Nullable(Int32)) ENGINE = MergeTree ORDER BY id
  SETTINGS enable_block_number_column = 1, enable_block_offset_column = 1;
INSERT INTO dotted VALUES (1, 10), (2, 20), (3, NULL);
-- A column named by a word the writers quote (RANGE), made bare where the
-- engine reads the word bare as a name.
/* engines: postgresql sqlite duckdb */ CREATE TABLE ridges (id INTEGER PRIMARY KEY, range VARCHAR(20));
/* engines: mysql */ CREATE TABLE ridges (id INTEGER PRIMARY KEY, `range` VARCHAR(20));
/* engines: clickhouse */ CREATE TABLE ridges (id Int32, range Nullable(String)) ENGINE = MergeTree ORDER BY id
  SETTINGS enable_block_number_column = 1, enable_block_offset_column = 1;
INSERT INTO ridges VALUES (1, 'Alps'), (2, 'Andes'), (3, NULL);
