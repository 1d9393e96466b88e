-- Realistic postgresql analytics queries. Each entry: a header of facts, then the query.

-- query: simple_agg_0
-- root: Select
-- joins: 0
-- ctes: 
SELECT o.status, COUNT(*) AS order_count, SUM(o.amount) AS total_amount, AVG(o.amount) AS avg_amount
FROM orders o
WHERE o.created_at >= DATE '2025-01-01' AND o.status <> 'cancelled'
GROUP BY o.status
ORDER BY total_amount DESC LIMIT 20;

-- query: join_agg_1
-- root: Select
-- joins: 2
-- ctes: 
SELECT u.signup_source, p.category, COUNT(DISTINCT o.order_id) AS orders, SUM(o.amount) AS revenue
FROM orders AS o
JOIN users u ON o.user_id = u.user_id
LEFT JOIN products p ON o.product_id = p.product_id
WHERE o.created_at BETWEEN DATE '2024-01-01' AND DATE '2024-12-31'
GROUP BY u.signup_source, p.category
HAVING SUM(o.amount) > 1000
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
       SUM(revenue) OVER (ORDER BY day ROWS BETWEEN 6 PRECEDING AND CURRENT ROW) AS rolling_revenue,
       AVG(orders) OVER (ORDER BY day ROWS BETWEEN 6 PRECEDING AND CURRENT ROW) AS rolling_orders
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
WHERE r.ltv_rank <= 100
ORDER BY r.ltv_rank;

-- query: latest_per_group_4
-- root: Select
-- joins: 0
-- ctes: 
SELECT ranked.user_id, ranked.amount, ranked.created_at
FROM (
  SELECT user_id, amount, created_at,
         ROW_NUMBER() OVER (PARTITION BY user_id ORDER BY created_at DESC) AS rn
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
-- root: Union
-- joins: 0
-- ctes: 
SELECT user_id, 'web' AS source FROM web_signups WHERE created_at >= DATE '2024-01-01'
UNION
SELECT user_id, 'mobile' AS source FROM mobile_signups WHERE created_at >= DATE '2024-01-01';

-- query: join_kinds_7
-- root: Select
-- joins: 3
-- ctes: 
SELECT o.order_id, o.amount, COUNT(*) AS rows_joined
FROM orders o
FULL OUTER JOIN shipments sh ON sh.order_id = o.order_id
LEFT OUTER JOIN returns r ON r.order_id = o.order_id
RIGHT JOIN reviews rv ON rv.order_id = o.order_id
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
SELECT DATE_TRUNC('week', event_time) AS week,
       COUNT(DISTINCT CASE WHEN event_name = 'view_item' THEN user_id END) AS viewers,
       COUNT(DISTINCT CASE WHEN event_name = 'add_to_cart' THEN user_id END) AS carted,
       COUNT(DISTINCT CASE WHEN event_name = 'purchase' THEN user_id END) AS buyers
FROM events
WHERE event_time >= DATE '2025-01-01'
GROUP BY DATE_TRUNC('week', event_time)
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
  SELECT f.user_id, DATE_TRUNC('month', f.first_order_at) AS cohort_month,
         DATE_TRUNC('month', o.created_at) AS order_month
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
WHERE snapshot_date >= DATE '2024-01-01';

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
WHERE EXISTS (SELECT 1 FROM orders o WHERE o.user_id = u.user_id AND o.amount > 100)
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
LIMIT 25 OFFSET 0;

-- query: union_ordered_16
-- root: Union
-- joins: 0
-- ctes: 
SELECT region, SUM(amount) AS total FROM orders_2023 GROUP BY region
UNION ALL
SELECT region, SUM(amount) AS total FROM orders_2024 GROUP BY region
ORDER BY total DESC
LIMIT 10;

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

-- query: recursive_101
-- root: Select
-- joins: 0
-- ctes: org_tree
WITH RECURSIVE org_tree (employee_id, manager_id, depth) AS (
  SELECT employee_id, manager_id, 0 FROM employees WHERE manager_id IS NULL
  UNION ALL
  SELECT e.employee_id, e.manager_id, t.depth + 1
  FROM employees e
  JOIN org_tree t ON e.manager_id = t.employee_id
)
SELECT depth, COUNT(*) AS headcount FROM org_tree GROUP BY depth ORDER BY depth;

-- query: distinct_on
-- root: Select
-- joins: 0
-- ctes: 
SELECT DISTINCT ON (user_id) user_id, session_id, started_at
FROM sessions
ORDER BY user_id, started_at DESC;

-- query: materialized_cte
-- root: Select
-- joins: 1
-- ctes: totals,flags
WITH totals AS MATERIALIZED (
  SELECT account_id, SUM(amount) AS total FROM transactions GROUP BY account_id
), flags AS NOT MATERIALIZED (
  SELECT account_id, total > 10000 AS is_whale FROM totals
)
SELECT f.account_id, f.is_whale, t.total
FROM flags f JOIN totals t ON t.account_id = f.account_id;

-- query: fetch_ties
-- root: Select
-- joins: 0
-- ctes: 
SELECT product_id, units_sold FROM product_sales ORDER BY units_sold DESC FETCH FIRST 5 ROWS WITH TIES;

-- query: window_groups
-- root: Select
-- joins: 0
-- ctes: 
SELECT day, amount,
       AVG(amount) OVER (ORDER BY day RANGE BETWEEN INTERVAL '7' DAY PRECEDING AND CURRENT ROW EXCLUDE CURRENT ROW) AS trailing_avg
FROM daily_revenue;

-- query: search_cycle
-- root: Select
-- joins: 0
-- ctes: paths
WITH RECURSIVE paths (src, dst, hops) AS (
  SELECT src, dst, 1 FROM edges
  UNION ALL
  SELECT p.src, e.dst, p.hops + 1 FROM paths p JOIN edges e ON e.src = p.dst
) CYCLE dst SET is_cycle USING path
SELECT src, dst, MIN(hops) AS shortest FROM paths GROUP BY src, dst;

-- query: lateral_join
-- root: Select
-- joins: 1
-- ctes: 
SELECT u.user_id, recent.order_id, recent.amount
FROM users u
CROSS JOIN LATERAL (
  SELECT o.order_id, o.amount FROM orders o WHERE o.user_id = u.user_id ORDER BY o.created_at DESC LIMIT 3
) recent;


-- query: json_arrows_and_casts
-- root: Select
-- joins: 0
-- ctes: 
SELECT e.payload -> 'user' ->> 'id' AS user_id, (e.payload #>> '{geo,country}')::TEXT AS country,
  e.created_at::DATE AS day, e.tags[1] AS first_tag, e.tags[2:3] AS next_tags
FROM events e
WHERE e.payload ->> 'kind' = 'click' AND e.payload -> 'items' -> 0 IS NOT NULL;

-- query: json_build_and_collate
-- root: Select
-- joins: 0
-- ctes: 
SELECT JSON_OBJECT('id': u.id, 'name': u.name), u.name COLLATE "C" AS sort_name, JSON_ARRAY(1, 2, 3)
FROM users u
ORDER BY u.name COLLATE "C";

-- query: function_forms
-- root: Select
-- joins: 0
-- ctes: 
SELECT customer_id,
       STRING_AGG(DISTINCT product, ', ' ORDER BY product) AS products,
       COUNT(*) FILTER (WHERE status = 'open') AS open_orders,
       DATE_TRUNC('month', created_at) AS month, EXTRACT(EPOCH FROM created_at) AS epoch,
       PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY amount) AS p90,
       ARRAY_AGG(amount ORDER BY created_at DESC) AS amounts,
       COALESCE(NULLIF(note, ''), 'none') AS note,
       SUBSTRING(code FROM 2 FOR 4) AS code_part, TRIM(LEADING '0' FROM code) AS code_trim,
       SUM(amount) OVER (PARTITION BY customer_id ORDER BY created_at RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS running
FROM orders
GROUP BY customer_id, created_at, note, code, amount;

-- query: xmltable_rows
-- root: Select
-- joins: 0
-- ctes: 
SELECT x.id, x.name
FROM documents, XMLTABLE('/rows/row' PASSING documents.body COLUMNS id INT, name VARCHAR(100)) AS x;

-- query: xmlelement_build
-- root: Select
-- joins: 0
-- ctes: 
SELECT XMLELEMENT(NAME customer, XMLATTRIBUTES(c.id AS cid, c.region), c.name) AS doc
FROM customers AS c;
