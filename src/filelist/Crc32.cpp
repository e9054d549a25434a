#include "filelist/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define NIVRA_CRC_CLMUL 1
#endif

namespace nivra {

namespace {

// zlib on the register form: our CRC is zlib's with both inversions undone.
uint32_t ZlibCrc(uint32_t crc, const uint8_t* p, std::size_t len) {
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

#ifdef NIVRA_CRC_CLMUL
// Carry-less multiplication folding of the reflected CRC-32 (the method of
// Gopal et al., "Fast CRC Computation for Generic Polynomials Using
// PCLMULQDQ"): four 128-bit lanes folded 64 bytes at a time, then folded to
// one lane, reduced to 64 bits and Barrett-reduced to 32. `len` is at least
// 64 and a multiple of 16; `crc` is the register value (no inversions).
#define NIVRA_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

NIVRA_CLMUL_TARGET inline __m128i load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// x multiplied by the folding constants, added to the next 128 bits.
NIVRA_CLMUL_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

NIVRA_CLMUL_TARGET uint32_t ClmulCrc(uint32_t crc, const uint8_t* buf, std::size_t len) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    __m128i x1 = _mm_xor_si128(load(buf), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(buf + 16), x3 = load(buf + 32), x4 = load(buf + 48);
    buf += 64;
    len -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    for (; len >= 64; buf += 64, len -= 64) {
        x1 = fold(x1, k, load(buf));
        x2 = fold(x2, k, load(buf + 16));
        x3 = fold(x3, k, load(buf + 32));
        x4 = fold(x4, k, load(buf + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = fold(x1, k, x2);
    x1 = fold(x1, k, x3);
    x1 = fold(x1, k, x4);
    for (; len >= 16; buf += 16, len -= 16) x1 = fold(x1, k, load(buf));
    // 128 -> 64 bits.
    __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask), k, 0x00), x2);
    // Barrett reduction to 32 bits.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask), k, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, mask), k, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool HaveClmul() {
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return have;
}
#endif

}  // namespace

uint32_t Crc32Update(uint32_t crc, const void* data, std::size_t len) {
    auto p = static_cast<const uint8_t*>(data);
#ifdef NIVRA_CRC_CLMUL
    if (len >= 64 && HaveClmul()) {
        const std::size_t bulk = len & ~static_cast<std::size_t>(15);
        crc = ClmulCrc(crc, p, bulk);
        p += bulk;
        len -= bulk;
    }
#endif
    return ZlibCrc(crc, p, len);
}

// Joining is linear in both values, so zlib's routine (written for the
// inverted form) gives the plain register value unchanged.
uint32_t Crc32Combine(uint32_t crcA, uint32_t crcB, std::size_t lenB) {
    return static_cast<uint32_t>(crc32_combine(crcA, crcB, static_cast<z_off_t>(lenB)));
}

std::size_t CountLineFeeds(const void* data, std::size_t len) {
    auto p = static_cast<const unsigned char*>(data);
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Byte lanes count matches (0xFF each, subtracted) for at most 255
    // rounds, then a sum of absolute differences folds them into totals.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= len) {
        __m128i acc = zero;
        std::size_t rounds = std::min<std::size_t>((len - i) / 16, 255);
        for (std::size_t r = 0; r < rounds; ++r, i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, lf));
        }
        __m128i sums = _mm_sad_epu8(acc, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < len; ++i) count += p[i] == '\n';
    return count;
}

}  // namespace nivra
