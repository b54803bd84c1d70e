// Writing a file whole or not at all, for the editor's saves and the tool's build: the bytes go to
// a new file beside the target, which is renamed over it once written whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quandor {

enum class WriteStatus {
    Written,
    NotAFile,          // a directory, a device or a pipe: left untouched
    NoNewFileInFolder, // the folder takes no new file: the file can only be written in place
    Failed,            // the file is as it was
};

struct FileWrite {
    WriteStatus status = WriteStatus::Failed;
    int error = 0; // Failed: the system's error number for the step that failed
    // Written in place and failed: whether the old bytes were written back.
    bool restored = false;
};

// Writes bytes as the file at path, a link followed to its target: a new file beside it, of the
// target's mode, renamed over it once written whole, so that a failure leaves what was there and
// nothing beside it. A target the user may not write is refused like a folder that refuses the
// new file. Never ends the program on a file-size limit: such a write fails.
FileWrite writeFile(const std::string& path, std::string_view bytes);

// The file a path names, each link on the way followed, also one that leads nowhere yet; as far
// as the links can be read.
std::string linkTarget(const std::string& path);

struct FileBytes {
    std::string path;
    std::string_view bytes;
};

struct FilesWrite {
    FileWrite write;
    std::size_t failed = 0; // not Written: the index of the file the status is about
    bool mixed = false;     // some files are new and the others not, as told below
};

// Writes several files as writeFile writes one, all or none: every new file is written whole
// before the first is renamed over its target. Should a rename fail after others went through,
// those get their old contents back (none, where there was no file); mixed when that failed.
FilesWrite writeFiles(const std::vector<FileBytes>& files);

// Writes bytes over the file at path in place, for a folder that takes no new file: only once the
// user has agreed, as a failure half-way leaves the file cut. The old bytes are kept and written
// back after any failure; restored says whether that worked.
FileWrite writeFileInPlace(const std::string& path, std::string_view bytes);

} // namespace quandor
