-- stmt: sf_insert_all
-- root: MultitableInserts
-- facts: kind=ALL; branches=2; overwrite=no
INSERT ALL INTO t1 INTO t2 (c1, c2) VALUES (a, b) SELECT a, b FROM src;

-- stmt: sf_insert_overwrite_first
-- root: MultitableInserts
-- facts: kind=FIRST; branches=2; overwrite=yes
INSERT OVERWRITE FIRST WHEN n > 10 THEN INTO big WHEN n > 0 THEN INTO small SELECT n FROM nums;

-- stmt: sf_merge
-- root: Merge
-- facts: whens=3
MERGE INTO target t USING source s ON t.k = s.k WHEN MATCHED AND s.deleted THEN DELETE WHEN MATCHED THEN UPDATE SET v = s.v WHEN NOT MATCHED THEN INSERT (k, v) VALUES (s.k, s.v);
