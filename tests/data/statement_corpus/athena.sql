-- stmt: unload_partitioned
-- root: Command
-- facts: text=UNLOAD (SELECT order_id, region FROM orders WHERE total > 100) TO 's3://bucket/exports/' WITH (format = 'PARQUET', partitioned_by = ARRAY['region'])
UNLOAD (SELECT order_id, region FROM orders WHERE total > 100) TO 's3://bucket/exports/' WITH (format = 'PARQUET', partitioned_by = ARRAY['region']);

-- stmt: unload_text
-- root: Command
-- facts: text=UNLOAD (SELECT name FROM customers WHERE note = 'it''s') TO 's3://bucket/c/' WITH (format = 'TEXTFILE', field_delimiter = ',')
UNLOAD (SELECT name FROM customers WHERE note = 'it''s') TO 's3://bucket/c/' WITH (format = 'TEXTFILE', field_delimiter = ',');
