-- stmt: set_query_band
-- root: QueryBand
SET QUERY_BAND = 'app=etl;' FOR SESSION;

-- stmt: commit
-- root: Commit
COMMIT;

-- stmt: rollback
-- root: Rollback
ROLLBACK;

-- stmt: truncate_table
-- root: Truncate
-- facts: table=staging_orders
TRUNCATE TABLE staging_orders;

