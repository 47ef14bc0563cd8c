#pragma once
// A folder that files are written into whole or not at all, and never over a file that is
// already there.

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace sigillo {

class Folder {
public:
    virtual ~Folder() = default;

    // The name a file took, or why it could not be written.
    struct Saved {
        std::string name;        // empty when nothing was written
        std::string_view fault;  // in Italian
    };

    // Writes `bytes` as a new file `stem` + `extension`; when that name is taken, the first
    // free one of `stem`_2, `stem`_3, ... instead. A file being written is out of sight until it
    // is whole, so no reader, and no run cut short, ever sees half of it.
    Saved save(std::string_view stem, std::string_view extension, std::string_view bytes);

protected:
    enum class Created { written, name_taken, failed };
    // Writes a new file `name` whole, out of sight and then under its name in one step that
    // fails when the name is taken; on failure, `fault` says why.
    virtual Created create(const std::string& name, std::string_view bytes,
                           std::string_view& fault) = 0;
};

// A folder, or why it cannot be written into: it does not exist, or it refuses a new file.
using OpenedFolder = std::variant<std::unique_ptr<Folder>, std::string_view>;

// A folder of this platform's file system, made by posix_folder.cpp or windows_folder.cpp.
OpenedFolder open_system_folder(std::string_view path);

}  // namespace sigillo
