// Compiling arbitrary help source and reading the result back: the
// compiler either reports errors (and writes nothing) or writes a file the
// reader takes whole, every topic present under its number and every cross
// reference kept and pointing at a topic that exists.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "help/HelpCompiler.h"
#include "help/HelpFile.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nivra;
    const THelpCompileResult r =
        CompileHelp({{"fuzz.txt", std::string(reinterpret_cast<const char*>(data), size)}});
    if (!r.errors.empty()) {
        Check(r.bytes.empty());
        return 0;
    }
    THelpFile file(std::make_unique<TMemoryHelpStream>(r.bytes));
    Check(file.Ok() && !file.Modified());
    std::set<int32_t> numbers;
    for (const THelpTopicName& t : r.topics) numbers.insert(t.number);
    for (int32_t n : numbers) {
        Check(file.Index().Position(n) > 0);
        auto topic = file.GetTopic(n);
        topic->SetWrapWidth(46);
        for (const THelpCrossRef& ref : topic->CrossRefs()) Check(numbers.count(ref.target) == 1);
        for (int i = 1; i <= topic->CrossRefCount(); ++i) {
            int column = 0, length = 0;
            int32_t line = 0, target = 0;
            topic->CrossRefAt(i, column, line, length, target);
            Check(line >= 1 && line <= topic->CountLines());
        }
    }
    return 0;
}
