#pragma once
// Area detection for one indexing (or index read-back) pass.
//
// The pass feeds every line it classifies, in order, with Detect(n, text).
// Until a template has matched, templates are tried in table order, and only
// for n < 300; afterwards only the template that matched. A match of a
// template of k lines at n means lines n .. n+k-1 form the header: the pass
// marks them ltAreaHeader (keeping their other record fields), stores the
// returned TAreaRec into its Areas, inserts the area's address (zone > 0)
// into its address list, and goes on with line n + k.
//
// Lines n+1 .. n+k-1 are fetched through the callback given at
// construction, in increasing order and only when the lines before them
// matched; the pass scans them (raising its highest scanned line) and
// returns their text. A returned view must stay valid until the next fetch
// or until Detect returns.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "filelist/AreaCollection.h"
#include "filelist/AreaMatch.h"
#include "filelist/AreaTemplate.h"

namespace nivra {

class TAreaDetector {
public:
    using LineFetch = std::function<std::string_view(std::int32_t line)>;

    static constexpr std::int32_t kSearchLines = 300;

    // `templates` may be null (no areas) and must outlive the detector.
    TAreaDetector(const TAreaTemplates* templates, std::int32_t lineCount, LineFetch fetch);

    // 0 when no header starts at line n; otherwise the header's line count,
    // with `area` filled (Name, FirstLine = n, Address, Template).
    int Detect(std::int32_t n, std::string_view text, TAreaRec& area);

    // Number of the template chosen in this pass, 0 while none matched.
    int ChosenTemplate() const { return chosen_; }

    // Once a template is chosen: false when a line of `length` bytes that
    // starts with `first` cannot begin a header, so that Detect would
    // return 0 and leave nothing behind; a pass may then skip the line
    // without even reading its text.
    bool MayStart(std::size_t length, unsigned char first) const;

    // Whether addresses in headers may be short forms (the list's
    // SHORTADDRESS); not by default.
    void SetShortForms(bool on) { capture_.shortForms = on; }
    // The list is UTF-8: templates count its characters, not bytes.
    void SetUtf8(bool on) { capture_.utf8 = on; }

private:
    bool TryTemplate(int number, std::int32_t n, std::string_view text);
    void MakeArea(int number, std::int32_t n, TAreaRec& area);

    const TAreaTemplates* templates_;
    std::int32_t lineCount_;
    LineFetch fetch_;
    TAreaCapture capture_;
    int chosen_ = 0;
};

}  // namespace nivra
