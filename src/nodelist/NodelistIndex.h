#pragma once
// The index of one nodelist file: its systems' addresses, sorted, with where
// each line stands, kept in a file of its own so that the next start does
// not read the nodelist again. An index belongs to one version of the file
// (its device, inode, size and modification time); any other is rebuilt.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nodelist/NodelistScan.h"

namespace nivra {

struct TFileIdentity {
    uint64_t Device = 0, Inode = 0, Size = 0;
    int64_t MtimeNs = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// The identity of an open file; false when fstat fails.
bool IdentityOf(int fd, TFileIdentity& id);
// The same by path (following links); false when the file is missing.
bool IdentityOfPath(const std::string& path, TFileIdentity& id);

// Where the index of `source` is kept inside `dir`: a name made from the
// source's absolute path, so two nodelists never share one.
std::string IndexPathFor(const std::string& dir, const std::string& source);

// The records, when `path` holds an index of the file `id` describes whose
// records all lie inside that file and are in order; false otherwise.
bool LoadNodeIndex(const std::string& path, const TFileIdentity& id, std::vector<TNodeRecord>& records);

// Written under a temporary name and renamed, so a reader finds the old
// index or the new one whole. False (errno set) when it cannot be written.
bool SaveNodeIndex(const std::string& path, const TFileIdentity& id, const std::vector<TNodeRecord>& records);

}  // namespace nivra
