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

-- stmt: update_statistics
-- root: Command
-- facts: text=UPDATE STATISTICS dbo . orders
UPDATE STATISTICS dbo.orders;

-- stmt: update_output
-- root: Update
-- facts: table=stock; set=1; where=yes
UPDATE dbo.stock SET qty = qty - 1 OUTPUT inserted.qty WHERE sku = 'A1';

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

-- stmt: delete_no_from
-- root: Delete
-- facts: table=audit; where=yes
DELETE dbo.audit WHERE logged < '2019-01-01';

-- stmt: set_nocount
-- root: SetStatement
-- facts: items=1; name=NOCOUNT ON
SET NOCOUNT ON;

-- stmt: set_rowcount
-- root: SetStatement
-- facts: items=1; name=ROWCOUNT
SET ROWCOUNT 100;

-- stmt: set_identity_insert
-- root: SetStatement
-- facts: items=1; name=IDENTITY_INSERT
SET IDENTITY_INSERT dbo.orders ON;

-- stmt: set_statistics
-- root: Command
-- facts: text=SET STATISTICS IO ON
SET STATISTICS IO ON;

-- stmt: commit
-- root: Commit
COMMIT;

-- stmt: rollback
-- root: Rollback
ROLLBACK;

-- stmt: begin_tran_named
-- root: Transaction
-- facts: this=nightly_load; mark=TRANSACTION
BEGIN TRAN nightly_load;

-- stmt: commit_tran
-- root: Commit
-- facts: this=nightly_load
COMMIT TRAN nightly_load;

-- stmt: commit_durability
-- root: Commit
-- facts: this=TRANSACTION
COMMIT TRANSACTION WITH (DELAYED_DURABILITY = ON);

-- stmt: rollback_tran
-- root: Rollback
-- facts: this=TRANSACTION
ROLLBACK TRANSACTION;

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

-- stmt: truncate_table
-- root: Truncate
-- facts: table=staging_orders
TRUNCATE TABLE staging_orders;


-- stmt: exec_named_params
-- root: Execute
-- facts: proc=usp_load_orders; params=2; prepared=no
EXEC dbo.usp_load_orders @batch_id = 42, @region = N'EU';

-- stmt: exec_return_status
-- root: Execute
-- facts: proc=usp_archive; status=@rc; params=2
EXEC @rc = dbo.usp_archive @cutoff = '2024-01-01', @rows = @moved OUTPUT;

-- stmt: exec_positional
-- root: Execute
-- facts: proc=sp_helptext; params=1
EXECUTE sp_helptext @objname;

-- stmt: exec_with_recompile
-- root: Execute
-- facts: proc=usp_report; params=1; suffix=WITH RECOMPILE
EXEC usp_report @year = 2024 WITH RECOMPILE;

-- stmt: exec_dynamic_sql
-- root: Execute
-- facts: params=0
EXEC ('SELECT COUNT(*) FROM orders');

-- stmt: exec_no_params
-- root: Execute
-- facts: proc=sp_who; params=0; prepared=no
EXEC sp_who;
