-- stmt: ora_insert_all
-- root: MultitableInserts
-- facts: kind=ALL; branches=2
INSERT ALL INTO sales_east (id, amount) VALUES (id, amount) INTO sales_west (id, amount) VALUES (id, amount) SELECT id, amount FROM sales;

-- stmt: ora_insert_first
-- root: MultitableInserts
-- facts: kind=FIRST; branches=3
INSERT FIRST WHEN amount > 1000 THEN INTO big_orders VALUES (id, amount) WHEN amount > 100 THEN INTO mid_orders VALUES (id, amount) ELSE INTO small_orders VALUES (id, amount) SELECT id, amount FROM orders;

-- stmt: ora_insert_all_conditional
-- root: MultitableInserts
-- facts: kind=ALL; branches=2
INSERT ALL WHEN region = 'E' AND amount > 0 THEN INTO east_sales WHEN region = 'W' OR region = 'N' THEN INTO west_sales SELECT region, amount FROM sales;

-- stmt: ora_merge
-- root: Merge
-- facts: whens=2
MERGE INTO bonuses b USING (SELECT employee_id, salary FROM employees WHERE dept = 80) e ON (b.employee_id = e.employee_id) WHEN MATCHED THEN UPDATE SET b.bonus = e.salary * 0.01 WHEN NOT MATCHED THEN INSERT (b.employee_id, b.bonus) VALUES (e.employee_id, e.salary * 0.01);

-- stmt: ora_merge_update_delete_where
-- root: Merge
-- facts: whens=1
MERGE INTO t USING s ON (t.id = s.id) WHEN MATCHED THEN UPDATE SET t.v = s.v WHERE s.v > 0;

-- stmt: ora_index
-- root: CreateIndex
-- facts: name=emp_idx; table=employees; columns=2
CREATE INDEX emp_idx ON employees (last_name, first_name);
