#pragma once
// A folder that files are written into whole or not at all, and never over a file that is
// already there.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sigillo {

// Why a folder cannot be used, or a file in it was not written. The dialogue words each.
enum class Fault {
    folder_missing,     // there is no such folder
    not_a_folder,       // the path names something else, such as a file
    name_too_long,      // the path, or a name in it, is longer than the system takes
    folder_unusable,    // any other reason the folder cannot be opened
    folder_unwritable,  // no new file can be made in it
    folder_not_made,    // it is not there, and could not be made
    folder_removed,     // it went while the program ran
    disk_full,
    not_permitted,
    write_failed,     // any other failure of the file system
    too_many_copies,  // every name the file may take is taken
};

class Folder {
public:
    virtual ~Folder() = default;

    // The name a file took, or the name it was not written under and why.
    struct Saved {
        std::string name;
        std::optional<Fault> fault;  // nothing when the file was written
    };

    // Writes `bytes` as a new file `stem` + `extension`; when that name is taken, the first
    // free one of `stem`_2, `stem`_3, ... instead. A file being written is out of sight until it
    // is whole, so no reader, and no run cut short, ever sees half of it. When every name is
    // taken, the one named is the first.
    Saved save(std::string_view stem, std::string_view extension, std::string_view bytes);

    // Whether the folder was made when it was opened, as it was not there.
    bool made() const { return made_; }

protected:
    explicit Folder(bool made = false) : made_(made) {}

    // Whether something is already there under `name`. A file is written only under a free
    // name, so that a write that fails names the file it was to be.
    virtual bool taken(const std::string& name) = 0;

    enum class Created { written, name_taken, failed };
    // Writes a new file `name` whole, out of sight and then under its name in one step that
    // fails when the name is taken, as it may be since taken() said it was free; on failure,
    // `fault` says why.
    virtual Created create(const std::string& name, std::string_view bytes, Fault& fault) = 0;

private:
    bool made_;
};

// A folder, or why it cannot be written into. A folder that is not there is made, with the
// system's usual mode, when the one it is to be in is there; nothing above it is ever made.
using OpenedFolder = std::variant<std::unique_ptr<Folder>, Fault>;

// Why a folder that was not there could not be made, from why the system could not open it or
// make it: a missing parent, for one, is told as a missing folder.
Fault unmade_fault(Fault opening);

}  // namespace sigillo
