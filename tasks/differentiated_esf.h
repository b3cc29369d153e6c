#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace ctiq::tasks {

// px: the last stretch of each side of an ESF that its tail is read from (fitted here; the TTF's
// inside check extrapolates from the same stretch).
inline constexpr double kTailStretch = 5;

// The TTF of a binned ESF without a model: the ESF on its full grid of bins (an empty bin from
// its neighbours), the last stretch of each side replaced by the tail a + b/d fitted to it (d the
// distance from the edge: the decay of an LSF whose MTF has a kink at zero, b/d² beyond), the
// derivative by central differences, its transform with the tails beyond the window added and
// the bins' box and the difference's own transfer divided out. Everything but the last division
// by |F(0)| is linear in the bins' values, so the parts that depend only on the grid are made
// once and a changed set of values costs one pass per frequency.
class DifferentiatedEsf {
  public:
    // `positions`: the bins' distances from the fit's origin (px, ascending, on a grid of
    // `bin`), `weights` their pixel counts; `edge` the edge's place; `frequencies` in cycles per
    // pixel.
    DifferentiatedEsf(std::vector<double> positions, std::vector<double> weights, double edge,
                      double bin, std::vector<double> frequencies);

    struct Result {
        std::vector<double> ttf;   // at the frequencies
        std::vector<double> lsf;   // at the bins given (outwards the edge falls: inside up)
        double tailShare = 0;      // the tails beyond the window, as a share of the step
        bool hasContrast = false;  // false: the step is zero, the TTF undefined
    };
    Result operator()(const std::vector<double>& values) const;

  private:
    std::vector<double> positions_, weights_, frequencies_;
    double edge_, bin_;
    std::int32_t bins_ = 0, stretch_ = 0;
    double inner_ = 0, outer_ = 0;              // the window's reach each side of the edge
    std::vector<std::complex<double>> phases_;  // e^{i2πf(x - edge)}·bin, frequency-major
    std::vector<std::complex<double>> innerTail_, outerTail_;  // Σ e^{∓i2πfx}/x² beyond
    std::vector<double> divisors_;                             // box × difference transfer
};

}  // namespace ctiq::tasks
