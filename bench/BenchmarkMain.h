#pragma once
// The benchmark program also runs as a child of itself (to measure a whole
// game's peak memory in a fresh process): this is the child's road, -1 when
// the program runs as the benchmark.
int RunBenchmarkChild();
