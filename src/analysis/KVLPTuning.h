// How the simplex's tableau shares out its flushes: the measured defaults, which tests
// and benchmarks change through the solve's options to drive small programmes through
// the thread team and the column blocks, and how many threads a solve used. Results do
// not depend on any of it.
#pragma once

namespace kv {

// How a solve shares out a flush (its pending pivots applied to the whole tableau).
// Every row takes the same arithmetic on any thread and in any column block; the
// defaults are measured.
struct TSimplexFlushTuning {
  double TeamMinWork;  // a tableau whose full flush (rows x columns x pivots) reaches this shares its flushes
  double WorkPerThread;  // and then one thread per this many of them
  int ColumnBlock;       // columns a flush takes at a time through its rows
  int Threads;           // team size, the caller included; 0 = as many CPUs as this process may use
};
TSimplexFlushTuning DefaultSimplexFlushTuning();
// Most threads a flush of the last Simplex call on this thread used, its own included: a
// figure the tests and benchmarks read back, per thread so that solves side by side each
// see their own.
int LastSimplexThreads();

}  // namespace kv
