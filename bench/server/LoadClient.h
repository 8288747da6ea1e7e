#pragma once
// The load generator of the server benchmarks: many HTTPS keep-alive clients on a few Asio
// threads, each sending one request, waiting for its answer and for a think time, again and
// again; and slow clients that trickle a request header one byte at a time.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kelvado::bench {

struct LoadPlan {
    int port = 0;
    std::string request;  // the bytes of one request, sent as they are
    int clients = 1;
    std::chrono::milliseconds think{0};
    std::chrono::milliseconds duration{3000};  // measured after every client has connected
    int threads = 2;
};

struct LoadResult {
    std::vector<std::vector<float>> latenciesMs;  // per client, the requests of the measured span
    int unconnected = 0;                          // clients that never completed a TLS handshake
    std::size_t failures = 0;                     // errors and non-200 answers
    double seconds = 0;                           // the measured span

    std::size_t Answered() const;
    double RequestsPerSecond() const { return seconds > 0 ? double(Answered()) / seconds : 0; }
    // The worst client's 99th percentile; a client without one answer counts as infinite.
    double WorstClientP99() const;
    double P99OfAll() const;
};

LoadResult RunLoad(const LoadPlan& plan);

// Connections that send a request header one byte per interval, for as long as they live.
class SlowHeaderClients {
public:
    SlowHeaderClients(int port, int count, std::chrono::milliseconds interval);
    ~SlowHeaderClients();
    int Connected() const;  // those that completed their handshake and still trickle

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

// The 99th percentile of the values (sorted in place); 0 when empty.
double Percentile99(std::vector<float>& values);

}  // namespace kelvado::bench
