-- Realistic clickhouse analytics queries. Each entry: a header of facts, then the query.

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
-- joins: 1
-- ctes: 
SELECT u.segment, COUNT(DISTINCT o.order_id) AS orders, SUM(o.shipping_cost) AS revenue
FROM orders AS o
JOIN users u ON o.user_id = u.user_id
WHERE o.created_at BETWEEN DATE '2024-01-01' AND DATE '2024-12-31'
GROUP BY u.segment
HAVING SUM(o.shipping_cost) > 100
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
WHERE r.ltv_rank <= 10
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
WHERE fiscal_year = 2024
GROUP BY ROLLUP (region, product_line)
ORDER BY region, product_line;

-- query: setops_6
-- root: Union
-- joins: 0
-- ctes: 
SELECT user_id, 'web' AS source FROM web_signups WHERE created_at >= DATE '2024-01-01'
UNION
SELECT user_id, 'mobile' AS source FROM mobile_signups WHERE created_at >= DATE '2024-01-01'
UNION ALL
SELECT user_id, 'partner' AS source FROM partner_signups;

-- query: join_kinds_7
-- root: Select
-- joins: 3
-- ctes: 
SELECT o.order_id, o.amount, COUNT(*) AS rows_joined
FROM orders o
CROSS JOIN calendar cal
INNER JOIN returns r ON r.order_id = o.order_id
LEFT JOIN reviews rv ON rv.order_id = o.order_id
GROUP BY o.order_id, o.amount;

-- query: funnel_9
-- root: Select
-- joins: 0
-- ctes: 
SELECT toStartOfMonth(event_time) AS week,
       COUNT(DISTINCT CASE WHEN event_name = 'view_item' THEN user_id END) AS viewers,
       COUNT(DISTINCT CASE WHEN event_name = 'add_to_cart' THEN user_id END) AS carted,
       COUNT(DISTINCT CASE WHEN event_name = 'purchase' THEN user_id END) AS buyers
FROM events
WHERE event_time >= DATE '2023-07-01'
GROUP BY toStartOfMonth(event_time)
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
  SELECT f.user_id, toStartOfMonth(f.first_order_at) AS cohort_month,
         toStartOfMonth(o.created_at) AS order_month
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
       LEAD(mrr, 1) OVER (PARTITION BY account_id ORDER BY snapshot_date) AS other_mrr,
       mrr - LEAD(mrr, 1) OVER (PARTITION BY account_id ORDER BY snapshot_date) AS delta,
       NTILE(4) OVER (ORDER BY mrr DESC) AS quartile,
       PERCENT_RANK() OVER (PARTITION BY plan ORDER BY mrr) AS pct_rank
FROM mrr_snapshots
WHERE snapshot_date >= DATE '2025-01-01';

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

-- query: limit_by
-- root: Select
-- joins: 0
-- ctes: 
SELECT domain, path, hits
FROM page_hits
ORDER BY hits DESC
LIMIT 3 BY domain;

-- query: with_totals
-- root: Select
-- joins: 0
-- ctes: 
SELECT country, count() AS visits, uniq(user_id) AS users
FROM visits
WHERE event_date >= today() - 7
GROUP BY country WITH TOTALS
ORDER BY visits DESC
SETTINGS max_threads = 8;

-- query: with_rollup
-- root: Select
-- joins: 0
-- ctes: 
SELECT toYear(event_date) AS y, toMonth(event_date) AS m, sum(revenue) AS revenue
FROM revenue_daily
GROUP BY y, m WITH ROLLUP
ORDER BY y, m;

-- query: format_json
-- root: Select
-- joins: 0
-- ctes: 
SELECT event_type, count() AS n FROM events GROUP BY event_type FORMAT JSONEachRow;

-- query: order_with_fill
-- root: Select
-- joins: 0
-- ctes: 
SELECT toDate(ts) AS day, count() AS n
FROM events
GROUP BY day
ORDER BY day WITH FILL FROM toDate('2024-01-01') TO toDate('2024-02-01') STEP 1;

-- query: expr_cte
-- root: Select
-- joins: 0
-- ctes: top_n,start_day
WITH 10 AS top_n, toDate('2024-01-01') AS start_day
SELECT user_id, count() AS n
FROM events
WHERE event_date >= start_day
GROUP BY user_id
ORDER BY n DESC
LIMIT top_n;


-- query: arrays_and_casts
-- root: Select
-- joins: 0
-- ctes: 
SELECT arr[1] AS first, tup.1 AS t1, toDate(ts)::String AS day, m['k'] AS mv
FROM events
WHERE arr[2] > 0;

-- query: function_forms
-- root: Select
-- joins: 0
-- ctes: 
SELECT site,
       count() AS hits, countIf(status = 200) AS ok, countIf(user_id, status = 500) AS failed_users,
       uniq(user_id) AS users, groupArray(path) AS paths, sum(bytes) AS bytes,
       quantile(0.95)(latency) AS p95, toStartOfMonth(ts) AS month, dateDiff('day', first_seen, ts) AS age,
       position(path, '/api') AS api_pos, extract(path, 'v[0-9]+') AS version,
       any(referrer) AS ref, avg(latency) OVER (PARTITION BY site ORDER BY ts) AS avg_latency
FROM hits
GROUP BY site, ts, first_seen, path, referrer, latency;
