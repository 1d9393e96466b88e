-- stmt: ch_index_raw
-- root: Command
-- facts: text=CREATE INDEX idx_x ON db.events x TYPE minmax GRANULARITY 4
CREATE INDEX idx_x ON db.events x TYPE minmax GRANULARITY 4;

-- stmt: ch_index_set_string
-- root: Command
-- facts: text=CREATE INDEX idx_s ON t s TYPE bloom_filter ( 'it''s' ) GRANULARITY 1
CREATE INDEX idx_s ON t s TYPE bloom_filter('it''s') GRANULARITY 1;

-- stmt: ch_index_paren
-- root: CreateIndex
-- facts: name=idx_p; columns=1
CREATE INDEX idx_p ON t (a);
