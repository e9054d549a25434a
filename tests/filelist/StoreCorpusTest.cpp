#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StoreTestUtil.h"
#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"
#include "platform/Profile.h"
#include "support/TestPaths.h"

namespace nivra {
namespace {

using namespace storetest;

// Real board lists load with plausible entries and header addresses, in
// both builds, and read back from their index the same way. The lists are
// copied to a scratch directory, so no index lands beside the originals.
TEST(ListStoreCorpus, RealListsLoadWithPlausibleContent) {
    NIVRA_SKIP_WITHOUT_SHARED();
    const std::string dirName = test::SharedCorpusDir() + "/real";
    struct Case {
        const char* file;
        int minEntries;
        const char* firstAddress;     // "" when the header names none
        const char* firstAddressDos;  // the DOS parser may take a header line for an entry
    };
    const Case cases[] = {
        {"beehive-availist.txt", 1400, "3:714/406", "3:714/406"},
        // "FidoNet 1:170/609 - ..." is a 1-byte entry to the DOS parser.
        {"bigdreams-170-609-listem.txt", 1500, "1:170/609,160:90/100,1:170/500,", ""},
        {"datastorm-bbsfiles.txt", 250, "", ""},
        {"libertybell-handmade.txt", 60, "", ""},
        {"nevernever-febbs-2-200-509.txt", 1400, "2:200/509", "2:200/509"},
        {"psychotronic-availist-cp437.txt", 500, "", ""},
        {"superhackerdocs-files-bbs.txt", 0, "", ""},  // FILES.BBS without sizes
        {"znode62-690-718.txt", 30, "3:690/718,48:310/503,48:9/84,", "3:690/718"},
    };
    ScratchDir scratch;
    for (const Case& c : cases) {
        const std::string src = dirName + "/" + c.file;
        if (!Exists(src)) continue;
        const std::string copy = scratch.File(c.file);
        std::filesystem::copy_file(src, copy, std::filesystem::copy_options::overwrite_existing);
        for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
            SCOPED_TRACE(std::string(c.file) + (kind == BuildKind::Dos ? " DOS" : " OS/2"));
            ScopedBuildProfile profile(kind);
            std::filesystem::remove(IndexNameFor(copy));
            int entries[2] = {0, 0};
            std::string addresses[2];
            for (int round = 0; round < 2; ++round) {
                RecordingStore s;
                s.SetTemplates(nullptr);
                ASSERT_TRUE(s.Init(copy, stoCreateIndex));
                EXPECT_EQ(s.IndexReused(), round == 1);
                for (int32_t n = 0; n < s.LineCount(); ++n)
                    entries[round] += s.GetLineRec(n).Type() == ltFileEntry;
                for (const FtnAddress& a : s.Addresses.Items()) addresses[round] += FormatAddress(a) + ",";
                EXPECT_LE(s.MaxLineLen(), 251);
            }
            EXPECT_GE(entries[0], c.minEntries);
            EXPECT_EQ(entries[0], entries[1]);
            EXPECT_EQ(addresses[0], addresses[1]);
            const std::string first = kind == BuildKind::Dos ? c.firstAddressDos : c.firstAddress;
            EXPECT_EQ(addresses[0].substr(0, first.size()), first);
            if (first.empty()) {
                EXPECT_EQ(addresses[0], "");
            }
        }
    }
}

}  // namespace
}  // namespace nivra
