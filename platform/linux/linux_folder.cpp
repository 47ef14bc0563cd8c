#include "platform/linux/linux_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>

#include "platform/linux/signals.h"

namespace sigillo {

namespace {

Fault fault_of(int error) {
    switch (error) {
        case ENOENT:
            return Fault::folder_removed;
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

// Why a folder could not be opened.
Fault folder_fault_of(int error) {
    switch (error) {
        case ENOENT:
            return Fault::folder_missing;
        case ENOTDIR:
            return Fault::not_a_folder;
        case ENAMETOOLONG:
            return Fault::name_too_long;
        case EACCES:
            return Fault::folder_unwritable;
        default:
            return Fault::folder_unusable;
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

void on_ending(int sig);

// The hidden file being written, which a signal that ends the program removes first, and the
// handlers that do it. Written only while every ending signal is blocked, so that the handler
// never sees them half-written.
struct Hidden {
    int dir = -1;  // -1: there is none
    std::array<char, 32> name;
};
Hidden hidden;
Handlers handlers(ending_signals, on_ending);

// Only async-signal-safe calls: unlinkat, sigaction, raise. The previous action is put back and
// the signal raised again: blocked while the handler runs, it is taken by that action, the
// terminal's guard or the default, as soon as the handler returns.
void on_ending(int sig) {
    const int saved_errno = errno;
    if (hidden.dir >= 0) unlinkat(hidden.dir, hidden.name.data(), 0);
    hidden.dir = -1;
    handlers.put_back(sig);
    raise(sig);
    errno = saved_errno;
}

// A new, hidden file in `dir`, open for writing, for the life of the object: it is removed when
// the object goes, unless it was given its name, and when a signal ends the program meanwhile.
// One at a time. A signal the program found ignored stays ignored.
class HiddenFile {
public:
    // fd() is negative, with errno set, when no file could be made. O_EXCL never opens a file
    // or a link that is already there, so a name someone else took is only passed over.
    HiddenFile(int dir, unsigned& count) : dir_(dir) {
        const Blocked blocked(ending_signals);
        for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
            char* end = std::copy_n(".sigillo-", 9, name_.data());
            end = std::to_chars(end, name_.data() + 20, getpid(), 36).ptr;
            *end++ = '-';
            *std::to_chars(end, name_.data() + name_.size() - 1, ++count, 36).ptr = '\0';
            fd_ = openat(dir_, name_.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) return;
        hidden.dir = dir_;
        hidden.name = name_;
        handlers.install();
    }

    ~HiddenFile() {
        if (fd_ < 0) return;
        const Blocked blocked(ending_signals);
        ::close(fd_);
        if (hidden.dir >= 0) unlinkat(dir_, name_.data(), 0);
        hidden.dir = -1;
        handlers.restore();
    }

    HiddenFile(const HiddenFile&) = delete;
    HiddenFile& operator=(const HiddenFile&) = delete;

    int fd() const { return fd_; }

    // Gives the file `name` in one step that never replaces a file already there; 0, or the
    // error. From then on the file is no longer removed.
    int name_as(const char* name) {
        const Blocked blocked(ending_signals);
        const int error =
            renameat2(dir_, name_.data(), dir_, name, RENAME_NOREPLACE) == 0 ? 0 : errno;
        // Where the file system cannot rename without replacing, a link never replaces; the
        // hidden name then goes with the object.
        if (error == EINVAL) return linkat(dir_, name_.data(), dir_, name, 0) == 0 ? 0 : errno;
        if (error == 0) hidden.dir = -1;
        return error;
    }

private:
    int dir_;
    int fd_ = -1;
    std::array<char, 32> name_ = {};
};

class LinuxFolder final : public Folder {
public:
    LinuxFolder(int dir, bool made) : Folder(made), dir_(dir) {}
    ~LinuxFolder() override { ::close(dir_); }
    LinuxFolder(const LinuxFolder&) = delete;
    LinuxFolder& operator=(const LinuxFolder&) = delete;

    // Whether a new file can be made here: one is made, and taken away again.
    bool writable() { return HiddenFile(dir_, count_).fd() >= 0; }

protected:
    bool taken(const std::string& name) override {
        struct stat st;
        return fstatat(dir_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    Created create(const std::string& name, std::string_view bytes, Fault& fault) override;

private:
    // Writes `bytes` into `fd` and names it by `name_as`, which gives 0 or the error.
    template <class NameAs>
    static Created write_and_name(int fd, std::string_view bytes, Fault& fault, NameAs name_as) {
        const int error = !write_all(fd, bytes) || fdatasync(fd) != 0 ? errno : name_as();
        if (error == 0) return Created::written;
        if (error == EEXIST) return Created::name_taken;
        fault = fault_of(error);
        return Created::failed;
    }

    // A descriptor of the folder that is only a place: one that can be written into but not
    // read, as with mode 0333, is opened all the same.
    int dir_;
    unsigned count_ = 0;
    // An unnamed file is named through /proc, which a chroot may lack.
    const bool unnamed_ = ::access("/proc/self/fd", X_OK) == 0;
};

Folder::Created LinuxFolder::create(const std::string& name, std::string_view bytes, Fault& fault) {
    // Unnamed until it is whole, where the file system can: then nothing is ever left behind.
    const int unnamed = unnamed_ ? openat(dir_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (unnamed >= 0) {
        const Created created = write_and_name(unnamed, bytes, fault, [&] {
            std::array<char, 32> self;
            char* end = std::copy_n("/proc/self/fd/", 14, self.data());
            *std::to_chars(end, self.data() + self.size() - 1, unnamed).ptr = '\0';
            return linkat(AT_FDCWD, self.data(), dir_, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                       ? 0
                       : errno;
        });
        ::close(unnamed);
        return created;
    }
    HiddenFile file(dir_, count_);
    if (file.fd() < 0) {
        fault = fault_of(errno);
        return Created::failed;
    }
    return write_and_name(file.fd(), bytes, fault, [&] { return file.name_as(name.c_str()); });
}

}  // namespace

OpenedFolder open_linux_folder(std::string_view path) {
    const std::string p(path);
    // Were a standard stream closed, the descriptor may take its number: one that is only a
    // place fails every read and write there with EBADF, as the closed stream would.
    const auto open_dir = [&] { return ::open(p.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); };
    int dir = open_dir();
    bool made = false;
    if (dir < 0 && errno == ENOENT) {
        // mkdir makes the last name alone, with 0777 less the umask. Where something took the
        // name meanwhile, or a link there leads nowhere, the folder is opened as it is.
        made = ::mkdir(p.c_str(), 0777) == 0;
        if (!made && errno != EEXIST) return unmade_fault(folder_fault_of(errno));
        dir = open_dir();
    }
    if (dir < 0) return folder_fault_of(errno);
    auto folder = std::make_unique<LinuxFolder>(dir, made);
    if (!folder->writable()) {
        // A folder made only to be refused is not left behind.
        folder.reset();
        if (made) ::rmdir(p.c_str());
        return Fault::folder_unwritable;
    }
    return folder;
}

}  // namespace sigillo
