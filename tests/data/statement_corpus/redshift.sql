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

-- stmt: copy_s3
-- root: Copy
-- facts: direction=from
COPY sales FROM 's3://bucket/sales/' IAM_ROLE 'arn:aws:iam::123:role/load' FORMAT CSV IGNOREHEADER 1;

-- stmt: copy_credentials
-- root: Copy
-- facts: direction=from; params=1
COPY events FROM 's3://bucket/events' CREDENTIALS 'aws_access_key_id=x' GZIP;

-- stmt: truncate_table
-- root: Truncate
-- facts: table=staging_orders
TRUNCATE TABLE staging_orders;


-- stmt: unload_to_s3
-- root: Command
-- facts: text=UNLOAD ('SELECT * FROM sales WHERE region = ''EU''') TO 's3://bucket/unload/sales_' IAM_ROLE 'arn:aws:iam::0123:role/unload' PARALLEL OFF
UNLOAD ('SELECT * FROM sales WHERE region = ''EU''') TO 's3://bucket/unload/sales_' IAM_ROLE 'arn:aws:iam::0123:role/unload' PARALLEL OFF;

-- stmt: unload_parquet
-- root: Command
-- facts: text=UNLOAD ('SELECT id, amount FROM orders') TO 's3://bucket/orders/' IAM_ROLE default FORMAT AS PARQUET PARTITION BY (sale_date)
UNLOAD ('SELECT id, amount FROM orders') TO 's3://bucket/orders/' IAM_ROLE default FORMAT AS PARQUET PARTITION BY (sale_date);

-- stmt: execute_prepared
-- root: Execute
-- facts: proc=load_plan; prepared=yes; args=1
EXECUTE load_plan (7);
