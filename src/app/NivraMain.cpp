#include "app/NivraMain.h"

#include <cstdio>

#include "platform/Profile.h"

int NivraMain(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (nivra::Profile().printsBanner) std::puts("Nivra 1.20.6 Alpha for DOS");
    std::puts("Initializing Turbo Vision library....");
    return 0;
}
