// The request history's check on idle: an inbound of many files (two
// directories), a few hundred open requests, a catalog on disk. Prints
// the first check (directories read), a check with nothing changed (what
// idle costs most of the time) and one after a file arrived, against a
// budget of 20 ms per check, which a keystroke does not feel.
//   request_bench [--files N] [--requests N] [--runs N] [--dir DIR] [--smoke]

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchTiming.h"
#include "catalog/Catalog.h"
#include "catalog/Requests.h"

using namespace nivra;
using namespace nivra::bench;

int main(int argc, char** argv) {
    int files = 10000, requests = 300, runs = 5;
    bool smoke = false;
    std::string base = "/tmp";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--files" && i + 1 < argc)
            files = std::atoi(argv[++i]);
        else if (a == "--requests" && i + 1 < argc)
            requests = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--dir" && i + 1 < argc)
            base = argv[++i];
        else if (a == "--smoke")
            smoke = true;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(base) / ("request_bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "inbound");
    fs::create_directories(dir / "inbound-unsecure");
    for (int i = 0; i < files; ++i)
        std::ofstream(dir / (i % 2 ? "inbound" : "inbound-unsecure") / ("FILE" + std::to_string(i) + ".ZIP"))
            << i;
    auto catalog = TCatalog::Open((dir / "catalog.db").string());
    if (!catalog->Usable()) {
        std::fprintf(stderr, "catalog: %s\n", catalog->Why().c_str());
        return 1;
    }
    for (int i = 0; i < requests; ++i) {
        TRequestRecord r;
        r.board = "2:5020/" + std::to_string(i % 50);
        r.file = i % 10 == 0 ? "WANT" + std::to_string(i) + ".Z*" : "WANT" + std::to_string(i) + ".ZIP";
        r.mode = rmBink;
        r.dest = (dir / "gone.req").string();
        RecordRequest(*catalog, r);
    }
    TRequestWatch watch{{(dir / "inbound").string(), (dir / "inbound-unsecure").string()}, "", 0};
    TRequestWatcher watcher(watch);
    auto t0 = Clock::now();
    watcher.Update(*catalog);
    const double first = Ms(t0);
    const double idle = MedianMs(runs, [&] {
        auto t = Clock::now();
        watcher.Update(*catalog);
        return Ms(t);
    });
    int arrived = 0;
    const double after = MedianMs(runs, [&] {
        std::ofstream(dir / "inbound" / ("want" + std::to_string(arrived++) + ".zip")) << "x";
        auto t = Clock::now();
        watcher.Update(*catalog);
        return Ms(t);
    });
    std::printf("inbound %d files, %d open requests\n", files, requests);
    std::printf("first check      %8.2f ms\n", first);
    std::printf("nothing changed  %8.2f ms (budget 20)\n", idle);
    std::printf("a file arrived   %8.2f ms (budget 20)\n", after);
    fs::remove_all(dir);
    if (smoke) return 0;
    return idle <= 20 && after <= 20 ? 0 : 1;
}
