// Reading one key of Tuckly's defaults domain, as every setting's read does: the file is parsed
// once and kept until it changes, so a 5 MB file costs per read what a small one does.
// Target: BM_DefaultsRead/5 MiB within 2x BM_DefaultsRead/1 KiB.
// The domain as the state answer shows it (`state.defaults`), built once per state: linear in
// the keys. Target: BM_DefaultsAsJson/keys:20000 within 30x BM_DefaultsAsJson/keys:1000.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_desktop.h"
#include "sim/defaults/defaults_domain.h"
#include "sim/defaults/sim_user_defaults.h"
#include "sim/script/property_json.h"

namespace tuckly::bench {
namespace {

// Tuckly's keys and, beside them, foreign entries of 100 characters (about 130 bytes of XML
// each) for a file of about `bytes` bytes.
PropertyDictionary domainOfSize(std::size_t bytes) {
    PropertyDictionary domain{{"hideOnLaunch", PropertyValue(false)},
                              {"autoHideSeconds", PropertyValue(30)}};
    const std::string filler(100, 'x');
    for (std::size_t k = 0; k < bytes / 130; ++k)
        domain.emplace("entry" + std::to_string(k), PropertyValue(filler));
    return domain;
}

void BM_DefaultsRead(benchmark::State& state) {
    sim::ScratchFolder folder;
    sim::DefaultsDomain domain(folder.path() / "com.quillmoor.tuckly.plist",
                               "/Users/ann/Library/Preferences/com.quillmoor.tuckly.plist",
                               [](const std::string&) {});
    domain.replace(domainOfSize(static_cast<std::size_t>(state.range(0))));
    sim::SimUserDefaults defaults(domain);
    for (auto _ : state)
        benchmark::DoNotOptimize(defaults.boolForKey("hideOnLaunch"));
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(domain.file()));
}
BENCHMARK(BM_DefaultsRead)->Arg(1 << 10)->Arg(5 << 20)->ArgName("bytes");

void BM_DefaultsAsJson(benchmark::State& state) {
    PropertyDictionary domain;
    for (std::int64_t k = 0; k < state.range(0); ++k)
        domain.emplace("key" + std::to_string(k), PropertyValue(k));
    for (auto _ : state)
        benchmark::DoNotOptimize(sim::toJson(domain));
}
BENCHMARK(BM_DefaultsAsJson)->Arg(1000)->Arg(20000)->ArgName("keys")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tuckly::bench
