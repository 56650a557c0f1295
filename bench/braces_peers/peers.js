// picomatch and minimatch on the braces benchmark's names and patterns:
// reads the names (one a line) from stdin, and prints for each pattern and
// peer the median time per match over repeated passes, in nanoseconds of
// CPU time (as the C++ side reports it), and the number of names matched,
// as lines "case peer ns matched".
'use strict';
const picomatch = require('picomatch');
const { minimatch } = require('minimatch');

const names = require('fs').readFileSync(0, 'utf8').split('\n').filter((n) => n.length > 0);
// The cases of bench/braces_bench.cpp: the same ids and patterns.
const cases = [
  ['c_or_h', '*.{c,h}'],
  ['images', '*.{jpg,jpeg,png,gif,webp}'],
  ['ts_under_src', 'src/**/*.{ts,tsx}'],
  ['readme_or_license', '{README,LICENSE}*'],
];
// Both compiled once, outside the timing, as strmatch_compile is; dot files
// are matched as strmatch matches them without PERIOD.
const peers = {
  picomatch: (p) => picomatch(p, { dot: true }),
  minimatch: (p) => {
    const m = new minimatch.Minimatch(p, { dot: true });
    return (s) => m.match(s);
  },
};

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

for (const [id, pattern] of cases) {
  for (const [peer, make] of Object.entries(peers)) {
    const match = make(pattern);
    let matched = 0;
    for (const n of names) matched += match(n) ? 1 : 0;
    const times = [];
    for (let r = 0; r < 15; ++r) {
      const start = process.cpuUsage();
      let sink = 0;
      for (let k = 0; k < 20; ++k) for (const n of names) sink += match(n) ? 1 : 0;
      const used = process.cpuUsage(start);
      const ns = (used.user + used.system) * 1000;
      if (sink !== 20 * matched) throw new Error('unstable answers');
      times.push(ns / (20 * names.length));
    }
    console.log(`${id} ${peer} ${median(times).toFixed(2)} ${matched}`);
  }
}
