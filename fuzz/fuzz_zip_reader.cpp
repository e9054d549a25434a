// Fuzzes the built-in ZIP reader: any bytes as an archive. The reader must
// stay inside the bytes (the sanitizers watch), end, keep to its member
// limit and never offer a name that could leave the temporary directory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "archive/ArchiveReaders.h"
#include "process/TempFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nivra;
    const TMemorySource src({data, size});
    const std::vector<TArchiveMember> members = ReadZipMembers(src);
    if (members.size() > static_cast<size_t>(kMaxBuiltinMembers)) std::abort();
    for (const TArchiveMember& m : members)
        if (m.attr != kMemberAttr || MemberFileName(m.name).empty()) std::abort();
    return 0;
}
