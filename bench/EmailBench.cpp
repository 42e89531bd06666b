// The tournament's e-mail check on texts of growing length in the shape that makes a backtracking matcher
// take exponential time ("a@" + "abcdefgh." many times + "!"), and on a plain address. The time per byte stays
// flat: the check is one pass.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/UIAdventureView.h"

namespace {

void EmailHostile(benchmark::State& state) {
    std::string text = "a@";
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "abcdefgh.";
    text += "!";
    for (auto _ : state) benchmark::DoNotOptimize(game::UIAdventureView::IsEmail(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(EmailHostile)->Arg(93)->Arg(1024)->Arg(100 * 1024);

void EmailPlain(benchmark::State& state) {
    const std::string text = "sir.lancelot@round-table.camelot.org";
    for (auto _ : state) benchmark::DoNotOptimize(game::UIAdventureView::IsEmail(text));
}
BENCHMARK(EmailPlain);

}  // namespace
