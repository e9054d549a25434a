#pragma once
// The version the programs of the package report with --version; one
// place, so that they never disagree.

namespace nivra {

inline constexpr const char* kNivraVersion = "1.20.6 Alpha";

}  // namespace nivra
