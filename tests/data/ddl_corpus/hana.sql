-- hana: CREATE TABLE with the storage options after the column list.
-- facts: CreateTable name=sales;;ncols=2;;StorageProperty NO AUTO MERGE; StorageProperty UNLOAD PRIORITY
CREATE COLUMN TABLE sales (id INT PRIMARY KEY, amount DECIMAL(10, 2)) NO AUTO MERGE UNLOAD PRIORITY 5
-- facts: CreateTable name=app_log;;StorageProperty PAGE LOADABLE; StorageProperty LOGGING OFF
CREATE COLUMN TABLE app_log (id BIGINT, msg NVARCHAR(500)) PAGE LOADABLE LOGGING OFF
-- facts: CreateTable name=orders;;StorageProperty GROUP TYPE; StorageProperty GROUP NAME; StorageProperty AUTO MERGE
CREATE COLUMN TABLE orders (id INT, created_at TIMESTAMP) GROUP TYPE 'sales' GROUP NAME 'orders' AUTO MERGE
-- facts: CreateTable name=audit_trail;;StorageProperty PERSISTENT MEMORY ON; StorageProperty RECORD COMMIT TIMESTAMP
CREATE COLUMN TABLE audit_trail (id INT, note NVARCHAR(200)) PERSISTENT MEMORY ON RECORD COMMIT TIMESTAMP
-- hana: CREATE TABLE with a partitioning scheme among the storage options.
-- facts: CreateTable name=sales_history;;props=[StorageProperty NO AUTO MERGE; PartitionByProperty]
CREATE COLUMN TABLE sales_history (id INT, created DATE) NO AUTO MERGE PARTITION BY RANGE (created) (PARTITION '2020-01-01' <= VALUES < '2021-01-01', PARTITION OTHERS DYNAMIC THRESHOLD 2) UNLOAD PRIORITY 5
-- facts: CreateTable name=events;;PartitionByProperty
CREATE COLUMN TABLE events (id BIGINT PRIMARY KEY, region INT) PARTITION BY HASH (id) PARTITIONS 4 SUBPARTITION BY RANGE (region) (PARTITION VALUES = 1, PARTITION OTHERS)
-- facts: CreateTable name=app_events;;StorageProperty PAGE LOADABLE;;PartitionByProperty
CREATE COLUMN TABLE app_events (id INT) PAGE LOADABLE PARTITION BY ROUNDROBIN PARTITIONS 8
