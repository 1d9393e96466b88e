-- stmt: my_index_prefix
-- root: CreateIndex
-- facts: name=idx_name; columns=0; key_parts=2
CREATE INDEX idx_name ON customers (last_name(10), (lower(first_name)));

-- stmt: my_index_plain
-- root: CreateIndex
-- facts: name=idx_a_b; columns=2; key_parts=0; unique=yes
CREATE UNIQUE INDEX idx_a_b ON t (a, b DESC);

