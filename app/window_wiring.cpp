#include "app/window_wiring.h"

#include <QObject>

#include "common/ui/guarded.h"
#include "mtf/mtf_window.h"
#include "mtf/roi_table.h"
#include "viewer/viewer_window.h"
#include "wiener/spectrum_window.h"

namespace ctiq {

void wireWindows(ViewerWindow& viewer, MtfWindow& mtfWindow, SpectrumWindow& spectrumWindow) {
    mtfWindow.setViewer(&viewer);
    spectrumWindow.setViewer(&viewer);
    ViewerWindow* const v = &viewer;
    MtfWindow* const mtf = &mtfWindow;
    SpectrumWindow* const spectrum = &spectrumWindow;
    auto showMtf = [mtf] {
        mtf->show();
        mtf->raise();
        mtf->activateWindow();
    };
    QObject::connect(v, &ViewerWindow::mtfWindowRequested, mtf, showMtf);
    QObject::connect(v, &ViewerWindow::spectrumWindowRequested, spectrum,
                     [spectrum] { spectrum->show(); });
    QObject::connect(
        v, &ViewerWindow::roiHandedToMtf, mtf, [v, mtf, showMtf](const RoiHandOff& roi) {
            guarded(v, [&] {
                mtf->receiveRoi(roiPixelTable(roi.data, roi.image, roi.block, roi.frame, roi.rule),
                                roi.spacing, roi.block.nc, roi.source);
                showMtf();
            });
        });
    QObject::connect(v, &ViewerWindow::imageHandedToSpectrum, spectrum, [v, spectrum](bool keep) {
        guarded(v, [&] {
            spectrum->show();
            spectrum->raise();
            spectrum->takeHandOff(keep);
        });
    });
}

}  // namespace ctiq
