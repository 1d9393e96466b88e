// The grammar checkers, bundled by esbuild at install time into
// node_modules/.tw-grammars.mjs (the package's own modules import bare
// directories, which node does not load).
export { SparkSQL, HiveSQL, TrinoSQL } from 'dt-sql-parser';
