#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/typed_entry.h"
#include "image/int_rect.h"
#include "image/roi_block.h"
#include "load/dicom/dicom_header.h"
#include "load/file_reading.h"
#include "viewer/render.h"

namespace ctiq {

// The mouse button that a drag in the image started with.
enum class DragButtonKind { None, Left, Right };

// What the user types into the viewer's fields, each parsed once per edit. The fields show these
// values; handlers read them typed.
struct ViewerEntries {
    IntEntry header, columns, rows, offset;
    FloatEntry spacing;
    IntEntry shiftX, shiftY;
    IntEntry level, width;
    FloatEntry magnification;
    IntEntry roiX, roiY, roiWidth, roiHeight;  // the ROI's centre and size in stored samples
    IntEntry folderPosition;                   // the wheel's place in the folder list
};

// What the viewer holds, each value once: the image on screen and the file it came from, how
// it is drawn, its ROI, and the statistics measured under it. Nothing of another file survives
// a load (the load replaces the image as a whole) and the statistics name the block they were
// measured on.
struct ViewerState {
    // The file whose image (or header, for a file without one) is on screen: not a typed path
    // that failed to open. Its frame for a multi-frame file, 0-based.
    std::string fileName;
    std::uint32_t frame = 0;
    bool imageShown = false;
    // A wheel step whose load failed leaves "⇒" to load the typed path again, without the
    // dialog, until a load succeeds.
    bool retryTypedPath = false;
    // The file's bytes, or its decoded samples read like a file with header 0.
    ImageBytes bytes;
    // The stored image's size as the last rendering read it from the fields.
    std::int32_t columns = 0, rows = 0;
    IntRect view;      // first and last stored column and row the bitmap shows
    IntRect roiFrame;  // the ROI frame in display-bitmap coordinates
    // The window the loaded DICOM file states, for "File W/L".
    std::optional<GreyWindow> fileWindow;
    // The rows of the header table as read, for its export.
    std::vector<HeaderRow> headerRows;
    // The block the shown Average and SD were measured on.
    std::optional<RoiBlock> statisticsBlock;

    ViewerEntries entries;

    // A drag in the image: the grip it took and where the mouse was last.
    struct Drag {
        bool topLeft = false, bottomRight = false, move = false;
        DragButtonKind button = DragButtonKind::None;
        std::int32_t lastX = 0, lastY = 0;
    } drag;

    // The stored samples under the ROI frame.
    RoiBlock roiBlock() const { return ctiq::roiBlock(roiFrame, view.left, view.top); }

    // The image goes; what the fields say stays.
    void dropImage() {
        imageShown = false;
        columns = rows = 0;
        bytes.clear();
        statisticsBlock.reset();
    }
};

}  // namespace ctiq
