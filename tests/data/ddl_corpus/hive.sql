-- hive: DDL and DML statements, each after the facts it must hold.
-- facts: CreateTable name=users;;ncols=5;;props=[FileFormatProperty; Properties]
CREATE TABLE users (id BIGINT, email STRING, full_name STRING, created_at TIMESTAMP, is_active BOOLEAN) STORED AS ORC TBLPROPERTIES ('transactional' = 'true')
-- facts: CreateTable name=users_backup;;as=Select
CREATE TABLE users_backup AS SELECT id, email, full_name FROM users WHERE email IS NOT NULL
-- facts: CreateView name=v_users_recent query=Select
CREATE OR REPLACE VIEW v_users_recent AS SELECT id, email, full_name FROM users WHERE id > 100
-- facts: Insert table=users;;cols=id,email,full_name,created_at,is_active;;rows=2 first=5
INSERT INTO users (id, email, full_name, created_at, is_active) VALUES (1, 'abc', 'abc', '2024-01-15 10:30:00', TRUE), (2, 'abc', 'abc', '2024-01-15 10:30:00', TRUE)
-- facts: Insert table=users;;query=Select
INSERT INTO users (id, email, full_name) SELECT id, email, full_name FROM staging_users WHERE id NOT IN (SELECT id FROM users)
-- facts: Insert table=users;;overwrite;;partition=1
INSERT OVERWRITE TABLE users PARTITION (dt = '2024-01-15') SELECT id, email, full_name, created_at, is_active FROM staging_users
-- facts: CreateTable name=orders;;ncols=5;;props=[FileFormatProperty; Properties]
CREATE TABLE orders (id BIGINT, user_id INT, total_amount DECIMAL(10,2), status STRING, ordered_at TIMESTAMP) STORED AS ORC TBLPROPERTIES ('transactional' = 'true')
-- facts: CreateTable name=orders_backup;;as=Select
CREATE TABLE orders_backup AS SELECT id, user_id, total_amount FROM orders WHERE user_id IS NOT NULL
-- facts: CreateView name=v_orders_recent query=Select
CREATE OR REPLACE VIEW v_orders_recent AS SELECT id, user_id, total_amount FROM orders WHERE id > 100
-- facts: Insert table=orders;;cols=id,user_id,total_amount,status,ordered_at;;rows=2 first=5
INSERT INTO orders (id, user_id, total_amount, status, ordered_at) VALUES (1, 42, 19.99, 'abc', '2024-01-15 10:30:00'), (2, 2, 19.99, 'abc', '2024-01-15 10:30:00')
-- facts: Insert table=orders;;query=Select
INSERT INTO orders (id, user_id, total_amount) SELECT id, user_id, total_amount FROM staging_orders WHERE id NOT IN (SELECT id FROM orders)
-- facts: Insert table=orders;;overwrite;;partition=1
INSERT OVERWRITE TABLE orders PARTITION (dt = '2024-01-15') SELECT id, user_id, total_amount, status, ordered_at FROM staging_orders
-- facts: CreateTable name=products;;ncols=6;;props=[FileFormatProperty; Properties]
CREATE TABLE products (id BIGINT, sku STRING, title STRING, price DECIMAL(10,2), in_stock BOOLEAN, description STRING) STORED AS ORC TBLPROPERTIES ('transactional' = 'true')
-- facts: CreateTable name=products_backup;;as=Select
CREATE TABLE products_backup AS SELECT id, sku, title FROM products WHERE sku IS NOT NULL
-- facts: CreateView name=v_products_recent query=Select
CREATE OR REPLACE VIEW v_products_recent AS SELECT id, sku, title FROM products WHERE id > 100
-- facts: Insert table=products;;cols=id,sku,title,price,in_stock,description;;rows=2 first=6
INSERT INTO products (id, sku, title, price, in_stock, description) VALUES (1, 'abc', 'abc', 19.99, TRUE, 'It''s fine'), (2, 'abc', 'abc', 19.99, TRUE, 'It''s fine')
-- facts: Insert table=products;;query=Select
INSERT INTO products (id, sku, title) SELECT id, sku, title FROM staging_products WHERE id NOT IN (SELECT id FROM products)
-- facts: Insert table=products;;overwrite;;partition=1
INSERT OVERWRITE TABLE products PARTITION (dt = '2024-01-15') SELECT id, sku, title, price, in_stock, description FROM staging_products
-- facts: CreateTable name=events;;ncols=5;;props=[FileFormatProperty; Properties]
CREATE TABLE events (id BIGINT, session_id STRING, event_type STRING, payload STRING, occurred_at TIMESTAMP) STORED AS ORC TBLPROPERTIES ('transactional' = 'true')
-- facts: CreateTable name=events_backup;;as=Select
CREATE TABLE events_backup AS SELECT id, session_id, event_type FROM events WHERE session_id IS NOT NULL
-- facts: CreateView name=v_events_recent query=Select
CREATE OR REPLACE VIEW v_events_recent AS SELECT id, session_id, event_type FROM events WHERE id > 100
-- facts: Insert table=events;;cols=id,session_id,event_type,payload,occurred_at;;rows=2 first=5
INSERT INTO events (id, session_id, event_type, payload, occurred_at) VALUES (1, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00'), (2, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00')
-- facts: Insert table=events;;query=Select
INSERT INTO events (id, session_id, event_type) SELECT id, session_id, event_type FROM staging_events WHERE id NOT IN (SELECT id FROM events)
-- facts: Insert table=events;;overwrite;;partition=1
INSERT OVERWRITE TABLE events PARTITION (dt = '2024-01-15') SELECT id, session_id, event_type, payload, occurred_at FROM staging_events
-- facts: CreateTable name=payments;;ncols=5;;props=[FileFormatProperty; Properties]
CREATE TABLE payments (id BIGINT, order_id INT, amount DECIMAL(10,2), method STRING, paid_on DATE) STORED AS ORC TBLPROPERTIES ('transactional' = 'true')
-- facts: CreateTable name=payments_backup;;as=Select
CREATE TABLE payments_backup AS SELECT id, order_id, amount FROM payments WHERE order_id IS NOT NULL
-- facts: CreateView name=v_payments_recent query=Select
CREATE OR REPLACE VIEW v_payments_recent AS SELECT id, order_id, amount FROM payments WHERE id > 100
-- facts: Insert table=payments;;cols=id,order_id,amount,method,paid_on;;rows=2 first=5
INSERT INTO payments (id, order_id, amount, method, paid_on) VALUES (1, 42, 19.99, 'abc', '2024-01-15'), (2, 2, 19.99, 'abc', '2024-01-15')
-- facts: Insert table=payments;;query=Select
INSERT INTO payments (id, order_id, amount) SELECT id, order_id, amount FROM staging_payments WHERE id NOT IN (SELECT id FROM payments)
-- facts: Insert table=payments;;overwrite;;partition=1
INSERT OVERWRITE TABLE payments PARTITION (dt = '2024-01-15') SELECT id, order_id, amount, method, paid_on FROM staging_payments
-- facts: CreateTable name=inventory;;ncols=5;;props=[FileFormatProperty; Properties]
CREATE TABLE inventory (id BIGINT, product_id INT, warehouse STRING, quantity INT, updated_at TIMESTAMP) STORED AS ORC TBLPROPERTIES ('transactional' = 'true')
-- facts: CreateTable name=inventory_backup;;as=Select
CREATE TABLE inventory_backup AS SELECT id, product_id, warehouse FROM inventory WHERE product_id IS NOT NULL
-- facts: CreateView name=v_inventory_recent query=Select
CREATE OR REPLACE VIEW v_inventory_recent AS SELECT id, product_id, warehouse FROM inventory WHERE id > 100
-- facts: Insert table=inventory;;cols=id,product_id,warehouse,quantity,updated_at;;rows=2 first=5
INSERT INTO inventory (id, product_id, warehouse, quantity, updated_at) VALUES (1, 42, 'abc', 42, '2024-01-15 10:30:00'), (2, 2, 'abc', 2, '2024-01-15 10:30:00')
-- facts: Insert table=inventory;;query=Select
INSERT INTO inventory (id, product_id, warehouse) SELECT id, product_id, warehouse FROM staging_inventory WHERE id NOT IN (SELECT id FROM inventory)
-- facts: Insert table=inventory;;overwrite;;partition=1
INSERT OVERWRITE TABLE inventory PARTITION (dt = '2024-01-15') SELECT id, product_id, warehouse, quantity, updated_at FROM staging_inventory
-- facts: CreateTable name=employees;;ncols=5;;props=[FileFormatProperty; Properties]
CREATE TABLE employees (id BIGINT, dept STRING, salary DECIMAL(10,2), hired_on DATE, manager_id INT) STORED AS ORC TBLPROPERTIES ('transactional' = 'true')
-- facts: CreateTable name=employees_backup;;as=Select
CREATE TABLE employees_backup AS SELECT id, dept, salary FROM employees WHERE dept IS NOT NULL
-- facts: CreateView name=v_employees_recent query=Select
CREATE OR REPLACE VIEW v_employees_recent AS SELECT id, dept, salary FROM employees WHERE id > 100
-- facts: Insert table=employees;;cols=id,dept,salary,hired_on,manager_id;;rows=2 first=5
INSERT INTO employees (id, dept, salary, hired_on, manager_id) VALUES (1, 'abc', 19.99, '2024-01-15', 42), (2, 'abc', 19.99, '2024-01-15', 2)
-- facts: Insert table=employees;;query=Select
INSERT INTO employees (id, dept, salary) SELECT id, dept, salary FROM staging_employees WHERE id NOT IN (SELECT id FROM employees)
-- facts: Insert table=employees;;overwrite;;partition=1
INSERT OVERWRITE TABLE employees PARTITION (dt = '2024-01-15') SELECT id, dept, salary, hired_on, manager_id FROM staging_employees
-- facts: CreateTable name=page_views;;ncols=5;;props=[FileFormatProperty; Properties]
CREATE TABLE page_views (id BIGINT, url STRING, referrer STRING, viewed_at TIMESTAMP, duration_ms INT) STORED AS ORC TBLPROPERTIES ('transactional' = 'true')
-- facts: CreateTable name=page_views_backup;;as=Select
CREATE TABLE page_views_backup AS SELECT id, url, referrer FROM page_views WHERE url IS NOT NULL
-- facts: CreateView name=v_page_views_recent query=Select
CREATE OR REPLACE VIEW v_page_views_recent AS SELECT id, url, referrer FROM page_views WHERE id > 100
-- facts: Insert table=page_views;;cols=id,url,referrer,viewed_at,duration_ms;;rows=2 first=5
INSERT INTO page_views (id, url, referrer, viewed_at, duration_ms) VALUES (1, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 42), (2, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 2)
-- facts: Insert table=page_views;;query=Select
INSERT INTO page_views (id, url, referrer) SELECT id, url, referrer FROM staging_page_views WHERE id NOT IN (SELECT id FROM page_views)
-- facts: Insert table=page_views;;overwrite;;partition=1
INSERT OVERWRITE TABLE page_views PARTITION (dt = '2024-01-15') SELECT id, url, referrer, viewed_at, duration_ms FROM staging_page_views
-- facts: CreateTable name=logs;;props=[PartitionedByProperty; RowFormatDelimitedProperty; FileFormatProperty; LocationProperty]
CREATE EXTERNAL TABLE logs (ts STRING, msg STRING) PARTITIONED BY (dt STRING) ROW FORMAT DELIMITED FIELDS TERMINATED BY '\t' STORED AS TEXTFILE LOCATION 's3://bucket/logs/'
-- facts: CreateTable name=clicks;;props=[PartitionedByProperty; ClusteredByProperty; FileFormatProperty]
CREATE TABLE clicks (user_id BIGINT, url STRING) PARTITIONED BY (dt DATE) CLUSTERED BY (user_id) SORTED BY (url) INTO 32 BUCKETS STORED AS PARQUET
-- facts: AlterTable name=logs;;actions=AddPartition;
ALTER TABLE logs ADD IF NOT EXISTS PARTITION (dt = '2024-01-01', country = 'US') LOCATION 's3://bucket/logs/dt=2024-01-01'
-- facts: AlterTable name=logs;;actions=DropPartition;
ALTER TABLE logs DROP IF EXISTS PARTITION (dt = '2023-12-31'), PARTITION (dt = '2023-12-30')
-- facts: AlterTable name=logs;;actions=AddColumns;
ALTER TABLE logs ADD COLUMNS (referrer STRING COMMENT 'http referrer', latency_ms INT) CASCADE
-- facts: AlterTable name=logs;;actions=ChangeColumn;
ALTER TABLE logs CHANGE COLUMN latency_ms latency BIGINT COMMENT 'in ms' CASCADE
-- facts: AlterTable name=logs;;actions=SetFileFormat;
ALTER TABLE logs SET FILE FORMAT PARQUET
