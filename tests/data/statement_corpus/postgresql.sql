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

-- stmt: update_from
-- root: Update
-- facts: table=orders; set=1; where=yes; from=yes
UPDATE orders SET status = s.status FROM staging AS s WHERE orders.id = s.id;

-- stmt: update_returning
-- root: Update
-- facts: table=users; set=1; where=yes; returning=2
UPDATE users SET last_login = NOW() WHERE id = 5 RETURNING id, last_login;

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

-- stmt: delete_using
-- root: Delete
-- facts: table=orders; where=yes; using=1
DELETE FROM orders USING customers WHERE orders.customer_id = customers.id AND customers.region = 'EU';

-- stmt: delete_returning
-- root: Delete
-- facts: table=sessions; where=yes; returning=1
DELETE FROM sessions WHERE expires_at < NOW() RETURNING id;

-- stmt: delete_only
-- root: Delete
-- facts: table=measurements; where=yes
DELETE FROM ONLY measurements WHERE ts < '2024-01-01';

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

-- stmt: set_local
-- root: SetStatement
-- facts: items=1; name=lock_timeout; scope=LOCAL
SET LOCAL lock_timeout = '2s';

-- stmt: set_session_authorization
-- root: SetStatement
-- facts: items=1; name=SESSION AUTHORIZATION
SET SESSION AUTHORIZATION DEFAULT;

-- stmt: set_time_zone_plain
-- root: SetStatement
-- facts: items=1; name=timezone
SET timezone = 'UTC';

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

-- stmt: begin_isolation
-- root: Transaction
-- facts: mark=TRANSACTION
BEGIN TRANSACTION ISOLATION LEVEL SERIALIZABLE;

-- stmt: end_chain
-- root: Commit
END AND CHAIN;

-- stmt: rollback_savepoint
-- root: Rollback
-- facts: savepoint=before_load
ROLLBACK TO SAVEPOINT before_load;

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

-- stmt: grant_all_schema
-- root: Grant
-- facts: privileges=ALL PRIVILEGES; securable=analytics; principals=1; kind=SCHEMA
GRANT ALL PRIVILEGES ON SCHEMA analytics TO GROUP analysts;

-- stmt: grant_option
-- root: Grant
-- facts: privileges=SELECT; securable=orders; principals=1
GRANT SELECT ON orders TO bob WITH GRANT OPTION;

-- stmt: revoke_cascade
-- root: Revoke
-- facts: privileges=SELECT; securable=orders; principals=1
REVOKE GRANT OPTION FOR SELECT ON orders FROM bob CASCADE;

-- stmt: grant_role
-- root: Command
-- facts: text=GRANT admin TO alice
GRANT admin TO alice;

-- stmt: copy_from_file
-- root: Copy
-- facts: direction=from; params=2
COPY orders FROM '/data/orders.csv' WITH (FORMAT csv, HEADER true);

-- stmt: copy_columns
-- root: Copy
-- facts: direction=from; params=1
COPY orders (id, amount) FROM '/data/o.csv' WITH (FORMAT csv);

-- stmt: copy_to_stdout
-- root: Copy
-- facts: direction=to
COPY (SELECT * FROM orders WHERE amount > 10) TO '/tmp/out.csv';

-- stmt: copy_to_file
-- root: Copy
-- facts: direction=to; params=2
COPY customers TO '/tmp/customers.csv' WITH (FORMAT csv, DELIMITER ';');

-- stmt: explain_select
-- root: Describe
-- facts: target=Select
EXPLAIN SELECT * FROM orders WHERE id = 1;

-- stmt: describe_table
-- root: Describe
-- facts: target=Table
DESCRIBE orders;

-- stmt: explain_analyze
-- root: Describe
-- facts: target=Select; style=ANALYZE
EXPLAIN ANALYZE SELECT count(*) FROM orders;

-- stmt: explain_options
-- root: Describe
-- facts: target=Select; style=ANALYZE
EXPLAIN (ANALYZE) SELECT 1;

-- stmt: explain_options_kept_as_written
-- root: Command
-- facts: text=EXPLAIN (ANALYZE, BUFFERS) SELECT 1
EXPLAIN (ANALYZE, BUFFERS) SELECT 1;

-- stmt: truncate_table
-- root: Truncate
-- facts: table=staging_orders
TRUNCATE TABLE staging_orders;

-- stmt: truncate_bare
-- root: Truncate
-- facts: table=audit_log
TRUNCATE audit_log;

-- stmt: truncate_many
-- root: Truncate
-- facts: table=a; extra=2
TRUNCATE TABLE a, b, c RESTART IDENTITY CASCADE;

-- stmt: truncate_only
-- root: Truncate
-- facts: table=parent_table
TRUNCATE ONLY parent_table;

-- stmt: vacuum
-- root: Command
-- facts: text=VACUUM ANALYZE orders
VACUUM ANALYZE orders;

-- stmt: drop_table
-- root: DropTable
DROP TABLE IF EXISTS tmp_orders;


-- stmt: execute_prepared_args
-- root: Execute
-- facts: proc=fetch_orders; prepared=yes; args=2
EXECUTE fetch_orders (42, 'shipped');

-- stmt: execute_prepared_bare
-- root: Execute
-- facts: proc=refresh_stats; prepared=yes; args=0
EXECUTE refresh_stats;

-- stmt: analyze_verbose_columns
-- root: Analyze
-- facts: target=orders; columns=2; sub=none
ANALYZE VERBOSE orders (customer_id, created_at);
