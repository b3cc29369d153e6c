#include "tasks/differentiated_esf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ctiq::tasks {
namespace {

constexpr double kTailStep = 0.25, kTailReach = 40;  // px; and in windows' lengths

// Σ e^{i·sign·2πfx}/x² · step over x beyond `far` up to kTailReach windows; at zero frequency
// also the rest of the tail's area.
std::complex<double> tailTransform(double far, double sign, double f) {
    std::complex<double> sum = 0;
    if (!(far > 0)) return sum;
    for (double x = far + kTailStep / 2; x < kTailReach * far; x += kTailStep)
        sum += std::polar(kTailStep / (x * x), 2 * std::numbers::pi * f * sign * x);
    if (f == 0) sum += 1 / (kTailReach * far);
    return sum;
}

// The tail a + b/d least-squares fitted to grid[first, last) (d the distance from the edge,
// each bin weighted by its pixels) and put in their place; b, or 0 where the stretch comes
// within one bin of the edge or has fewer than two bins with pixels.
double fitTail(std::vector<double>& grid, const std::vector<double>& weight, std::int32_t first,
               std::int32_t last, double firstPosition, double bin, double edge) {
    auto inverseDistance = [&](std::int32_t k) {
        return 1 / std::abs(firstPosition + k * bin - edge);
    };
    double sw = 0, su = 0, suu = 0, sg = 0, sug = 0;
    for (std::int32_t k = first; k < last; ++k) {
        if (std::abs(firstPosition + k * bin - edge) <= bin) return 0;
        const double w = weight[k], u = inverseDistance(k);
        sw += w, su += w * u, suu += w * u * u, sg += w * grid[k], sug += w * u * grid[k];
    }
    const double spread = suu * sw - su * su;
    if (!(sw > 0 && spread > 1e-12 * suu * sw)) return 0;
    const double b = (sug * sw - su * sg) / spread, a = (sg - b * su) / sw;
    for (std::int32_t k = first; k < last; ++k) grid[k] = a + b * inverseDistance(k);
    return b;
}

}  // namespace

DifferentiatedEsf::DifferentiatedEsf(std::vector<double> positions, std::vector<double> weights,
                                     double edge, double bin, std::vector<double> frequencies)
    : positions_(std::move(positions)),
      weights_(std::move(weights)),
      frequencies_(std::move(frequencies)),
      edge_(edge),
      bin_(bin) {
    const double first = positions_.front();
    bins_ = static_cast<std::int32_t>(std::lround((positions_.back() - first) / bin_)) + 1;
    stretch_ = std::min(bins_ / 4, static_cast<std::int32_t>(std::lround(kTailStretch / bin_)));
    inner_ = edge_ - first;
    outer_ = first + (bins_ - 1) * bin_ - edge_;
    phases_.reserve(frequencies_.size() * bins_);
    for (double f : frequencies_) {
        for (std::int32_t k = 0; k < bins_; ++k)
            phases_.push_back(
                std::polar(bin_, 2 * std::numbers::pi * f * (first + k * bin_ - edge_)));
        innerTail_.push_back(tailTransform(inner_, -1, f));
        outerTail_.push_back(tailTransform(outer_, 1, f));
        const double u = std::numbers::pi * f * bin_;
        divisors_.push_back(u > 0 ? std::sin(u) / u * std::sin(2 * u) / (2 * u) : 1);
    }
}

DifferentiatedEsf::Result DifferentiatedEsf::operator()(const std::vector<double>& values) const {
    const double first = positions_.front();
    std::vector<double> grid(bins_, std::numeric_limits<double>::quiet_NaN()), weight(bins_, 0);
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const auto k = std::lround((positions_[i] - first) / bin_);
        grid[k] = values[i];
        weight[k] = weights_[i];
    }
    std::int32_t previous = -1;
    for (std::int32_t k = 0; k < bins_; ++k) {
        if (std::isnan(grid[k])) continue;
        if (previous < 0)
            for (std::int32_t i = 0; i < k; ++i) grid[i] = grid[k];
        else
            for (std::int32_t i = previous + 1; i < k; ++i)
                grid[i] = grid[previous] +
                          (grid[k] - grid[previous]) * (i - previous) / double(k - previous);
        previous = k;
    }
    for (std::int32_t i = previous + 1; i < bins_; ++i) grid[i] = grid[previous];

    // Inside the ESF rises to its plateau as a - c/d, outside it falls as a + c/d.
    const double cInner = -fitTail(grid, weight, 0, stretch_, first, bin_, edge_);
    const double cOuter = fitTail(grid, weight, bins_ - stretch_, bins_, first, bin_, edge_);

    Result out;
    std::vector<double> lsf(bins_);
    for (std::int32_t k = 0; k < bins_; ++k) {
        const std::int32_t a = std::max(0, k - 1), b = std::min(bins_ - 1, k + 1);
        lsf[k] = (grid[a] - grid[b]) / ((b - a) * bin_);  // outwards the edge falls: inside up
    }
    double tails = 0;
    if (cInner != 0) tails += cInner / inner_;
    if (cOuter != 0) tails += cOuter / outer_;
    double area = tails;
    for (double v : lsf) area += v * bin_;
    out.hasContrast = std::abs(area) > 0;
    if (!out.hasContrast) return out;
    out.tailShare = std::abs(tails / area);
    for (double p : positions_) out.lsf.push_back(lsf[std::lround((p - first) / bin_)]);
    for (std::size_t j = 0; j < frequencies_.size(); ++j) {
        const std::complex<double>* phase = phases_.data() + j * bins_;
        std::complex<double> sum = 0;
        for (std::int32_t k = 0; k < bins_; ++k) sum += lsf[k] * phase[k];
        if (cInner != 0) sum += cInner * innerTail_[j];
        if (cOuter != 0) sum += cOuter * outerTail_[j];
        out.ttf.push_back(std::abs(sum) / std::abs(area) / divisors_[j]);
    }
    return out;
}

}  // namespace ctiq::tasks
