-- snowflake: DDL and DML statements, each after the facts it must hold.
-- facts: CreateTable name=users;;ncols=5
CREATE TABLE users (id NUMBER(38, 0) PRIMARY KEY, email VARCHAR(255) NOT NULL, full_name VARCHAR(255), created_at TIMESTAMP_NTZ, is_active BOOLEAN)
-- facts: CreateTable name=app.users if_not_exists;;ncols=5;;cons=[PrimaryKey pk_users(id)]
CREATE TABLE IF NOT EXISTS app.users (id NUMBER(38, 0) NOT NULL, email VARCHAR(255) NOT NULL, full_name VARCHAR(255), created_at TIMESTAMP_NTZ, is_active BOOLEAN, CONSTRAINT pk_users PRIMARY KEY (id))
-- facts: CreateTable name=users_backup;;as=Select
CREATE TABLE users_backup AS SELECT id, email, full_name FROM users WHERE email IS NOT NULL
-- facts: CreateView name=v_users_recent query=Select
CREATE OR REPLACE VIEW v_users_recent AS SELECT id, email, full_name FROM users WHERE id > 100
-- facts: Insert table=users;;cols=id,email,full_name,created_at,is_active;;rows=2 first=5
INSERT INTO users (id, email, full_name, created_at, is_active) VALUES (1, 'abc', 'abc', '2024-01-15 10:30:00', TRUE), (2, 'abc', 'abc', '2024-01-15 10:30:00', TRUE)
-- facts: Insert table=users;;query=Select
INSERT INTO users (id, email, full_name) SELECT id, email, full_name FROM staging_users WHERE id NOT IN (SELECT id FROM users)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO users AS t USING staging_users AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET email = s.email WHEN NOT MATCHED THEN INSERT (id, email) VALUES (s.id, s.email)
-- facts: CreateTable name=orders;;ncols=5
CREATE TABLE orders (id NUMBER(38, 0) PRIMARY KEY, user_id INTEGER NOT NULL, total_amount NUMBER(10, 2), status VARCHAR(255), ordered_at TIMESTAMP_NTZ)
-- facts: CreateTable name=app.orders if_not_exists;;ncols=5;;cons=[PrimaryKey pk_orders(id); ForeignKey(user_id)->users]
CREATE TABLE IF NOT EXISTS app.orders (id NUMBER(38, 0) NOT NULL, user_id INTEGER NOT NULL, total_amount NUMBER(10, 2), status VARCHAR(255), ordered_at TIMESTAMP_NTZ, CONSTRAINT pk_orders PRIMARY KEY (id), CONSTRAINT fk_orders_user_id FOREIGN KEY (user_id) REFERENCES users (id) ON DELETE CASCADE)
-- facts: CreateTable name=orders_backup;;as=Select
CREATE TABLE orders_backup AS SELECT id, user_id, total_amount FROM orders WHERE user_id IS NOT NULL
-- facts: CreateView name=v_orders_recent query=Select
CREATE OR REPLACE VIEW v_orders_recent AS SELECT id, user_id, total_amount FROM orders WHERE id > 100
-- facts: Insert table=orders;;cols=id,user_id,total_amount,status,ordered_at;;rows=2 first=5
INSERT INTO orders (id, user_id, total_amount, status, ordered_at) VALUES (1, 42, 19.99, 'abc', '2024-01-15 10:30:00'), (2, 2, 19.99, 'abc', '2024-01-15 10:30:00')
-- facts: Insert table=orders;;query=Select
INSERT INTO orders (id, user_id, total_amount) SELECT id, user_id, total_amount FROM staging_orders WHERE id NOT IN (SELECT id FROM orders)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO orders AS t USING staging_orders AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET user_id = s.user_id WHEN NOT MATCHED THEN INSERT (id, user_id) VALUES (s.id, s.user_id)
-- facts: CreateTable name=products;;ncols=6
CREATE TABLE products (id NUMBER(38, 0) PRIMARY KEY, sku VARCHAR(255) NOT NULL, title VARCHAR(255), price NUMBER(10, 2), in_stock BOOLEAN, description VARCHAR)
-- facts: CreateTable name=app.products if_not_exists;;ncols=6;;cons=[PrimaryKey pk_products(id)]
CREATE TABLE IF NOT EXISTS app.products (id NUMBER(38, 0) NOT NULL, sku VARCHAR(255) NOT NULL, title VARCHAR(255), price NUMBER(10, 2), in_stock BOOLEAN, description VARCHAR, CONSTRAINT pk_products PRIMARY KEY (id))
-- facts: CreateTable name=products_backup;;as=Select
CREATE TABLE products_backup AS SELECT id, sku, title FROM products WHERE sku IS NOT NULL
-- facts: CreateView name=v_products_recent query=Select
CREATE OR REPLACE VIEW v_products_recent AS SELECT id, sku, title FROM products WHERE id > 100
-- facts: Insert table=products;;cols=id,sku,title,price,in_stock,description;;rows=2 first=6
INSERT INTO products (id, sku, title, price, in_stock, description) VALUES (1, 'abc', 'abc', 19.99, TRUE, 'It''s fine'), (2, 'abc', 'abc', 19.99, TRUE, 'It''s fine')
-- facts: Insert table=products;;query=Select
INSERT INTO products (id, sku, title) SELECT id, sku, title FROM staging_products WHERE id NOT IN (SELECT id FROM products)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO products AS t USING staging_products AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET sku = s.sku WHEN NOT MATCHED THEN INSERT (id, sku) VALUES (s.id, s.sku)
-- facts: CreateTable name=events;;ncols=5
CREATE TABLE events (id NUMBER(38, 0) PRIMARY KEY, session_id VARCHAR(255) NOT NULL, event_type VARCHAR(255), payload VARCHAR, occurred_at TIMESTAMP_NTZ)
-- facts: CreateTable name=app.events if_not_exists;;ncols=5;;cons=[PrimaryKey pk_events(id); ForeignKey(session_id)->users]
CREATE TABLE IF NOT EXISTS app.events (id NUMBER(38, 0) NOT NULL, session_id VARCHAR(255) NOT NULL, event_type VARCHAR(255), payload VARCHAR, occurred_at TIMESTAMP_NTZ, CONSTRAINT pk_events PRIMARY KEY (id), CONSTRAINT fk_events_session_id FOREIGN KEY (session_id) REFERENCES users (id) ON DELETE CASCADE)
-- facts: CreateTable name=events_backup;;as=Select
CREATE TABLE events_backup AS SELECT id, session_id, event_type FROM events WHERE session_id IS NOT NULL
-- facts: CreateView name=v_events_recent query=Select
CREATE OR REPLACE VIEW v_events_recent AS SELECT id, session_id, event_type FROM events WHERE id > 100
-- facts: Insert table=events;;cols=id,session_id,event_type,payload,occurred_at;;rows=2 first=5
INSERT INTO events (id, session_id, event_type, payload, occurred_at) VALUES (1, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00'), (2, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00')
-- facts: Insert table=events;;query=Select
INSERT INTO events (id, session_id, event_type) SELECT id, session_id, event_type FROM staging_events WHERE id NOT IN (SELECT id FROM events)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO events AS t USING staging_events AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET session_id = s.session_id WHEN NOT MATCHED THEN INSERT (id, session_id) VALUES (s.id, s.session_id)
-- facts: CreateTable name=payments;;ncols=5
CREATE TABLE payments (id NUMBER(38, 0) PRIMARY KEY, order_id INTEGER NOT NULL, amount NUMBER(10, 2), method VARCHAR(255), paid_on DATE)
-- facts: CreateTable name=app.payments if_not_exists;;ncols=5;;cons=[PrimaryKey pk_payments(id); ForeignKey(order_id)->orders]
CREATE TABLE IF NOT EXISTS app.payments (id NUMBER(38, 0) NOT NULL, order_id INTEGER NOT NULL, amount NUMBER(10, 2), method VARCHAR(255), paid_on DATE, CONSTRAINT pk_payments PRIMARY KEY (id), CONSTRAINT fk_payments_order_id FOREIGN KEY (order_id) REFERENCES orders (id) ON DELETE CASCADE)
-- facts: CreateTable name=payments_backup;;as=Select
CREATE TABLE payments_backup AS SELECT id, order_id, amount FROM payments WHERE order_id IS NOT NULL
-- facts: CreateView name=v_payments_recent query=Select
CREATE OR REPLACE VIEW v_payments_recent AS SELECT id, order_id, amount FROM payments WHERE id > 100
-- facts: Insert table=payments;;cols=id,order_id,amount,method,paid_on;;rows=2 first=5
INSERT INTO payments (id, order_id, amount, method, paid_on) VALUES (1, 42, 19.99, 'abc', '2024-01-15'), (2, 2, 19.99, 'abc', '2024-01-15')
-- facts: Insert table=payments;;query=Select
INSERT INTO payments (id, order_id, amount) SELECT id, order_id, amount FROM staging_payments WHERE id NOT IN (SELECT id FROM payments)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO payments AS t USING staging_payments AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET order_id = s.order_id WHEN NOT MATCHED THEN INSERT (id, order_id) VALUES (s.id, s.order_id)
-- facts: CreateTable name=inventory;;ncols=5
CREATE TABLE inventory (id NUMBER(38, 0) PRIMARY KEY, product_id INTEGER NOT NULL, warehouse VARCHAR(255), quantity INTEGER, updated_at TIMESTAMP_NTZ)
-- facts: CreateTable name=app.inventory if_not_exists;;ncols=5;;cons=[PrimaryKey pk_inventory(id); ForeignKey(product_id)->products]
CREATE TABLE IF NOT EXISTS app.inventory (id NUMBER(38, 0) NOT NULL, product_id INTEGER NOT NULL, warehouse VARCHAR(255), quantity INTEGER, updated_at TIMESTAMP_NTZ, CONSTRAINT pk_inventory PRIMARY KEY (id), CONSTRAINT fk_inventory_product_id FOREIGN KEY (product_id) REFERENCES products (id) ON DELETE CASCADE)
-- facts: CreateTable name=inventory_backup;;as=Select
CREATE TABLE inventory_backup AS SELECT id, product_id, warehouse FROM inventory WHERE product_id IS NOT NULL
-- facts: CreateView name=v_inventory_recent query=Select
CREATE OR REPLACE VIEW v_inventory_recent AS SELECT id, product_id, warehouse FROM inventory WHERE id > 100
-- facts: Insert table=inventory;;cols=id,product_id,warehouse,quantity,updated_at;;rows=2 first=5
INSERT INTO inventory (id, product_id, warehouse, quantity, updated_at) VALUES (1, 42, 'abc', 42, '2024-01-15 10:30:00'), (2, 2, 'abc', 2, '2024-01-15 10:30:00')
-- facts: Insert table=inventory;;query=Select
INSERT INTO inventory (id, product_id, warehouse) SELECT id, product_id, warehouse FROM staging_inventory WHERE id NOT IN (SELECT id FROM inventory)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO inventory AS t USING staging_inventory AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET product_id = s.product_id WHEN NOT MATCHED THEN INSERT (id, product_id) VALUES (s.id, s.product_id)
-- facts: CreateTable name=employees;;ncols=5
CREATE TABLE employees (id NUMBER(38, 0) PRIMARY KEY, dept VARCHAR(255) NOT NULL, salary NUMBER(10, 2), hired_on DATE, manager_id INTEGER)
-- facts: CreateTable name=app.employees if_not_exists;;ncols=5;;cons=[PrimaryKey pk_employees(id)]
CREATE TABLE IF NOT EXISTS app.employees (id NUMBER(38, 0) NOT NULL, dept VARCHAR(255) NOT NULL, salary NUMBER(10, 2), hired_on DATE, manager_id INTEGER, CONSTRAINT pk_employees PRIMARY KEY (id))
-- facts: CreateTable name=employees_backup;;as=Select
CREATE TABLE employees_backup AS SELECT id, dept, salary FROM employees WHERE dept IS NOT NULL
-- facts: CreateView name=v_employees_recent query=Select
CREATE OR REPLACE VIEW v_employees_recent AS SELECT id, dept, salary FROM employees WHERE id > 100
-- facts: Insert table=employees;;cols=id,dept,salary,hired_on,manager_id;;rows=2 first=5
INSERT INTO employees (id, dept, salary, hired_on, manager_id) VALUES (1, 'abc', 19.99, '2024-01-15', 42), (2, 'abc', 19.99, '2024-01-15', 2)
-- facts: Insert table=employees;;query=Select
INSERT INTO employees (id, dept, salary) SELECT id, dept, salary FROM staging_employees WHERE id NOT IN (SELECT id FROM employees)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO employees AS t USING staging_employees AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET dept = s.dept WHEN NOT MATCHED THEN INSERT (id, dept) VALUES (s.id, s.dept)
-- facts: CreateTable name=page_views;;ncols=5
CREATE TABLE page_views (id NUMBER(38, 0) PRIMARY KEY, url VARCHAR NOT NULL, referrer VARCHAR, viewed_at TIMESTAMP_NTZ, duration_ms INTEGER)
-- facts: CreateTable name=app.page_views if_not_exists;;ncols=5;;cons=[PrimaryKey pk_page_views(id)]
CREATE TABLE IF NOT EXISTS app.page_views (id NUMBER(38, 0) NOT NULL, url VARCHAR NOT NULL, referrer VARCHAR, viewed_at TIMESTAMP_NTZ, duration_ms INTEGER, CONSTRAINT pk_page_views PRIMARY KEY (id))
-- facts: CreateTable name=page_views_backup;;as=Select
CREATE TABLE page_views_backup AS SELECT id, url, referrer FROM page_views WHERE url IS NOT NULL
-- facts: CreateView name=v_page_views_recent query=Select
CREATE OR REPLACE VIEW v_page_views_recent AS SELECT id, url, referrer FROM page_views WHERE id > 100
-- facts: Insert table=page_views;;cols=id,url,referrer,viewed_at,duration_ms;;rows=2 first=5
INSERT INTO page_views (id, url, referrer, viewed_at, duration_ms) VALUES (1, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 42), (2, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 2)
-- facts: Insert table=page_views;;query=Select
INSERT INTO page_views (id, url, referrer) SELECT id, url, referrer FROM staging_page_views WHERE id NOT IN (SELECT id FROM page_views)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO page_views AS t USING staging_page_views AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET url = s.url WHEN NOT MATCHED THEN INSERT (id, url) VALUES (s.id, s.url)
-- facts: CreateTable name=dyn_orders;;with=[TARGET_LAG='5 minutes'; WAREHOUSE=compute_wh];;as=Select
CREATE DYNAMIC TABLE dyn_orders TARGET_LAG = '5 minutes' WAREHOUSE = compute_wh AS SELECT * FROM orders
-- facts: CreateTable name=orders_clone;;clone=orders
CREATE TABLE orders_clone CLONE orders
-- facts: CreateTable name=orders_copy;;copy_grants;;as=Select
CREATE OR REPLACE TABLE orders_copy COPY GRANTS AS SELECT * FROM orders
-- facts: CreateTable name=t_like;;cons=[Like orders]
CREATE TABLE t_like LIKE orders
-- facts: AlterTable name=sales.orders;;actions=SetTag;
ALTER TABLE sales.orders SET TAG governance.tags.cost_center = 'finance', env = 'prod'
-- facts: AlterTable name=orders;;actions=ClusterBy;
ALTER TABLE orders CLUSTER BY (order_date, region DESC)
-- facts: AlterTable name=orders;;actions=SetProperty;
ALTER TABLE orders SET DATA_RETENTION_TIME_IN_DAYS = 30, CHANGE_TRACKING = TRUE
-- facts: AlterTable name=orders;;actions=UnsetTag;
ALTER TABLE orders UNSET TAG governance.tags.cost_center, env
-- facts: AlterTable name=orders;;actions=SwapWith;
ALTER TABLE orders SWAP WITH orders_staging
-- facts: AlterTable name=orders;;actions=Raw[ADD SEARCH OPTIMIZATION ON EQUALITY(customer_id)];
ALTER TABLE orders ADD SEARCH OPTIMIZATION ON EQUALITY(customer_id)
-- facts: AlterTable name=orders;;actions=SetStageFileFormat;
ALTER TABLE orders SET STAGE_FILE_FORMAT = (TYPE = CSV FIELD_DELIMITER = '|' NULL_IF = ('', 'NULL'))
-- facts: CreateFunction
CREATE OR REPLACE FUNCTION area(r FLOAT) RETURNS FLOAT LANGUAGE SQL AS 'pi() * r * r'
-- facts: CreateFunction
CREATE OR REPLACE FUNCTION py_add(a INT, b INT) RETURNS INT LANGUAGE PYTHON RUNTIME_VERSION = '3.10' PACKAGES = ('numpy') HANDLER = 'add' AS 'def add(a, b): return a + b'
-- facts: CreateSequence
CREATE OR REPLACE SEQUENCE order_seq START = 1 INCREMENT = 1 ORDER COMMENT = 'order numbers'
-- facts: CreateDatabase
CREATE DATABASE shop_dev CLONE shop AT (TIMESTAMP => '2024-01-01 00:00:00'::TIMESTAMP)
-- facts: CreateSchema
CREATE SCHEMA shop_dev.staging CLONE shop.staging BEFORE (STATEMENT => '01a2b3c4-0000-0000-0000-000000000000')
-- facts: Raw
CREATE OR REPLACE STAGE my_stage URL = 's3://bucket/path/' FILE_FORMAT = my_csv_format COMMENT = 'landing area'
