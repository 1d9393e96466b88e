// Runs SQL on an in-memory DuckDB for the engine harness: one JSON request
// per input line ({"sql": "..."}), one JSON answer per output line, either
// {"types": [...], "rows": [[...], ...]} or {"error": "..."}; a request
// {"extract": "..."} is answered with the number of statements DuckDB's
// parser finds in the text, {"count": n}, without running them. A BLOB column's
// values are handed over as the hex of their bytes (the JSON form of a BLOB
// is its escaped text, which reads as other text than the bytes it holds).
import { createInterface } from 'node:readline';
import { DuckDBInstance } from '@duckdb/node-api';

const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
const lines = createInterface({ input: process.stdin, terminal: false });

function hex(blob) {
  return Buffer.from(blob.bytes).toString('hex');
}

for await (const line of lines) {
  let answer;
  try {
    const { sql, extract } = JSON.parse(line);
    if (extract !== undefined) {
      const statements = await connection.extractStatements(extract);
      process.stdout.write(JSON.stringify({ count: statements.count }) + '\n');
      continue;
    }
    const reader = await connection.runAndReadAll(sql);
    const types = reader.columnTypes().map((t) => t.toString());
    const rows = reader.getRowsJson();
    const blobs = types.flatMap((t, i) => (t === 'BLOB' ? [i] : []));
    if (blobs.length > 0) {
      reader.getRows().forEach((row, r) => {
        for (const i of blobs) rows[r][i] = row[i] === null ? null : hex(row[i]);
      });
    }
    answer = { types, rows };
  } catch (e) {
    answer = { error: String(e && e.message ? e.message : e) };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
