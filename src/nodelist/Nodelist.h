#pragma once
// The nodelist behind every address: the configured nodelist and point
// list, each read once into its index (in the background, so the screen
// never waits for it) and answered from there in O(log n). A file replaced
// while the program runs is indexed again; until the new index is whole the
// old version answers, so an answer never mixes two versions.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "nodelist/NodeEntry.h"
#include "nodelist/NodelistIndex.h"

namespace nivra {

// What a lookup found.
enum class NodeAnswer {
    Unconfigured,  // no nodelist or point list is set up
    Pending,       // the index is still being built: ask again soon
    NotListed,
    Listed,
};

struct TNodeLookup {
    NodeAnswer Answer = NodeAnswer::Unconfigured;
    TNodeEntry Entry;  // with Listed
};

// The file a NODELIST or POINTLIST setting names: the file itself, or in a
// directory the newest of its BASE.nnn files (day numbers; a number far
// below the highest is taken as one of the next year). Empty when there is
// none. `base` is the name before the dot, matched without regard to case.
std::string ResolveNodelistFile(const std::string& setting, const std::string& base);

class TNodelist {
public:
    // `files`: the nodelist and point list (resolved, either may be empty);
    // `indexDir`: where the index files are kept (made when missing).
    TNodelist(std::vector<std::string> files, std::string indexDir);
    ~TNodelist();
    TNodelist(const TNodelist&) = delete;
    TNodelist& operator=(const TNodelist&) = delete;

    // Never waits for a build; starts one when a file is new or changed.
    TNodeLookup Lookup(const FtnAddress& address);
    // Waits at most `ms` for every file to be indexed (tools and tests).
    bool WaitReady(int ms);
    // What went wrong since the last call, each problem once ("NODELIST.365:
    // No such file or directory").
    std::vector<std::string> TakeProblems();

private:
    struct TSnapshot;
    struct TSource;
    void Refresh(TSource& s);
    void Build(TSource& s);
    std::vector<std::unique_ptr<TSource>> sources_;
    std::string indexDir_;
    std::mutex mutex_;
    std::condition_variable built_;  // a build ended
    std::vector<std::string> problems_;
};

}  // namespace nivra
