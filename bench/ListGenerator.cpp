/*
 * Writes a made-up board file list of a requested length, as large input for benchmarks.
 * WriteGeneratedList drives the work: it puts down a fixed header, then loops over area headers,
 * entries and continuation lines, gathering them in one buffer that goes to the file about a
 * megabyte at a time. The helpers append to the caller's string and draw from one shared Rng, so
 * adding or dropping a draw changes the text that follows.
 */
#include "ListGenerator.h"

#include <cstdio>
#include <string>

namespace nivra::bench {

// Mirrors the four-line area header built in WriteGeneratedList (frame, Area, Node, frame); change
// the two together.
const char* const kGeneratedTemplates =
    "[TEMPLATE Generated frame]\n"
    "=====~i\n"
    " Area: ~A\n"
    " Node: ~Q\n"
    "=====~i\n"
    "[END]\n";

namespace {

class Rng {
public:
    // Xorshift cannot leave a zero state, so the added 1 lets seed 0 start from 1.
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint32_t s_;
};

const char* const kWords[] = {"utility", "archive", "viewer", "editor",    "for",      "DOS",
                              "OS/2",    "fast",    "new",    "version",   "with",     "source",
                              "game",    "update",  "patch",  "driver",    "network",  "mail",
                              "tosser",  "BBS",     "door",   "shareware", "freeware", "beta"};
// "Программа для", "архив", "обновление" and "русский" in code page 866.
const char* const kCyrillic[] = {"\x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0 \xA4\xAB\xEF", "\xA0\xE0\xE5\xA8\xA2",
                                 "\xAE\xA1\xAD\xAE\xA2\xAB\xA5\xAD\xA8\xA5", "\xE0\xE3\xE1\xE1\xAA\xA8\xA9"};
const char* const kExt[] = {"ZIP", "ARJ", "RAR", "LZH", "EXE", "TXT", "DOC"};

void Description(Rng& r, std::string& out, int words) {
    for (int i = 0; i < words; ++i) {
        out += ' ';
        // The bounds 4 and 24 are the lengths of the two word tables and must follow them.
        out += r.Below(6) == 0 ? kCyrillic[r.Below(4)] : kWords[r.Below(24)];
    }
}

void SizeToken(Rng& r, std::string& out) {
    uint32_t v = 1 + r.Below(999999);
    char buf[32];
    // With v = 234567 the four forms are 234567, 235,567, 568K and 8.7M; adding 1 keeps the
    // leading part above zero.
    switch (r.Below(4)) {
        case 0:
            std::snprintf(buf, sizeof buf, "%u", v);
            break;
        case 1:
            std::snprintf(buf, sizeof buf, "%u,%03u", v / 1000 + 1, v % 1000);
            break;
        case 2:
            std::snprintf(buf, sizeof buf, "%uK", v % 9000 + 1);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%u.%uM", v % 40 + 1, v % 10);
            break;
    }
    out += buf;
}

void Entry(Rng& r, std::string& out) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%c%05u.%s", 'A' + r.Below(26), 'A' + r.Below(26), r.Below(100000),
                  kExt[r.Below(7)]);
    out += name;
    const std::size_t used = std::string(name).size();
    out.append(used < 13 ? 14 - used : 1, ' ');
    SizeToken(r, out);
    char date[16];
    std::snprintf(date, sizeof date, " %02u-%02u-%02u", 1 + r.Below(12), 1 + r.Below(28), 90 + r.Below(8));
    out += date;
    Description(r, out, 3 + static_cast<int>(r.Below(5)));
}

void Header(std::string& out) {
    out += "\r\n      Station BBS  *  The Files Of The Station  *  2:5020/1234\r\n";
    out += "      Also reachable as 2:5020/1235.1 and 5020/1236\r\n";
    out += "      Sysop: Ivan Sidorov, phone +7-095-000-0000, 24h, V.34\r\n\r\n";
}

}  // namespace

bool WriteGeneratedList(const std::string& path, int64_t lines, uint32_t seed) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    Rng r(seed);
    std::string buf;
    buf.reserve(1 << 20);
    int64_t n = 0;
    Header(buf);
    n += 5;
    int area = 0;
    while (n < lines) {
        // Area headers fall at n = 5, 3005, 6005 and so on. One that would run past the requested
        // count is left out, and ordinary lines fill the rest.
        if ((n - 5) % 3000 == 0 && n + 4 <= lines) {
            buf += "=========================================================\r\n";
            buf += " Area: Files group " + std::to_string(++area) + "\r\n";
            buf += area % 3 == 0 ? std::string(" Node: none\r\n")
                                 : " Node: 2:5020/" + std::to_string(1000 + area) + "\r\n";
            buf += "=========================================================\r\n";
            n += 4;
            continue;
        }
        if (r.Below(5) == 0) {
            buf.append(31, ' ');
            buf += '|';
            Description(r, buf, 4 + static_cast<int>(r.Below(4)));
        } else {
            std::string line;
            Entry(r, line);
            buf += line;
        }
        buf += "\r\n";
        ++n;
        // The 512 bytes of slack let the next line or area header fit without growing the reserved
        // buffer.
        if (buf.size() > (1u << 20) - 512) {
            if (std::fwrite(buf.data(), 1, buf.size(), f) != buf.size()) break;
            buf.clear();
        }
    }
    bool ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
    // fclose comes first so that the file is closed even after a failed write; its own failure
    // counts too, because it flushes buffered data.
    return std::fclose(f) == 0 && ok;
}

}  // namespace nivra::bench
