#pragma once
// A deterministic generator of large, realistic board lists for the
// benchmarks: a header naming the board's addresses, framed area headers
// every few thousand lines, file entries with the size forms 1234, 1,234,
// 123K and 1.5M, indented continuation lines and code page 866 text, CR LF
// line ends. The same arguments always give the same bytes.

#include <cstdint>
#include <string>

namespace nivra::bench {

// The area template file text that recognises the generated headers.
extern const char* const kGeneratedTemplates;

// Writes `lines` lines to `path`; false when the file cannot be written.
bool WriteGeneratedList(const std::string& path, int64_t lines, uint32_t seed = 1);

}  // namespace nivra::bench
