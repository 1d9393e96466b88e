-- stmt: lite_index_where
-- root: CreateIndex
-- facts: name=idx_open; columns=1; where=yes; if_not_exists=yes
CREATE INDEX IF NOT EXISTS idx_open ON tickets (opened_at) WHERE closed_at IS NULL;

-- stmt: lite_unique_index
-- root: CreateIndex
-- facts: name=u; unique=yes; columns=0; key_parts=2
CREATE UNIQUE INDEX u ON t (a COLLATE NOCASE, b);
