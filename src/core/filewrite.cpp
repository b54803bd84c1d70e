#include "core/filewrite.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

namespace quandor {

namespace {

namespace fs = std::filesystem;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const fs::path& path, const char* mode) {
    return {std::fopen(path.c_str(), mode), &std::fclose};
}

// A write past the file-size limit raises a signal that ends the program, losing what the user
// was saving; ignored meanwhile, the write fails like any other.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
#ifdef SIGXFSZ
        previous = std::signal(SIGXFSZ, SIG_IGN);
#endif
    }
    ~FileSizeSignalIgnored() {
#ifdef SIGXFSZ
        std::signal(SIGXFSZ, previous);
#endif
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    void (*previous)(int) = nullptr;
};

FileWrite failed(int error) {
    return {WriteStatus::Failed, error != 0 ? error : EIO, false};
}

// The file a path names, each link on the way followed, also one that leads nowhere yet.
fs::path targetOf(const fs::path& path, std::error_code& error) {
    fs::path target = path;
    for (int links = 0; links < 40; ++links) {
        // A name that is not there is no link; not knowing whether it is one is a failure.
        const fs::file_status status = fs::symlink_status(target, error);
        if (status.type() == fs::file_type::not_found)
            error.clear();
        if (error || !fs::is_symlink(status))
            return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return target;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return target;
}

// The file a path leads to and what it is; a refusal when it is there but is no file.
struct Target {
    fs::path path;
    fs::file_status status;
    std::optional<FileWrite> refusal;
};

Target targetFor(const std::string& path) {
    std::error_code error;
    Target target;
    target.path = targetOf(path, error);
    if (!error)
        target.status = fs::status(target.path, error);
    if (target.status.type() == fs::file_type::not_found)
        error.clear();
    if (error)
        target.refusal = failed(error.value());
    else if (fs::exists(target.status) && !fs::is_regular_file(target.status))
        target.refusal = FileWrite{WriteStatus::NotAFile};
    return target;
}

// Writes all of bytes and closes the file; false, errno telling why, when any step fails.
bool writeAndClose(File file, std::string_view bytes) {
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                         std::fflush(file.get()) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written)
        errno = writeError;
    return written && closed;
}

// A file of a new name beside target, made by this call alone ("x": never an existing file).
File createBeside(const fs::path& target, fs::path& created) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 10; ++attempt) {
        created = target;
        created += ".tmp" + std::to_string(entropy());
        errno = 0;
        if (File file = openFile(created, "wbx"))
            return file;
        if (errno != EEXIST)
            break;
    }
    return {nullptr, &std::fclose};
}

// The whole file into bytes; false, errno telling why, when it cannot be read.
bool readAll(const fs::path& path, std::string& bytes) {
    errno = 0;
    File file = openFile(path, "rb");
    if (!file)
        return false;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    return !std::ferror(file.get());
}

// A file written whole under a new name beside its target, waiting to be renamed over it.
struct Staged {
    fs::path target;
    fs::path temporary;
    bool existed = false;
    std::string old; // the target's contents, to put back should a later rename fail
};

// The target as it was before its new file was renamed over it.
bool putBack(const Staged& staged) {
    std::error_code error;
    if (!staged.existed)
        return fs::remove(staged.target, error);
    return writeFile(staged.target.string(), staged.old).status == WriteStatus::Written;
}

// Writes bytes from the start of the file and cuts it to their length.
bool overwrite(const fs::path& target, std::string_view bytes) {
    File file = openFile(target, "r+b");
    if (!file || !writeAndClose(std::move(file), bytes))
        return false;
    std::error_code error;
    fs::resize_file(target, bytes.size(), error);
    if (error)
        errno = error.value();
    return !error;
}

} // namespace

std::string linkTarget(const std::string& path) {
    std::error_code error;
    return targetOf(path, error).string();
}

FileWrite writeFile(const std::string& path, std::string_view bytes) {
    return writeFiles({{path, bytes}}).write;
}

FilesWrite writeFiles(const std::vector<FileBytes>& files) {
    const FileSizeSignalIgnored whileWriting;
    std::vector<Staged> staged;
    const auto removeNewFiles = [&staged](std::size_t from) {
        std::error_code ignored;
        for (std::size_t i = from; i < staged.size(); ++i)
            fs::remove(staged[i].temporary, ignored);
    };
    const auto abandon = [&](std::size_t index, FileWrite write) {
        removeNewFiles(0);
        return FilesWrite{write, index};
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto [target, status, refusal] = targetFor(files[i].path);
        if (refusal)
            return abandon(i, *refusal);
        Staged next{target, {}, fs::exists(status), {}};
        if (next.existed) {
            // Opened for writing without a change, so that a file closed to the user stays
            // closed.
            errno = 0;
            if (!openFile(target, "r+b"))
                return abandon(i, failed(errno));
            // Only a file renamed before another may need its contents back.
            if (i + 1 < files.size() && !readAll(target, next.old))
                return abandon(i, failed(errno));
        }
        File file = createBeside(target, next.temporary);
        if (!file) {
            const int createError = errno;
            if (next.existed && (createError == EACCES || createError == EPERM))
                return abandon(i, {WriteStatus::NoNewFileInFolder});
            return abandon(i, failed(createError));
        }
        staged.push_back(std::move(next));
        std::error_code error;
        if (staged.back().existed)
            fs::permissions(staged.back().temporary, status.permissions(), error);
        if (error || !writeAndClose(std::move(file), files[i].bytes))
            return abandon(i, failed(error ? error.value() : errno));
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        std::error_code error;
        fs::rename(staged[i].temporary, staged[i].target, error);
        if (!error)
            continue;
        removeNewFiles(i);
        FilesWrite result{failed(error.value()), i};
        for (std::size_t j = 0; j < i; ++j)
            result.mixed = !putBack(staged[j]) || result.mixed;
        return result;
    }
    return {{WriteStatus::Written}, files.size()};
}

FileWrite writeFileInPlace(const std::string& path, std::string_view bytes) {
    const auto [target, status, refusal] = targetFor(path);
    if (refusal)
        return *refusal;
    if (!fs::exists(status))
        return failed(ENOENT);
    std::string old;
    if (!readAll(target, old))
        return failed(errno);
    const FileSizeSignalIgnored whileWriting;
    if (overwrite(target, bytes))
        return {WriteStatus::Written};
    FileWrite result = failed(errno);
    result.restored = overwrite(target, old);
    return result;
}

} // namespace quandor
