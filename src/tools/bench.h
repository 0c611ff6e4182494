#pragma once
// The search signature: a fixed set of positions searched to a fixed depth.

// "bench [DEPTH [THREADS]]": searches every built-in position and reports the nodes of
// every thread and their rate.
int runBench(int argc, char* argv[]);

constexpr int DEFAULT_BENCH_DEPTH = 8;
constexpr int MAX_BENCH_DEPTH = 31;
constexpr int MAX_BENCH_THREADS = 256;
