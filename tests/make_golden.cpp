// Writes the drawing's golden files into the folder it is given, as the sigil core makes them
// now. Run by the target `golden`; what it changes is then looked at before it is committed.

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/golden_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sigillo_make_golden FOLDER\n");
        return 2;
    }
    for (const auto& file : sigillo::testing::golden_files()) {
        const std::string path = std::string(argv[1]) + "/" + file.name;
        std::ofstream out(path, std::ios::binary);
        out << file.bytes;
        if (!out.flush()) {
            std::fprintf(stderr, "sigillo_make_golden: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
