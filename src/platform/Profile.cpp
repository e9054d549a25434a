/*
 * Keeps two constant profiles and a pointer to the one in force, initially OS/2; a reference taken
 * from Profile() before a switch goes on showing the earlier profile.
 */
#include "platform/Profile.h"

namespace nivra {
namespace {

constexpr BuildProfile kOs2{
    BuildKind::Os2, "nivra", 128,   128,  62,   "ARCHIVER", "ARC2PATH",
    "OS2SHELL",     false,   false, true, true, false,
};

constexpr BuildProfile kDos{
    BuildKind::Dos, "nivrados", 64,   64,    63,    "DOSARCHIVER", "ARCPATH",
    "DOSSHELL",     true,       true, false, false, true,
};

const BuildProfile* current = &kOs2;

}  // namespace

const BuildProfile& Profile() { return *current; }

void SetBuildProfile(BuildKind kind) { current = kind == BuildKind::Dos ? &kDos : &kOs2; }

}  // namespace nivra
