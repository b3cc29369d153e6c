#pragma once

#include <vector>

#include "common/quality_flag.h"
#include "wiener/reliability.h"
#include "wiener/spectrum.h"
#include "wiener/summary.h"

namespace ctiq {

// What one spectrum's figures are, and what its data can support, as every caller reports them:
// the share of each bin the window and the segment trend keep, the summary (peak, mean frequency,
// integral), their standard errors and the flags.
struct SpectrumAssessment {
    std::vector<double> kept;  // segmentKeptShare: the mean frequency's bins are S / kept
    SpectrumSummary summary;
    SpectrumSummaryErrors errors;  // the figures' standard errors, relative
    QualityFlags flags;
};

SpectrumAssessment assessSpectrum(const SpectrumResult& result, const SpectrumParameters& p);

}  // namespace ctiq
