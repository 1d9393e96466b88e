-- Realistic oracle analytics queries. Each entry: a header of facts, then the query.

-- query: simple_agg_0
-- root: Select
-- joins: 0
-- ctes: 
SELECT o.status, COUNT(*) AS order_count, SUM(o.amount) AS total_amount, AVG(o.amount) AS avg_amount
FROM orders o
WHERE o.created_at >= DATE '2024-06-30' AND o.status <> 'cancelled'
GROUP BY o.status
ORDER BY total_amount DESC FETCH FIRST 100 ROWS ONLY;

-- query: join_agg_1
-- root: Select
-- joins: 2
-- ctes: 
SELECT u.segment, p.category, COUNT(DISTINCT o.order_id) AS orders, SUM(o.quantity) AS revenue
FROM orders AS o
JOIN users u ON o.user_id = u.user_id
LEFT JOIN products p ON o.product_id = p.product_id
WHERE o.created_at BETWEEN DATE '2024-01-01' AND DATE '2024-12-31'
GROUP BY u.segment, p.category
HAVING SUM(o.quantity) > 5000
ORDER BY revenue DESC;

-- query: cte_rolling_2
-- root: Select
-- joins: 0
-- ctes: daily
WITH daily AS (
  SELECT CAST(created_at AS DATE) AS day, SUM(amount) AS revenue, COUNT(*) AS orders
  FROM orders
  GROUP BY CAST(created_at AS DATE)
)
SELECT day, revenue,
       SUM(revenue) OVER (ORDER BY day ROWS BETWEEN 27 PRECEDING AND CURRENT ROW) AS rolling_revenue,
       AVG(orders) OVER (ORDER BY day ROWS BETWEEN 27 PRECEDING AND CURRENT ROW) AS rolling_orders
FROM daily
ORDER BY day;

-- query: multi_cte_3
-- root: Select
-- joins: 1
-- ctes: active_users,spend,ranked
WITH active_users AS (
  SELECT user_id, MAX(event_time) AS last_seen
  FROM events
  WHERE event_name IN ('login', 'purchase', 'page_view')
  GROUP BY user_id
), spend AS (
  SELECT user_id, SUM(amount) AS lifetime_value, COUNT(*) AS orders
  FROM orders
  WHERE status = 'complete'
  GROUP BY user_id
), ranked AS (
  SELECT a.user_id, a.last_seen, COALESCE(s.lifetime_value, 0) AS ltv,
         RANK() OVER (ORDER BY COALESCE(s.lifetime_value, 0) DESC) AS ltv_rank
  FROM active_users a
  LEFT JOIN spend s ON a.user_id = s.user_id
)
SELECT r.user_id, r.ltv, r.ltv_rank, u.country
FROM ranked r
INNER JOIN users u ON u.user_id = r.user_id
WHERE r.ltv_rank <= 50
ORDER BY r.ltv_rank;

-- query: latest_per_group_4
-- root: Select
-- joins: 0
-- ctes: 
SELECT ranked.account_id, ranked.amount, ranked.created_at
FROM (
  SELECT account_id, amount, created_at,
         ROW_NUMBER() OVER (PARTITION BY account_id ORDER BY created_at DESC) AS rn
  FROM orders
) ranked
WHERE ranked.rn = 1;

-- query: grouping_5
-- root: Select
-- joins: 0
-- ctes: 
SELECT region, product_line, SUM(net_sales) AS sales, COUNT(*) AS line_items
FROM sales_facts
WHERE fiscal_year = 2022
GROUP BY ROLLUP (region, product_line)
ORDER BY region, product_line;

-- query: setops_6
-- root: Except
-- joins: 0
-- ctes: 
SELECT user_id, 'web' AS source FROM web_signups WHERE created_at >= DATE '2024-01-01'
EXCEPT
SELECT user_id, 'mobile' AS source FROM mobile_signups WHERE created_at >= DATE '2024-01-01';

-- query: join_kinds_7
-- root: Select
-- joins: 3
-- ctes: 
SELECT o.order_id, o.amount, COUNT(*) AS rows_joined
FROM orders o
INNER JOIN shipments sh ON sh.order_id = o.order_id
CROSS JOIN calendar cal
LEFT OUTER JOIN reviews rv ON rv.order_id = o.order_id
GROUP BY o.order_id, o.amount;

-- query: using_natural_8
-- root: Select
-- joins: 2
-- ctes: 
SELECT customer_id, region, SUM(balance) AS balance
FROM accounts
JOIN customers USING (customer_id)
NATURAL JOIN regions
GROUP BY customer_id, region;

-- query: funnel_9
-- root: Select
-- joins: 0
-- ctes: 
SELECT TRUNC(event_time, 'MM') AS week,
       COUNT(DISTINCT CASE WHEN event_name = 'view_item' THEN user_id END) AS viewers,
       COUNT(DISTINCT CASE WHEN event_name = 'add_to_cart' THEN user_id END) AS carted,
       COUNT(DISTINCT CASE WHEN event_name = 'purchase' THEN user_id END) AS buyers
FROM events
WHERE event_time >= DATE '2025-01-01'
GROUP BY TRUNC(event_time, 'MM')
ORDER BY week;

-- query: cohort_10
-- root: Select
-- joins: 0
-- ctes: first_orders,cohorts
WITH first_orders AS (
  SELECT user_id, MIN(created_at) AS first_order_at
  FROM orders
  GROUP BY user_id
), cohorts AS (
  SELECT f.user_id, TRUNC(f.first_order_at, 'MM') AS cohort_month,
         TRUNC(o.created_at, 'MM') AS order_month
  FROM first_orders f
  JOIN orders o ON o.user_id = f.user_id
)
SELECT cohort_month, order_month, COUNT(DISTINCT user_id) AS active_users
FROM cohorts
GROUP BY cohort_month, order_month
ORDER BY cohort_month, order_month;

-- query: lag_lead_11
-- root: Select
-- joins: 0
-- ctes: 
SELECT account_id, snapshot_date, mrr,
       LAG(mrr, 1) OVER (PARTITION BY account_id ORDER BY snapshot_date) AS other_mrr,
       mrr - LAG(mrr, 1) OVER (PARTITION BY account_id ORDER BY snapshot_date) AS delta,
       NTILE(4) OVER (ORDER BY mrr DESC) AS quartile,
       PERCENT_RANK() OVER (PARTITION BY plan ORDER BY mrr) AS pct_rank
FROM mrr_snapshots
WHERE snapshot_date >= DATE '2024-03-15';

-- query: named_window_12
-- root: Select
-- joins: 0
-- ctes: 
SELECT store_id, sale_date, revenue,
       SUM(revenue) OVER w AS running_total,
       MAX(revenue) OVER w AS running_max
FROM store_sales
WINDOW w AS (PARTITION BY store_id ORDER BY sale_date ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)
ORDER BY store_id, sale_date;

-- query: exists_in_13
-- root: Select
-- joins: 0
-- ctes: 
SELECT u.user_id, u.email
FROM users u
WHERE EXISTS (SELECT 1 FROM orders o WHERE o.user_id = u.user_id AND o.amount > 50)
  AND u.user_id NOT IN (SELECT user_id FROM blocked_users)
  AND u.country IN ('US', 'CA', 'GB')
ORDER BY u.user_id;

-- query: scalar_subquery_14
-- root: Select
-- joins: 0
-- ctes: 
SELECT p.product_id, p.name,
       (SELECT COUNT(*) FROM order_items oi WHERE oi.product_id = p.product_id) AS times_ordered,
       p.price / NULLIF((SELECT AVG(price) FROM products), 0) AS price_index
FROM products p;

-- query: offset_page_15
-- root: Select
-- joins: 0
-- ctes: 
SELECT product_id, name, price
FROM products
WHERE in_stock = TRUE AND price BETWEEN 10 AND 500
ORDER BY price DESC, product_id
OFFSET 100 ROWS FETCH NEXT 25 ROWS ONLY;

-- query: union_ordered_16
-- root: Union
-- joins: 0
-- ctes: 
SELECT region, SUM(amount) AS total FROM orders_2023 GROUP BY region
UNION ALL
SELECT region, SUM(amount) AS total FROM orders_2024 GROUP BY region
ORDER BY total DESC
FETCH FIRST 10 ROWS ONLY;

-- query: distinct_case_17
-- root: Select
-- joins: 0
-- ctes: 
SELECT DISTINCT
  CASE
    WHEN age < 18 THEN 'minor'
    WHEN age BETWEEN 18 AND 34 THEN 'young_adult'
    WHEN age BETWEEN 35 AND 54 THEN 'adult'
    ELSE 'senior'
  END AS age_band,
  gender
FROM users
WHERE deleted_at IS NULL;

-- query: connect_by
-- root: Select
-- joins: 0
-- ctes: 
SELECT employee_id, last_name, LEVEL AS lvl
FROM employees
START WITH manager_id IS NULL
CONNECT BY NOCYCLE PRIOR employee_id = manager_id
ORDER SIBLINGS BY last_name;

-- query: connect_by_after
-- root: Select
-- joins: 0
-- ctes: 
SELECT employee_id, CONNECT_BY_ROOT last_name AS root_name
FROM employees
CONNECT BY PRIOR employee_id = manager_id AND PRIOR department_id = department_id
START WITH manager_id IS NULL;

-- query: bulk_fetch
-- root: Select
-- joins: 0
-- ctes: 
SELECT order_id, amount FROM orders WHERE amount > 100 ORDER BY amount DESC OFFSET 10 ROWS FETCH NEXT 20 ROWS ONLY;


-- query: json_value_and_table
-- root: Select
-- joins: 1
-- ctes: 
SELECT o.id, JSON_VALUE(o.doc, '$.status' RETURNING VARCHAR2(20) NULL ON ERROR) AS status, jt.sku
FROM orders o
CROSS JOIN JSON_TABLE(o.doc, '$.lines[*]' COLUMNS (sku VARCHAR2(30) PATH '$.sku', qty NUMBER PATH '$.qty')) jt;

-- query: function_forms
-- root: Select
-- joins: 0
-- ctes: 
SELECT dept_id,
       NVL(commission, 0) AS commission, NVL2(manager_id, 'managed', 'top') AS kind,
       LISTAGG(last_name, ', ') WITHIN GROUP (ORDER BY hire_date) AS names,
       MAX(salary) KEEP (DENSE_RANK LAST ORDER BY hire_date) AS last_salary,
       TRUNC(hire_date, 'MM') AS hire_month, EXTRACT(YEAR FROM hire_date) AS hire_year,
       SUBSTR(last_name, 1, 3) AS short_name, INSTR(email, '@') AS at_pos, COUNT(*) AS n,
       RANK() OVER (PARTITION BY dept_id ORDER BY salary DESC) AS salary_rank
FROM employees
GROUP BY dept_id, commission, manager_id, hire_date, last_name, email, salary;

-- query: xmltable_namespaces
-- root: Select
-- joins: 0
-- ctes: 
SELECT t.code, t.amount
FROM invoices i, XMLTABLE(XMLNAMESPACES('http://example.com/inv' AS inv), '/inv:lines/inv:line' PASSING i.doc COLUMNS code VARCHAR2(20), amount NUMBER) t;
