// The loop most hand-written wildcard matchers use, as the baseline: on '*'
// remember where to resume, and on a mismatch let the last star absorb one
// more character. Quadratic at worst, never exponential.
#ifndef STRMATCH_BENCH_CLASSIC_H
#define STRMATCH_BENCH_CLASSIC_H

int classic_match(const char *subject, const char *pattern);
int classic_matchi(const char *subject, const char *pattern);

#endif
