-- Realistic hana queries with the SQL/JSON, regular-expression, time-zone and hierarchy functions. Each entry: a header of facts, then the query.

-- query: json_value_query
-- root: Select
-- joins: 0
-- ctes: 
SELECT JSON_VALUE(doc, '$.id' RETURNING INTEGER DEFAULT 0 ON EMPTY ERROR ON ERROR) AS id,
  JSON_QUERY(doc, '$.items' WITH ARRAY WRAPPER EMPTY ARRAY ON EMPTY) AS items
FROM documents;

-- query: json_table_from
-- root: Select
-- joins: 0
-- ctes: 
SELECT jt.id, jt.name
FROM JSON_TABLE(documents.doc, '$.items[*]' COLUMNS (id FOR ORDINALITY, name NVARCHAR(100) PATH '$.name' NULL ON EMPTY, NESTED PATH '$.tags[*]' COLUMNS (tag NVARCHAR(20) PATH '$')) ERROR ON ERROR) AS jt;

-- query: regex_functions
-- root: Select
-- joins: 0
-- ctes: 
SELECT LOCATE_REGEXPR(AFTER 'a+' FLAG 'i' IN name FROM 2 OCCURRENCE 1) AS pos,
  REPLACE_REGEXPR('[0-9]' IN phone WITH '#' OCCURRENCE ALL) AS masked,
  UTCTOLOCAL(created_at, 'CET' NULL ON ERROR) AS local_time
FROM customers
WHERE name LIKE_REGEXPR '^A' FLAG 'i';

-- query: hierarchy_generator
-- root: Select
-- joins: 0
-- ctes: 
SELECT node_id, hierarchy_level
FROM HIERARCHY(SOURCE (SELECT node_id, parent_id FROM h) START WHERE parent_id IS NULL SIBLING ORDER BY ord DEPTH 3 CACHE FORCE);
