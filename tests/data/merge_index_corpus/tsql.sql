-- stmt: tsql_merge_output
-- root: Merge
-- facts: whens=3; returning=yes
MERGE INTO dbo.target AS t USING dbo.source AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET t.name = s.name WHEN NOT MATCHED BY TARGET THEN INSERT (id, name) VALUES (s.id, s.name) WHEN NOT MATCHED BY SOURCE THEN DELETE OUTPUT $action, inserted.id, deleted.name AS old_name;

-- stmt: tsql_merge_output_into
-- root: Merge
-- facts: whens=1; returning=yes
MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DELETE OUTPUT deleted.* INTO @removed;

-- stmt: tsql_insert_output
-- root: Insert
-- facts: table=orders
INSERT INTO orders (customer, total) OUTPUT inserted.id, inserted.total AS amount VALUES ('acme', 10);

-- stmt: tsql_index_nonclustered
-- root: CreateIndex
-- facts: name=ix_orders_customer; table=orders; columns=1; include=2; clustered=NONCLUSTERED; filegroup=PRIMARY
CREATE NONCLUSTERED INDEX ix_orders_customer ON dbo.orders (customer_id) INCLUDE (total, status) ON [PRIMARY];

-- stmt: tsql_index_columnstore
-- root: CreateIndex
-- facts: name=cci_sales; columns=0; clustered=CLUSTERED COLUMNSTORE
CREATE CLUSTERED COLUMNSTORE INDEX cci_sales ON dbo.sales;

-- stmt: tsql_index_filtered
-- root: CreateIndex
-- facts: name=ix_active; unique=yes; where=yes
CREATE UNIQUE INDEX ix_active ON users (email) WHERE deleted_at IS NULL;

-- stmt: tsql_index_partition_scheme
-- root: CreateIndex
-- facts: name=ix_p; filegroup=ps_month(created_at)
CREATE INDEX ix_p ON events (created_at) ON ps_month(created_at);
