// Prints, as one JSON object, the built-in function names, keywords and data
// types that sql-formatter lists for each of its dialects named on the
// command line, with the package's version:
//   {"version": "...", "dialects": {"spark": {"functions": [...], ...}}}
import { readFileSync } from 'node:fs';

const root = new URL('./node_modules/sql-formatter/', import.meta.url);
const version = JSON.parse(readFileSync(new URL('package.json', root), 'utf8')).version;
const dialects = {};
for (const name of process.argv.slice(2)) {
  const base = new URL(`dist/esm/languages/${name}/${name}`, root);
  const { functions } = await import(`${base}.functions.js`);
  const { keywords, dataTypes } = await import(`${base}.keywords.js`);
  dialects[name] = { functions, keywords, dataTypes };
}
process.stdout.write(JSON.stringify({ version, dialects }) + '\n');
