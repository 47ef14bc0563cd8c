#pragma once
// Folders of Linux's file system.

#include <string_view>

#include "console/folder.h"

namespace sigillo {

// The folder at `path`, to write files into, or why it cannot be.
OpenedFolder open_linux_folder(std::string_view path);

}  // namespace sigillo
