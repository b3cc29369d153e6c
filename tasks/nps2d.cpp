#include "tasks/nps2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "common/app_error.h"
#include "common/locale_free_text.h"
#include "common/spectrum_peak.h"
#include "common/vector_clones.h"
#include "tasks/fft_plans.h"

namespace ctiq::tasks {
namespace {

PixelRegion regionFor(const ImageView& image, const Nps2dParameters& p) {
    return p.region ? *p.region : defaultNpsRegion(image.columns, image.rows);
}

void checkParameters(const ImageView& image, const PixelRegion& r, std::int32_t n,
                     std::int32_t step) {
    if (n < 8 || n % 2 != 0)
        throw AppError("The ROI size is %1; it must be an even number of at least 8 pixels.",
                       {std::to_string(n)});
    if (step < 1)
        throw AppError("The grid step is %1; it must be at least 1.", {std::to_string(step)});
    if (r.width < 1 || r.height < 1 || r.x < 0 || r.y < 0 || r.x > image.columns - r.width ||
        r.y > image.rows - r.height)
        throw AppError(
            "The region %1 x %2 at (%3, %4) does not lie inside the image of %5 x %6 "
            "pixels.",
            {std::to_string(r.width), std::to_string(r.height), std::to_string(r.x),
             std::to_string(r.y), std::to_string(image.columns), std::to_string(image.rows)});
    if (r.width < n || r.height < n)
        throw AppError("The region %1 x %2 is smaller than one ROI of %3 x %3 pixels.",
                       {std::to_string(r.width), std::to_string(r.height), std::to_string(n)});
}

// The region of the ROIs, refused (AppError) with the parameters before anything is computed.
PixelRegion checkedRegion(const ImageView& image, const Nps2dParameters& p) {
    const std::int32_t n = p.roiSize;
    const PixelRegion region = regionFor(image, p);
    checkParameters(image, region, n, p.gridStep == 0 ? n / 2 : p.gridStep);
    return region;
}

// Signed transform index as numpy.fft.fftfreq orders it.
std::int32_t signedIndex(std::int32_t k, std::int32_t n) {
    return k < n / 2 ? k : k - n;
}

// Where each point of the stored half plane goes in the radial average, and how many points of
// the full grid it stands for: columns 1 … n/2 - 1 also stand for their mirrors, columns 0 and
// n/2 hold their mirrors themselves.
struct HalfPlaneRings {
    std::vector<std::int32_t> bin;
    std::vector<double> weight;
    std::vector<double> count;  // full-grid points per ring
};

HalfPlaneRings ringsFor(std::int32_t n, double dx, double dy, double d) {
    const std::int32_t columns = n / 2 + 1;
    HalfPlaneRings rings;
    rings.bin.resize(static_cast<std::size_t>(n) * columns);
    rings.weight.resize(rings.bin.size());
    const double stepX = 1.0 / (n * dx), stepY = 1.0 / (n * dy);
    std::int32_t last = 0;
    for (std::int32_t ky = 0; ky < n; ++ky)
        for (std::int32_t kx = 0; kx < columns; ++kx) {
            // √(fx² + fy²) rather than hypot (ten times slower): the two differ in the last bit
            // at most, and |f| n Δ never comes that close to a half-integer (for square pixels
            // it is √(kx² + ky²), at least 1 / (4k) away).
            const double fx = signedIndex(kx, n) * stepX, fy = signedIndex(ky, n) * stepY;
            const double f = std::sqrt(fx * fx + fy * fy);
            const auto b = static_cast<std::int32_t>(std::rint(f * n * d));
            const std::size_t i = static_cast<std::size_t>(ky) * columns + kx;
            rings.bin[i] = b;
            rings.weight[i] = (kx == 0 || kx == n / 2) ? 1 : 2;
            last = std::max(last, b);
        }
    rings.count.assign(static_cast<std::size_t>(last) + 1, 0);
    for (std::size_t i = 0; i < rings.bin.size(); ++i) rings.count[rings.bin[i]] += rings.weight[i];
    return rings;
}

// K² / Σ ρ^power over the pairs of ROIs of one slice (ρ: the share of pixels two ROIs have in
// common; their powers at one frequency correlate by ρ², their sums over the spectrum by ρ),
// times the slices: the independent ROIs.
double independentRois(const PixelRegion& region, std::int32_t n, std::int32_t step,
                       std::int32_t slices, int power) {
    const std::int32_t across = (region.width - n) / step + 1,
                       down = (region.height - n) / step + 1;
    auto overlap = [&](std::int32_t cells, std::int32_t count) {
        double sum = 0;  // Σ over ordered pairs along one axis of ((n − |shift|) / n)²
        for (std::int32_t a = 0; a < count; ++a)
            for (std::int32_t b = 0; b < count; ++b) {
                const std::int64_t shift = std::int64_t{std::abs(a - b)} * step;
                if (shift < cells) {
                    const double share = static_cast<double>(cells - shift) / cells;
                    sum += power == 2 ? share * share : share;
                }
            }
        return sum;
    };
    const double rois = static_cast<double>(across) * down;
    return slices * rois * rois / (overlap(n, across) * overlap(n, down));
}

// The peak and the mean frequency of the radial profile at or below the Nyquist frequency.
// Mean: ∫ f·NPS df / ∫ NPS df by the trapezoid over 0 … Nyquist, each ring divided by the share of
// a white noise the detrend keeps there; the rings it empties below kMinKeptShare (0 and 1 under a
// plane or quadratic fit) take the first ring above's value. The plain Σ f·NPS / Σ NPS over the
// rings read white noise 2/n high and, with the rings the detrend empties, low-pass noise up to
// 10 % high; and from the rings less the leakage of the ROI's edges (leakageCorrectedRings). Peak:
// SpectrumPeak over the rings from ring 1 on.
// Each ring's SE, NPS / √(independent ROIs · samples / 2) (the samples come in mirrored pairs),
// gives the figures' standard errors and the flags.
// The rings of 2P − P ⊛ K: the spectrum less the leakage of the ROI's edges, estimated by leaking
// the measured spectrum once more. An unwindowed ROI's periodogram is the spectrum seen through
// the Fejér kernel sin²(πu) / (n² sin²(πu/n)) along each axis (u in grid steps); over a grid step
// about each offset m ≠ 0 it averages about 1/(2π²m²) and carries a spectrum's low frequencies
// out to the rings near Nyquist: (¼, ½, ¼) low-pass noise in a 64-pixel ROI reads 1.4–4.9 times
// its spectrum above 0.8 Nyquist and its mean frequency 1.6 % high. Leaking it once more moves it
// about as far again; the difference takes that back (within 0.3 % in the sweep).
// The Fejér kernel averaged over each grid step of offset m (n values, circular).
std::vector<double> leakageKernel(std::int32_t n) {
    std::vector<double> kernel(static_cast<std::size_t>(n), 0.0);
    constexpr int kSteps = 64;
    for (std::int32_t k = 0; k < n; ++k) {
        const double m = k <= n / 2 ? k : k - n;
        double sum = 0;
        for (int i = 0; i < kSteps; ++i) {
            const double u = m - 0.5 + (i + 0.5) / kSteps;
            const double below = std::sin(std::numbers::pi * u / n);
            const double above = std::sin(std::numbers::pi * u);
            sum += std::abs(below) < 1e-12 ? 1.0 : above * above / (n * n * below * below);
        }
        kernel[static_cast<std::size_t>(k)] = sum / kSteps;
    }
    return kernel;
}

// G ⊛ K on the n × n grid, circular, along the rows and then the columns.
// to[i] += factor·from[i] for i < count: a row of a convolution at one offset.
CTIQ_VECTOR_CLONES void addScaledRow(double* __restrict to, const double* __restrict from,
                                     std::int32_t count, double factor) {
    for (std::int32_t i = 0; i < count; ++i) to[i] += factor * from[i];
}

// Each output is Σ_k kernel[k]·input at offset −k, added in the order of k, as one output at a
// time would add it; a whole row at each offset, without an index taken modulo n per product.
std::vector<double> leaked(const std::vector<double>& grid, const std::vector<double>& kernel,
                           std::int32_t n) {
    const std::size_t size = static_cast<std::size_t>(n) * n;
    std::vector<double> rows(size, 0.0), both(size, 0.0);
    for (std::int32_t y = 0; y < n; ++y) {
        const double* in = grid.data() + static_cast<std::size_t>(y) * n;
        double* out = rows.data() + static_cast<std::size_t>(y) * n;
        for (std::int32_t k = 0; k < n; ++k) {
            const double factor = kernel[static_cast<std::size_t>(k)];
            addScaledRow(out + k, in, n - k, factor);    // x ≥ k: in[x − k]
            addScaledRow(out, in + (n - k), k, factor);  // x < k: in[x − k + n]
        }
    }
    for (std::int32_t y = 0; y < n; ++y)
        for (std::int32_t k = 0; k < n; ++k)
            addScaledRow(both.data() + static_cast<std::size_t>(y) * n,
                         rows.data() + static_cast<std::size_t>((y - k + n) % n) * n, n,
                         kernel[static_cast<std::size_t>(k)]);
    return both;
}

// The ring of each point of the full grid (past the last ring: `rings`).
std::vector<std::size_t> fullGridRings(const Nps2dResult& r, std::size_t rings, double d) {
    const std::int32_t n = r.roiSize;
    std::vector<std::size_t> ring(static_cast<std::size_t>(n) * n);
    for (std::int32_t ky = 0; ky < n; ++ky)
        for (std::int32_t kx = 0; kx < n; ++kx) {
            const double fx = r.frequencyX(kx), fy = r.frequencyY(ky);
            const auto b =
                static_cast<std::size_t>(std::rint(std::sqrt(fx * fx + fy * fy) * n * d));
            ring[static_cast<std::size_t>(ky) * n + kx] = std::min(b, rings);
        }
    return ring;
}

// Ring means of a full-grid field over the first `rings` rings.
std::vector<double> ringMeans(const std::vector<double>& field,
                              const std::vector<std::size_t>& ring, std::size_t rings) {
    std::vector<double> sum(rings, 0.0), count(rings, 0.0);
    for (std::size_t i = 0; i < field.size(); ++i)
        if (ring[i] < rings) sum[ring[i]] += field[i], count[ring[i]] += 1;
    for (std::size_t b = 0; b < rings; ++b)
        sum[b] = count[b] > 0 ? sum[b] / count[b] : std::numeric_limits<double>::quiet_NaN();
    return sum;
}

std::vector<double> leakageCorrectedRings(const Nps2dResult& r, std::size_t rings, double d) {
    return ringMeans(lessLeakage(r.spectrum, r.roiSize), fullGridRings(r, rings, d), rings);
}

// The correction is linear in the spectrum: a figure that weighs the corrected rings by w weighs
// the measured grid by 2H − H ⊛ K (H: w spread over each ring's points; K is symmetric). Its ring
// means are the weights an ROI's own ring sums take, so that their scatter carries the noise the
// correction adds (twice the measured power less its neighbours', most where leakage is large).
std::vector<double> weightsBeforeLeakageCorrection(const Nps2dResult& r,
                                                   const std::vector<double>& ringWeight,
                                                   double d) {
    const std::int32_t n = r.roiSize;
    const std::size_t rings = ringWeight.size();
    const std::vector<std::size_t> ring = fullGridRings(r, rings, d);
    std::vector<double> count(rings, 0.0);
    for (std::size_t b : ring)
        if (b < rings) count[b] += 1;
    std::vector<double> spread(ring.size(), 0.0);
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i] < rings && count[ring[i]] > 0) spread[i] = ringWeight[ring[i]] / count[ring[i]];
    const std::vector<double> both = leaked(spread, leakageKernel(n), n);
    for (std::size_t i = 0; i < spread.size(); ++i) spread[i] = 2 * spread[i] - both[i];
    std::vector<double> perPoint = ringMeans(spread, ring, rings);
    for (double& w : perPoint)
        if (std::isnan(w)) w = 0;
    return perPoint;
}

// Each ROI's own ring sums of |X|² (rois × bins), for the figures' scatter over the ROIs.
struct RoiRings {
    const std::vector<double>& sums;
    std::size_t bins;
    const std::vector<double>& count;  // grid points per ring
    double scale;                      // Δx Δy / n²
};

// The variance of a figure weighing the leakage-corrected rings by ringWeight, from the scatter
// of the ROIs' own rings over the independent ROIs of a sum.
double roiScatterVariance(const Nps2dResult& r, const std::vector<double>& ringWeight, double d,
                          const RoiRings& rois) {
    const std::vector<double> pointWeight = weightsBeforeLeakageCorrection(r, ringWeight, d);
    std::vector<double> residual;
    for (std::int32_t i = 0; i < r.rois; ++i) {
        double e = 0;
        for (std::size_t b = 0; b < rois.bins; ++b)
            e += pointWeight[b] * rois.sums[static_cast<std::size_t>(i) * rois.bins + b] *
                 rois.scale;
        residual.push_back(e);
    }
    double mean = 0, squares = 0;
    for (double e : residual) mean += e / r.rois;
    for (double e : residual) squares += (e - mean) * (e - mean);
    return squares / (r.rois - 1) / r.independentRoisForSums;
}

// The peak frequency and its relative SE over the rings 1 … last (0 for a profile flat from the
// first ring the detrend keeps on: white noise has no peak to speak of).
void summarizePeak(Nps2dResult& r, const std::vector<double>& frequency,
                   const std::vector<double>& value, const std::vector<double>& error,
                   const std::vector<double>& kept) {
    const std::size_t last = frequency.size() - 1;
    const SpectrumPeak peak = spectrumPeak(frequency, value, error, 1, last);
    r.peakFrequency = peak.frequency;
    r.peakFrequencyRelativeSe = peak.frequency > 0 ? peak.standardError / peak.frequency : 0;
    std::size_t kept0 = 1;
    while (kept0 < last && kept[kept0] < kMinKeptShare) ++kept0;
    if (spectrumPeak(frequency, value, error, kept0, last).flat) r.peakFrequencyRelativeSe = 0;
}

void summarizeRings(Nps2dResult& r, const std::vector<double>& kept, double independent, double d,
                    const RoiRings& rois) {
    std::vector<double> frequency, value, error;
    for (const RadialBin& b : r.radial) {
        if (b.frequency > r.nyquist) break;
        frequency.push_back(b.frequency);
        value.push_back(b.samples == 0 ? std::numeric_limits<double>::quiet_NaN() : b.value);
        error.push_back(b.samples == 0 ? std::numeric_limits<double>::quiet_NaN()
                                       : b.value / std::sqrt(independent * b.samples / 2));
    }
    const std::size_t last = frequency.size() - 1;
    if (last >= 1) summarizePeak(r, frequency, value, error, kept);
    // The mean frequency from the rings less the leakage (the peak, where the spectrum is
    // largest, hardly has any).
    const std::vector<double> unleaked = leakageCorrectedRings(r, value.size(), d);
    for (std::size_t b = 0; b < value.size(); ++b)
        if (!std::isnan(value[b]) && value[b] > 0) {
            error[b] *= std::abs(unleaked[b]) / value[b];
            value[b] = unleaked[b];
        }
    std::size_t first = 0;
    while (first < last && (std::isnan(value[first]) || kept[first] < kMinKeptShare)) ++first;
    std::vector<double> corrected(value.size()), weight(value.size()), se(value.size());
    double mass = 0, moment = 0;
    for (std::size_t b = 0; b <= last; ++b) {
        const std::size_t from = std::max(b, first);
        corrected[b] = value[from] / kept[from];
        se[b] = error[from] / kept[from];
        weight[b] = (b == 0 || b == last) ? 0.5 : 1;
        if (std::isnan(corrected[b])) continue;
        mass += weight[b] * corrected[b];
        moment += weight[b] * frequency[b] * corrected[b];
    }
    if (!(mass > 0)) return;
    r.meanFrequency = moment / mass;
    // d mean / d ring: the rings below `first` are ring `first` again.
    std::vector<double> gradient(value.size(), 0.0);
    for (std::size_t b = 0; b <= last; ++b)
        if (!std::isnan(corrected[b]))
            gradient[std::max(b, first)] += weight[b] * (frequency[b] - r.meanFrequency) / mass;
    double variance = 0;
    for (std::size_t b = first; b <= last; ++b)
        if (!std::isnan(se[b])) variance += gradient[b] * gradient[b] * se[b] * se[b];
    // The rings of overlapping ROIs correlate across frequencies too: a sum over them counts the
    // ROIs as independentRoisForSums.
    variance *= independent / r.independentRoisForSums;
    // The same from the ROIs' own rings: their scatter holds what the rings share (an ROI's low
    // frequencies moving its whole profile), which the rings' separate errors miss — low-pass
    // noise's mean frequency scatters twice as far as they say. The larger of the two.
    if (r.rois > 1) {
        std::vector<double> ringWeight(std::max(rois.bins, value.size()), 0.0);
        for (std::size_t b = first; b <= last; ++b)
            if (gradient[b] != 0) ringWeight[b] = gradient[b] / kept[b];
        variance = std::max(variance, roiScatterVariance(r, ringWeight, d, rois));
    }
    r.meanFrequencyRelativeSe = r.meanFrequency > 0 ? std::sqrt(variance) / r.meanFrequency : 0;
}

// The radial average: each ring's mean over its grid points, and its standard error from the
// scatter of the ROIs' own ring means (rings in steps of 1 / (n·Δ), nΔ = `width`).
std::vector<RadialBin> radialBins(const std::vector<double>& ring, const std::vector<double>& count,
                                  const std::vector<double>& profiles, std::int32_t rois,
                                  double width, double scale, double perRoi) {
    const std::size_t bins = ring.size();
    std::vector<RadialBin> radial(bins);
    for (std::size_t b = 0; b < bins; ++b) {
        RadialBin& out = radial[b];
        out.frequency = static_cast<double>(b) / width;
        out.samples = static_cast<std::int32_t>(count[b]);
        if (count[b] == 0) {  // only where the spacings differ
            out.value = out.standardError = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        out.value = ring[b] * perRoi / count[b];
        double scatter = 0;
        for (std::int32_t k = 0; k < rois; ++k) {
            const double v = profiles[static_cast<std::size_t>(k) * bins + b] * scale / count[b];
            scatter += (v - out.value) * (v - out.value);
        }
        out.standardError = rois > 1 ? std::sqrt(scatter / (rois - 1) / rois)
                                     : std::numeric_limits<double>::quiet_NaN();
    }
    return radial;
}

// The full n × n grid from the stored half plane (columns past n/2 are its mirrors), per ROI.
std::vector<double> fullGrid(const std::vector<double>& sum, std::int32_t n, double perRoi) {
    const std::int32_t columns = n / 2 + 1;
    std::vector<double> grid(static_cast<std::size_t>(n) * n);
    for (std::int32_t ky = 0; ky < n; ++ky)
        for (std::int32_t kx = 0; kx < n; ++kx) {
            const std::size_t i = kx < columns ? static_cast<std::size_t>(ky) * columns + kx
                                               : static_cast<std::size_t>((n - ky) % n) * columns +
                                                     static_cast<std::size_t>(n - kx);
            grid[static_cast<std::size_t>(ky) * n + kx] = sum[i] * perRoi;
        }
    return grid;
}

// The 2-D NPS's flags: a region of more than one material, shading, and figures the noise
// cannot support.
void addNps2dFlags(Nps2dResult& r, const std::vector<double>& means, std::size_t bins, double d) {
    // A stationary noise moves the mean of n² pixels by about σ/n; a shading small against the
    // noise moves it by less than σ. ROI means a whole pixel SD apart are different materials.
    const auto [lowest, highest] = std::minmax_element(means.begin(), means.end());
    if (*highest - *lowest > r.meanRoiSd)
        r.flags.push_back(
            {kFlagNonUniformRegion,
             AppError("The ROI means differ by %1 HU, more than the pixel noise (%2 "
                      "HU): the region is not one uniform material.",
                      {significantText(*highest - *lowest, 3), significantText(r.meanRoiSd, 3)})});

    // Rings 1 and 2 against rings 3 … 6 (all below the Nyquist frequency for n ≥ 16). A region
    // of more than one material is flagged as such already.
    if (r.flags.empty() && bins > 6 && 6 / (r.roiSize * d) <= r.nyquist) {
        double next = 0;
        for (std::size_t b = 3; b <= 6; ++b) next += r.radial[b].value / 4;
        const RadialBin& low = r.radial[1].value >= r.radial[2].value ? r.radial[1] : r.radial[2];
        const double error = std::isnan(low.standardError) ? 0 : low.standardError;
        const double share =
            r.meanRoiSd > 0 ? r.rawRoiSd * r.rawRoiSd / (r.meanRoiSd * r.meanRoiSd) - 1 : 0;
        if (next > 0 && low.value > kLowRingStep * next && low.value - next > 3 * error)
            r.flags.push_back(
                {kFlagShading,
                 AppError("The spectrum at %1 c/mm stands %2 times above the next rings: shading "
                          "the detrend leaves, not noise; the peak and the low frequencies are not "
                          "the noise's.",
                          {significantText(low.frequency, 3), fixedText(low.value / next, 1)})});
        else if (share > kTrendVarianceShare)
            r.flags.push_back(
                {kFlagShading,
                 AppError("The fitted surfaces carry %1 % of the noise variance (ROI SD %2 HU "
                          "before the detrend, %3 HU after): shading, or noise so low-pass that "
                          "the detrend takes part of it; the low frequencies are not the noise's.",
                          {fixedText(100 * share, 1), significantText(r.rawRoiSd, 3),
                           significantText(r.meanRoiSd, 3)})});
    }
    // A region of more than one material has no noise figures to be precise about (flagged
    // already, as the shading is not beside it).
    const bool oneMaterial = std::none_of(r.flags.begin(), r.flags.end(), [](const QualityFlag& f) {
        return f.code == kFlagNonUniformRegion;
    });
    if (oneMaterial && r.meanFrequencyRelativeSe > kMaxMeanFrequencyRelativeSe)
        r.flags.push_back(
            {kFlagImprecise,
             AppError("The noise of the spectrum moves the mean frequency (%1 c/mm) by ± %2 % "
                      "(standard error; flagged above %3 %): combine more slices, or take a "
                      "larger region.",
                      {fixedText(r.meanFrequency, 3), fixedText(100 * r.meanFrequencyRelativeSe, 1),
                       fixedText(100 * kMaxMeanFrequencyRelativeSe, 1)})});
    if (oneMaterial && r.peakFrequency > 0 && r.peakFrequencyRelativeSe > kMaxPeakRelativeSe)
        r.flags.push_back(
            {kFlagPeakImprecise,
             peakImpreciseMessage(r.peakFrequency, r.peakFrequencyRelativeSe, kMaxPeakRelativeSe)});
}

}  // namespace

std::vector<double> lessLeakage(std::span<const double> spectrum, std::int32_t n) {
    std::vector<double> corrected(spectrum.begin(), spectrum.end());
    const std::vector<double> both = leaked(corrected, leakageKernel(n), n);
    for (std::size_t i = 0; i < both.size(); ++i) corrected[i] = 2 * corrected[i] - both[i];
    return corrected;
}

double Nps2dResult::frequencyX(std::int32_t k) const {
    return signedIndex(k, roiSize) / (roiSize * spacingX);
}

double Nps2dResult::frequencyY(std::int32_t k) const {
    return signedIndex(k, roiSize) / (roiSize * spacingY);
}

std::vector<double> Nps2dResult::shifted() const {
    const std::int32_t n = roiSize;
    std::vector<double> out(spectrum.size());
    for (std::int32_t ky = 0; ky < n; ++ky)
        for (std::int32_t kx = 0; kx < n; ++kx)
            out[static_cast<std::size_t>((ky + n / 2) % n) * n + (kx + n / 2) % n] =
                spectrum[static_cast<std::size_t>(ky) * n + kx];
    return out;
}

// What the ROIs leave behind: the plans and buffers made at the first slice, and the sums.
struct Nps2dEnsemble::Sums {
    Sums(const ImageView& first, const Nps2dParameters& p)
        : geometry{{}, first.columns, first.rows, first.spacingX, first.spacingY},
          n(p.roiSize),
          step(p.gridStep == 0 ? n / 2 : p.gridStep),
          region(checkedRegion(first, p)),
          dx(first.spacingX),
          dy(first.spacingY),
          d(std::max(dx, dy)),
          columns(n / 2 + 1),
          half(static_cast<std::size_t>(n) * columns),
          rings(ringsFor(n, dx, dy, d)),
          bins(rings.count.size()),
          fft(n),
          fit(n, p.detrend),
          sum(half, 0.0),
          dof(static_cast<double>(n) * n - fit.parameters()) {}

    const ImageView geometry;  // the first slice's size and spacing, without its samples
    const std::int32_t n, step;
    const PixelRegion region;
    const double dx, dy, d;
    const std::int32_t columns;
    const std::size_t half;
    const HalfPlaneRings rings;
    const std::size_t bins;
    RealFft2d fft;
    SurfaceFit fit;
    std::vector<double> sum;
    std::vector<double> profiles;  // rois × bins: each ROI's own ring sums of |X|²
    std::vector<double> means;
    double sdSum = 0, rawSdSum = 0;
    const double dof;
};

Nps2dEnsemble::Nps2dEnsemble(const Nps2dParameters& parameters) : p_(parameters) {}

Nps2dEnsemble::~Nps2dEnsemble() = default;

void Nps2dEnsemble::add(const ImageView& image) {
    requireValidImage(image, static_cast<std::size_t>(slices_) + 1);
    if (sums_)
        requireSameGeometryAs(sums_->geometry, image, static_cast<std::size_t>(slices_) + 1);
    else
        sums_ = std::make_unique<Sums>(image, p_);
    Sums& s = *sums_;
    const std::int32_t n = s.n;
    const PixelRegion& region = s.region;
    for (std::int32_t top = region.y; top <= region.y + region.height - n; top += s.step)
        for (std::int32_t left = region.x; left <= region.x + region.width - n; left += s.step) {
            double* roi = s.fft.input();
            for (std::int32_t y = 0; y < n; ++y)
                std::copy_n(&image.samples[static_cast<std::size_t>(top + y) * image.columns +
                                           static_cast<std::size_t>(left)],
                            n, roi + static_cast<std::size_t>(y) * n);
            double roiSum = 0, squares = 0;
            for (std::size_t i = 0; i < static_cast<std::size_t>(n) * n; ++i) roiSum += roi[i];
            const double roiMean = roiSum / (static_cast<double>(n) * n);
            for (std::size_t i = 0; i < static_cast<std::size_t>(n) * n; ++i)
                squares += (roi[i] - roiMean) * (roi[i] - roiMean);
            s.rawSdSum += std::sqrt(squares / (static_cast<double>(n) * n - 1));
            const SurfaceFit::Removed removed = s.fit.removeFrom(roi);
            s.means.push_back(removed.mean);
            s.sdSum += std::sqrt(removed.sumOfSquares / s.dof);
            s.fft.execute();
            const std::complex<double>* out = s.fft.output();
            const std::size_t at = s.profiles.size();
            s.profiles.resize(at + s.bins, 0.0);
            for (std::size_t i = 0; i < s.half; ++i) {
                const double power = std::norm(out[i]);
                s.sum[i] += power;
                s.profiles[at + s.rings.bin[i]] += s.rings.weight[i] * power;
            }
        }
    ++slices_;
}

Nps2dResult computeNps2d(std::span<const ImageView> images, const Nps2dParameters& p) {
    requireSameGeometry(images);
    Nps2dEnsemble ensemble(p);
    for (const ImageView& image : images) ensemble.add(image);
    return ensemble.result();
}

Nps2dResult Nps2dEnsemble::result() const {
    if (!sums_) throw AppError("No image was given.");
    const Sums& s = *sums_;
    const std::int32_t n = s.n, columns = s.columns;
    const std::size_t half = s.half, bins = s.bins;
    const double dx = s.dx, dy = s.dy, d = s.d;
    const HalfPlaneRings& rings = s.rings;
    const std::vector<double>& sum = s.sum;
    const std::vector<double>& profiles = s.profiles;
    const std::vector<double>& means = s.means;
    const double sdSum = s.sdSum, rawSdSum = s.rawSdSum;

    Nps2dResult r;
    r.roiSize = n;
    r.spacingX = dx;
    r.spacingY = dy;
    r.rois = static_cast<std::int32_t>(means.size());
    const double scale = dx * dy / (static_cast<double>(n) * n);
    const double perRoi = scale / r.rois;

    r.spectrum = fullGrid(sum, n, perRoi);

    // The share of each ring a locally white noise keeps through the detrend, and the number of
    // independent ROIs the overlapping ones amount to (for the figures' standard errors).
    std::vector<double> kept(bins, 0.0);
    for (std::int32_t ky = 0; ky < n; ++ky)
        for (std::int32_t kx = 0; kx < columns; ++kx) {
            const std::size_t i = static_cast<std::size_t>(ky) * columns + kx;
            kept[rings.bin[i]] += rings.weight[i] * (1 - s.fit.removedShare(kx, ky));
        }
    for (std::size_t b = 0; b < bins; ++b)
        if (rings.count[b] > 0) kept[b] /= rings.count[b];
    const auto slices = static_cast<std::int32_t>(slices_);
    const double independent = independentRois(s.region, n, s.step, slices, 2);
    r.independentRoisForSums = independentRois(s.region, n, s.step, slices, 1);

    std::vector<double> ring(bins, 0.0);
    double total = 0;
    for (std::size_t i = 0; i < half; ++i) {
        ring[rings.bin[i]] += rings.weight[i] * sum[i];
        total += rings.weight[i] * sum[i];
    }
    r.radial = radialBins(ring, rings.count, profiles, r.rois, n * d, scale, perRoi);

    r.nyquist = 1 / (2 * d);
    r.sdFromSpectrum = std::sqrt(total * perRoi / ((n * dx) * (n * dy)));
    r.meanRoiSd = sdSum / r.rois;
    r.rawRoiSd = rawSdSum / r.rois;
    r.independentRois = independent;
    r.detrend = p_.detrend;
    summarizeRings(r, kept, independent, d, {profiles, bins, rings.count, scale});

    addNps2dFlags(r, means, bins, d);
    return r;
}

}  // namespace ctiq::tasks
