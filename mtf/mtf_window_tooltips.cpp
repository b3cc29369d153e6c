// The MTF window's tooltips: what each control does and what it takes, in one line.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "common/ui/explain.h"
#include "common/ui/field_start.h"
#include "common/ui/field_value.h"
#include "common/ui/radio_group.h"
#include "common/ui/up_down.h"
#include "mtf/mtf_window.h"
#include "mtf/pixel_grid.h"

namespace ctiq {

void MtfWindow::explainControls() {
    explain({
        {pages, "Pages: the pixel table, the LSF and the MTF"},
        {pixelGrid, "The ROI's pixel values; select cells to copy them or see their statistics"},
        {meanField, "Mean of the selected cells"},
        {sdField, "Standard deviation of the selected cells"},
        {maxField, "Maximum of the selected cells"},
        {minField, "Minimum of the selected cells"},
        {copyAllButton, "Copy the whole table to the clipboard, every Step-th row and column"},
        {copyStepField, "Step of the whole-table copy (1: every row and column)"},
        {swapRowsColumnsBox, "Copy the whole table with rows and columns exchanged"},
        {copySelectionButton, "Copy the selected cells to the clipboard as a table"},
        {copySelectedLinesButton, "Copy the selected cells to the clipboard, one value per line"},
        {histogramButton, "Copy a 128-bin histogram of the table to the clipboard"},
        {lsfMemo, "The LSF as text: position in mm and value, tab separated"},
        {lsfToMemoButton, "Write the LSF into the memo"},
        {mtfMemo, "The MTF as text: frequency in cycles/mm and MTF, tab separated"},
        {directionGroup, "Direction of the line spread function: along X or along Y"},
        {psfWidthField, "PSF width: tail bumps passed before the background cut"},
        {lineCountField, "DFT line#: number of lines summed into the LSF (1 to 100)"},
        {lineCountSpinner, "Change the DFT line count"},
        {calculateButton, "Compute the LSF, its half width and the MTF"},
        {spacingField, "Pixel spacing in mm"},
        {dataCountField, "Data#: number of points plotted"},
        {drawDataButton, "Plot the LSF or MTF of the shown page"},
        {drawGridButton, "Draw the tick marks under the chart"},
        {mtfToMemoButton, "Write the MTF into the memo"},
        {toViewerButton, "Show the viewer"},
        {maxRowField, "Row of the maximum in the table"},
        {maxColumnField, "Column of the maximum in the table"},
        {spareField, "Spare field (nothing writes it)"},
        {halfWidthField, "Full width at half maximum of the LSF, in mm"},
        {imageColumnsField, "Columns of the viewer's image"},
        {noteMemo, "Spare memo (nothing writes it)"},
        {statusBar, "Selection read-outs"},
    });
    setCaptions({{psfWidthField, "PSF width"},
                 {lineCountField, "DFT line#"},
                 {spacingField, "P.Spacing"},
                 {dataCountField, "Data#"},
                 {copyStepField, "Step"},
                 {imageColumnsField, "Colum"}});
    showFieldStarts(this);
}

}  // namespace ctiq
