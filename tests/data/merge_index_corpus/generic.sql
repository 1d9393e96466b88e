-- stmt: gen_merge_plain
-- root: Merge
-- facts: whens=2
MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET v = s.v, w = s.w WHEN NOT MATCHED THEN INSERT (id, v, w) VALUES (s.id, s.v, s.w);

-- stmt: gen_index
-- root: CreateIndex
-- facts: name=i; table=t; columns=1
CREATE INDEX i ON t (a);
