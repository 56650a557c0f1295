// The npm package `ignore` on the workload: node ignore_peers.js RULES PATHS
// Prints "ns_per_path ignored_count". Paths of folders end with '/', which
// is how `ignore` tells folders.
'use strict';
const fs = require('fs');
const ignore = require('ignore');
const [rulesFile, pathsFile] = process.argv.slice(2);
const ig = ignore().add(fs.readFileSync(rulesFile, 'latin1'));
const paths = fs.readFileSync(pathsFile, 'latin1').split('\n').filter((p) => p !== '');
let ignored = 0;
for (const p of paths) ignored += ig.ignores(p) ? 1 : 0; // warm-up, and the verdicts
const start = process.hrtime.bigint();
let again = 0;
for (const p of paths) again += ig.ignores(p) ? 1 : 0;
const ns = Number(process.hrtime.bigint() - start) / paths.length;
process.stdout.write(`${ns.toFixed(1)} ${ignored}\n`);
