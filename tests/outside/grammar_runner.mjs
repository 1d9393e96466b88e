// Checks SQL against one target grammar: run as `node grammar_runner.mjs
// spark|hive|trino`, one JSON request per input line ({"sql": "..."}), one
// JSON answer per output line: {"errors": ["line:col message", ...]}, empty
// when the grammar reads the text.
import { createInterface } from 'node:readline';
import { SparkSQL, HiveSQL, TrinoSQL } from './node_modules/.tw-grammars.mjs';

const grammars = { spark: SparkSQL, hive: HiveSQL, trino: TrinoSQL };
const Grammar = grammars[process.argv[2]];
if (!Grammar) {
  process.stderr.write(`unknown grammar ${process.argv[2]}: one of ${Object.keys(grammars).join(', ')}\n`);
  process.exit(2);
}
// The grammars print their syntax errors too: validate() gives them.
console.error = () => {};
const parser = new Grammar();
const lines = createInterface({ input: process.stdin, terminal: false });
for await (const line of lines) {
  let answer;
  try {
    const { sql } = JSON.parse(line);
    const errors = parser.validate(sql);
    answer = { errors: errors.map((e) => `${e.startLine}:${e.startColumn} ${e.message}`) };
  } catch (e) {
    answer = { errors: [`checker failed: ${e && e.message ? e.message : e}`] };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
