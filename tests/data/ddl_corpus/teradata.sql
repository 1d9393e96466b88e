-- teradata: CREATE TABLE with its index clauses after the column list.
-- facts: CreateTable name=stage_orders;;ncols=2;;tdidx=[NoPrimary]
CREATE TABLE stage_orders (order_id INTEGER, amount DECIMAL(12, 2)) NO PRIMARY INDEX
-- facts: CreateTable name=stage_events;;tdidx=[NoPrimary]
CREATE MULTISET TABLE stage_events (event_id BIGINT, payload VARCHAR(1000)), NO PRIMARY INDEX
-- facts: CreateTable name=customers;;props=[Index]
CREATE TABLE customers (id INTEGER, name VARCHAR(100)) UNIQUE PRIMARY INDEX (id)
-- facts: CreateTable name=order_snapshot;;tdidx=[Index; Index]
CREATE TABLE order_snapshot AS (SELECT order_id, region FROM orders) WITH DATA PRIMARY INDEX (order_id) INDEX (region)
