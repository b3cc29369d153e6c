#pragma once

#include <QPoint>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ctiq {

// The image on screen and its ROI as a computation takes them, typed: the viewer's entries, each
// parsed once, and the image the last rendering read.
struct ViewerImage {
    const std::vector<std::uint8_t>* bytes = nullptr;  // the whole file, which the viewer keeps
    std::int32_t header = 0;                           // bytes before the first sample
    std::int32_t columns = 0, rows = 0;  // the stored image as the last rendering left it
    bool eightBit = false;               // the mode " 8bit": one byte per sample
    bool swap = false;                   // the two bytes of a sample exchanged
    std::int32_t offset = 0;             // added to every sample
    QPoint roiCorner;                    // the image column and row of the ROI's top-left sample
    std::int32_t roiWidth = 0, roiHeight = 0;  // the ROI's size as typed or dragged
    std::optional<long double> spacing;        // mm; none where the viewer holds no number
    std::string spacingText;  // the spacing as the viewer shows it, which a window's field takes
    std::string fileName;     // the image on screen
};

// What the analysis windows take from the viewer at the moment they run, and the way back to it.
class ViewerLink {
  public:
    virtual ~ViewerLink() = default;
    // Throws the field's message where an entry the computation needs holds no number.
    virtual ViewerImage analysisImage() const = 0;
    // The file of the image on screen (empty before the first load), which results are named by.
    virtual std::string imageFileName() const = 0;
    // The loaded image's columns (0 without an image).
    virtual std::int32_t imageColumns() const = 0;
    virtual void showViewer() = 0;
};

}  // namespace ctiq
