#pragma once

namespace ctiq {

// A figure is flagged as imprecise when three of its standard errors exceed its tolerance: the
// noise alone then puts about one unflagged run in 370 outside the tolerance (at two, one in
// twenty — often enough to show as silent failures in a sweep of 50 seeds).
inline constexpr double kStandardErrorsWithinTolerance = 3;
inline constexpr double kFrequencyTolerance = 0.03;  // peak and mean frequency, relative
inline constexpr double kIntegralTolerance = 0.05;   // the spectrum's integral, d', relative

constexpr double precisionLimit(double tolerance) {
    return tolerance / kStandardErrorsWithinTolerance;
}

}  // namespace ctiq
