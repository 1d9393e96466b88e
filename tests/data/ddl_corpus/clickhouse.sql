-- clickhouse: DDL and DML statements, each after the facts it must hold.
-- facts: CreateTable name=users;;ncols=5;;props=[EngineProperty; OrderBy; SettingsProperty]
CREATE TABLE users (id UInt64, email String, full_name String, created_at DateTime, is_active UInt8) ENGINE = MergeTree ORDER BY (id, is_active) SETTINGS index_granularity = 8192
-- facts: CreateTable name=users_backup;;as=Select(paren);;props=[EngineProperty; OrderBy]
CREATE TABLE users_backup ENGINE = MergeTree ORDER BY id AS SELECT * FROM users WHERE email IS NOT NULL
-- facts: CreateView name=mv_users query=Select;;materialized;;to=users_agg
CREATE MATERIALIZED VIEW mv_users TO users_agg AS SELECT id, count() AS c FROM users GROUP BY id
-- facts: Insert table=users;;cols=id,email,full_name,created_at,is_active;;rows=2 first=5
INSERT INTO users (id, email, full_name, created_at, is_active) VALUES (1, 'abc', 'abc', '2024-01-15 10:30:00', 1), (2, 'abc', 'abc', '2024-01-15 10:30:00', 1)
-- facts: Insert table=users;;query=Select
INSERT INTO users (id, email, full_name) SELECT id, email, full_name FROM staging_users WHERE id NOT IN (SELECT id FROM users)
-- facts: CreateTable name=orders;;ncols=5;;props=[EngineProperty; OrderBy; SettingsProperty]
CREATE TABLE orders (id UInt64, user_id Int32, total_amount Decimal(10, 2), status String, ordered_at DateTime) ENGINE = MergeTree ORDER BY (id, ordered_at) SETTINGS index_granularity = 8192
-- facts: CreateTable name=orders_backup;;as=Select(paren);;props=[EngineProperty; OrderBy]
CREATE TABLE orders_backup ENGINE = MergeTree ORDER BY id AS SELECT * FROM orders WHERE user_id IS NOT NULL
-- facts: CreateView name=mv_orders query=Select;;materialized;;to=orders_agg
CREATE MATERIALIZED VIEW mv_orders TO orders_agg AS SELECT id, count() AS c FROM orders GROUP BY id
-- facts: Insert table=orders;;cols=id,user_id,total_amount,status,ordered_at;;rows=2 first=5
INSERT INTO orders (id, user_id, total_amount, status, ordered_at) VALUES (1, 42, 19.99, 'abc', '2024-01-15 10:30:00'), (2, 2, 19.99, 'abc', '2024-01-15 10:30:00')
-- facts: Insert table=orders;;query=Select
INSERT INTO orders (id, user_id, total_amount) SELECT id, user_id, total_amount FROM staging_orders WHERE id NOT IN (SELECT id FROM orders)
-- facts: CreateTable name=products;;ncols=6;;props=[EngineProperty; OrderBy; SettingsProperty]
CREATE TABLE products (id UInt64, sku String, title String, price Decimal(10, 2), in_stock UInt8, description String) ENGINE = MergeTree ORDER BY (id, description) SETTINGS index_granularity = 8192
-- facts: CreateTable name=products_backup;;as=Select(paren);;props=[EngineProperty; OrderBy]
CREATE TABLE products_backup ENGINE = MergeTree ORDER BY id AS SELECT * FROM products WHERE sku IS NOT NULL
-- facts: CreateView name=mv_products query=Select;;materialized;;to=products_agg
CREATE MATERIALIZED VIEW mv_products TO products_agg AS SELECT id, count() AS c FROM products GROUP BY id
-- facts: Insert table=products;;cols=id,sku,title,price,in_stock,description;;rows=2 first=6
INSERT INTO products (id, sku, title, price, in_stock, description) VALUES (1, 'abc', 'abc', 19.99, 1, 'It''s fine'), (2, 'abc', 'abc', 19.99, 1, 'It''s fine')
-- facts: Insert table=products;;query=Select
INSERT INTO products (id, sku, title) SELECT id, sku, title FROM staging_products WHERE id NOT IN (SELECT id FROM products)
-- facts: CreateTable name=events;;ncols=5;;props=[EngineProperty; OrderBy; SettingsProperty]
CREATE TABLE events (id UInt64, session_id String, event_type String, payload String, occurred_at DateTime) ENGINE = MergeTree ORDER BY (id, occurred_at) SETTINGS index_granularity = 8192
-- facts: CreateTable name=events_backup;;as=Select(paren);;props=[EngineProperty; OrderBy]
CREATE TABLE events_backup ENGINE = MergeTree ORDER BY id AS SELECT * FROM events WHERE session_id IS NOT NULL
-- facts: CreateView name=mv_events query=Select;;materialized;;to=events_agg
CREATE MATERIALIZED VIEW mv_events TO events_agg AS SELECT id, count() AS c FROM events GROUP BY id
-- facts: Insert table=events;;cols=id,session_id,event_type,payload,occurred_at;;rows=2 first=5
INSERT INTO events (id, session_id, event_type, payload, occurred_at) VALUES (1, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00'), (2, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00')
-- facts: Insert table=events;;query=Select
INSERT INTO events (id, session_id, event_type) SELECT id, session_id, event_type FROM staging_events WHERE id NOT IN (SELECT id FROM events)
-- facts: CreateTable name=payments;;ncols=5;;props=[EngineProperty; OrderBy; SettingsProperty]
CREATE TABLE payments (id UInt64, order_id Int32, amount Decimal(10, 2), method String, paid_on Date) ENGINE = MergeTree ORDER BY (id, paid_on) SETTINGS index_granularity = 8192
-- facts: CreateTable name=payments_backup;;as=Select(paren);;props=[EngineProperty; OrderBy]
CREATE TABLE payments_backup ENGINE = MergeTree ORDER BY id AS SELECT * FROM payments WHERE order_id IS NOT NULL
-- facts: CreateView name=mv_payments query=Select;;materialized;;to=payments_agg
CREATE MATERIALIZED VIEW mv_payments TO payments_agg AS SELECT id, count() AS c FROM payments GROUP BY id
-- facts: Insert table=payments;;cols=id,order_id,amount,method,paid_on;;rows=2 first=5
INSERT INTO payments (id, order_id, amount, method, paid_on) VALUES (1, 42, 19.99, 'abc', '2024-01-15'), (2, 2, 19.99, 'abc', '2024-01-15')
-- facts: Insert table=payments;;query=Select
INSERT INTO payments (id, order_id, amount) SELECT id, order_id, amount FROM staging_payments WHERE id NOT IN (SELECT id FROM payments)
-- facts: CreateTable name=inventory;;ncols=5;;props=[EngineProperty; OrderBy; SettingsProperty]
CREATE TABLE inventory (id UInt64, product_id Int32, warehouse String, quantity Int32, updated_at DateTime) ENGINE = MergeTree ORDER BY (id, updated_at) SETTINGS index_granularity = 8192
-- facts: CreateTable name=inventory_backup;;as=Select(paren);;props=[EngineProperty; OrderBy]
CREATE TABLE inventory_backup ENGINE = MergeTree ORDER BY id AS SELECT * FROM inventory WHERE product_id IS NOT NULL
-- facts: CreateView name=mv_inventory query=Select;;materialized;;to=inventory_agg
CREATE MATERIALIZED VIEW mv_inventory TO inventory_agg AS SELECT id, count() AS c FROM inventory GROUP BY id
-- facts: Insert table=inventory;;cols=id,product_id,warehouse,quantity,updated_at;;rows=2 first=5
INSERT INTO inventory (id, product_id, warehouse, quantity, updated_at) VALUES (1, 42, 'abc', 42, '2024-01-15 10:30:00'), (2, 2, 'abc', 2, '2024-01-15 10:30:00')
-- facts: Insert table=inventory;;query=Select
INSERT INTO inventory (id, product_id, warehouse) SELECT id, product_id, warehouse FROM staging_inventory WHERE id NOT IN (SELECT id FROM inventory)
-- facts: CreateTable name=employees;;ncols=5;;props=[EngineProperty; OrderBy; SettingsProperty]
CREATE TABLE employees (id UInt64, dept String, salary Decimal(10, 2), hired_on Date, manager_id Int32) ENGINE = MergeTree ORDER BY (id, manager_id) SETTINGS index_granularity = 8192
-- facts: CreateTable name=employees_backup;;as=Select(paren);;props=[EngineProperty; OrderBy]
CREATE TABLE employees_backup ENGINE = MergeTree ORDER BY id AS SELECT * FROM employees WHERE dept IS NOT NULL
-- facts: CreateView name=mv_employees query=Select;;materialized;;to=employees_agg
CREATE MATERIALIZED VIEW mv_employees TO employees_agg AS SELECT id, count() AS c FROM employees GROUP BY id
-- facts: Insert table=employees;;cols=id,dept,salary,hired_on,manager_id;;rows=2 first=5
INSERT INTO employees (id, dept, salary, hired_on, manager_id) VALUES (1, 'abc', 19.99, '2024-01-15', 42), (2, 'abc', 19.99, '2024-01-15', 2)
-- facts: Insert table=employees;;query=Select
INSERT INTO employees (id, dept, salary) SELECT id, dept, salary FROM staging_employees WHERE id NOT IN (SELECT id FROM employees)
-- facts: CreateTable name=page_views;;ncols=5;;props=[EngineProperty; OrderBy; SettingsProperty]
CREATE TABLE page_views (id UInt64, url String, referrer String, viewed_at DateTime, duration_ms Int32) ENGINE = MergeTree ORDER BY (id, duration_ms) SETTINGS index_granularity = 8192
-- facts: CreateTable name=page_views_backup;;as=Select(paren);;props=[EngineProperty; OrderBy]
CREATE TABLE page_views_backup ENGINE = MergeTree ORDER BY id AS SELECT * FROM page_views WHERE url IS NOT NULL
-- facts: CreateView name=mv_page_views query=Select;;materialized;;to=page_views_agg
CREATE MATERIALIZED VIEW mv_page_views TO page_views_agg AS SELECT id, count() AS c FROM page_views GROUP BY id
-- facts: Insert table=page_views;;cols=id,url,referrer,viewed_at,duration_ms;;rows=2 first=5
INSERT INTO page_views (id, url, referrer, viewed_at, duration_ms) VALUES (1, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 42), (2, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 2)
-- facts: Insert table=page_views;;query=Select
INSERT INTO page_views (id, url, referrer) SELECT id, url, referrer FROM staging_page_views WHERE id NOT IN (SELECT id FROM page_views)
-- facts: CreateTable name=hits;;props=[EngineProperty; PartitionedByProperty; OrderBy; MergeTreeTTL]
CREATE TABLE hits (d Date, user_id UInt64, url String CODEC(ZSTD(3)), INDEX idx_url url TYPE bloom_filter(0.01) GRANULARITY 4) ENGINE = ReplacingMergeTree(d) PARTITION BY toYYYYMM(d) ORDER BY (user_id, d) TTL d + INTERVAL 30 DAY
-- facts: CreateTable name=dist_hits;;clone=hits
CREATE TABLE dist_hits AS hits ENGINE = Distributed(cluster, default, hits, rand())
-- facts: Insert table=events;;rows=3
INSERT INTO events VALUES (1, 'a') (2, 'b'), (3, 'c')
-- facts: AlterTable name=events;;actions=AddColumn;DropColumn;
ALTER TABLE events ON CLUSTER main ADD COLUMN IF NOT EXISTS browser String AFTER user_id, DROP COLUMN IF EXISTS legacy
-- facts: AlterTable name=events;;actions=Raw[MODIFY TTL event_date + INTERVAL 30 DAY];
ALTER TABLE events MODIFY TTL event_date + INTERVAL 30 DAY
-- facts: AlterTable name=events;;actions=Raw[ADD INDEX idx_user user_id TYPE minmax GRANULARITY 4];
ALTER TABLE events ADD INDEX idx_user user_id TYPE minmax GRANULARITY 4
-- facts: AlterTable name=events;;actions=DropPartition;
ALTER TABLE events DROP PARTITION ID '202401'
-- facts: AlterTable name=events;;actions=Raw[MATERIALIZE INDEX idx_user IN PARTITION 202401];
ALTER TABLE events MATERIALIZE INDEX idx_user IN PARTITION 202401
-- facts: AlterTable name=events;;actions=RenameColumn;
ALTER TABLE events RENAME COLUMN props.a TO props.b
