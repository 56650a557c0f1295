// The npm package `ignore` on the workload: node ignore_peers.js RULES PATHS
// Prints "ns_per_path ignored_count". Paths of folders end with '/', which
// is how `ignore` tells folders.
'use strict';
const fs = require('fs');
const ignore = require('ignore');
const [rulesFile, pathsFile] = process.argv.slice(2);
const rules = fs.readFileSync(rulesFile, 'latin1');
const paths = fs.readFileSync(pathsFile, 'latin1').split('\n').filter((p) => p !== '');
// `ignore` keeps every answer (and every folder's) in a cache of its own:
// the verdicts and the warm-up on one instance, the timed pass on a fresh
// one, which starts with an empty cache as a real run over a tree does.
const warm = ignore().add(rules);
let ignored = 0;
for (const p of paths) ignored += warm.ignores(p) ? 1 : 0;
const ig = ignore().add(rules);
const start = process.hrtime.bigint();
let again = 0;
for (const p of paths) again += ig.ignores(p) ? 1 : 0;
const ns = Number(process.hrtime.bigint() - start) / paths.length;
process.stdout.write(`${ns.toFixed(1)} ${ignored}\n`);
