-- stmt: set_raw
-- root: Command
-- facts: text=SET max_threads = 8
SET max_threads = 8;

-- stmt: grant_raw
-- root: Command
GRANT SELECT ON db.table TO reader;

-- stmt: explain_raw
-- root: Command
-- facts: text=EXPLAIN SELECT 1
EXPLAIN SELECT 1;

-- stmt: truncate_table
-- root: Truncate
-- facts: table=staging_orders
TRUNCATE TABLE staging_orders;

