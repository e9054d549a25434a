// Fuzzes the configuration reader and the helpers it stands on: the input
// is parsed as a configuration file under both builds' limits, every entry
// is looked up and dumped, the KEY lines are loaded into key tables, and
// the same bytes go through ExtractWord and DecodeLiteral.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "config/Config.h"
#include "config/KeyTable.h"
#include "config/Strings.h"
#include "platform/Profile.h"

namespace {

using namespace nivra;

void Check(bool ok) {
    if (!ok) std::abort();
}

void WalkTable() {
    Check(SectionTableSize() <= Profile().maxSections);
    for (int s = 0; s < SectionTableSize(); ++s) {
        SelectSection(s);
        Check(SelectedSection() == s);
        for (int k = 0; k < Profile().maxKeys + 1; ++k) {
            const int count = GetValueCount(k);
            if (count < 0) break;
            for (int n = 0; n <= count + 1; ++n) {
                const ConfigCell cell = GetValue(k, n);
                const int kind = GetValueType(k, n);
                Check(kind >= 0 && kind <= vkList);
                if (count > 1 && (n < 1 || n > count)) Check(cell.IsNone());
            }
        }
    }
    std::ostringstream dump;
    DumpConfig(dump);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        ScopedBuildProfile profile(kind);
        LoadConfigText(text);
        WalkTable();
        KeyTable table = CreateKeyTable(ViewerDefaultKeys());
        LoadKeys(table, "VIEWER");
        Check(table.Lookup(0x4100) == CreateKeyTable(ViewerDefaultKeys()).Lookup(0x4100));  // F7 keeps SEARCH
    }
    const std::string line(text.substr(0, kMaxStr));
    for (int n = 1; n <= 4; ++n) ExtractWord(n, line);
    DecodeLiteral(line);
    InitStrings();
    for (int n = 1; n <= 4; ++n) ExtractWord(n, line);
    return 0;
}
