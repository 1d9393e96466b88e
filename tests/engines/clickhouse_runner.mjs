// Runs SQL on an embedded ClickHouse (chdb) for the engine harness: one
// JSON request per input line ({"sql": "..."}), one JSON answer per output
// line, either {"text": "..."} (the engine's JSONCompact answer as it wrote
// it, empty for a statement without rows; engines.py reads its values by
// their types, so that a Decimal or a 64-bit integer keeps its digits) or
// {"error": "..."}. The session's data lies in the folder given as the first
// argument: the run's own, shared with no other run.
import { createInterface } from 'node:readline';
import { Session } from 'chdb';

const session = new Session(process.argv[2]);
const lines = createInterface({ input: process.stdin, terminal: false });

for await (const line of lines) {
  let answer;
  try {
    const { sql } = JSON.parse(line);
    answer = { text: session.query(sql, 'JSONCompact') };
  } catch (e) {
    answer = { error: String(e && e.message ? e.message : e) };
    // A statement that fails after its answer began leaves that part of the
    // answer to be handed out with the next statement's: a statement of
    // its own takes it, so that the next one's answer is its own alone.
    try {
      session.query('SELECT 1', 'JSONCompact');
    } catch (ignored) {
      // the answer of this statement is dropped either way
    }
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
session.cleanup();
