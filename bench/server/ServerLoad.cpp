// Load benchmarks of kelvado-server, the real executable, on cores of its own: a thousand
// keep-alive clients, an honest client beside two hundred slow-header connections, and the
// throughput of eight clients side by side with nginx serving a static file over HTTPS on the
// same cores. The load generator runs on other cores (KELVADO_LOAD_CPUS="0-1:2-5" by default:
// server cores, then generator cores). nginx comes from the Debian package (bench/server/load
// installs it); without it the comparison is skipped. KELVADO_LOAD_SERVER_THREADS sets the
// server's workerThreads (default: one per server core); KELVADO_LOAD_SERVER runs another build.

#include "LoadClient.h"
#include "LoadProcesses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>

namespace {

using namespace kelvado::bench;
using namespace std::chrono_literals;

CoreSplit& Cores() {
    static CoreSplit split = ChooseCores(std::getenv("KELVADO_LOAD_CPUS"));
    return split;
}

GameServerProcess& Server() {
    static GameServerProcess server(Cores().server);
    return server;
}

int GeneratorThreads() { return std::max(1, int(Cores().generator.size())); }

void Report(benchmark::State& state, const LoadResult& result) {
    state.counters["requests_per_s"] = result.RequestsPerSecond();
    state.counters["worst_client_p99_ms"] = result.WorstClientP99();
    state.counters["p99_ms"] = result.P99OfAll();
    state.counters["unconnected"] = result.unconnected;
    state.counters["failures"] = double(result.failures);
}

// Each client: one signed cloud-save load, its answer, 100 ms of thinking, again, for 10 s (about
// a hundred answers per client, so that each has a 99th percentile of its own).
void KeepAliveClients(benchmark::State& state) {
    if (!Server().Ready()) return state.SkipWithError("kelvado-server did not start");
    for (auto _ : state) {
        LoadPlan plan{Server().Port(), Server().LoadRequest(), int(state.range(0)), 100ms, 10000ms, GeneratorThreads()};
        const LoadResult result = RunLoad(plan);
        state.SetIterationTime(result.seconds);
        Report(state, result);
    }
}
BENCHMARK(KeepAliveClients)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One honest client (a load every 10 ms) while the slow connections send a header byte a second.
void HonestClientBesideSlowHeaders(benchmark::State& state) {
    if (!Server().Ready()) return state.SkipWithError("kelvado-server did not start");
    for (auto _ : state) {
        SlowHeaderClients slow(Server().Port(), int(state.range(0)), 1000ms);
        for (int i = 0; i < 200 && slow.Connected() < state.range(0); ++i) std::this_thread::sleep_for(10ms);
        LoadPlan plan{Server().Port(), Server().LoadRequest(), 1, 10ms, 4000ms, 1};
        LoadResult result = RunLoad(plan);
        state.SetIterationTime(result.seconds);
        Report(state, result);
        auto& latencies = result.latenciesMs.front();
        state.counters["honest_max_ms"] = latencies.empty() ? INFINITY : *std::max_element(latencies.begin(), latencies.end());
        state.counters["slow_connections"] = slow.Connected();
    }
}
BENCHMARK(HonestClientBesideSlowHeaders)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Clients that never think: the most either server answers on the same cores.
void ThroughputBesideNginx(benchmark::State& state) {
    if (!Server().Ready()) return state.SkipWithError("kelvado-server did not start");
    const int clients = int(state.range(0));
    for (auto _ : state) {
        double cpu = CpuSeconds(Server().Pid());
        const LoadResult ours =
            RunLoad({Server().Port(), Server().LoadRequest(), clients, 0ms, 3000ms, GeneratorThreads()});
        cpu = CpuSeconds(Server().Pid()) - cpu;
        state.SetIterationTime(ours.seconds);
        Report(state, ours);
        state.counters["cpu_us_per_request"] = 1e6 * cpu / std::max<double>(1, double(ours.Answered()));
        NginxProcess nginx(Cores().server, Server().CertificateFile(), Server().KeyFile(), Server().LoadAnswer());
        if (!nginx.Ready()) return state.SkipWithError(nginx.Problem().c_str());
        double nginxCpu = CpuSeconds(nginx.Pid());
        const LoadResult theirs = RunLoad({nginx.Port(), nginx.Request(), clients, 0ms, 3000ms, GeneratorThreads()});
        nginxCpu = CpuSeconds(nginx.Pid()) - nginxCpu;
        state.counters["nginx_requests_per_s"] = theirs.RequestsPerSecond();
        state.counters["nginx_cpu_us_per_request"] = 1e6 * nginxCpu / std::max<double>(1, double(theirs.Answered()));
        // Lower is better, as for every goal: 3.33 is 0.3 of nginx's throughput.
        state.counters["nginx_per_kelvado"] = theirs.RequestsPerSecond() / std::max(1.0, ours.RequestsPerSecond());
    }
}
BENCHMARK(ThroughputBesideNginx)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RaiseOpenFileLimit();
    PinThisProcess(Cores().generator);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
