// The node kinds the DDL writers write, each declared once here and
// defined in the file named beside its group (see generator/core/writer.h).
#pragma once

#include "generator/core/writer.h"
#include "generator/ddl/key_value_property.h"
#include "generator/ddl/partition_bounds.h"
#include "generator/ddl/retention_properties.h"

namespace tarnwick {

// CREATE / ALTER / DROP TABLE, TRUNCATE, UPSERT, ON CONFLICT, PIVOT, the
// column definition and the clauses written with them (statements.cpp).
TW_WRITER(CreateTable);
TW_WRITER(AlterTable);
TW_WRITER(DropTable);
TW_WRITER(Truncate);
TW_WRITER(Upsert);
TW_WRITER(OnConflict);
TW_WRITER(Pivot);
TW_WRITER(FileFormatProperty);
TW_WRITER(ClusteredByProperty);
TW_WRITER(AlterColumn);
TW_WRITER(RenameColumn);
TW_WRITER(ColumnDef);
TW_WRITER(GeneratedAsIdentityColumnConstraint);
TW_WRITER(ComputedColumnConstraint);
TW_WRITER(CreateTrigger);
TW_WRITER(AnalyzeListChainedRows);

// ALTER VIEW / INDEX, partition and TTL action nodes, session statements (alter_other.cpp).
TW_WRITER(AlterView);
TW_WRITER(AlterIndex);
TW_WRITER(AddPartition);
TW_WRITER(DropPartition);
TW_WRITER(MergeTreeTTLAction);
TW_WRITER(AlterSession);
TW_WRITER(Use);
TW_WRITER(Directory);

// Column-constraint nodes and the character set, collation, encoding and compression nodes
// (column_nodes.cpp).
TW_WRITER(ColumnConstraint);
TW_WRITER(CompressColumnConstraint);
TW_WRITER(EphemeralColumnConstraint);
TW_WRITER(WatermarkColumnConstraint);
TW_WRITER(CharacterSetColumnConstraint);
TW_WRITER(MaskingPolicyColumnConstraint);
TW_WRITER(PrimaryKeyColumnConstraint);
TW_WRITER(GeneratedAsRowColumnConstraint);
TW_WRITER(UniqueColumnConstraint);
TW_WRITER(PeriodForSystemTimeConstraint);
TW_WRITER(Collation);
TW_WRITER(CharacterSetProperty);
TW_WRITER(CollateProperty);
TW_WRITER(Encode);
TW_WRITER(EncodeProperty);
TW_WRITER(Compress);

// A standalone CTE node, IS JSON and the JSON type constructor (cte_json.cpp).
TW_WRITER(Cte);
TW_WRITER(IsJson);
TW_WRITER(JSON);

// The DROP statements other than DROP TABLE (drops.cpp).
TW_WRITER(DropSchema);
TW_WRITER(DropNamespace);
TW_WRITER(DropDatabase);
TW_WRITER(DropSequence);
TW_WRITER(DropType);
TW_WRITER(DropTrigger);
TW_WRITER(DropFunction);
TW_WRITER(DropProcedure);
TW_WRITER(DropIndex);
TW_WRITER(DropView);

// CREATE INDEX, index clauses and parameters, COMMENT ON (indexes.cpp).
TW_WRITER(CreateIndex);
TW_WRITER(Index);
TW_WRITER(IndexParameters);
TW_WRITER(Comment);

// Key, reference and index-option nodes; DECLARE items (key_nodes.cpp).
TW_WRITER(ForeignKey);
TW_WRITER(PrimaryKey);
TW_WRITER(Reference);
TW_WRITER(Constraint);
TW_WRITER(UniqueKeyProperty);
TW_WRITER(IndexConstraintOption);
TW_WRITER(DeclareItem);

// Properties that are a keyword with a value, a list or nothing (keyword_properties.cpp).
TW_WRITER(EngineProperty);
TW_WRITER(DefinerProperty);
TW_WRITER(SharingProperty);
TW_WRITER(ExternalProperty);
TW_WRITER(LanguageProperty);
TW_WRITER(SecurityProperty);
TW_WRITER(ToTableProperty);
TW_WRITER(SetConfigProperty);
TW_WRITER(AutoRefreshProperty);
TW_WRITER(AutoIncrementProperty);
TW_WRITER(TransientProperty);
TW_WRITER(IncludeProperty);
TW_WRITER(InputOutputFormat);
TW_WRITER(InheritsProperty);
TW_WRITER(EnviromentProperty);
TW_WRITER(AllowedValuesProperty);
TW_WRITER(OptionsProperty);
TW_WRITER(DistStyleProperty);
TW_WRITER(DistKeyProperty);
TW_WRITER(SortKeyProperty);
TW_WRITER(JournalProperty);
TW_WRITER(FallbackProperty);
TW_WRITER(ChecksumProperty);
TW_WRITER(FreespaceProperty);
TW_WRITER(DataBlocksizeProperty);
TW_WRITER(BlockCompressionProperty);

// Partitioning clauses and definitions; UNDROP, UNCACHE, ATTACH, DETACH (partitions.cpp).
TW_WRITER(PartitionedByProperty);
TW_WRITER(PartitionedOfProperty);
TW_WRITER(PartitionByListProperty);
TW_WRITER(PartitionByRangeProperty);
TW_WRITER(PartitionRange);
TW_WRITER(Partition);
TW_WRITER(PartitionList);
TW_WRITER(Undrop);
TW_WRITER(Uncache);
TW_WRITER(Attach);
TW_WRITER(Detach);

// The scope and lifetime properties (INTO, TEMPORARY, VOLATILE, ...) (properties.cpp).
TW_WRITER(IntoClause);
TW_WRITER(TemporaryProperty);
TW_WRITER(VolatileProperty);
TW_WRITER(OnCommitProperty);
TW_WRITER(UsingTemplateProperty);
TW_WRITER(WithJournalTableProperty);
TW_WRITER(RemoteWithConnectionModelProperty);
TW_WRITER(MaterializedProperty);

// CREATE / ALTER SEQUENCE and sequence options (sequences.cpp).
TW_WRITER(CreateSequence);
TW_WRITER(AlterSequence);
TW_WRITER(SequenceProperties);

// Storage, distribution, loading and dictionary properties (storage_properties.cpp).
TW_WRITER(RowFormatDelimitedProperty);
TW_WRITER(RowFormatSerdeProperty);
TW_WRITER(RowFormatProperty);
TW_WRITER(SerdeProperties);
TW_WRITER(StorageHandlerProperty);
TW_WRITER(LocationProperty);
TW_WRITER(DistributedByProperty);
TW_WRITER(DuplicateKeyProperty);
TW_WRITER(SettingsProperty);
TW_WRITER(CredentialsProperty);
TW_WRITER(Credentials);
TW_WRITER(IsolatedLoadingProperty);
TW_WRITER(ReturnsProperty);
TW_WRITER(OnCluster);
TW_WRITER(DictProperty);

// CREATE TYPE / SCHEMA / DATABASE / TASK and the schema COMMENT property (types_schemas.cpp).
TW_WRITER(CreateType);
TW_WRITER(CreateSchema);
TW_WRITER(CreateDatabase);
TW_WRITER(CreateTask);
TW_WRITER(SchemaCommentProperty);

// CREATE VIEW and the view property nodes (views.cpp).
TW_WRITER(CreateView);
TW_WRITER(LockingStatement);
TW_WRITER(SqlSecurityProperty);
TW_WRITER(AlgorithmProperty);
TW_WRITER(RefreshTriggerProperty);

// key=value properties, PARTITION OF bounds and the retention properties.
inline TW_WRITER(Property) { return generate_property(g, n); }
inline TW_WRITER(PartitionBoundSpec) { return generate_partition_bound_spec(g, n); }
inline TW_WRITER(WithSystemVersioningProperty) { return generate_with_system_versioning_property(g, n); }
inline TW_WRITER(DataDeletionProperty) { return generate_data_deletion_property(g, n); }

// DEFAULT of a column (column_nodes.cpp) and the HANA storage property
// (storage_properties.cpp).
TW_WRITER(DefaultColumnConstraint);
TW_WRITER(StorageProperty);

}  // namespace tarnwick
