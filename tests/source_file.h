#pragma once
// The files of the source tree that tests compare the program with.

#include <fstream>
#include <sstream>
#include <string>

namespace sigillo::testing {

// The whole of `path`, relative to the source tree, byte for byte; empty when it cannot be read.
inline std::string source_file(const std::string& path) {
    std::ifstream in(std::string(SIGILLO_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace sigillo::testing
