#pragma once
// A loaded TListStore as the search model's line source (Search.h).

#include "filelist/ListStore.h"
#include "filelist/Search.h"

namespace nivra {

class TListStoreSource : public TSearchSource {
public:
    explicit TListStoreSource(const TListStore& store) : store_(store) {}
    std::int32_t LineCount() const override { return store_.LineCount(); }
    TSearchLine Line(std::int32_t n) const override {
        const TLineRec r = store_.GetLineRec(n);
        return TSearchLine{store_.LineText(n), r.TypeFlags, r.SizeCol};
    }

private:
    const TListStore& store_;
};

}  // namespace nivra
