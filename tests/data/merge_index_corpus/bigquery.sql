-- stmt: bq_merge_insert_row
-- root: Merge
-- facts: whens=2
MERGE dataset.inventory T USING dataset.new_arrivals S ON T.product = S.product WHEN MATCHED THEN UPDATE SET quantity = T.quantity + S.quantity WHEN NOT MATCHED THEN INSERT ROW;

-- stmt: bq_merge_not_matched_by_source
-- root: Merge
-- facts: whens=2
MERGE dataset.t T USING dataset.s S ON FALSE WHEN NOT MATCHED AND product LIKE '%washer%' THEN INSERT (product, quantity) VALUES (product, quantity) WHEN NOT MATCHED BY SOURCE AND product LIKE '%washer%' THEN DELETE;
