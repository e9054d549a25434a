#include "filelist/Crc32.h"

#include <zlib.h>

#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nivra {

uint32_t Crc32Update(uint32_t crc, const void* data, std::size_t len) {
    auto p = static_cast<const Bytef*>(data);
    uLong z = ~static_cast<uLong>(crc) & 0xFFFFFFFFu;
    while (len > 0) {
        // zlib takes a uInt length; feed huge ranges in slices.
        uInt part = len > UINT_MAX / 2 ? UINT_MAX / 2 : static_cast<uInt>(len);
        z = crc32(z, p, part);
        p += part;
        len -= part;
    }
    return ~static_cast<uint32_t>(z);
}

std::size_t CountLineFeeds(const void* data, std::size_t len) {
    auto p = static_cast<const unsigned char*>(data);
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= len; i += 16) {
        __m128i v;
        std::memcpy(&v, p + i, sizeof v);
        count += static_cast<std::size_t>(__builtin_popcount(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))));
    }
#endif
    for (; i < len; ++i) count += p[i] == '\n';
    return count;
}

}  // namespace nivra
