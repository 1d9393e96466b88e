// Runs SQL on an in-memory DuckDB for the engine harness: one JSON request
// per input line ({"sql": "..."}), one JSON answer per output line, either
// {"types": [...], "rows": [[...], ...]} or {"error": "..."}.
import { createInterface } from 'node:readline';
import { DuckDBInstance } from '@duckdb/node-api';

const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
const lines = createInterface({ input: process.stdin, terminal: false });

for await (const line of lines) {
  let answer;
  try {
    const { sql } = JSON.parse(line);
    const reader = await connection.runAndReadAll(sql);
    answer = {
      types: reader.columnTypes().map((t) => t.toString()),
      rows: reader.getRowsJson(),
    };
  } catch (e) {
    answer = { error: String(e && e.message ? e.message : e) };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
