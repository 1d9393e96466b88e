-- tidb: ALTER TABLE with TiDB options, each after the facts it must hold.
-- facts: AlterTable name=t;;actions=SetTiDBTableOption;
ALTER TABLE t FORCE AUTO_RANDOM_BASE = 100
-- facts: AlterTable name=t;;actions=ModifyColumn;
ALTER TABLE t MODIFY COLUMN IF EXISTS c BIGINT NOT NULL FIRST
-- facts: AlterTable name=t;;actions=SetTiDBTableOption;
ALTER TABLE t /*T![ttl] TTL_ENABLE = 'OFF' */
-- facts: AlterTable name=t;;actions=RemoveTiDBTtl;
ALTER TABLE t REMOVE TTL
