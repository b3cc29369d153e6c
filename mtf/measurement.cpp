#include "mtf/measurement.h"

#include "mtf/combined.h"

namespace ctiq {

PointMtf measurePointMtf(const PixelTable& table, LsfDirection direction, CellPosition maximum,
                         int lines, int bumps, long double spacing) {
    PointMtf m;
    m.result = computeMtf(table, direction, maximum, lines, bumps, spacing);
    const auto mm = static_cast<double>(spacing);
    m.result.fineWidthSamples = fineHalfWidthSamples(m.result.lsf);
    m.summary = summarizeMtf(m.result.mtfAbs, mm, mm * *m.result.fineWidthSamples);
    m.curve = mtfCurve(m.result.mtfAbs, mm);
    m.assessment = assessMtf(table, direction, maximum, lines, m.result, mm);
    return m;
}

}  // namespace ctiq
