#pragma once
// CRC-32 of lists and index bodies: the reflected polynomial 0xEDB88320,
// start value 0 and no final inversion ("abc" gives 0xCA6598D0). That is
// the common zlib CRC with both inversions undone, so zlib's vectorised
// code does the work.

#include <cstddef>
#include <cstdint>

namespace nivra {

// Continues `crc` over `len` bytes; start with 0.
uint32_t Crc32Update(uint32_t crc, const void* data, std::size_t len);

// The CRC of a range A followed by a range B, from the CRC of each (both
// started at 0) and B's length: ranges checked apart join into one value.
uint32_t Crc32Combine(uint32_t crcA, uint32_t crcB, std::size_t lenB);

// Number of line-feed bytes (10) in the range.
std::size_t CountLineFeeds(const void* data, std::size_t len);

}  // namespace nivra
