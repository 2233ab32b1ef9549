#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
  if (const int child = RunBenchmarkChild(); child >= 0)
  {
    return child;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
  {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
