-- tsql: DDL and DML statements, each after the facts it must hold.
-- facts: CreateTable name=users;;ncols=5
CREATE TABLE users (id BIGINT PRIMARY KEY, email NVARCHAR(255) NOT NULL, full_name NVARCHAR(255), created_at DATETIME2, is_active BIT)
-- facts: CreateTable name=app.users if_not_exists;;ncols=5;;cons=[PrimaryKey pk_users(id)]
CREATE TABLE IF NOT EXISTS app.users (id BIGINT NOT NULL, email NVARCHAR(255) NOT NULL, full_name NVARCHAR(255), created_at DATETIME2, is_active BIT, CONSTRAINT pk_users PRIMARY KEY (id))
-- facts: CreateTable name=users_backup;;as=Select
CREATE TABLE users_backup AS SELECT id, email, full_name FROM users WHERE email IS NOT NULL
-- facts: CreateView name=v_users_recent query=Select
CREATE VIEW v_users_recent AS SELECT id, email, full_name FROM users WHERE id > 100
-- facts: Insert table=users;;cols=id,email,full_name,created_at,is_active;;rows=2 first=5
INSERT INTO users (id, email, full_name, created_at, is_active) VALUES (1, 'abc', 'abc', '2024-01-15 10:30:00', 1), (2, 'abc', 'abc', '2024-01-15 10:30:00', 1)
-- facts: Insert table=users;;query=Select
INSERT INTO users (id, email, full_name) SELECT id, email, full_name FROM staging_users WHERE id NOT IN (SELECT id FROM users)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO users AS t USING staging_users AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET email = s.email WHEN NOT MATCHED THEN INSERT (id, email) VALUES (s.id, s.email)
-- facts: CreateTable name=orders;;ncols=5
CREATE TABLE orders (id BIGINT PRIMARY KEY, user_id INT NOT NULL, total_amount DECIMAL(10, 2), status NVARCHAR(255), ordered_at DATETIME2)
-- facts: CreateTable name=app.orders if_not_exists;;ncols=5;;cons=[PrimaryKey pk_orders(id); ForeignKey(user_id)->users]
CREATE TABLE IF NOT EXISTS app.orders (id BIGINT NOT NULL, user_id INT NOT NULL, total_amount DECIMAL(10, 2), status NVARCHAR(255), ordered_at DATETIME2, CONSTRAINT pk_orders PRIMARY KEY (id), CONSTRAINT fk_orders_user_id FOREIGN KEY (user_id) REFERENCES users (id) ON DELETE CASCADE)
-- facts: CreateTable name=orders_backup;;as=Select
CREATE TABLE orders_backup AS SELECT id, user_id, total_amount FROM orders WHERE user_id IS NOT NULL
-- facts: CreateView name=v_orders_recent query=Select
CREATE VIEW v_orders_recent AS SELECT id, user_id, total_amount FROM orders WHERE id > 100
-- facts: Insert table=orders;;cols=id,user_id,total_amount,status,ordered_at;;rows=2 first=5
INSERT INTO orders (id, user_id, total_amount, status, ordered_at) VALUES (1, 42, 19.99, 'abc', '2024-01-15 10:30:00'), (2, 2, 19.99, 'abc', '2024-01-15 10:30:00')
-- facts: Insert table=orders;;query=Select
INSERT INTO orders (id, user_id, total_amount) SELECT id, user_id, total_amount FROM staging_orders WHERE id NOT IN (SELECT id FROM orders)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO orders AS t USING staging_orders AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET user_id = s.user_id WHEN NOT MATCHED THEN INSERT (id, user_id) VALUES (s.id, s.user_id)
-- facts: CreateTable name=products;;ncols=6
CREATE TABLE products (id BIGINT PRIMARY KEY, sku NVARCHAR(255) NOT NULL, title NVARCHAR(255), price DECIMAL(10, 2), in_stock BIT, description NVARCHAR(MAX))
-- facts: CreateTable name=app.products if_not_exists;;ncols=6;;cons=[PrimaryKey pk_products(id)]
CREATE TABLE IF NOT EXISTS app.products (id BIGINT NOT NULL, sku NVARCHAR(255) NOT NULL, title NVARCHAR(255), price DECIMAL(10, 2), in_stock BIT, description NVARCHAR(MAX), CONSTRAINT pk_products PRIMARY KEY (id))
-- facts: CreateTable name=products_backup;;as=Select
CREATE TABLE products_backup AS SELECT id, sku, title FROM products WHERE sku IS NOT NULL
-- facts: CreateView name=v_products_recent query=Select
CREATE VIEW v_products_recent AS SELECT id, sku, title FROM products WHERE id > 100
-- facts: Insert table=products;;cols=id,sku,title,price,in_stock,description;;rows=2 first=6
INSERT INTO products (id, sku, title, price, in_stock, description) VALUES (1, 'abc', 'abc', 19.99, 1, 'It''s fine'), (2, 'abc', 'abc', 19.99, 1, 'It''s fine')
-- facts: Insert table=products;;query=Select
INSERT INTO products (id, sku, title) SELECT id, sku, title FROM staging_products WHERE id NOT IN (SELECT id FROM products)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO products AS t USING staging_products AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET sku = s.sku WHEN NOT MATCHED THEN INSERT (id, sku) VALUES (s.id, s.sku)
-- facts: CreateTable name=events;;ncols=5
CREATE TABLE events (id BIGINT PRIMARY KEY, session_id NVARCHAR(255) NOT NULL, event_type NVARCHAR(255), payload NVARCHAR(MAX), occurred_at DATETIME2)
-- facts: CreateTable name=app.events if_not_exists;;ncols=5;;cons=[PrimaryKey pk_events(id); ForeignKey(session_id)->users]
CREATE TABLE IF NOT EXISTS app.events (id BIGINT NOT NULL, session_id NVARCHAR(255) NOT NULL, event_type NVARCHAR(255), payload NVARCHAR(MAX), occurred_at DATETIME2, CONSTRAINT pk_events PRIMARY KEY (id), CONSTRAINT fk_events_session_id FOREIGN KEY (session_id) REFERENCES users (id) ON DELETE CASCADE)
-- facts: CreateTable name=events_backup;;as=Select
CREATE TABLE events_backup AS SELECT id, session_id, event_type FROM events WHERE session_id IS NOT NULL
-- facts: CreateView name=v_events_recent query=Select
CREATE VIEW v_events_recent AS SELECT id, session_id, event_type FROM events WHERE id > 100
-- facts: Insert table=events;;cols=id,session_id,event_type,payload,occurred_at;;rows=2 first=5
INSERT INTO events (id, session_id, event_type, payload, occurred_at) VALUES (1, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00'), (2, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00')
-- facts: Insert table=events;;query=Select
INSERT INTO events (id, session_id, event_type) SELECT id, session_id, event_type FROM staging_events WHERE id NOT IN (SELECT id FROM events)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO events AS t USING staging_events AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET session_id = s.session_id WHEN NOT MATCHED THEN INSERT (id, session_id) VALUES (s.id, s.session_id)
-- facts: CreateTable name=payments;;ncols=5
CREATE TABLE payments (id BIGINT PRIMARY KEY, order_id INT NOT NULL, amount DECIMAL(10, 2), method NVARCHAR(255), paid_on DATE)
-- facts: CreateTable name=app.payments if_not_exists;;ncols=5;;cons=[PrimaryKey pk_payments(id); ForeignKey(order_id)->orders]
CREATE TABLE IF NOT EXISTS app.payments (id BIGINT NOT NULL, order_id INT NOT NULL, amount DECIMAL(10, 2), method NVARCHAR(255), paid_on DATE, CONSTRAINT pk_payments PRIMARY KEY (id), CONSTRAINT fk_payments_order_id FOREIGN KEY (order_id) REFERENCES orders (id) ON DELETE CASCADE)
-- facts: CreateTable name=payments_backup;;as=Select
CREATE TABLE payments_backup AS SELECT id, order_id, amount FROM payments WHERE order_id IS NOT NULL
-- facts: CreateView name=v_payments_recent query=Select
CREATE VIEW v_payments_recent AS SELECT id, order_id, amount FROM payments WHERE id > 100
-- facts: Insert table=payments;;cols=id,order_id,amount,method,paid_on;;rows=2 first=5
INSERT INTO payments (id, order_id, amount, method, paid_on) VALUES (1, 42, 19.99, 'abc', '2024-01-15'), (2, 2, 19.99, 'abc', '2024-01-15')
-- facts: Insert table=payments;;query=Select
INSERT INTO payments (id, order_id, amount) SELECT id, order_id, amount FROM staging_payments WHERE id NOT IN (SELECT id FROM payments)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO payments AS t USING staging_payments AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET order_id = s.order_id WHEN NOT MATCHED THEN INSERT (id, order_id) VALUES (s.id, s.order_id)
-- facts: CreateTable name=inventory;;ncols=5
CREATE TABLE inventory (id BIGINT PRIMARY KEY, product_id INT NOT NULL, warehouse NVARCHAR(255), quantity INT, updated_at DATETIME2)
-- facts: CreateTable name=app.inventory if_not_exists;;ncols=5;;cons=[PrimaryKey pk_inventory(id); ForeignKey(product_id)->products]
CREATE TABLE IF NOT EXISTS app.inventory (id BIGINT NOT NULL, product_id INT NOT NULL, warehouse NVARCHAR(255), quantity INT, updated_at DATETIME2, CONSTRAINT pk_inventory PRIMARY KEY (id), CONSTRAINT fk_inventory_product_id FOREIGN KEY (product_id) REFERENCES products (id) ON DELETE CASCADE)
-- facts: CreateTable name=inventory_backup;;as=Select
CREATE TABLE inventory_backup AS SELECT id, product_id, warehouse FROM inventory WHERE product_id IS NOT NULL
-- facts: CreateView name=v_inventory_recent query=Select
CREATE VIEW v_inventory_recent AS SELECT id, product_id, warehouse FROM inventory WHERE id > 100
-- facts: Insert table=inventory;;cols=id,product_id,warehouse,quantity,updated_at;;rows=2 first=5
INSERT INTO inventory (id, product_id, warehouse, quantity, updated_at) VALUES (1, 42, 'abc', 42, '2024-01-15 10:30:00'), (2, 2, 'abc', 2, '2024-01-15 10:30:00')
-- facts: Insert table=inventory;;query=Select
INSERT INTO inventory (id, product_id, warehouse) SELECT id, product_id, warehouse FROM staging_inventory WHERE id NOT IN (SELECT id FROM inventory)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO inventory AS t USING staging_inventory AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET product_id = s.product_id WHEN NOT MATCHED THEN INSERT (id, product_id) VALUES (s.id, s.product_id)
-- facts: CreateTable name=employees;;ncols=5
CREATE TABLE employees (id BIGINT PRIMARY KEY, dept NVARCHAR(255) NOT NULL, salary DECIMAL(10, 2), hired_on DATE, manager_id INT)
-- facts: CreateTable name=app.employees if_not_exists;;ncols=5;;cons=[PrimaryKey pk_employees(id)]
CREATE TABLE IF NOT EXISTS app.employees (id BIGINT NOT NULL, dept NVARCHAR(255) NOT NULL, salary DECIMAL(10, 2), hired_on DATE, manager_id INT, CONSTRAINT pk_employees PRIMARY KEY (id))
-- facts: CreateTable name=employees_backup;;as=Select
CREATE TABLE employees_backup AS SELECT id, dept, salary FROM employees WHERE dept IS NOT NULL
-- facts: CreateView name=v_employees_recent query=Select
CREATE VIEW v_employees_recent AS SELECT id, dept, salary FROM employees WHERE id > 100
-- facts: Insert table=employees;;cols=id,dept,salary,hired_on,manager_id;;rows=2 first=5
INSERT INTO employees (id, dept, salary, hired_on, manager_id) VALUES (1, 'abc', 19.99, '2024-01-15', 42), (2, 'abc', 19.99, '2024-01-15', 2)
-- facts: Insert table=employees;;query=Select
INSERT INTO employees (id, dept, salary) SELECT id, dept, salary FROM staging_employees WHERE id NOT IN (SELECT id FROM employees)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO employees AS t USING staging_employees AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET dept = s.dept WHEN NOT MATCHED THEN INSERT (id, dept) VALUES (s.id, s.dept)
-- facts: CreateTable name=page_views;;ncols=5
CREATE TABLE page_views (id BIGINT PRIMARY KEY, url NVARCHAR(MAX) NOT NULL, referrer NVARCHAR(MAX), viewed_at DATETIME2, duration_ms INT)
-- facts: CreateTable name=app.page_views if_not_exists;;ncols=5;;cons=[PrimaryKey pk_page_views(id)]
CREATE TABLE IF NOT EXISTS app.page_views (id BIGINT NOT NULL, url NVARCHAR(MAX) NOT NULL, referrer NVARCHAR(MAX), viewed_at DATETIME2, duration_ms INT, CONSTRAINT pk_page_views PRIMARY KEY (id))
-- facts: CreateTable name=page_views_backup;;as=Select
CREATE TABLE page_views_backup AS SELECT id, url, referrer FROM page_views WHERE url IS NOT NULL
-- facts: CreateView name=v_page_views_recent query=Select
CREATE VIEW v_page_views_recent AS SELECT id, url, referrer FROM page_views WHERE id > 100
-- facts: Insert table=page_views;;cols=id,url,referrer,viewed_at,duration_ms;;rows=2 first=5
INSERT INTO page_views (id, url, referrer, viewed_at, duration_ms) VALUES (1, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 42), (2, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 2)
-- facts: Insert table=page_views;;query=Select
INSERT INTO page_views (id, url, referrer) SELECT id, url, referrer FROM staging_page_views WHERE id NOT IN (SELECT id FROM page_views)
-- facts: Merge this=Alias using=Alias on whens=2
MERGE INTO page_views AS t USING staging_page_views AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET url = s.url WHEN NOT MATCHED THEN INSERT (id, url) VALUES (s.id, s.url)
-- facts: CreateTable name=audit;;on=Identifier
CREATE TABLE audit (id INT IDENTITY(1, 1) NOT NULL, msg NVARCHAR(400)) ON [PRIMARY]
-- facts: Merge this=Alias using=Alias on whens=3
MERGE INTO target AS t USING source AS s ON t.id = s.id WHEN MATCHED THEN UPDATE SET t.v = s.v WHEN NOT MATCHED BY TARGET THEN INSERT (id, v) VALUES (s.id, s.v) WHEN NOT MATCHED BY SOURCE THEN DELETE;
-- facts: AlterTable name=dbo.orders;;actions=SetOptions;
ALTER TABLE dbo.orders SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.orders_history, DATA_CONSISTENCY_CHECK = ON, HISTORY_RETENTION_PERIOD = 6 MONTHS))
-- facts: AlterTable name=dbo.orders;;actions=AddConstraint;
ALTER TABLE dbo.orders WITH CHECK ADD CONSTRAINT fk_customer FOREIGN KEY (customer_id) REFERENCES dbo.customers (id)
-- facts: AlterTable name=dbo.orders;;actions=DropColumn;DropConstraint;
ALTER TABLE dbo.orders DROP COLUMN IF EXISTS note, DROP CONSTRAINT fk_old
-- facts: CreateFunction
CREATE FUNCTION dbo.user_orders(@uid INT) RETURNS @result TABLE (order_id INT PRIMARY KEY, note VARCHAR(20) DEFAULT 'none') AS BEGIN INSERT INTO @result SELECT id, note FROM orders WHERE user_id = @uid; RETURN; END
-- facts: CreateSequence
CREATE SEQUENCE dbo.order_numbers AS INT START WITH 1000 INCREMENT BY 10 MINVALUE 1000 MAXVALUE 99999 CYCLE
-- facts: Command
CREATE TRIGGER trg_orders ON orders AFTER INSERT AS SELECT 1
-- facts: AlterView
ALTER VIEW v_orders WITH SCHEMABINDING AS SELECT id FROM dbo.orders
