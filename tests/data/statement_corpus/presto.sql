-- stmt: start_transaction
-- root: Transaction
-- facts: mark=START
START TRANSACTION;

