// Reading an arbitrary help file: the header, the index and every topic it
// names (and some it does not), wrapped at several widths, with every line
// and every cross reference asked for. Nothing may crash, hang or allocate
// beyond what the input's size justifies; lines stay within 255
// characters and references land on lines the topic has.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "help/HelpFile.h"

namespace {

using namespace nivra;

void Check(bool ok) {
    if (!ok) std::abort();
}

void Exercise(THelpTopic& t) {
    for (int width : {1, 46, 78}) {
        t.SetWrapWidth(width);
        const int32_t lines = t.CountLines();
        Check(lines >= 0);
        for (int32_t n = 1; n <= lines + 1; ++n) {
            const std::string line = t.LineText(n);
            Check(line.size() <= 255);
            Check(n <= lines || line.empty());
        }
        for (int i = 0; i <= t.CrossRefCount() + 1; ++i) {
            int column = 0, length = 0;
            int32_t line = 0, target = 0;
            t.CrossRefAt(i, column, line, length, target);
            if (i >= 1 && i <= t.CrossRefCount()) {
                Check(line >= 1 && line <= lines);
                Check(column >= 0 && length >= 1);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    THelpFile file(
        std::make_unique<TMemoryHelpStream>(std::string(reinterpret_cast<const char*>(data), size)));
    const int32_t count = file.Index().Count();
    Check(count >= 0 && int64_t(count) * 4 <= int64_t(size));
    for (int32_t i : {-1, 0, 1, 2, count - 1, count, INT32_MAX}) {
        auto topic = file.GetTopic(i);
        Check(topic != nullptr);
        Exercise(*topic);
    }
    for (int32_t i = 3; i < count && i < 64; ++i) Exercise(*file.GetTopic(i));
    return 0;
}
