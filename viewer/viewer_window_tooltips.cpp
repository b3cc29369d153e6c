// The viewer's tooltips: what each control does and what it takes, in one line.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "common/ui/explain.h"
#include "common/ui/field_start.h"
#include "common/ui/field_value.h"
#include "common/ui/radio_group.h"
#include "viewer/image_view.h"
#include "viewer/viewer_window.h"

namespace ctiq {

void ViewerWindow::explainControls() {
    explain({
        {fileNameField, "Path of the image file; Return loads the typed path"},
        {loadButton, "Load an image file in the selected mode (Ctrl+O)"},
        {closeButton, "Close the viewer and end the program"},
        {imageView,
         "The image: drag to place the ROI or pan; right-drag changes the window; "
         "wheel, PageUp/PageDown or arrows step through the folder"},
        {magnifyButton, "Magnify by 0.1"},
        {magnificationField, "Magnification (1.0 shows every sample)"},
        {reduceButton, "Reduce the magnification by 0.1 (not below 1.0)"},
        {flipVerticalButton, "Flip the image upside down"},
        {flipHorizontalButton, "Flip the image left to right"},
        {turnLeftButton, "Turn the image 90° counter-clockwise"},
        {turnRightButton, "Turn the image 90° clockwise"},
        {trimButton, "Save the ROI's samples as a raw file (name gives its size and spacing)"},
        {sizeOriginalButton, "Display size: original (no effect)"},
        {size512Button, "Display size: 512 (no effect)"},
        {sizeMagnifiedButton, "Display size: magnified (no effect)"},
        {wideBox, "Wide display (no effect)"},
        {frameSpin, "The frame of a multi-frame file on screen (Ctrl+PageDown/PageUp step)"},
        {frameCountLabel, "How many frames the file holds"},
        {copyPictureButton, "Copy the shown image, with the ROI frame, to the clipboard"},
        {headerTable, "The DICOM header, one element per row; double-click to enlarge"},
        {modeGroup, "How the next file is read: 8-bit, 16-bit samples or DICOM"},
        {levelField, "Window level (grey value shown as mid grey)"},
        {widthField, "Window width (grey values from black to white)"},
        {displayButton, "Show the image again with the fields as they are"},
        {autoWindowButton, "Set the window from the central half of the image"},
        {swapBox, "Exchange the two bytes of every 16-bit sample"},
        {invertBox, "Show the image inverted (white for low values)"},
        {signedBox, "Signed samples (no effect: samples are always signed)"},
        {fileWindowBox,
         "Every load takes the window the DICOM file states (Window Center/Width); unticked, or "
         "for a file that states none, the automatic window"},
        {dragStepGroup, "Step of the window change per pixel of a right-drag"},
        {toolGroup, "Mouse tool: ROI, Move (pan), OFF (hide the frame), Home (reset view)"},
        {roiXField, "ROI centre, column (image pixels)"},
        {roiYField, "ROI centre, row (image pixels)"},
        {roiWidthField, "ROI width in pixels; right-click for a square size"},
        {roiHeightField, "ROI height in pixels; right-click for a square size"},
        {roiLockBox, "Keep the ROI fields when a new image loads"},
        {roiSetBox, "Set by every load (nothing reads it)"},
        {statisticsButton, "Show the ROI's mean and SD again"},
        {meanField, "Mean of the ROI's sample values"},
        {sdField, "Standard deviation of the ROI's sample values (divided by N)"},
        {toMtfButton, "Send the ROI's values to the MTF window's table"},
        {toSpectrumButton, "Send the image and ROI to the Wiener spectrum window"},
        {keepSpectrumRunBox, "Keep the spectrum window's parameters once its list has an entry"},
        {showMtfButton, "Show the MTF window"},
        {showSpectrumButton, "Show the Wiener spectrum window"},
        {summaryMemo, "Scan summary from the DICOM header"},
        {fileListButton, "List the loaded file's folder and find the file in it"},
        {relistButton, "List the loaded file's folder again"},
        {folderPositionField, "Position in the folder list of the next wheel step"},
        {folderList, "The files of the loaded file's folder, in natural order"},
        {headerToClipboardButton, "Copy the DICOM header table to the clipboard"},
        {copiedHeaderMemo, "The header text last copied to the clipboard"},
        {fileSizeField, "File size in bytes"},
        {headerField, "Bytes before the first sample"},
        {fovField, "Field of view in mm (from the DICOM header)"},
        {columnsField, "Image columns"},
        {rowsField, "Image rows"},
        {offsetField, "Added to every sample (the rescale intercept for DICOM)"},
        {spacingField, "Pixel spacing in mm"},
        {shiftXField, "View shift in columns (magnified view)"},
        {shiftYField, "View shift in rows (magnified view)"},
        {exchangeRowsColumnsButton,
         "Exchange columns and rows, then show with the automatic window"},
    });
    // What a conversion message calls each field: its caption on the window.
    setCaptions({{magnificationField, "Magnification"},
                 {levelField, "Lebel"},
                 {widthField, "Width"},
                 {roiXField, "Pos"},
                 {roiYField, "Pos"},
                 {roiWidthField, "Size"},
                 {roiHeightField, "Size"},
                 {folderPositionField, "F.List position"},
                 {fileSizeField, "File"},
                 {headerField, "Header"},
                 {fovField, "FOV"},
                 {columnsField, "Colum"},
                 {rowsField, "Row"},
                 {offsetField, "Offset"},
                 {spacingField, "Pixel"},
                 {shiftXField, "ShiftX"},
                 {shiftYField, "ShiftY"}});
    showFieldStarts(this);
}

}  // namespace ctiq
