-- mysql: DDL and DML statements, each after the facts it must hold.
-- facts: CreateTable name=users;;ncols=5;;mysql=[ENGINE=InnoDB; DEFAULT CHARACTER SET=utf8mb4; COMMENT='users table']
CREATE TABLE users (id BIGINT UNSIGNED PRIMARY KEY, email VARCHAR(255) NOT NULL, full_name VARCHAR(255), created_at DATETIME, is_active TINYINT(1)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='users table'
-- facts: CreateTable name=app.users if_not_exists;;ncols=5;;cons=[PrimaryKey pk_users(id)]
CREATE TABLE IF NOT EXISTS app.users (id BIGINT UNSIGNED NOT NULL, email VARCHAR(255) NOT NULL, full_name VARCHAR(255), created_at DATETIME, is_active TINYINT(1), CONSTRAINT pk_users PRIMARY KEY (id))
-- facts: CreateTable name=users_backup;;as=Select
CREATE TABLE users_backup AS SELECT id, email, full_name FROM users WHERE email IS NOT NULL
-- facts: CreateView name=v_users_recent query=Select
CREATE OR REPLACE VIEW v_users_recent AS SELECT id, email, full_name FROM users WHERE id > 100
-- facts: Insert table=users;;cols=id,email,full_name,created_at,is_active;;rows=2 first=5
INSERT INTO users (id, email, full_name, created_at, is_active) VALUES (1, 'abc', 'abc', '2024-01-15 10:30:00', 1), (2, 'abc', 'abc', '2024-01-15 10:30:00', 1)
-- facts: Insert table=users;;query=Select
INSERT INTO users (id, email, full_name) SELECT id, email, full_name FROM staging_users WHERE id NOT IN (SELECT id FROM users)
-- facts: Insert table=users;;on_duplicate=1
INSERT INTO users (id, email) VALUES (1, 'abc') ON DUPLICATE KEY UPDATE email = VALUES(email)
-- facts: Insert table=users;;ignore;;rows=1 first=2
INSERT IGNORE INTO users SET id = 3, email = 'abc'
-- facts: CreateTable name=orders;;ncols=5;;mysql=[ENGINE=InnoDB; DEFAULT CHARACTER SET=utf8mb4; COMMENT='orders table']
CREATE TABLE orders (id BIGINT UNSIGNED PRIMARY KEY, user_id INT NOT NULL, total_amount DECIMAL(10, 2), status VARCHAR(255), ordered_at DATETIME) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='orders table'
-- facts: CreateTable name=app.orders if_not_exists;;ncols=5;;cons=[PrimaryKey pk_orders(id); ForeignKey(user_id)->users]
CREATE TABLE IF NOT EXISTS app.orders (id BIGINT UNSIGNED NOT NULL, user_id INT NOT NULL, total_amount DECIMAL(10, 2), status VARCHAR(255), ordered_at DATETIME, CONSTRAINT pk_orders PRIMARY KEY (id), CONSTRAINT fk_orders_user_id FOREIGN KEY (user_id) REFERENCES users (id) ON DELETE CASCADE)
-- facts: CreateTable name=orders_backup;;as=Select
CREATE TABLE orders_backup AS SELECT id, user_id, total_amount FROM orders WHERE user_id IS NOT NULL
-- facts: CreateView name=v_orders_recent query=Select
CREATE OR REPLACE VIEW v_orders_recent AS SELECT id, user_id, total_amount FROM orders WHERE id > 100
-- facts: Insert table=orders;;cols=id,user_id,total_amount,status,ordered_at;;rows=2 first=5
INSERT INTO orders (id, user_id, total_amount, status, ordered_at) VALUES (1, 42, 19.99, 'abc', '2024-01-15 10:30:00'), (2, 2, 19.99, 'abc', '2024-01-15 10:30:00')
-- facts: Insert table=orders;;query=Select
INSERT INTO orders (id, user_id, total_amount) SELECT id, user_id, total_amount FROM staging_orders WHERE id NOT IN (SELECT id FROM orders)
-- facts: Insert table=orders;;on_duplicate=1
INSERT INTO orders (id, user_id) VALUES (1, 42) ON DUPLICATE KEY UPDATE user_id = VALUES(user_id)
-- facts: Insert table=orders;;ignore;;rows=1 first=2
INSERT IGNORE INTO orders SET id = 3, user_id = 42
-- facts: CreateTable name=products;;ncols=6;;mysql=[ENGINE=InnoDB; DEFAULT CHARACTER SET=utf8mb4; COMMENT='products table']
CREATE TABLE products (id BIGINT UNSIGNED PRIMARY KEY, sku VARCHAR(255) NOT NULL, title VARCHAR(255), price DECIMAL(10, 2), in_stock TINYINT(1), description TEXT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='products table'
-- facts: CreateTable name=app.products if_not_exists;;ncols=6;;cons=[PrimaryKey pk_products(id)]
CREATE TABLE IF NOT EXISTS app.products (id BIGINT UNSIGNED NOT NULL, sku VARCHAR(255) NOT NULL, title VARCHAR(255), price DECIMAL(10, 2), in_stock TINYINT(1), description TEXT, CONSTRAINT pk_products PRIMARY KEY (id))
-- facts: CreateTable name=products_backup;;as=Select
CREATE TABLE products_backup AS SELECT id, sku, title FROM products WHERE sku IS NOT NULL
-- facts: CreateView name=v_products_recent query=Select
CREATE OR REPLACE VIEW v_products_recent AS SELECT id, sku, title FROM products WHERE id > 100
-- facts: Insert table=products;;cols=id,sku,title,price,in_stock,description;;rows=2 first=6
INSERT INTO products (id, sku, title, price, in_stock, description) VALUES (1, 'abc', 'abc', 19.99, 1, 'It''s fine'), (2, 'abc', 'abc', 19.99, 1, 'It''s fine')
-- facts: Insert table=products;;query=Select
INSERT INTO products (id, sku, title) SELECT id, sku, title FROM staging_products WHERE id NOT IN (SELECT id FROM products)
-- facts: Insert table=products;;on_duplicate=1
INSERT INTO products (id, sku) VALUES (1, 'abc') ON DUPLICATE KEY UPDATE sku = VALUES(sku)
-- facts: Insert table=products;;ignore;;rows=1 first=2
INSERT IGNORE INTO products SET id = 3, sku = 'abc'
-- facts: CreateTable name=events;;ncols=5;;mysql=[ENGINE=InnoDB; DEFAULT CHARACTER SET=utf8mb4; COMMENT='events table']
CREATE TABLE events (id BIGINT UNSIGNED PRIMARY KEY, session_id VARCHAR(255) NOT NULL, event_type VARCHAR(255), payload TEXT, occurred_at DATETIME) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='events table'
-- facts: CreateTable name=app.events if_not_exists;;ncols=5;;cons=[PrimaryKey pk_events(id); ForeignKey(session_id)->users]
CREATE TABLE IF NOT EXISTS app.events (id BIGINT UNSIGNED NOT NULL, session_id VARCHAR(255) NOT NULL, event_type VARCHAR(255), payload TEXT, occurred_at DATETIME, CONSTRAINT pk_events PRIMARY KEY (id), CONSTRAINT fk_events_session_id FOREIGN KEY (session_id) REFERENCES users (id) ON DELETE CASCADE)
-- facts: CreateTable name=events_backup;;as=Select
CREATE TABLE events_backup AS SELECT id, session_id, event_type FROM events WHERE session_id IS NOT NULL
-- facts: CreateView name=v_events_recent query=Select
CREATE OR REPLACE VIEW v_events_recent AS SELECT id, session_id, event_type FROM events WHERE id > 100
-- facts: Insert table=events;;cols=id,session_id,event_type,payload,occurred_at;;rows=2 first=5
INSERT INTO events (id, session_id, event_type, payload, occurred_at) VALUES (1, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00'), (2, 'abc', 'abc', 'It''s fine', '2024-01-15 10:30:00')
-- facts: Insert table=events;;query=Select
INSERT INTO events (id, session_id, event_type) SELECT id, session_id, event_type FROM staging_events WHERE id NOT IN (SELECT id FROM events)
-- facts: Insert table=events;;on_duplicate=1
INSERT INTO events (id, session_id) VALUES (1, 'abc') ON DUPLICATE KEY UPDATE session_id = VALUES(session_id)
-- facts: Insert table=events;;ignore;;rows=1 first=2
INSERT IGNORE INTO events SET id = 3, session_id = 'abc'
-- facts: CreateTable name=payments;;ncols=5;;mysql=[ENGINE=InnoDB; DEFAULT CHARACTER SET=utf8mb4; COMMENT='payments table']
CREATE TABLE payments (id BIGINT UNSIGNED PRIMARY KEY, order_id INT NOT NULL, amount DECIMAL(10, 2), method VARCHAR(255), paid_on DATE) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='payments table'
-- facts: CreateTable name=app.payments if_not_exists;;ncols=5;;cons=[PrimaryKey pk_payments(id); ForeignKey(order_id)->orders]
CREATE TABLE IF NOT EXISTS app.payments (id BIGINT UNSIGNED NOT NULL, order_id INT NOT NULL, amount DECIMAL(10, 2), method VARCHAR(255), paid_on DATE, CONSTRAINT pk_payments PRIMARY KEY (id), CONSTRAINT fk_payments_order_id FOREIGN KEY (order_id) REFERENCES orders (id) ON DELETE CASCADE)
-- facts: CreateTable name=payments_backup;;as=Select
CREATE TABLE payments_backup AS SELECT id, order_id, amount FROM payments WHERE order_id IS NOT NULL
-- facts: CreateView name=v_payments_recent query=Select
CREATE OR REPLACE VIEW v_payments_recent AS SELECT id, order_id, amount FROM payments WHERE id > 100
-- facts: Insert table=payments;;cols=id,order_id,amount,method,paid_on;;rows=2 first=5
INSERT INTO payments (id, order_id, amount, method, paid_on) VALUES (1, 42, 19.99, 'abc', '2024-01-15'), (2, 2, 19.99, 'abc', '2024-01-15')
-- facts: Insert table=payments;;query=Select
INSERT INTO payments (id, order_id, amount) SELECT id, order_id, amount FROM staging_payments WHERE id NOT IN (SELECT id FROM payments)
-- facts: Insert table=payments;;on_duplicate=1
INSERT INTO payments (id, order_id) VALUES (1, 42) ON DUPLICATE KEY UPDATE order_id = VALUES(order_id)
-- facts: Insert table=payments;;ignore;;rows=1 first=2
INSERT IGNORE INTO payments SET id = 3, order_id = 42
-- facts: CreateTable name=inventory;;ncols=5;;mysql=[ENGINE=InnoDB; DEFAULT CHARACTER SET=utf8mb4; COMMENT='inventory table']
CREATE TABLE inventory (id BIGINT UNSIGNED PRIMARY KEY, product_id INT NOT NULL, warehouse VARCHAR(255), quantity INT, updated_at DATETIME) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='inventory table'
-- facts: CreateTable name=app.inventory if_not_exists;;ncols=5;;cons=[PrimaryKey pk_inventory(id); ForeignKey(product_id)->products]
CREATE TABLE IF NOT EXISTS app.inventory (id BIGINT UNSIGNED NOT NULL, product_id INT NOT NULL, warehouse VARCHAR(255), quantity INT, updated_at DATETIME, CONSTRAINT pk_inventory PRIMARY KEY (id), CONSTRAINT fk_inventory_product_id FOREIGN KEY (product_id) REFERENCES products (id) ON DELETE CASCADE)
-- facts: CreateTable name=inventory_backup;;as=Select
CREATE TABLE inventory_backup AS SELECT id, product_id, warehouse FROM inventory WHERE product_id IS NOT NULL
-- facts: CreateView name=v_inventory_recent query=Select
CREATE OR REPLACE VIEW v_inventory_recent AS SELECT id, product_id, warehouse FROM inventory WHERE id > 100
-- facts: Insert table=inventory;;cols=id,product_id,warehouse,quantity,updated_at;;rows=2 first=5
INSERT INTO inventory (id, product_id, warehouse, quantity, updated_at) VALUES (1, 42, 'abc', 42, '2024-01-15 10:30:00'), (2, 2, 'abc', 2, '2024-01-15 10:30:00')
-- facts: Insert table=inventory;;query=Select
INSERT INTO inventory (id, product_id, warehouse) SELECT id, product_id, warehouse FROM staging_inventory WHERE id NOT IN (SELECT id FROM inventory)
-- facts: Insert table=inventory;;on_duplicate=1
INSERT INTO inventory (id, product_id) VALUES (1, 42) ON DUPLICATE KEY UPDATE product_id = VALUES(product_id)
-- facts: Insert table=inventory;;ignore;;rows=1 first=2
INSERT IGNORE INTO inventory SET id = 3, product_id = 42
-- facts: CreateTable name=employees;;ncols=5;;mysql=[ENGINE=InnoDB; DEFAULT CHARACTER SET=utf8mb4; COMMENT='employees table']
CREATE TABLE employees (id BIGINT UNSIGNED PRIMARY KEY, dept VARCHAR(255) NOT NULL, salary DECIMAL(10, 2), hired_on DATE, manager_id INT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='employees table'
-- facts: CreateTable name=app.employees if_not_exists;;ncols=5;;cons=[PrimaryKey pk_employees(id)]
CREATE TABLE IF NOT EXISTS app.employees (id BIGINT UNSIGNED NOT NULL, dept VARCHAR(255) NOT NULL, salary DECIMAL(10, 2), hired_on DATE, manager_id INT, CONSTRAINT pk_employees PRIMARY KEY (id))
-- facts: CreateTable name=employees_backup;;as=Select
CREATE TABLE employees_backup AS SELECT id, dept, salary FROM employees WHERE dept IS NOT NULL
-- facts: CreateView name=v_employees_recent query=Select
CREATE OR REPLACE VIEW v_employees_recent AS SELECT id, dept, salary FROM employees WHERE id > 100
-- facts: Insert table=employees;;cols=id,dept,salary,hired_on,manager_id;;rows=2 first=5
INSERT INTO employees (id, dept, salary, hired_on, manager_id) VALUES (1, 'abc', 19.99, '2024-01-15', 42), (2, 'abc', 19.99, '2024-01-15', 2)
-- facts: Insert table=employees;;query=Select
INSERT INTO employees (id, dept, salary) SELECT id, dept, salary FROM staging_employees WHERE id NOT IN (SELECT id FROM employees)
-- facts: Insert table=employees;;on_duplicate=1
INSERT INTO employees (id, dept) VALUES (1, 'abc') ON DUPLICATE KEY UPDATE dept = VALUES(dept)
-- facts: Insert table=employees;;ignore;;rows=1 first=2
INSERT IGNORE INTO employees SET id = 3, dept = 'abc'
-- facts: CreateTable name=page_views;;ncols=5;;mysql=[ENGINE=InnoDB; DEFAULT CHARACTER SET=utf8mb4; COMMENT='page_views table']
CREATE TABLE page_views (id BIGINT UNSIGNED PRIMARY KEY, url TEXT NOT NULL, referrer TEXT, viewed_at DATETIME, duration_ms INT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='page_views table'
-- facts: CreateTable name=app.page_views if_not_exists;;ncols=5;;cons=[PrimaryKey pk_page_views(id)]
CREATE TABLE IF NOT EXISTS app.page_views (id BIGINT UNSIGNED NOT NULL, url TEXT NOT NULL, referrer TEXT, viewed_at DATETIME, duration_ms INT, CONSTRAINT pk_page_views PRIMARY KEY (id))
-- facts: CreateTable name=page_views_backup;;as=Select
CREATE TABLE page_views_backup AS SELECT id, url, referrer FROM page_views WHERE url IS NOT NULL
-- facts: CreateView name=v_page_views_recent query=Select
CREATE OR REPLACE VIEW v_page_views_recent AS SELECT id, url, referrer FROM page_views WHERE id > 100
-- facts: Insert table=page_views;;cols=id,url,referrer,viewed_at,duration_ms;;rows=2 first=5
INSERT INTO page_views (id, url, referrer, viewed_at, duration_ms) VALUES (1, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 42), (2, 'It''s fine', 'It''s fine', '2024-01-15 10:30:00', 2)
-- facts: Insert table=page_views;;query=Select
INSERT INTO page_views (id, url, referrer) SELECT id, url, referrer FROM staging_page_views WHERE id NOT IN (SELECT id FROM page_views)
-- facts: Insert table=page_views;;on_duplicate=1
INSERT INTO page_views (id, url) VALUES (1, 'It''s fine') ON DUPLICATE KEY UPDATE url = VALUES(url)
-- facts: Insert table=page_views;;ignore;;rows=1 first=2
INSERT IGNORE INTO page_views SET id = 3, url = 'It''s fine'
-- facts: CreateTable name=articles;;cons=[Index ft_body(body) FULLTEXT; Index idx_title(title)]
CREATE TABLE articles (id INT AUTO_INCREMENT PRIMARY KEY, title VARCHAR(200), body TEXT, FULLTEXT KEY ft_body (body), KEY idx_title (title))
-- facts: CreateTable name=sales;;props=[PartitionByRangeProperty]
CREATE TABLE sales (id INT, sold DATE) PARTITION BY RANGE (YEAR(sold)) (PARTITION p2023 VALUES LESS THAN (2024), PARTITION pmax VALUES LESS THAN MAXVALUE)
-- facts: CreateTable name=counters;;mysql=[ENGINE=MyISAM; AUTO_INCREMENT=100]
CREATE TABLE counters (id INT NOT NULL AUTO_INCREMENT, hits INT UNSIGNED DEFAULT 0 ON UPDATE CURRENT_TIMESTAMP, PRIMARY KEY (id)) ENGINE=MyISAM AUTO_INCREMENT=100
-- facts: AlterTable name=users;;actions=AddColumn;AddColumn;
ALTER TABLE users ADD COLUMN last_login DATETIME AFTER email, ADD COLUMN login_count INT NOT NULL DEFAULT 0 FIRST
-- facts: AlterTable name=orders;;actions=ModifyColumn;Raw[DROP INDEX idx_status];
ALTER TABLE orders MODIFY status VARCHAR(32) NOT NULL, DROP INDEX idx_status
-- facts: AlterTable name=orders;;actions=AddConstraint;AddConstraint;
ALTER TABLE orders ADD CONSTRAINT fk_orders_user FOREIGN KEY (user_id) REFERENCES users (id) ON DELETE CASCADE, ADD UNIQUE KEY uk_orders (user_id, ordered_at)
-- facts: AlterTable name=orders;;actions=ChangeColumn;Raw[DROP PRIMARY KEY];
ALTER TABLE orders CHANGE total_amount amount DECIMAL(12, 2), DROP PRIMARY KEY
-- facts: AlterTable name=users;;actions=RenameColumn;Raw[RENAME INDEX idx_a TO idx_b];AlterIndex;
ALTER TABLE users RENAME COLUMN full_name TO display_name, RENAME INDEX idx_a TO idx_b, ALTER INDEX idx_b INVISIBLE
-- facts: AlterTable name=users;;actions=Raw[AUTO_INCREMENT=1000];
ALTER TABLE users AUTO_INCREMENT = 1000, ALGORITHM = INPLACE, LOCK = NONE
-- facts: CreateFunction
CREATE FUNCTION full_name(first_name VARCHAR(50), last_name VARCHAR(50)) RETURNS VARCHAR(101) DETERMINISTIC RETURN CONCAT(first_name, ' ', last_name)
-- facts: CreateFunction
CREATE FUNCTION order_total(oid INT) RETURNS DECIMAL(10, 2) READS SQL DATA SQL SECURITY INVOKER RETURN (SELECT SUM(amount) FROM order_items WHERE order_id = oid)
-- facts: CreateDatabase
CREATE DATABASE IF NOT EXISTS shop CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci
-- facts: CreateTrigger
CREATE TRIGGER orders_bi BEFORE INSERT ON orders FOR EACH ROW BEGIN INSERT INTO audit_log (msg) VALUES ('new order'); END
