-- spark: DDL and DML statements, each after the facts it must hold.
-- facts: CreateTable name=users;;ncols=5;;props=[FileFormatProperty; LocationProperty]
CREATE TABLE users (id BIGINT, email STRING, full_name STRING, created_at TIMESTAMP, is_active BOOLEAN) USING delta LOCATION '/mnt/data/users'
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
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO users AS t USING staging_users AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET email = s.email WHEN NOT MATCHED THEN INSERT (id, email) VALUES (s.id, s.email)
-- facts: CreateTable name=orders;;ncols=5;;props=[FileFormatProperty; LocationProperty]
CREATE TABLE orders (id BIGINT, user_id INT, total_amount DECIMAL(10,2), status STRING, ordered_at TIMESTAMP) USING delta LOCATION '/mnt/data/orders'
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
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO orders AS t USING staging_orders AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET user_id = s.user_id WHEN NOT MATCHED THEN INSERT (id, user_id) VALUES (s.id, s.user_id)
-- facts: CreateTable name=products;;ncols=6;;props=[FileFormatProperty; LocationProperty]
CREATE TABLE products (id BIGINT, sku STRING, title STRING, price DECIMAL(10,2), in_stock BOOLEAN, description STRING) USING delta LOCATION '/mnt/data/products'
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
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO products AS t USING staging_products AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET sku = s.sku WHEN NOT MATCHED THEN INSERT (id, sku) VALUES (s.id, s.sku)
-- facts: CreateTable name=events;;ncols=5;;props=[FileFormatProperty; LocationProperty]
CREATE TABLE events (id BIGINT, session_id STRING, event_type STRING, payload STRING, occurred_at TIMESTAMP) USING delta LOCATION '/mnt/data/events'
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
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO events AS t USING staging_events AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET session_id = s.session_id WHEN NOT MATCHED THEN INSERT (id, session_id) VALUES (s.id, s.session_id)
-- facts: CreateTable name=payments;;ncols=5;;props=[FileFormatProperty; LocationProperty]
CREATE TABLE payments (id BIGINT, order_id INT, amount DECIMAL(10,2), method STRING, paid_on DATE) USING delta LOCATION '/mnt/data/payments'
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
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO payments AS t USING staging_payments AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET order_id = s.order_id WHEN NOT MATCHED THEN INSERT (id, order_id) VALUES (s.id, s.order_id)
-- facts: CreateTable name=inventory;;ncols=5;;props=[FileFormatProperty; LocationProperty]
CREATE TABLE inventory (id BIGINT, product_id INT, warehouse STRING, quantity INT, updated_at TIMESTAMP) USING delta LOCATION '/mnt/data/inventory'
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
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO inventory AS t USING staging_inventory AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET product_id = s.product_id WHEN NOT MATCHED THEN INSERT (id, product_id) VALUES (s.id, s.product_id)
-- facts: CreateTable name=employees;;ncols=5;;props=[FileFormatProperty; LocationProperty]
CREATE TABLE employees (id BIGINT, dept STRING, salary DECIMAL(10,2), hired_on DATE, manager_id INT) USING delta LOCATION '/mnt/data/employees'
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
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO employees AS t USING staging_employees AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET dept = s.dept WHEN NOT MATCHED THEN INSERT (id, dept) VALUES (s.id, s.dept)
-- facts: CreateTable name=page_views;;ncols=5;;props=[FileFormatProperty; LocationProperty]
CREATE TABLE page_views (id BIGINT, url STRING, referrer STRING, viewed_at TIMESTAMP, duration_ms INT) USING delta LOCATION '/mnt/data/page_views'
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
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO page_views AS t USING staging_page_views AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET url = s.url WHEN NOT MATCHED THEN INSERT (id, url) VALUES (s.id, s.url)
-- facts: AlterTable name=db.events;;actions=SetTableProperties;
ALTER TABLE db.events SET TABLE PROPERTIES ('delta.appendOnly' = 'true', 'comment' = 'events')
-- facts: AlterTable name=db.events;;actions=SetLocation;
ALTER TABLE db.events SET LOCATION 's3://bucket/events'
-- facts: AlterTable name=db.events;;actions=RenameColumn;
ALTER TABLE db.events RENAME COLUMN ts TO event_ts
-- facts: CreateFunction
CREATE TEMPORARY FUNCTION my_upper AS 'com.example.Upper' USING JAR 'hdfs:///libs/udf.jar'
-- facts: AlterView
ALTER VIEW v_orders SET TBLPROPERTIES ('owner' = 'analytics', 'note' = 'it''s')
-- facts: AlterView
ALTER VIEW v_orders UNSET TBLPROPERTIES ('note')
-- facts: CreateDatabase
CREATE DATABASE IF NOT EXISTS sales LOCATION '/warehouse/sales'
