// Opening a list beside an arbitrary index file, then building, closing and
// reopening it: nothing may crash or read out of bounds, a table read
// back from a valid index must give what the build gave, and loading on
// several threads must give what loading on one gives.
//
// Input: byte 0 flags (bit 0 DOS build, bit 1 make the index header fit
// the list, bit 2 CREATEINDEX, bit 3 long names, bit 4 short addresses),
// bytes 1-2 the list's length (little-endian), then the list, then the
// index file.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "filelist/AreaTemplate.h"
#include "filelist/Crc32.h"
#include "filelist/EntryParser.h"
#include "filelist/IndexFile.h"
#include "filelist/ListStore.h"
#include "platform/DosTime.h"
#include "platform/Profile.h"

namespace {

using namespace nivra;

const char* const kTemplates =
    "[TEMPLATE Frame]\n=====~i\n Area: ~A\n Node: ~Q\n=====~i\n[END]\n"
    "[TEMPLATE Dashes]\n--- ~A:20 ~q\n---~i\n[END]\n"
    "[TEMPLATE Numbered]\n~d. ~A~i\n[END]\n";

const std::string& Dir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/nivra-fuzz-store-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return std::string(d != nullptr ? d : "/tmp");
    }();
    return dir;
}

void Write(const std::string& path, const uint8_t* p, size_t n) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    if (n > 0) std::fwrite(p, 1, n, f);
    std::fclose(f);
}

// Header fields that match the list and the settings, so the records
// themselves get used.
void FitHeader(std::vector<uint8_t>& idx, const std::string& list, const TAreaTemplates& templates,
               const ParserSwitches& switches) {
    if (idx.size() < kIndexHeaderSize) idx.resize(kIndexHeaderSize);
    struct stat st {};
    if (::stat(list.c_str(), &st) != 0) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    if (std::FILE* f = std::fopen(list.c_str(), "rb")) {
        size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
        bytes.resize(got);
        std::fclose(f);
    }
    TIndexHeader h = DecodeIndexHeader(idx.data());
    h.ListSize = static_cast<int32_t>(st.st_size);
    h.ListTime = static_cast<int32_t>(PackDosDateTime(st.st_mtime));
    h.ListCRC = Crc32Update(0, bytes.data(), bytes.size());
    h.Fingerprint = CurrentFingerprint(&templates, switches);
    h.BodyCRC = Crc32Update(0, idx.data() + kIndexHeaderSize, idx.size() - kIndexHeaderSize);
    EncodeIndexHeader(h, idx.data());
}

std::string Summary(const TListStore& s) {
    std::string out = std::to_string(s.LineCount()) + " " + std::to_string(s.MaxLineLen()) + "\n";
    for (const TAreaRec& a : s.Areas)
        out += std::to_string(a.FirstLine) + " " + a.Name + " " + FormatAddress(a.Address) + "\n";
    for (const FtnAddress& a : s.Addresses.Items()) out += FormatAddress(a) + ",";
    for (int32_t n = 0; n < s.LineCount(); ++n) {
        TLineInfo info;
        s.GetLine(n, info);
        if (info.Text.size() > 251) std::abort();
        out += static_cast<char>(info.TypeFlags);
    }
    return out;
}

// Every record byte for byte.
std::string Records(const TListStore& s) {
    std::string out;
    for (int32_t n = 0; n < s.LineCount(); ++n) {
        const TLineRec r = s.GetLineRec(n);
        out += std::to_string(r.TypeFlags) + " " + std::to_string(r.Length) + " " + std::to_string(r.Offset) +
               " " + std::to_string(r.ScanStart) + " " + std::to_string(r.SizeCol) + " " +
               std::to_string(r.DateCol) + " " + std::to_string(r.DescCol) + " " + std::to_string(r.Size) +
               "\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const TAreaTemplates templates = ParseTemplates(kTemplates);
    const uint8_t flags = data[0];
    size_t listLen = std::min<size_t>(static_cast<size_t>(data[1] | data[2] << 8), size - 3);
    const uint8_t* list = data + 3;
    std::vector<uint8_t> idx(list + listLen, data + size);
    ScopedBuildProfile profile(flags & 1 ? BuildKind::Dos : BuildKind::Os2);
    const ParserSwitches switches{(flags & 16) != 0, (flags & 8) != 0, flags & 32 ? -1 : 0};
    const uint32_t options = flags & 4 ? stoCreateIndex : 0;
    const std::string listName = Dir() + "/list.txt";
    const std::string indexName = IndexNameFor(listName);
    Write(listName, list, listLen);
    if (flags & 2) FitHeader(idx, listName, templates, switches);
    Write(indexName, idx.data(), idx.size());
    {
        TListStore s;
        s.SetTemplates(&templates);
        s.SetSwitches(switches);
        if (s.Init(listName, options))
            Summary(s);
        else if (listLen != 0)
            std::abort();
    }
    ::unlink(indexName.c_str());
    // Pieces of a few bytes on three threads: every way a piece can end
    // inside a line or a header; the result must be the single thread's.
    const int threads = 3;
    const size_t piece = 1 + data[1] % 61;
    std::string parallel;
    {
        TListStore s;
        s.SetTemplates(&templates);
        s.SetSwitches(switches);
        s.SetThreads(threads, piece);
        if (!s.Init(listName, stoEraseIndex)) return 0;
        parallel = Summary(s) + Records(s);
    }
    std::string built;
    {
        TListStore s;
        s.SetTemplates(&templates);
        s.SetSwitches(switches);
        s.SetThreads(1);
        if (!s.Init(listName, stoCreateIndex)) return 0;
        built = Summary(s);
        if (parallel != built + Records(s)) std::abort();
    }
    TListStore again;
    again.SetTemplates(&templates);
    again.SetSwitches(switches);
    again.SetThreads(threads, piece);
    if (!again.Init(listName, stoCreateIndex) || !again.IndexReused()) std::abort();
    if (Summary(again) != built) std::abort();
    return 0;
}
