/*
 * Holds one borrowed host pointer for the whole process, null until it is set.
 */
#include "process/ChildHost.h"

namespace nivra {
namespace {

TChildHost*& Host() {
    static TChildHost* host = nullptr;
    return host;
}

}  // namespace

void SetChildHost(TChildHost* host) { Host() = host; }

TChildHost* ChildHost() { return Host(); }

}  // namespace nivra
