// Prints the area templates that recognise the generated lists' headers, for
// the viewer's speed run (viewer_speed.py --templates): viewer_templates FILE
#include <cstdio>

#include "ListGenerator.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_templates FILE\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    const bool ok = std::fputs(nivra::bench::kGeneratedTemplates, f) >= 0;
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
