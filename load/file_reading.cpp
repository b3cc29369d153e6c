#include "load/file_reading.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/app_error.h"
#include "common/paths.h"

namespace ctiq {

using messages::OpenFailure;

void readWholeFile(const std::string& path, ImageBytes& into) {
    namespace fs = std::filesystem;
    into.clear();
    const fs::path p = pathFromUtf8(path);
    std::error_code ec;
    const fs::file_status status = fs::status(p, ec);
    if (!fs::exists(status)) throw AppError(messages::cannotOpenFile(path, OpenFailure::Missing));
    if (fs::is_directory(status))
        throw AppError(messages::cannotOpenFile(path, OpenFailure::Folder));
    if (!fs::is_regular_file(status))
        throw AppError(messages::cannotOpenFile(path, OpenFailure::NotRegular));
    const std::uintmax_t size = fs::file_size(p, ec);
    if (ec) throw AppError(messages::cannotOpenFile(path));
    if (size > kMaxImageFileBytes) {
        throw AppError(
            "The file %1 holds %2 bytes, more than an image file can (at most %3 "
            "bytes); it was not read.",
            {path, std::to_string(size), std::to_string(kMaxImageFileBytes)});
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) throw AppError(messages::cannotOpenFile(path, OpenFailure::NoPermission));
    into.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        into.clear();
        throw AppError(messages::cannotOpenFile(path));
    }
}

std::shared_ptr<const ImageBytes> readFileShared(const std::string& path) {
    namespace fs = std::filesystem;
    struct Kept {
        std::string path;
        std::uintmax_t size = 0;
        fs::file_time_type modified;
        std::shared_ptr<const ImageBytes> bytes;
    };
    // One file for the whole process: the frames of a file measured on every core share it. A
    // file is read outside the lock, so a batch of other files reads in parallel.
    static std::mutex guard;
    static Kept kept;
    std::error_code sizeError, timeError;
    const fs::path p = pathFromUtf8(path);
    const std::uintmax_t size = fs::file_size(p, sizeError);
    const fs::file_time_type modified = fs::last_write_time(p, timeError);
    if (!sizeError && !timeError) {
        const std::lock_guard<std::mutex> lock(guard);
        if (kept.bytes && kept.path == path && kept.size == size && kept.modified == modified)
            return kept.bytes;
    }
    ImageBytes bytes;
    readWholeFile(path, bytes);
    auto shared = std::make_shared<const ImageBytes>(std::move(bytes));
    // Without a modification time a changed file could not be told: such a file is not kept.
    if (!timeError) {
        const std::lock_guard<std::mutex> lock(guard);
        kept = Kept{path, shared->size(), modified, shared};
    }
    return shared;
}

}  // namespace ctiq
