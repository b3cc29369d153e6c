#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "image/stored_image.h"

namespace ctiq {

// Bytes that several images may share without a copy: the frames of one multi-frame file read
// once. Read-only; reads as the ImageBytes it holds.
class SharedBytes {
  public:
    SharedBytes() : bytes_(std::make_shared<const ImageBytes>()) {}
    explicit SharedBytes(std::shared_ptr<const ImageBytes> bytes) : bytes_(std::move(bytes)) {}
    explicit SharedBytes(ImageBytes bytes)
        : bytes_(std::make_shared<const ImageBytes>(std::move(bytes))) {}

    const ImageBytes& get() const { return *bytes_; }
    operator const ImageBytes&() const { return *bytes_; }  // NOLINT: reads as its bytes
    const std::uint8_t* data() const { return bytes_->data(); }
    std::size_t size() const { return bytes_->size(); }
    bool empty() const { return bytes_->empty(); }
    std::uint8_t operator[](std::size_t i) const { return (*bytes_)[i]; }

  private:
    std::shared_ptr<const ImageBytes> bytes_;
};

}  // namespace ctiq
