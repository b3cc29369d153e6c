// The Wiener spectrum window's tooltips: what each control does and what it takes, in one line.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "common/ui/explain.h"
#include "common/ui/field_start.h"
#include "common/ui/field_value.h"
#include "common/ui/radio_group.h"
#include "wiener/spectrum_window.h"

namespace ctiq {

void SpectrumWindow::explainControls() {
    explain({
        {spacingField, "mmPS: pixel spacing in mm"},
        {imageColumnsField, "Image width in pixels"},
        {imageRowsField, "Image height in pixels"},
        {roiWidthField, "ROI width of the viewer (for reference)"},
        {roiHeightField, "ROI height of the viewer (for reference)"},
        {segmentXField, "Segment size along X in pixels (a power of two for X spectra)"},
        {segmentYField, "Segment size along Y in pixels (the strip width for X spectra)"},
        {shiftXField, "Step between segments along X in pixels"},
        {shiftYField, "Step between segments along Y in pixels"},
        {segmentCountField, "Segments used by the last computation"},
        {maxSegmentsField, "Largest number of segments in one computation"},
        {factorField, "Factor applied to every sample value"},
        {lineTrendBox, "Trnd: remove a polynomial trend from every image line"},
        {lineTrendDegreeField, "Degree of the line trend (0 to 16)"},
        {segmentTrendBox,
         "Trnd1: remove a polynomial trend from every segment instead of its mean"},
        {segmentTrendDegreeField, "Degree of the segment trend (0 to 16)"},
        {directionGroup, "Direction of the spectrum: along X or along Y"},
        {windowGroup, "Data window applied to each segment: rectangular or Hamming"},
        {loadButton, "Take the image, ROI and spacing from the viewer and set the defaults"},
        {clearButton, "Clear the charts and the list of spectra"},
        {calculateButton, "Compute the noise power spectrum of the ROI"},
        {toViewerButton, "Show the viewer"},
        {spareField, "Spare field (nothing reads it)"},
        {pages, "Pages: the spectra (WS), the strip profiles and the autocorrelation"},
        {resultButton, "Copy the newest spectra to the clipboard as a table"},
        {spectrumList, "The five newest spectra: file and parameters"},
        {smoothButton, "Write the smoothed newest spectrum into the memo"},
        {tableMemo, "The spectrum as text: frequency in cycles/mm and value"},
        {spareGridField, "Spare field (nothing reads it)"},
        {acfToClipboardButton, "Copy the autocorrelation to the clipboard as a table"},
    });
    setCaptions({{spacingField, "mmPS"},
                 {imageColumnsField, "ImageSize"},
                 {imageRowsField, "ImageSize"},
                 {segmentXField, "SegmentSize X"},
                 {segmentYField, "SegmentSize Y"},
                 {shiftXField, "Shift X"},
                 {shiftYField, "Shift Y"},
                 {maxSegmentsField, "Segment#"},
                 {factorField, "Factor"},
                 {lineTrendDegreeField, "Trnd"},
                 {segmentTrendDegreeField, "Trnd1"}});
    showFieldStarts(this);
}

}  // namespace ctiq
