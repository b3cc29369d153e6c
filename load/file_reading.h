#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "image/stored_image.h"

namespace ctiq {

// Files larger than this cannot be a CT slice; they are refused before anything is read.
constexpr std::uint64_t kMaxImageFileBytes = std::uint64_t{1} << 30;  // 1 GiB

// Reads the whole file into `into` (emptied first). Throws the "cannot open file" error for a
// missing, unreadable or non-regular file, and a clear message for a file above the limit.
void readWholeFile(const std::string& path, ImageBytes& into);

// The same, shared: the last file this thread read is kept and given again while its size and
// modification time stay, so the frames of one multi-frame file are read once, not once each.
std::shared_ptr<const ImageBytes> readFileShared(const std::string& path);

}  // namespace ctiq
