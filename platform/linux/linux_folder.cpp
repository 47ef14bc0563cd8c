#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>

#include "console/folder.h"

namespace sigillo {

namespace {

Fault fault_of(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return Fault::disk_full;
        case EACCES:
        case EPERM:
        case EROFS:
            return Fault::not_permitted;
        default:
            return Fault::write_failed;
    }
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

class LinuxFolder final : public Folder {
public:
    explicit LinuxFolder(int dir) : dir_(dir) {}
    ~LinuxFolder() override { ::close(dir_); }
    LinuxFolder(const LinuxFolder&) = delete;
    LinuxFolder& operator=(const LinuxFolder&) = delete;

    // Whether a new file can be made here: one is made, and taken away again.
    bool writable() {
        std::array<char, 32> temp;
        const int fd = open_temporary(temp);
        if (fd < 0) return false;
        ::close(fd);
        unlinkat(dir_, temp.data(), 0);
        return true;
    }

protected:
    Created create(const std::string& name, std::string_view bytes, Fault& fault) override;

private:
    // A new, hidden file for writing, named into `temp`. O_EXCL never opens a file or a link
    // that is already there, so a name someone else took is only passed over.
    int open_temporary(std::array<char, 32>& temp) {
        for (int tries = 0; tries < 100; ++tries) {
            char* end = std::copy_n(".sigillo-", 9, temp.data());
            end = std::to_chars(end, temp.data() + 20, getpid(), 36).ptr;
            *end++ = '-';
            *std::to_chars(end, temp.data() + temp.size() - 1, ++count_, 36).ptr = '\0';
            const int fd = openat(dir_, temp.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0 || errno != EEXIST) return fd;
        }
        return -1;
    }

    int dir_;
    unsigned count_ = 0;
    // An unnamed file is named through /proc, which a chroot may lack.
    const bool unnamed_ = ::access("/proc/self/fd", X_OK) == 0;
};

Folder::Created LinuxFolder::create(const std::string& name, std::string_view bytes, Fault& fault) {
    // Unnamed until it is whole, where the file system can: then nothing is ever left behind.
    int fd = unnamed_ ? openat(dir_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    std::array<char, 32> temp = {};
    if (fd < 0) fd = open_temporary(temp);
    if (fd < 0) {
        fault = fault_of(errno);
        return Created::failed;
    }
    const bool named = temp[0] != '\0';
    bool renamed = false;
    Created created = Created::written;
    if (!write_all(fd, bytes) || fdatasync(fd) != 0) {
        fault = fault_of(errno);
        created = Created::failed;
    } else if (!named) {
        std::array<char, 32> self;
        char* end = std::copy_n("/proc/self/fd/", 14, self.data());
        *std::to_chars(end, self.data() + self.size() - 1, fd).ptr = '\0';
        if (linkat(AT_FDCWD, self.data(), dir_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            created = errno == EEXIST ? Created::name_taken : Created::failed;
            fault = fault_of(errno);
        }
    } else if (renameat2(dir_, temp.data(), dir_, name.c_str(), RENAME_NOREPLACE) == 0) {
        renamed = true;
    } else {
        // Where the file system cannot rename without replacing, a link never replaces.
        const int error = errno != EINVAL                                         ? errno
                          : linkat(dir_, temp.data(), dir_, name.c_str(), 0) == 0 ? 0
                                                                                  : errno;
        if (error != 0) {
            created = error == EEXIST ? Created::name_taken : Created::failed;
            fault = fault_of(error);
        }
    }
    ::close(fd);
    if (named && !renamed) unlinkat(dir_, temp.data(), 0);
    return created;
}

}  // namespace

OpenedFolder open_system_folder(std::string_view path) {
    const std::string p(path);
    const int dir = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno == EACCES ? Fault::folder_unwritable : Fault::folder_missing;
    auto folder = std::make_unique<LinuxFolder>(dir);
    if (!folder->writable()) return Fault::folder_unwritable;
    return folder;
}

}  // namespace sigillo
