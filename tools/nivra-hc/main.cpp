// nivra-hc: compiles help source text into the program's help file.
//   nivra-hc -o OUTPUT SOURCE...
//   nivra-hc --help | -h | --version
// Errors go to standard error as "SOURCE:LINE: problem"; exit code 0 when
// the file was written, 1 on errors in the sources or when writing fails,
// 2 on a usage error. --help and --version print on standard output. The output is written to a temporary
// name beside it and renamed, so a failed run leaves the old file.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "help/HelpCompiler.h"
#include "platform/FileSystem.h"
#include "platform/Version.h"

namespace {

const char* const kUsage =
    "usage: nivra-hc -o OUTPUT SOURCE...\n"
    "       nivra-hc --help | -h | --version\n";

int Usage() {
    std::cerr << kUsage;
    return 2;
}

// What was asked for on standard output; a failed write is the run's.
int Print(const std::string& text) {
    std::cout << text;
    std::cout.flush();
    if (std::cout) return 0;
    std::cerr << "nivra-hc: error writing standard output\n";
    return 1;
}

bool WriteReplacing(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return Print(std::string(kUsage) +
                         "Compiles the help source files into the help file OUTPUT (written whole or not\n"
                         "at all); errors are reported as SOURCE:LINE: problem.\n");
        if (arg == "--version") return Print(std::string("nivra-hc ") + nivra::kNivraVersion + "\n");
        if (arg == "-o") {
            if (++i >= argc) return Usage();
            output = argv[i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            inputs.push_back(arg);
        }
    }
    if (output.empty() || inputs.empty()) return Usage();

    std::vector<nivra::THelpSource> sources;
    for (const std::string& path : inputs) {
        nivra::TFileBytes file = nivra::ReadWholeFile(path);
        if (!file) {
            std::cerr << path << ": cannot be read\n";
            return 1;
        }
        sources.push_back({path, std::move(file.bytes)});
    }
    const nivra::THelpCompileResult result = nivra::CompileHelp(sources);
    for (const std::string& e : result.errors) std::cerr << e << "\n";
    if (!result.errors.empty()) return 1;
    if (!WriteReplacing(output, result.bytes)) {
        std::cerr << output << ": cannot be written\n";
        return 1;
    }
    return 0;
}
