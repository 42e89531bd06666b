#include <benchmark/benchmark.h>

#include <cstring>

#include "BootBench.h"

int main(int argc, char** argv) {
    // The boot is measured in a process of its own, which the boot benchmark starts as this program again.
    if (argc > 1 && std::strcmp(argv[1], bench::kBootChildFlag) == 0) return bench::RunBootChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
