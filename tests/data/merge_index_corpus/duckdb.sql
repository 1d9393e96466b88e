-- stmt: duck_index
-- root: CreateIndex
-- facts: name=idx_s; columns=1
CREATE INDEX idx_s ON tbl (s);

-- stmt: duck_index_expr
-- root: CreateIndex
-- facts: name=idx_e; key_parts=1
CREATE INDEX idx_e ON tbl ((i + j));
