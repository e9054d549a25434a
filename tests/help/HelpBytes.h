#pragma once
// Help files built byte by byte, so tests can write exactly the damage they
// want: a header, topic objects and an index, with every count and offset
// under the test's control.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "help/HelpFile.h"

namespace nivra::test {

inline void Long(std::string& s, int32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
}

struct RawPara {
    std::string text;
    bool wrap = false;
};
struct RawRef {
    int32_t target, offset;
    uint8_t length;
};

// A topic object: type code, paragraphs, cross references.
inline std::string TopicObject(const std::vector<RawPara>& paras, const std::vector<RawRef>& refs = {},
                               int32_t type = kHelpTopicType) {
    std::string s;
    Long(s, type);
    Long(s, int32_t(paras.size()));
    for (const RawPara& p : paras) {
        Long(s, int32_t(p.text.size()));
        s.push_back(p.wrap ? 1 : 0);
        s += p.text;
    }
    Long(s, int32_t(refs.size()));
    for (const RawRef& r : refs) {
        Long(s, r.target);
        Long(s, r.offset);
        s.push_back(char(r.length));
    }
    return s;
}

// A whole file: the objects from offset 12 in order, then the index. Each
// entry of `index` is the number of an object (from 0), or -1 for none.
inline std::string HelpFileBytes(const std::vector<std::string>& objects, std::vector<int> index = {}) {
    if (index.empty())
        for (size_t i = 0; i < objects.size(); ++i) index.push_back(int(i));
    std::string s = "FBHF";
    Long(s, 0);
    Long(s, 0);
    std::vector<int32_t> at;
    for (const std::string& o : objects) {
        at.push_back(int32_t(s.size()));
        s += o;
    }
    const auto indexPos = int32_t(s.size());
    Long(s, kHelpIndexType);
    Long(s, int32_t(index.size()));
    for (int i : index) Long(s, i < 0 ? 0 : at[size_t(i)]);
    std::string size, pos;
    Long(size, int32_t(s.size() - 8));
    Long(pos, indexPos);
    s.replace(4, 4, size);
    s.replace(8, 4, pos);
    return s;
}

inline std::unique_ptr<THelpFile> FromBytes(std::string bytes) {
    return std::make_unique<THelpFile>(std::make_unique<TMemoryHelpStream>(std::move(bytes)));
}

// The text of every display line of a topic.
inline std::vector<std::string> Lines(THelpTopic& t) {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= t.CountLines(); ++i) out.push_back(t.LineText(i));
    return out;
}

}  // namespace nivra::test
