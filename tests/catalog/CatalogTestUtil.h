#pragma once
// Lists of the catalog tests: a board's weekly list written from a table of
// entries, loaded as the viewer loads it, and its entries as recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/CatalogEntries.h"
#include "filelist/AreaTemplate.h"
#include "filelist/ListStore.h"
#include "filelist/StoreTestUtil.h"
#include "support/TempDir.h"

namespace nivra::cattest {

struct Entry {
    std::string name;
    std::string size;
    std::string date;
    std::string desc = "Some program";
};

// The board's header (with its address), then the entries, one a line.
inline std::string ListText(const std::string& address, const std::vector<Entry>& entries) {
    std::string text = "                Files of The Test Board, " + address + "\n\n";
    for (const Entry& e : entries) {
        std::string line = e.name;
        line.resize(13, ' ');
        std::string size = e.size;
        while (size.size() < 9) size.insert(size.begin(), ' ');
        text += line + size + "  " + e.date + "  " + e.desc + "\n";
    }
    return text;
}

// A framed area header with its own board (DFS lists), as the store's tests
// write them.
using storetest::FrameHeader;
using storetest::kFrameTemplates;

inline std::string EntryLines(const std::vector<Entry>& entries) {
    std::string text = ListText("", entries);
    return text.substr(text.find("\n\n") + 2);
}

// A loaded list; templates only for DFS lists.
struct Loaded {
    std::unique_ptr<TListStore> store;
    TCatalogList list;
};

inline Loaded Load(const std::string& path, const TAreaTemplates* templates = nullptr) {
    Loaded l;
    l.store = std::make_unique<TListStore>();
    l.store->SetTemplates(templates);
    EXPECT_TRUE(l.store->Init(path, 0)) << path;
    l.list = CatalogListOf(*l.store, path, FtnAddress{});
    return l;
}

// Writes `text` as `name` in its own subdirectory `week` and loads it.
inline Loaded WriteAndLoad(const test::TempDir& dir, const std::string& week, const std::string& name,
                           const std::string& text, const TAreaTemplates* templates = nullptr) {
    const std::string rel = week + "/" + name;
    EXPECT_TRUE(dir.Write(rel, text));
    return Load(dir.File(rel), templates);
}

// The names on the given lines of a loaded list.
inline std::vector<std::string> NamesAt(const Loaded& l, const std::vector<int32_t>& lines) {
    std::vector<std::string> names;
    for (int32_t line : lines)
        for (const TCatalogEntry& e : l.list.entries)
            if (e.line == line) names.push_back(e.name);
    return names;
}

}  // namespace nivra::cattest
