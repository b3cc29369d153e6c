#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

namespace ctiq {

// The viewer's fields that the analysis windows show as the viewer shows them.
enum class ViewerField {
    FileName,
    ImgSizeX,
    ImgSizeY,
    PixelSpacing,
    ROISizeX,
    ROISizeY,
    Header,
    Offst
};

// The image on screen and its ROI as a computation takes them, typed: the viewer reads its own
// fields once (with their messages where one holds no number), the analysis window none.
struct ViewerImage {
    const std::vector<std::uint8_t>* bytes = nullptr;  // the whole file, which the viewer keeps
    std::int32_t header = 0;                           // bytes before the first sample
    std::int32_t columns = 0, rows = 0;  // the stored image as the last rendering left it
    bool eightBit = false;               // the mode " 8bit": one byte per sample
    bool swap = false;                   // the two bytes of a sample exchanged
    std::int32_t offset = 0;             // added to every sample
    QPoint roiCorner;                    // the image column and row of the ROI's top-left sample
    std::int32_t roiWidth = 0, roiHeight = 0;  // the ROI's size in the fields
    QString spacingText;  // the pixel spacing as its field holds it (may be empty)
    QString fileName;     // the image on screen
};

// What the analysis windows take from the viewer at the moment they run, and the way back to it.
class ViewerLink {
  public:
    virtual ~ViewerLink() = default;
    virtual QString fieldText(ViewerField field) const = 0;
    virtual ViewerImage analysisImage() const = 0;
    virtual void showViewer() = 0;
};

}  // namespace ctiq
