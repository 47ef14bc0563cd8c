/*
 * Opens a folder by path and writes files into it so that a name appears only once its content is
 * complete. open_windows_folder looks the path up, makes the folder if it is missing, and proves
 * by a trial file that it can be written to before handing it back; otherwise it returns a Fault.
 * Each create then writes to a temporary file in the same folder, flushes it and moves it to its
 * final name. The trial and the real write share open_temporary, which leaves the chosen name in
 * temporary_.
 */
#include "platform/windows/windows_folder.h"

#include <windows.h>

#include <string>

namespace sigillo {

namespace {

// Why a file could not be written. ERROR_PATH_NOT_FOUND here means that the folder went away after
// it was opened, while folder_fault_of takes the same code as a folder that was not there.
Fault fault_of(DWORD error) {
    switch (error) {
        case ERROR_PATH_NOT_FOUND:
            return Fault::folder_removed;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Fault::disk_full;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return Fault::not_permitted;
        case ERROR_FILENAME_EXCED_RANGE:
            return Fault::name_too_long;
        default:
            return Fault::write_failed;
    }
}

// Why a folder could not be found.
Fault folder_fault_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return Fault::folder_missing;
        case ERROR_DIRECTORY:
            return Fault::not_a_folder;
        case ERROR_FILENAME_EXCED_RANGE:
            return Fault::name_too_long;
        case ERROR_ACCESS_DENIED:
            return Fault::folder_unwritable;
        default:
            return Fault::folder_unusable;
    }
}

class WindowsFolder final : public Folder {
public:
    WindowsFolder(std::string path, bool made) : Folder(made), path_(std::move(path)) {
        // Names are appended to path_ directly, so it must end in a separator: "out" becomes
        // "out\", and "out/" stays.
        if (!path_.ends_with('\\') && !path_.ends_with('/')) path_ += '\\';
    }

    // Whether a new file can be made here: one is made, and goes when it is closed.
    bool writable() {
        // The cause is dropped, as the caller reports every failure as folder_unwritable.
        DWORD error = 0;
        const HANDLE file = open_temporary(FILE_FLAG_DELETE_ON_CLOSE, error);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }

protected:
    // A folder of that name counts too. A failed query counts as free, which is no promise: the
    // move in create decides.
    bool taken(const std::string& name) override {
        return GetFileAttributesA((path_ + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    Created create(const std::string& name, std::string_view bytes, Fault& fault) override {
        DWORD error = 0;
        const HANDLE file = open_temporary(0, error);
        if (file == INVALID_HANDLE_VALUE) {
            fault = fault_of(error);
            return Created::failed;
        }
        const std::string temporary = temporary_;
        Created created = Created::written;
        DWORD written = 0;
        // A short write counts as a failure, and so does a size beyond 32 bits, which the cast
        // cuts so that it no longer equals `written`.
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file)) {
            fault = fault_of(GetLastError());
            created = Created::failed;
        }
        // The file was opened without sharing, so it must be closed before it can be moved or
        // deleted by name.
        CloseHandle(file);
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
        if (created == Created::written &&
            !MoveFileExA(temporary.c_str(), (path_ + name).c_str(), MOVEFILE_WRITE_THROUGH)) {
            error = GetLastError();
            created = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                          ? Created::name_taken
                          : Created::failed;
            fault = fault_of(error);
        }
        if (created != Created::written) DeleteFileA(temporary.c_str());
        return created;
    }

private:
    // A new, hidden file for writing, named into temporary_.
    HANDLE open_temporary(DWORD flags, DWORD& error) {
        // A name left over from an earlier process with the same id only costs a try: after
        // ".sigillo-1234-1.tmp" comes ".sigillo-1234-2.tmp". Other errors end the loop at once.
        for (unsigned tries = 0; tries < 100; ++tries) {
            temporary_ = path_ + ".sigillo-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++count_) + ".tmp";
            const HANDLE file = CreateFileA(temporary_.c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | flags, nullptr);
            error = GetLastError();
            if (file != INVALID_HANDLE_VALUE || error != ERROR_FILE_EXISTS) return file;
        }
        return INVALID_HANDLE_VALUE;
    }

    std::string path_;
    std::string temporary_;
    unsigned count_ = 0;
};

}  // namespace

OpenedFolder open_windows_folder(std::string_view path) {
    const std::string p(path);
    DWORD attributes = GetFileAttributesA(p.c_str());
    const DWORD error = GetLastError();
    bool made = false;
    if (attributes == INVALID_FILE_ATTRIBUTES &&
        (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
        // The last name alone is made, with the usual security; where the parent is missing
        // too, it fails with ERROR_PATH_NOT_FOUND. Where something took the name meanwhile, it
        // is looked at again.
        made = CreateDirectoryA(p.c_str(), nullptr) != 0;
        const DWORD unmade = GetLastError();
        if (!made && unmade != ERROR_ALREADY_EXISTS) return unmade_fault(folder_fault_of(unmade));
        attributes = GetFileAttributesA(p.c_str());
    }
    // No other call comes after the latest GetFileAttributesA, so the error read is its own,
    // whichever of the two it was.
    if (attributes == INVALID_FILE_ATTRIBUTES) return folder_fault_of(GetLastError());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Fault::not_a_folder;
    auto folder = std::make_unique<WindowsFolder>(p, made);
    if (!folder->writable()) {
        // A folder made only to be refused is not left behind.
        folder.reset();
        // RemoveDirectoryA fails on a folder that is not empty, so whatever was put there
        // meanwhile stays.
        if (made) RemoveDirectoryA(p.c_str());
        return Fault::folder_unwritable;
    }
    return folder;
}

}  // namespace sigillo
