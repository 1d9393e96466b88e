-- postgresql: DDL and DML statements, each after the facts it must hold.
-- facts: CreateTable name=users;;ncols=5
CREATE TABLE users (id BIGSERIAL PRIMARY KEY, email VARCHAR(255) NOT NULL, full_name VARCHAR(255), created_at TIMESTAMPTZ, is_active BOOLEAN)
-- facts: CreateTable name=app.users if_not_exists;;ncols=5;;cons=[PrimaryKey pk_users(id)]
CREATE TABLE IF NOT EXISTS app.users (id BIGSERIAL NOT NULL, email VARCHAR(255) NOT NULL, full_name VARCHAR(255), created_at TIMESTAMPTZ, is_active BOOLEAN, CONSTRAINT pk_users PRIMARY KEY (id))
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
-- facts: Insert table=users;;returning=1
INSERT INTO users (email) VALUES ('abc') RETURNING id
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO users AS t USING staging_users AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET email = s.email WHEN NOT MATCHED THEN INSERT (id, email) VALUES (s.id, s.email)
-- facts: CreateTable name=orders;;ncols=5
CREATE TABLE orders (id BIGSERIAL PRIMARY KEY, user_id INTEGER NOT NULL, total_amount NUMERIC(12, 2), status VARCHAR(255), ordered_at TIMESTAMPTZ)
-- facts: CreateTable name=app.orders if_not_exists;;ncols=5;;cons=[PrimaryKey pk_orders(id); ForeignKey(user_id)->users]
CREATE TABLE IF NOT EXISTS app.orders (id BIGSERIAL NOT NULL, user_id INTEGER NOT NULL, total_amount NUMERIC(12, 2), status VARCHAR(255), ordered_at TIMESTAMPTZ, CONSTRAINT pk_orders PRIMARY KEY (id), CONSTRAINT fk_orders_user_id FOREIGN KEY (user_id) REFERENCES users (id) ON DELETE CASCADE)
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
-- facts: Insert table=orders;;returning=1
INSERT INTO orders (user_id) VALUES (42) RETURNING id
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO orders AS t USING staging_orders AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET user_id = s.user_id WHEN NOT MATCHED THEN INSERT (id, user_id) VALUES (s.id, s.user_id)
-- facts: CreateTable name=products;;ncols=6
CREATE TABLE products (id BIGSERIAL PRIMARY KEY, sku VARCHAR(255) NOT NULL, title VARCHAR(255), price NUMERIC(12, 2), in_stock BOOLEAN, description TEXT)
-- facts: CreateTable name=app.products if_not_exists;;ncols=6;;cons=[PrimaryKey pk_products(id)]
CREATE TABLE IF NOT EXISTS app.products (id BIGSERIAL NOT NULL, sku VARCHAR(255) NOT NULL, title VARCHAR(255), price NUMERIC(12, 2), in_stock BOOLEAN, description TEXT, CONSTRAINT pk_products PRIMARY KEY (id))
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
-- facts: Insert table=products;;returning=1
INSERT INTO products (sku) VALUES ('abc') RETURNING id
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO products AS t USING staging_products AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET sku = s.sku WHEN NOT MATCHED THEN INSERT (id, sku) VALUES (s.id, s.sku)
-- facts: CreateTable name=events;;ncols=5
CREATE TABLE events (id BIGSERIAL PRIMARY KEY, session_id VARCHAR(255) NOT NULL, event_type VARCHAR(255), payload TEXT, occurred_at TIMESTAMPTZ)
-- facts: CreateTable name=app.events if_not_exists;;ncols=5;;cons=[PrimaryKey pk_events(id); ForeignKey(session_id)->users]
CREATE TABLE IF NOT EXISTS app.events (id BIGSERIAL NOT NULL, session_id VARCHAR(255) NOT NULL, event_type VARCHAR(255), payload TEXT, occurred_at TIMESTAMPTZ, CONSTRAINT pk_events PRIMARY KEY (id), CONSTRAINT fk_events_session_id FOREIGN KEY (session_id) REFERENCES users (id) ON DELETE CASCADE)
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
-- facts: Insert table=events;;returning=1
INSERT INTO events (session_id) VALUES ('abc') RETURNING id
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO events AS t USING staging_events AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET session_id = s.session_id WHEN NOT MATCHED THEN INSERT (id, session_id) VALUES (s.id, s.session_id)
-- facts: CreateTable name=payments;;ncols=5
CREATE TABLE payments (id BIGSERIAL PRIMARY KEY, order_id INTEGER NOT NULL, amount NUMERIC(12, 2), method VARCHAR(255), paid_on DATE)
-- facts: CreateTable name=app.payments if_not_exists;;ncols=5;;cons=[PrimaryKey pk_payments(id); ForeignKey(order_id)->orders]
CREATE TABLE IF NOT EXISTS app.payments (id BIGSERIAL NOT NULL, order_id INTEGER NOT NULL, amount NUMERIC(12, 2), method VARCHAR(255), paid_on DATE, CONSTRAINT pk_payments PRIMARY KEY (id), CONSTRAINT fk_payments_order_id FOREIGN KEY (order_id) REFERENCES orders (id) ON DELETE CASCADE)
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
-- facts: Insert table=payments;;returning=1
INSERT INTO payments (order_id) VALUES (42) RETURNING id
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO payments AS t USING staging_payments AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET order_id = s.order_id WHEN NOT MATCHED THEN INSERT (id, order_id) VALUES (s.id, s.order_id)
-- facts: CreateTable name=inventory;;ncols=5
CREATE TABLE inventory (id BIGSERIAL PRIMARY KEY, product_id INTEGER NOT NULL, warehouse VARCHAR(255), quantity INTEGER, updated_at TIMESTAMPTZ)
-- facts: CreateTable name=app.inventory if_not_exists;;ncols=5;;cons=[PrimaryKey pk_inventory(id); ForeignKey(product_id)->products]
CREATE TABLE IF NOT EXISTS app.inventory (id BIGSERIAL NOT NULL, product_id INTEGER NOT NULL, warehouse VARCHAR(255), quantity INTEGER, updated_at TIMESTAMPTZ, CONSTRAINT pk_inventory PRIMARY KEY (id), CONSTRAINT fk_inventory_product_id FOREIGN KEY (product_id) REFERENCES products (id) ON DELETE CASCADE)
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
-- facts: Insert table=inventory;;returning=1
INSERT INTO inventory (product_id) VALUES (42) RETURNING id
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO inventory AS t USING staging_inventory AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET product_id = s.product_id WHEN NOT MATCHED THEN INSERT (id, product_id) VALUES (s.id, s.product_id)
-- facts: CreateTable name=employees;;ncols=5
CREATE TABLE employees (id BIGSERIAL PRIMARY KEY, dept VARCHAR(255) NOT NULL, salary NUMERIC(12, 2), hired_on DATE, manager_id INTEGER)
-- facts: CreateTable name=app.employees if_not_exists;;ncols=5;;cons=[PrimaryKey pk_employees(id)]
CREATE TABLE IF NOT EXISTS app.employees (id BIGSERIAL NOT NULL, dept VARCHAR(255) NOT NULL, salary NUMERIC(12, 2), hired_on DATE, manager_id INTEGER, CONSTRAINT pk_employees PRIMARY KEY (id))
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
-- facts: Insert table=employees;;returning=1
INSERT INTO employees (dept) VALUES ('abc') RETURNING id
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO employees AS t USING staging_employees AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET dept = s.dept WHEN NOT MATCHED THEN INSERT (id, dept) VALUES (s.id, s.dept)
-- facts: CreateTable name=page_views;;ncols=5
CREATE TABLE page_views (id BIGSERIAL PRIMARY KEY, url TEXT NOT NULL, referrer TEXT, viewed_at TIMESTAMPTZ, duration_ms INTEGER)
-- facts: CreateTable name=app.page_views if_not_exists;;ncols=5;;cons=[PrimaryKey pk_page_views(id)]
CREATE TABLE IF NOT EXISTS app.page_views (id BIGSERIAL NOT NULL, url TEXT NOT NULL, referrer TEXT, viewed_at TIMESTAMPTZ, duration_ms INTEGER, CONSTRAINT pk_page_views PRIMARY KEY (id))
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
-- facts: Insert table=page_views;;returning=1
INSERT INTO page_views (url) VALUES ('It''s fine') RETURNING id
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO page_views AS t USING staging_page_views AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET url = s.url WHEN NOT MATCHED THEN INSERT (id, url) VALUES (s.id, s.url)
-- facts: CreateTable name=measurements_2024;;partition_of
CREATE TABLE measurements_2024 PARTITION OF measurements FOR VALUES FROM ('2024-01-01') TO ('2025-01-01')
-- facts: CreateTable name=measurements;;props=[Raw PARTITION BY RANGE(logdate)]
CREATE TABLE measurements (city_id INT NOT NULL, logdate DATE NOT NULL, peaktemp INT) PARTITION BY RANGE (logdate)
-- facts: CreateTable name=t_log;;on_commit=PreserveRows
CREATE TEMP TABLE t_log (id SERIAL, note TEXT DEFAULT 'n/a') ON COMMIT PRESERVE ROWS
-- facts: CreateTable name=bookings;;cons=[Exclude]
CREATE TABLE bookings (room INT, during TSRANGE, EXCLUDE USING gist (room WITH =, during WITH &&))
-- facts: CreateTable name=child;;inherits=1
CREATE TABLE child (extra TEXT) INHERITS (parent)
-- facts: CreateTable name=docs;;cols=[id:
CREATE TABLE docs (id INT GENERATED ALWAYS AS IDENTITY, body TEXT COLLATE "C", len INT GENERATED ALWAYS AS (length(body)) STORED)
-- facts: AlterTable name=public.accounts;;actions=AlterColumn;AlterColumn;AlterColumn;
ALTER TABLE IF EXISTS public.accounts ALTER COLUMN balance TYPE NUMERIC(14, 2) USING balance::NUMERIC(14, 2), ALTER COLUMN status SET DEFAULT 'open', ALTER COLUMN owner DROP NOT NULL
-- facts: AlterTable name=accounts;;actions=AddConstraint;DropConstraint;
ALTER TABLE accounts ADD CONSTRAINT accounts_balance_check CHECK (balance >= 0), DROP CONSTRAINT old_check
-- facts: AlterTable name=accounts;;actions=RenameTable;
ALTER TABLE accounts RENAME TO accounts_archive
-- facts: AlterTable name=accounts;;actions=SetOptions;SetAttribute;
ALTER TABLE accounts SET (fillfactor = 70, autovacuum_enabled = false), SET TABLESPACE fast_space
-- facts: AlterTable name=accounts;;actions=Raw[SET SCHEMA archive];
ALTER TABLE accounts SET SCHEMA archive
-- facts: CreateTable name=measurements_2024;;partition_of
CREATE TABLE measurements_2024 PARTITION OF measurements FOR VALUES FROM ('2024-01-01') TO ('2025-01-01')
-- facts: CreateTable name=orders_p0;;partition_of
CREATE TABLE orders_p0 PARTITION OF orders FOR VALUES WITH (MODULUS 4, REMAINDER 0)
-- facts: CreateTable name=sales_eu;;partition_of
CREATE TABLE sales_eu PARTITION OF sales FOR VALUES IN ('DE', 'FR', 'IT')
-- facts: CreateTable name=events_archive;;partition_of
CREATE TABLE events_archive PARTITION OF events FOR VALUES FROM (MINVALUE, MINVALUE) TO ('2020-01-01', 0)
-- facts: CreateTable name=metrics_rest;;partition_of
CREATE TABLE metrics_rest PARTITION OF metrics DEFAULT
-- facts: CreateFunction
CREATE OR REPLACE FUNCTION add_one(a INTEGER, b INTEGER DEFAULT 1) RETURNS INTEGER LANGUAGE plpgsql IMMUTABLE STRICT AS $$ BEGIN RETURN a + b; END $$
-- facts: CreateFunction
CREATE FUNCTION active_users(min_id INT) RETURNS TABLE (id INT, email TEXT) LANGUAGE sql STABLE SECURITY DEFINER SET search_path = 'app' AS 'SELECT id, email FROM users WHERE id >= min_id'
-- facts: CreateFunction
CREATE FUNCTION swap(INOUT a INT, INOUT b INT) LANGUAGE sql AS 'SELECT b, a'
-- facts: CreateProcedure
CREATE OR REPLACE PROCEDURE archive_users(IN cutoff DATE) LANGUAGE plpgsql AS $$ BEGIN DELETE FROM users WHERE created_at < cutoff; END $$
-- facts: CreateSequence
CREATE SEQUENCE IF NOT EXISTS users_id_seq AS BIGINT START WITH 1 INCREMENT BY 1 NO MINVALUE NO MAXVALUE CACHE 1 OWNED BY users.id
-- facts: CreateTrigger
CREATE TRIGGER users_audit AFTER INSERT OR UPDATE OF email ON users FOR EACH ROW WHEN (NEW.email IS NOT NULL) EXECUTE FUNCTION audit_users()
-- facts: CreateTrigger
CREATE CONSTRAINT TRIGGER users_check AFTER INSERT ON users DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE PROCEDURE check_user('strict', 1)
-- facts: CreateSchema
CREATE SCHEMA IF NOT EXISTS app AUTHORIZATION app_owner
-- facts: CreateDatabase
CREATE DATABASE shop OWNER = shop_owner TEMPLATE template0 ENCODING 'UTF8'
-- facts: AlterView
ALTER VIEW v_users_recent RENAME TO v_users_latest
-- facts: AlterView
ALTER VIEW v_users_recent OWNER TO reporting
