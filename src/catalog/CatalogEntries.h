#pragma once
// A loaded list's file entries as the catalog keeps them, taken in two
// steps so that a viewer can record a large list without waiting for it:
// the snapshot reads the line table on the owner's thread (tagging changes
// the records' flag bytes there), one pass over the records; the read takes
// names, dates and descriptions from the list's text, on any thread, while
// the store stays loaded. The text is never changed after the load.
//
// The board of a list is the To address of its settings, else the first
// address its header names; in DFS mode each area with an address of its
// own is that board's. The viewer's To dialog does not change it, so that
// the viewer and nivra-list know a list by the same board.

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "ftn/FtnAddress.h"

namespace nivra {

class TListStore;

struct TEntrySnapshot {
    struct Ref {
        int32_t line = 0;
        uint16_t board = 0;
        uint8_t sizeCol = 0;
        uint8_t dateCol = 0;
        uint8_t descCol = 0;
        int64_t size = 0;
    };
    std::string name;
    std::string path;
    uint32_t crc = 0;
    std::vector<std::string> boards{""};
    std::vector<Ref> refs;
    std::vector<std::pair<int32_t, std::string>> areas;
};

// `to` is the settings' To address (zone 0: none).
TEntrySnapshot SnapshotEntries(const TListStore& store, const std::string& path, const FtnAddress& to);
TCatalogList ReadEntries(const TListStore& store, const TEntrySnapshot& snapshot);
// Both steps at once.
TCatalogList CatalogListOf(const TListStore& store, const std::string& path, const FtnAddress& to);

}  // namespace nivra
