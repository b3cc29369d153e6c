#include "app/timed_steps.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "common/language.h"
#include "viewer/image_view.h"
#include "viewer/viewer_window.h"

namespace ctiq {
namespace {

// The picture on screen: pending events run and the image control paints now.
void drawNow(ViewerWindow& viewer) {
    QApplication::processEvents();
    viewer.imageView->repaint();
}

double milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int runTimedSteps(ViewerWindow& viewer, const std::string& file, int steps,
                  const QElapsedTimer& sinceStart) {
    try {
        viewer.openInFittingMode(file);
        drawNow(viewer);
        std::printf("first picture: %.1f ms\n", milliseconds(sinceStart));
        std::vector<double> stepTimes;
        for (int k = 0; k < steps; ++k) {
            const std::string before = viewer.imageFileName();
            QElapsedTimer step;
            step.start();
            viewer.stepThroughFolder(1);
            drawNow(viewer);
            if (viewer.imageFileName() == before) break;  // the folder's last file
            stepTimes.push_back(milliseconds(step));
        }
        if (!stepTimes.empty()) {
            std::vector<double> sorted = stepTimes;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t n = sorted.size();
            const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
            std::printf("folder steps: %zu, median %.2f ms, range %.2f-%.2f ms\n", n, median,
                        sorted.front(), sorted.back());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ctiq: %s\n", inUserLanguage(error).c_str());
        return 1;
    }
}

}  // namespace ctiq
