#pragma once
// A console for tests: input from a script, output and errors into strings, and a fixed clock.

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "console/stream_console.h"
#include "dialogue/heap.h"

namespace sigillo::testing {

// What a folder in memory holds, and how it behaves.
struct MemoryFiles {
    std::map<std::string, std::string, std::less<>> files;
    bool writable = true;  // false: it refuses new files from the start
    bool made = false;     // it was made when it was opened
    std::size_t room = std::numeric_limits<std::size_t>::max();  // files it takes, then full
};

class MemoryFolder final : public Folder {
public:
    explicit MemoryFolder(std::shared_ptr<MemoryFiles> files)
        : Folder(files->made), files_(std::move(files)) {}

protected:
    bool taken(const std::string& name) override { return files_->files.contains(name); }
    // As on a disk, the bytes are written before the name is tried.
    Created create(const std::string& name, std::string_view bytes, Fault& fault) override {
        if (files_->room == 0) {
            fault = Fault::disk_full;
            return Created::failed;
        }
        if (files_->files.contains(name)) return Created::name_taken;
        --files_->room;
        files_->files.emplace(name, bytes);
        return Created::written;
    }

private:
    std::shared_ptr<MemoryFiles> files_;
};

class ScriptedConsole final : public BufferedStreamConsole<> {
public:
    // `chunk` bounds how much one read from the script gives, as a pipe fed slowly would.
    explicit ScriptedConsole(std::string input, std::int64_t clock = 1,
                             std::size_t chunk = std::numeric_limits<std::size_t>::max())
        : input_(std::move(input)), clock_(clock), chunk_(chunk) {}

    std::int64_t now() override { return clock_; }
    OpenedFolder open_folder(std::string_view path) override {
        const auto at = folders.find(path);
        if (at == folders.end()) return Fault::folder_missing;
        if (!at->second->writable) return Fault::folder_unwritable;
        return std::make_unique<MemoryFolder>(at->second);
    }
    PictureRoom picture_room() const override { return room; }
    Charset charset() const override { return letters; }
    bool errors_at_terminal() const override { return errors_tty; }

    // Folders by path, which open_folder gives; a path not among them does not exist.
    std::map<std::string, std::shared_ptr<MemoryFiles>, std::less<>> folders;
    // What a picture may be: braille, as in a pipe, unless a test says otherwise.
    PictureRoom room{Script::braille, std::nullopt};
    // How its bytes spell the letters beyond ASCII.
    Charset letters = Charset::utf8;
    bool errors_tty = false;

    const std::string& output() {
        flush();
        return output_;
    }
    // What went to standard error.
    const std::string& errors() const { return errors_; }
    // How many writes the output took.
    std::size_t drains() const { return drains_; }
    // How much output had been written out each time the script was read.
    const std::vector<std::size_t>& output_sizes_at_reads() const { return at_reads_; }

protected:
    std::size_t fill(std::span<char> buf) override {
        at_reads_.push_back(output_.size());
        const std::size_t n = std::min({buf.size(), chunk_, input_.size() - pos_});
        std::memcpy(buf.data(), input_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    void drain(std::string_view bytes) override {
        output_.append(bytes);
        ++drains_;
    }
    void drain_errors(std::string_view bytes) override { errors_.append(bytes); }

private:
    std::string input_;
    std::size_t pos_ = 0;
    std::int64_t clock_;
    std::size_t chunk_;
    std::string output_;
    std::string errors_;
    std::size_t drains_ = 0;
    std::vector<std::size_t> at_reads_;
};

// A heap that grants its first `grants` requests and refuses the rest, and counts what is out.
class RationedHeap final : public Heap {
public:
    explicit RationedHeap(int grants) : grants_(grants) {}
    std::size_t outstanding() const { return outstanding_; }

    std::int16_t* obtain(std::size_t count) override {
        if (grants_-- <= 0) return nullptr;
        outstanding_ += count;
        return system_heap().obtain(count);
    }
    void release(std::int16_t* entries, std::size_t count) override {
        outstanding_ -= count;
        system_heap().release(entries, count);
    }

private:
    int grants_;
    std::size_t outstanding_ = 0;
};

}  // namespace sigillo::testing
