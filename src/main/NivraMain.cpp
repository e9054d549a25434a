// Entry point of both programs; the compile definition picks the profile.
#include "app/NivraMain.h"
#include "platform/Profile.h"

int main(int argc, char** argv) {
#if defined(NIVRA_PROFILE_DOS)
    nivra::SetBuildProfile(nivra::BuildKind::Dos);
#else
    nivra::SetBuildProfile(nivra::BuildKind::Os2);
#endif
    return NivraMain(argc, argv);
}
