// Writes a generated board list (ListGenerator.h): gen_list FILE LINES [SEED]
#include <cstdio>
#include <cstdlib>

#include "ListGenerator.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_list FILE LINES [SEED]\n");
        return 2;
    }
    uint32_t seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1;
    return nivra::bench::WriteGeneratedList(argv[1], std::atoll(argv[2]), seed) ? 0 : 1;
}
