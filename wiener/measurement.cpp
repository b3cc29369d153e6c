#include "wiener/measurement.h"

#include "wiener/reliability.h"

namespace ctiq {

SpectrumAssessment assessSpectrum(const SpectrumResult& r, const SpectrumParameters& p) {
    SpectrumAssessment a;
    a.kept = segmentKeptShare(p.window, r.segmentLength, p.segmentTrend ? p.segmentDegree : 0);
    a.summary = summarizeSpectrum(r.spectrum, r.segmentLength, p.pixelSpacing, a.kept);
    // The bins 1 … N/2, as the tables list them.
    std::vector<double> bins;
    for (std::int32_t b = 1; b <= r.segmentLength / 2; ++b) bins.push_back(r.spectrum[b]);
    a.flags = spectrumFlags(bins, r.effectiveSegments, a.kept.size() > 1 ? a.kept[1] : 1);
    a.errors = summaryErrors(r.spectrum, r.standardError, r.segmentLength, p.pixelSpacing, p.window,
                             a.kept);
    for (QualityFlag& f : precisionFlagsOf(a.summary.integral, a.summary.meanFrequency,
                                           a.summary.peakFrequency, a.errors))
        a.flags.push_back(std::move(f));
    return a;
}

}  // namespace ctiq
