-- stmt: pg_merge_update_insert
-- root: Merge
-- facts: whens=2
MERGE INTO accounts AS a USING transfers AS t ON a.id = t.account_id WHEN MATCHED THEN UPDATE SET balance = a.balance + t.amount WHEN NOT MATCHED THEN INSERT (id, balance) VALUES (t.account_id, t.amount);

-- stmt: pg_merge_delete_cond
-- root: Merge
-- facts: whens=2
MERGE INTO stock s USING deliveries d ON s.item = d.item WHEN MATCHED AND s.qty + d.qty = 0 THEN DELETE WHEN MATCHED THEN UPDATE SET qty = s.qty + d.qty;

-- stmt: pg_merge_do_nothing
-- root: Merge
-- facts: whens=2
MERGE INTO t USING (SELECT id, v FROM staging) AS s ON t.id = s.id WHEN MATCHED THEN DO NOTHING WHEN NOT MATCHED THEN INSERT VALUES (s.id, s.v);

-- stmt: pg_merge_default_values
-- root: Merge
-- facts: whens=1
MERGE INTO logs l USING events e ON l.id = e.id WHEN NOT MATCHED THEN INSERT (id, note) VALUES (e.id, DEFAULT);

-- stmt: pg_index_full
-- root: CreateIndex
-- facts: name=idx_orders_created; table=orders; columns=2; key_parts=0; unique=yes; using=btree; include=1; where=yes
CREATE UNIQUE INDEX CONCURRENTLY IF NOT EXISTS idx_orders_created ON orders USING btree (created_at DESC NULLS LAST, id) INCLUDE (status) WITH (fillfactor = 70) WHERE status <> 'void';

-- stmt: pg_index_expression
-- root: CreateIndex
-- facts: name=idx_lower_email; table=users; columns=0; key_parts=1
CREATE INDEX idx_lower_email ON users (lower(email));

-- stmt: pg_index_opclass
-- root: CreateIndex
-- facts: name=idx_name_pattern; columns=1; key_parts=0
CREATE INDEX idx_name_pattern ON people (name text_pattern_ops);

-- stmt: pg_index_gin
-- root: CreateIndex
-- facts: name=idx_docs; using=gin; columns=1
CREATE INDEX idx_docs ON documents USING gin (body jsonb_path_ops);

-- stmt: pg_index_schema
-- root: CreateIndex
-- facts: name=i; table=events; columns=2
CREATE INDEX i ON public.events (tenant_id, created_at);
