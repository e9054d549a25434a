// The nodelist's cost: indexing a real-sized nodelist (generated in the
// distribution format) against `grep -c ,` over the same file, and a
// lookup by address.
//   nodelist_bench [--entries N] [--runs N] [--dir DIR] [--smoke]

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "nodelist/Nodelist.h"
#include "nodelist/NodelistScan.h"

using namespace nivra;
using namespace nivra::bench;

namespace {

// Zones of regions of nets of hubs of nodes, flags as real lists carry
// them, CR LF, comments and the end-of-file byte.
std::string Generate(int entries, std::vector<FtnAddress>& sample) {
    std::ostringstream out;
    out << ";A FidoNet Nodelist for Friday, January 1, 2027 -- Day number 001 : 00000\r\n;\r\n";
    // The fixed seed and mt19937's defined sequence give the same text on every run with the same
    // entry count.
    std::mt19937 rng(42);
    // Counts node lines only; the Zone, Region and Host lines come on top. The loops below make at
    // most 4 x 8 x 12 x 120 = 46080 nodes, even when more are asked for.
    int written = 0;
    for (int zone = 1; zone <= 4 && written < entries; ++zone) {
        out << "Zone," << zone << ",Zone_" << zone
            << "_Coordinator,Somewhere,Zone_Sysop,-Unpublished-,300,CM,IBN,INA:z" << zone
            << ".example.org\r\n";
        for (int region = 10; region < 90 && written < entries; region += 10) {
            out << "Region," << zone * 100 + region << ",Region_" << region
                << ",Somewhere,Reg_Sysop,1-555-0000,9600,CM,XA\r\n";
            for (int net = 0; net < 12 && written < entries; ++net) {
                // Unique across the list: regions lie 100 apart and hold 12 nets each, so zone 2,
                // region 30, net 5 gives 2305. The largest, 4811, fits the int16_t of an address.
                const int netNo = zone * 1000 + region * 10 + net;
                out << "Host," << netNo << ",Net_" << netNo << ",City_" << netNo
                    << ",Host_Sysop,1-555-1111,9600,CM,XA,IBN\r\n";
                for (int node = 1; node <= 120 && written < entries; ++node, ++written) {
                    // Drawn for hubs too, so a hub with k = 0 keeps the Hub keyword but gets the
                    // unpublished phone. Other nodes with k from 3 to 9 have an empty keyword, and
                    // their lines start with a comma.
                    const int k = int(rng() % 10);
                    out << (node % 40 == 0 ? "Hub"
                            : k == 0       ? "Pvt"
                            : k == 1       ? "Hold"
                            : k == 2       ? "Down"
                                           : "")
                        << ',' << node << ",Board_Number_" << written << ",City_" << netNo << ",Sysop_Name_"
                        << written << (k == 0 ? ",-Unpublished-,300," : ",1-555-123-4567,9600,")
                        << "CM,XA,V34,V42B,IBN,INA:bbs" << written << ".example.org,U,ENC\r\n";
                    // The first node, written = 0, is taken, so the sample has an address as soon
                    // as one node exists; main needs that for its lookups. The default 40000 nodes
                    // give 413 addresses.
                    if (written % 97 == 0) {
                        FtnAddress a;
                        a.Zone = int16_t(zone), a.Net = int16_t(netNo), a.Node = int16_t(node);
                        sample.push_back(a);
                    }
                }
            }
        }
    }
    out << "\x1a";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    int entries = 40000, runs = 7;
    bool smoke = false;
    std::string dir = "/tmp";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--entries") && i + 1 < argc)
            entries = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc)
            dir = argv[++i];
        else if (!std::strcmp(argv[i], "--smoke"))
            smoke = true;
    }
    std::vector<FtnAddress> sample;
    const std::string text = Generate(entries, sample);
    const std::string work = dir + "/nodelist-bench-" + std::to_string(::getpid());
    const std::string path = work + "/NODELIST.001";
    if (std::system(("mkdir -p '" + work + "'").c_str()) != 0) return 1;
    // The temporary stream closes at the end of this statement, so the text is flushed before grep
    // and TNodelist read the file.
    std::ofstream(path, std::ios::binary) << text;

    const double grep = MedianMs(runs, [&] { return TimedShell("grep -c , '" + path + "' >/dev/null"); });
    // From nothing to every address answerable: read, scan, sort, index kept.
    int listed = 0;
    // Clearing the state in each run, before the clock starts, makes every run index from nothing.
    // The check lookup comes after the time is taken, and the last run leaves its state behind for
    // the reopen below.
    const double index = MedianMs(runs, [&] {
        if (std::system(("rm -rf '" + work + "/state'").c_str()) != 0) return 0.0;
        const auto t0 = Clock::now();
        TNodelist list({path}, work + "/state");
        list.WaitReady(60000);
        const double ms = Ms(t0);
        listed = list.Lookup(sample.front()).Answer == NodeAnswer::Listed ? 1 : 0;
        return ms;
    });
    // Works on the text already in memory, so no file reading is counted. The -1 for an empty
    // result sorts first and reaches the median only when more than half the runs found nothing.
    const double scan = MedianMs(runs, [&] {
        const auto t0 = Clock::now();
        const TNodelistScan result = ScanNodelist(text);
        const double ms = Ms(t0);
        return result.Records.empty() ? -1.0 : ms;
    });
    // Reopened: the index kept from before answers without a scan.
    const double reopen = MedianMs(runs, [&] {
        const auto t0 = Clock::now();
        TNodelist list({path}, work + "/state");
        list.WaitReady(60000);
        return Ms(t0);
    });
    // Opened and waited for before the clock starts, so that only the lookups are timed.
    TNodelist list({path}, work + "/state");
    list.WaitReady(60000);
    const int lookups = smoke ? 1000 : 200000;
    int found = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < lookups; ++i)
        found += list.Lookup(sample[std::size_t(i) % sample.size()]).Answer == NodeAnswer::Listed;
    const double perLookupUs = Ms(t0) * 1000.0 / lookups;

    std::printf("nodelist index %d entries: %.2f ms; grep -c , %.2f ms; ratio %.2f (goal <= 2)\n", entries,
                index, grep, index / grep);
    std::printf("nodelist scan in memory: %.2f ms\n", scan);
    std::printf("nodelist reopen with its index: %.2f ms\n", reopen);
    std::printf("nodelist lookup: %.2f us (goal < 10)\n", perLookupUs);
    if (std::system(("rm -rf '" + work + "'").c_str()) != 0) return 1;
    // Success needs the sampled addresses to be found, both in the last index run and in the timed
    // loop; the goals printed above do not affect it.
    return listed == 1 && found == lookups ? 0 : 1;
}
