-- duckdb: DDL and DML statements, each after the facts it must hold.
-- facts: CreateTable name=users;;ncols=5
CREATE TABLE users (id BIGINT PRIMARY KEY, email VARCHAR NOT NULL, full_name VARCHAR, created_at TIMESTAMP, is_active BOOLEAN)
-- facts: CreateTable name=app.users if_not_exists;;ncols=5;;cons=[PrimaryKey pk_users(id)]
CREATE TABLE IF NOT EXISTS app.users (id BIGINT NOT NULL, email VARCHAR NOT NULL, full_name VARCHAR, created_at TIMESTAMP, is_active BOOLEAN, CONSTRAINT pk_users PRIMARY KEY (id))
-- facts: CreateTable name=users_backup;;as=Select
CREATE TABLE users_backup AS SELECT id, email, full_name FROM users WHERE email IS NOT NULL
-- facts: CreateTable name=tmp_users temporary;;as=Select(paren)
CREATE TEMPORARY TABLE tmp_users AS (SELECT * FROM users ORDER BY id LIMIT 100)
-- facts: CreateView name=v_users_recent query=Select
CREATE OR REPLACE VIEW v_users_recent AS SELECT id, email, full_name FROM users WHERE id > 100
-- facts: Insert table=users;;cols=id,email,full_name,created_at,is_active;;rows=2 first=5
INSERT INTO users (id, email, full_name, created_at, is_active) VALUES (1, 'abc', 'abc', '2024-01-15 10:30:00', TRUE), (2, 'abc', 'abc', '2024-01-15 10:30:00', TRUE)
-- facts: Insert table=users;;query=Select
INSERT INTO users (id, email, full_name) SELECT id, email, full_name FROM staging_users WHERE id NOT IN (SELECT id FROM users)
-- facts: Insert table=users;;on_conflict=0 action=Tuple
INSERT INTO users (id, email) VALUES (1, 'abc') ON CONFLICT (id) DO UPDATE SET email = excluded.email
-- facts: Insert table=users;;action=Identifier
INSERT INTO users (id) VALUES (7) ON CONFLICT DO NOTHING
-- facts: CreateTable name=orders;;ncols=5
CREATE TABLE orders (id BIGINT PRIMARY KEY, user_id INTEGER NOT NULL, total_amount DECIMAL(10, 2), status VARCHAR, ordered_at TIMESTAMP)
-- facts: CreateTable name=app.orders if_not_exists;;ncols=5;;cons=[PrimaryKey pk_orders(id); ForeignKey(user_id)->users]
CREATE TABLE IF NOT EXISTS app.orders (id BIGINT NOT NULL, user_id INTEGER NOT NULL, total_amount DECIMAL(10, 2), status VARCHAR, ordered_at TIMESTAMP, CONSTRAINT pk_orders PRIMARY KEY (id), CONSTRAINT fk_orders_user_id FOREIGN KEY (user_id) REFERENCES users (id) ON DELETE CASCADE)
-- facts: CreateTable name=orders_backup;;as=Select
CREATE TABLE orders_backup AS SELECT id, user_id, total_amount FROM orders WHERE user_id IS NOT NULL
-- facts: CreateTable name=tmp_orders temporary;;as=Select(paren)
CREATE TEMPORARY TABLE tmp_orders AS (SELECT * FROM orders ORDER BY id LIMIT 100)
-- facts: CreateView name=v_orders_recent query=Select
CREATE OR REPLACE VIEW v_orders_recent AS SELECT id, user_id, total_amount FROM orders WHERE id > 100
-- facts: Insert table=orders;;cols=id,user_id,total_amount,status,ordered_at;;rows=2 first=5
INSERT INTO orders (id, user_id, total_amount, status, ordered_at) VALUES (1, 42, 19.99, 'abc', '2024-01-15 10:30:00'), (2, 2, 19.99, 'abc', '2024-01-15 10:30:00')
-- facts: Insert table=orders;;query=Select
INSERT INTO orders (id, user_id, total_amount) SELECT id, user_id, total_amount FROM staging_orders WHERE id NOT IN (SELECT id FROM orders)
-- facts: Insert table=orders;;on_conflict=0 action=Tuple
INSERT INTO orders (id, user_id) VALUES (1, 42) ON CONFLICT (id) DO UPDATE SET user_id = excluded.user_id
-- facts: Insert table=orders;;action=Identifier
INSERT INTO orders (id) VALUES (7) ON CONFLICT DO NOTHING
-- facts: CreateTable name=products;;ncols=6
CREATE TABLE products (id BIGINT PRIMARY KEY, sku VARCHAR NOT NULL, title VARCHAR, price DECIMAL(10, 2), in_stock BOOLEAN, description VARCHAR)
-- facts: CreateTable name=app.products if_not_exists;;ncols=6;;cons=[PrimaryKey pk_products(id)]
CREATE TABLE IF NOT EXISTS app.products (id BIGINT NOT NULL, sku VARCHAR NOT NULL, title VARCHAR, price DECIMAL(10, 2), in_stock BOOLEAN, description VARCHAR, CONSTRAINT pk_products PRIMARY KEY (id))
-- facts: CreateTable name=products_backup;;as=Select
CREATE TABLE products_backup AS SELECT id, sku, title FROM products WHERE sku IS NOT NULL
-- facts: CreateTable name=tmp_products temporary;;as=Select(paren)
CREATE TEMPORARY TABLE tmp_products AS (SELECT * FROM products ORDER BY id LIMIT 100)
-- facts: CreateView name=v_products_recent query=Select
CREATE OR REPLACE VIEW v_products_recent AS SELECT id, sku, title FROM products WHERE id > 100
-- facts: Insert table=products;;cols=id,sku,title,price,in_stock,description;;rows=2 first=6
INSERT INTO products (id, sku, title, price, in_stock, description) VALUES (1, 'abc', 'abc', 19.99, TRUE, 'It''s fine'), (2, 'abc', 'abc', 19.99, TRUE, 'It''s fine')
-- facts: Insert table=products;;query=Select
INSERT INTO products (id, sku, title) SELECT id, sku, title FROM staging_products WHERE id NOT IN (SELECT id FROM products)
-- facts: Insert table=products;;on_conflict=0 action=Tuple
INSERT INTO products (id, sku) VALUES (1, 'abc') ON CONFLICT (id) DO UPDATE SET sku = excluded.sku
-- facts: Insert table=products;;action=Identifier
INSERT INTO products (id) VALUES (7) ON CONFLICT DO NOTHING
-- facts: CreateTable name=events;;ncols=5
CREATE TABLE events (id BIGINT PRIMARY KEY, session_id VARCHAR NOT NULL, event_type VARCHAR, payload VARCHAR, occurred_at TIMESTAMP)
-- facts: CreateTable name=app.events if_not_exists;;ncols=5;;cons=[PrimaryKey pk_events(id); ForeignKey(session_id)->users]
CREATE TABLE IF NOT EXISTS app.events (id BIGINT NOT NULL, session_id VARCHAR NOT NULL, event_type VARCHAR, payload VARCHAR, occurred_at TIMESTAMP, CONSTRAINT pk_events PRIMARY KEY (id), CONSTRAINT fk_events_session_id FOREIGN KEY (session_id) REFERENCES users (id) ON DELETE CASCADE)
-- facts: CreateTable name=events_backup;;as=Select
CREATE TABLE events_backup AS SELECT id, session_id, event_type FROM events WHERE session_id IS NOT NULL
-- facts: CreateTable name=tmp_events temporary;;as=Select(paren)
CREATE TEMPORARY TABLE tmp_events AS (SELECT * FROM events ORDER BY id LIMIT 100)
-- facts: CreateView name=v_events_recent query=Select
CREATE OR REPLACE VIEW v_events_recent AS SELECT id, session_id, event_type FROM events WHERE id > 100
-- facts: Insert table=events;;cols=id,session_id,event_type,payload,occurred_at;;rows=2 first=5
INSERT INTO events (id, session_id, event_type, payload, occurred_at) VALUES (1, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00'), (2, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00')
-- facts: Insert table=events;;query=Select
INSERT INTO events (id, session_id, event_type) SELECT id, session_id, event_type FROM staging_events WHERE id NOT IN (SELECT id FROM events)
-- facts: Insert table=events;;on_conflict=0 action=Tuple
INSERT INTO events (id, session_id) VALUES (1, 'abc') ON CONFLICT (id) DO UPDATE SET session_id = excluded.session_id
-- facts: Insert table=events;;action=Identifier
INSERT INTO events (id) VALUES (7) ON CONFLICT DO NOTHING
-- facts: CreateTable name=payments;;ncols=5
CREATE TABLE payments (id BIGINT PRIMARY KEY, order_id INTEGER NOT NULL, amount DECIMAL(10, 2), method VARCHAR, paid_on DATE)
-- facts: CreateTable name=app.payments if_not_exists;;ncols=5;;cons=[PrimaryKey pk_payments(id); ForeignKey(order_id)->orders]
CREATE TABLE IF NOT EXISTS app.payments (id BIGINT NOT NULL, order_id INTEGER NOT NULL, amount DECIMAL(10, 2), method VARCHAR, paid_on DATE, CONSTRAINT pk_payments PRIMARY KEY (id), CONSTRAINT fk_payments_order_id FOREIGN KEY (order_id) REFERENCES orders (id) ON DELETE CASCADE)
-- facts: CreateTable name=payments_backup;;as=Select
CREATE TABLE payments_backup AS SELECT id, order_id, amount FROM payments WHERE order_id IS NOT NULL
-- facts: CreateTable name=tmp_payments temporary;;as=Select(paren)
CREATE TEMPORARY TABLE tmp_payments AS (SELECT * FROM payments ORDER BY id LIMIT 100)
-- facts: CreateView name=v_payments_recent query=Select
CREATE OR REPLACE VIEW v_payments_recent AS SELECT id, order_id, amount FROM payments WHERE id > 100
-- facts: Insert table=payments;;cols=id,order_id,amount,method,paid_on;;rows=2 first=5
INSERT INTO payments (id, order_id, amount, method, paid_on) VALUES (1, 42, 19.99, 'abc', '2024-01-15'), (2, 2, 19.99, 'abc', '2024-01-15')
-- facts: Insert table=payments;;query=Select
INSERT INTO payments (id, order_id, amount) SELECT id, order_id, amount FROM staging_payments WHERE id NOT IN (SELECT id FROM payments)
-- facts: Insert table=payments;;on_conflict=0 action=Tuple
INSERT INTO payments (id, order_id) VALUES (1, 42) ON CONFLICT (id) DO UPDATE SET order_id = excluded.order_id
-- facts: Insert table=payments;;action=Identifier
INSERT INTO payments (id) VALUES (7) ON CONFLICT DO NOTHING
-- facts: CreateTable name=inventory;;ncols=5
CREATE TABLE inventory (id BIGINT PRIMARY KEY, product_id INTEGER NOT NULL, warehouse VARCHAR, quantity INTEGER, updated_at TIMESTAMP)
-- facts: CreateTable name=app.inventory if_not_exists;;ncols=5;;cons=[PrimaryKey pk_inventory(id); ForeignKey(product_id)->products]
CREATE TABLE IF NOT EXISTS app.inventory (id BIGINT NOT NULL, product_id INTEGER NOT NULL, warehouse VARCHAR, quantity INTEGER, updated_at TIMESTAMP, CONSTRAINT pk_inventory PRIMARY KEY (id), CONSTRAINT fk_inventory_product_id FOREIGN KEY (product_id) REFERENCES products (id) ON DELETE CASCADE)
-- facts: CreateTable name=inventory_backup;;as=Select
CREATE TABLE inventory_backup AS SELECT id, product_id, warehouse FROM inventory WHERE product_id IS NOT NULL
-- facts: CreateTable name=tmp_inventory temporary;;as=Select(paren)
CREATE TEMPORARY TABLE tmp_inventory AS (SELECT * FROM inventory ORDER BY id LIMIT 100)
-- facts: CreateView name=v_inventory_recent query=Select
CREATE OR REPLACE VIEW v_inventory_recent AS SELECT id, product_id, warehouse FROM inventory WHERE id > 100
-- facts: Insert table=inventory;;cols=id,product_id,warehouse,quantity,updated_at;;rows=2 first=5
INSERT INTO inventory (id, product_id, warehouse, quantity, updated_at) VALUES (1, 42, 'abc', 42, '2024-01-15 10:30:00'), (2, 2, 'abc', 2, '2024-01-15 10:30:00')
-- facts: Insert table=inventory;;query=Select
INSERT INTO inventory (id, product_id, warehouse) SELECT id, product_id, warehouse FROM staging_inventory WHERE id NOT IN (SELECT id FROM inventory)
-- facts: Insert table=inventory;;on_conflict=0 action=Tuple
INSERT INTO inventory (id, product_id) VALUES (1, 42) ON CONFLICT (id) DO UPDATE SET product_id = excluded.product_id
-- facts: Insert table=inventory;;action=Identifier
INSERT INTO inventory (id) VALUES (7) ON CONFLICT DO NOTHING
-- facts: CreateTable name=employees;;ncols=5
CREATE TABLE employees (id BIGINT PRIMARY KEY, dept VARCHAR NOT NULL, salary DECIMAL(10, 2), hired_on DATE, manager_id INTEGER)
-- facts: CreateTable name=app.employees if_not_exists;;ncols=5;;cons=[PrimaryKey pk_employees(id)]
CREATE TABLE IF NOT EXISTS app.employees (id BIGINT NOT NULL, dept VARCHAR NOT NULL, salary DECIMAL(10, 2), hired_on DATE, manager_id INTEGER, CONSTRAINT pk_employees PRIMARY KEY (id))
-- facts: CreateTable name=employees_backup;;as=Select
CREATE TABLE employees_backup AS SELECT id, dept, salary FROM employees WHERE dept IS NOT NULL
-- facts: CreateTable name=tmp_employees temporary;;as=Select(paren)
CREATE TEMPORARY TABLE tmp_employees AS (SELECT * FROM employees ORDER BY id LIMIT 100)
-- facts: CreateView name=v_employees_recent query=Select
CREATE OR REPLACE VIEW v_employees_recent AS SELECT id, dept, salary FROM employees WHERE id > 100
-- facts: Insert table=employees;;cols=id,dept,salary,hired_on,manager_id;;rows=2 first=5
INSERT INTO employees (id, dept, salary, hired_on, manager_id) VALUES (1, 'abc', 19.99, '2024-01-15', 42), (2, 'abc', 19.99, '2024-01-15', 2)
-- facts: Insert table=employees;;query=Select
INSERT INTO employees (id, dept, salary) SELECT id, dept, salary FROM staging_employees WHERE id NOT IN (SELECT id FROM employees)
-- facts: Insert table=employees;;on_conflict=0 action=Tuple
INSERT INTO employees (id, dept) VALUES (1, 'abc') ON CONFLICT (id) DO UPDATE SET dept = excluded.dept
-- facts: Insert table=employees;;action=Identifier
INSERT INTO employees (id) VALUES (7) ON CONFLICT DO NOTHING
-- facts: CreateTable name=page_views;;ncols=5
CREATE TABLE page_views (id BIGINT PRIMARY KEY, url VARCHAR NOT NULL, referrer VARCHAR, viewed_at TIMESTAMP, duration_ms INTEGER)
-- facts: CreateTable name=app.page_views if_not_exists;;ncols=5;;cons=[PrimaryKey pk_page_views(id)]
CREATE TABLE IF NOT EXISTS app.page_views (id BIGINT NOT NULL, url VARCHAR NOT NULL, referrer VARCHAR, viewed_at TIMESTAMP, duration_ms INTEGER, CONSTRAINT pk_page_views PRIMARY KEY (id))
-- facts: CreateTable name=page_views_backup;;as=Select
CREATE TABLE page_views_backup AS SELECT id, url, referrer FROM page_views WHERE url IS NOT NULL
-- facts: CreateTable name=tmp_page_views temporary;;as=Select(paren)
CREATE TEMPORARY TABLE tmp_page_views AS (SELECT * FROM page_views ORDER BY id LIMIT 100)
-- facts: CreateView name=v_page_views_recent query=Select
CREATE OR REPLACE VIEW v_page_views_recent AS SELECT id, url, referrer FROM page_views WHERE id > 100
-- facts: Insert table=page_views;;cols=id,url,referrer,viewed_at,duration_ms;;rows=2 first=5
INSERT INTO page_views (id, url, referrer, viewed_at, duration_ms) VALUES (1, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 42), (2, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 2)
-- facts: Insert table=page_views;;query=Select
INSERT INTO page_views (id, url, referrer) SELECT id, url, referrer FROM staging_page_views WHERE id NOT IN (SELECT id FROM page_views)
-- facts: Insert table=page_views;;on_conflict=0 action=Tuple
INSERT INTO page_views (id, url) VALUES (1, 'It''s fine') ON CONFLICT (id) DO UPDATE SET url = excluded.url
-- facts: Insert table=page_views;;action=Identifier
INSERT INTO page_views (id) VALUES (7) ON CONFLICT DO NOTHING
-- facts: CreateSequence
CREATE SEQUENCE serial START 101 INCREMENT BY 2 MAXVALUE 1000 CYCLE
-- facts: CreateSchema
CREATE SCHEMA IF NOT EXISTS staging
