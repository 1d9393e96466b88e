-- stmt: update_simple_orders
-- root: Update
-- facts: table=orders; set=1; where=yes
UPDATE orders SET status = 'closed' WHERE id = 7;

-- stmt: update_simple_customers
-- root: Update
-- facts: table=customers; set=1; where=yes
UPDATE customers SET amount = 'closed' WHERE id = 8;

-- stmt: update_simple_inventory
-- root: Update
-- facts: table=inventory; set=1; where=yes
UPDATE inventory SET updated_at = 'closed' WHERE id = 9;

-- stmt: update_simple_employees
-- root: Update
-- facts: table=employees; set=1; where=yes
UPDATE employees SET region = 'closed' WHERE id = 10;

-- stmt: update_simple_payments
-- root: Update
-- facts: table=payments; set=1; where=yes
UPDATE payments SET score = 'closed' WHERE id = 11;

-- stmt: update_two_columns
-- root: Update
-- facts: table=accounts; set=2; where=yes
UPDATE accounts SET balance = balance - 100, updated_at = CURRENT_TIMESTAMP WHERE account_id = 42;

-- stmt: update_no_where
-- root: Update
-- facts: table=inventory; set=1; where=no
UPDATE inventory SET quantity = 0;

-- stmt: update_subquery
-- root: Update
-- facts: table=employees; set=1; where=yes
UPDATE employees SET salary = salary * 1.1 WHERE dept_id IN (SELECT id FROM departments WHERE name = 'Sales');

-- stmt: update_case
-- root: Update
-- facts: table=orders; set=1; where=yes
UPDATE orders SET priority = CASE WHEN amount > 1000 THEN 'high' ELSE 'normal' END WHERE status = 'open';

-- stmt: update_join
-- root: Update
-- facts: table=orders; set=1; where=yes; joins=1
UPDATE orders o JOIN customers c ON o.customer_id = c.id SET o.region = c.region WHERE c.active = 1;

-- stmt: update_order_limit
-- root: Update
-- facts: table=queue; set=1; where=yes; limit=yes
UPDATE queue SET taken = 1 WHERE taken = 0 ORDER BY created_at LIMIT 10;

-- stmt: delete_simple_employees
-- root: Delete
-- facts: table=employees; where=yes
DELETE FROM employees WHERE created_at < '2020-01-01' AND id <> 0;

-- stmt: delete_simple_payments
-- root: Delete
-- facts: table=payments; where=yes
DELETE FROM payments WHERE created_at < '2020-01-01' AND id <> 1;

-- stmt: delete_simple_shipments
-- root: Delete
-- facts: table=shipments; where=yes
DELETE FROM shipments WHERE created_at < '2020-01-01' AND id <> 2;

-- stmt: delete_simple_accounts
-- root: Delete
-- facts: table=accounts; where=yes
DELETE FROM accounts WHERE created_at < '2020-01-01' AND id <> 3;

-- stmt: delete_simple_sessions
-- root: Delete
-- facts: table=sessions; where=yes
DELETE FROM sessions WHERE created_at < '2020-01-01' AND id <> 4;

-- stmt: delete_all
-- root: Delete
-- facts: table=staging_events; where=no
DELETE FROM staging_events;

-- stmt: delete_in_subquery
-- root: Delete
-- facts: table=orders; where=yes
DELETE FROM orders WHERE customer_id IN (SELECT id FROM customers WHERE closed = TRUE);

-- stmt: delete_order_limit
-- root: Delete
-- facts: table=logs; where=yes; limit=yes
DELETE FROM logs WHERE level = 'debug' ORDER BY ts LIMIT 1000;

-- stmt: delete_multi
-- root: Delete
-- facts: table=t1; where=yes; tables=2
DELETE t1, t2 FROM t1 INNER JOIN t2 ON t1.id = t2.ref WHERE t1.flag = 0;

-- stmt: set_eq
-- root: SetStatement
-- facts: items=1; name=search_path
SET search_path = public;

-- stmt: set_to
-- root: SetStatement
-- facts: items=1; name=statement_timeout
SET statement_timeout TO 5000;

-- stmt: set_two
-- root: SetStatement
-- facts: items=2; name=a
SET a = 1, b = 'x';

-- stmt: set_global
-- root: SetStatement
-- facts: items=1; name=max_connections; scope=GLOBAL
SET GLOBAL max_connections = 500;

-- stmt: set_session_var
-- root: SetStatement
-- facts: items=1; name=sql_mode; scope=SESSION
SET SESSION sql_mode = 'STRICT_ALL_TABLES';

-- stmt: set_user_var
-- root: SetStatement
-- facts: items=1; name=@total
SET @total = 0;

-- stmt: set_sys_var
-- root: SetStatement
-- facts: items=1; name=@@session.time_zone
SET @@session.time_zone = '+00:00';

-- stmt: set_names
-- root: SetStatement
-- facts: items=2; name=NAMES
SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci;

-- stmt: set_character_set
-- root: SetStatement
-- facts: items=1; name=CHARACTER SET
SET CHARACTER SET utf8;

-- stmt: set_transaction
-- root: SetStatement
-- facts: items=1; name=TRANSACTION; scope=SESSION
SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED;

-- stmt: commit
-- root: Commit
COMMIT;

-- stmt: rollback
-- root: Rollback
ROLLBACK;

-- stmt: begin
-- root: Transaction
BEGIN;

-- stmt: begin_transaction
-- root: Transaction
-- facts: mark=TRANSACTION
BEGIN TRANSACTION;

-- stmt: start_transaction
-- root: Transaction
-- facts: mark=START
START TRANSACTION;

-- stmt: start_transaction_modes
-- root: Transaction
-- facts: mark=START
START TRANSACTION READ ONLY, ISOLATION LEVEL REPEATABLE READ;

-- stmt: commit_work
-- root: Commit
-- facts: this=TRANSACTION
COMMIT WORK;

-- stmt: commit_no_chain
-- root: Commit
COMMIT AND NO CHAIN;

-- stmt: grant_select
-- root: Grant
-- facts: privileges=SELECT; securable=orders; principals=1
GRANT SELECT ON orders TO analyst;

-- stmt: grant_multi
-- root: Grant
-- facts: privileges=SELECT,INSERT,UPDATE; securable=sales.orders; principals=2; kind=TABLE
GRANT SELECT, INSERT, UPDATE ON TABLE sales.orders TO etl_user, reporter;

-- stmt: revoke_select
-- root: Revoke
-- facts: privileges=SELECT; securable=orders; principals=1
REVOKE SELECT ON orders FROM analyst;

-- stmt: grant_db_star
-- root: Grant
-- facts: privileges=SELECT; securable=shop.*; principals=1
GRANT SELECT ON shop.* TO app_user;

-- stmt: grant_columns
-- root: Grant
-- facts: privileges=SELECT; securable=customers; principals=1
GRANT SELECT (id, name) ON customers TO auditor;

-- stmt: explain_select
-- root: Describe
-- facts: target=Select
EXPLAIN SELECT * FROM orders WHERE id = 1;

-- stmt: describe_table
-- root: Describe
-- facts: target=Table
DESCRIBE orders;

-- stmt: desc_short
-- root: Describe
-- facts: target=Table
DESC customers;

-- stmt: truncate_table
-- root: Truncate
-- facts: table=staging_orders
TRUNCATE TABLE staging_orders;

-- stmt: truncate_bare
-- root: Truncate
-- facts: table=audit_log
TRUNCATE audit_log;

-- stmt: use_db
-- root: Use
USE analytics;

-- stmt: drop_index
-- root: DropIndex
DROP INDEX idx_orders ON orders;


-- stmt: analyze_update_histogram
-- root: Analyze
-- facts: kind=TABLE; target=orders; sub=AnalyzeHistogram
ANALYZE TABLE orders UPDATE HISTOGRAM ON status, region WITH 16 BUCKETS;

-- stmt: analyze_drop_histogram
-- root: Analyze
-- facts: kind=TABLE; target=orders; sub=AnalyzeHistogram
ANALYZE TABLE orders DROP HISTOGRAM ON status;

-- stmt: analyze_local_tables
-- root: Analyze
-- facts: kind=TABLE; target=orders; sub=none
ANALYZE LOCAL TABLE orders;
