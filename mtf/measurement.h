#pragma once

#include "mtf/lsf.h"
#include "mtf/pixel_table.h"
#include "mtf/reliability.h"
#include "mtf/summary.h"

namespace ctiq {

// One image's MTF of a point object as every caller reports it: the LSF and its transform, the
// summary figures (the FWHM between the samples), the curve on its frequency axis, and what the
// data can support.
struct PointMtf {
    MtfResult result;  // result.fineWidthSamples set
    MtfSummary summary;
    MtfCurve curve;
    MtfAssessment assessment;
};

// The measurement of the band of `lines` lines through `maximum` along `direction`, with the
// background cut after `bumps` side bumps, on pixels `spacing` mm apart. Throws AppError where
// the LSF cannot be formed.
PointMtf measurePointMtf(const PixelTable& table, LsfDirection direction, CellPosition maximum,
                         int lines, int bumps, long double spacing);

}  // namespace ctiq
