#include "console/folder.h"

#include <charconv>

namespace sigillo {

Folder::Saved Folder::save(std::string_view stem, std::string_view extension,
                           std::string_view bytes) {
    // Far more runs into one folder than anyone keeps; past them the folder is as good as full.
    constexpr int most = 10000;
    for (int copy = 1; copy <= most; ++copy) {
        std::string name(stem);
        if (copy > 1) {
            char digits[8];
            name.append("_").append(digits, std::to_chars(digits, digits + 8, copy).ptr);
        }
        name.append(extension);
        if (taken(name)) continue;
        Fault fault = Fault::write_failed;
        switch (create(name, bytes, fault)) {
            case Created::written:
                return {name, std::nullopt};
            case Created::failed:
                return {name, fault};
            case Created::name_taken:
                break;
        }
    }
    return {std::string(stem).append(extension), Fault::too_many_copies};
}

Fault unmade_fault(Fault opening) {
    // What is told is the refusal to make the folder, not one to open it or write into it.
    return opening == Fault::folder_unwritable || opening == Fault::folder_unusable
               ? Fault::folder_not_made
               : opening;
}

}  // namespace sigillo
