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


-- stmt: apply_changes
-- root: Command
-- facts: text=APPLY CHANGES INTO live.customers FROM stream(cdc.customers) KEYS (customer_id) SEQUENCE BY updated_at
APPLY CHANGES INTO live.customers FROM stream(cdc.customers) KEYS (customer_id) SEQUENCE BY updated_at;

-- stmt: auto_cdc
-- root: Command
-- facts: text=AUTO CDC INTO target FROM stream(source) KEYS (id) SEQUENCE BY ts STORED AS SCD TYPE 2
AUTO CDC INTO target FROM stream(source) KEYS (id) SEQUENCE BY ts STORED AS SCD TYPE 2;

-- stmt: create_flow_auto_cdc
-- root: Command
-- facts: text=CREATE FLOW customers_flow AS AUTO CDC INTO customers FROM stream(raw_customers) KEYS (id) SEQUENCE BY seq
CREATE FLOW customers_flow AS AUTO CDC INTO customers FROM stream(raw_customers) KEYS (id) SEQUENCE BY seq;

-- stmt: generate_manifest
-- root: Command
-- facts: text=GENERATE symlink_format_manifest FOR TABLE sales.events
GENERATE symlink_format_manifest FOR TABLE sales.events;

-- stmt: convert_to_delta
-- root: Command
-- facts: text=CONVERT TO DELTA parquet.`/mnt/raw/events` PARTITIONED BY (event_date DATE)
CONVERT TO DELTA parquet.`/mnt/raw/events` PARTITIONED BY (event_date DATE);

-- stmt: analyze_compute_columns
-- root: Analyze
-- facts: kind=TABLE; target=events; sub=AnalyzeStatistics
ANALYZE TABLE events COMPUTE STATISTICS FOR COLUMNS event_date, user_id;

-- stmt: analyze_compute_delta
-- root: Analyze
-- facts: kind=TABLE; target=events; sub=AnalyzeStatistics
ANALYZE TABLE events COMPUTE DELTA STATISTICS;
