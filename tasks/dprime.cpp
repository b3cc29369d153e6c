#include "tasks/dprime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "common/app_error.h"
#include "common/locale_free_text.h"
#include "tasks/surface_fit.h"

namespace ctiq::tasks {
namespace {

double parseNumber(std::string_view text, std::string_view whole) {
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw AppError("The task \"%1\" is not disk:DIAMETER_MM:CONTRAST_HU with two numbers.",
                       {std::string(whole)});
    return v;
}

// Linear between the curve's points, the first below them, 0 beyond them.
double ttfAt(const TtfCurve& t, double f) {
    if (f <= t.frequency.front()) return t.value.front();
    if (f > t.frequency.back()) return 0;
    const auto upper = std::lower_bound(t.frequency.begin(), t.frequency.end(), f);
    const auto i = static_cast<std::size_t>(upper - t.frequency.begin());
    const double a = t.frequency[i - 1], b = t.frequency[i];
    return t.value[i - 1] + (t.value[i] - t.value[i - 1]) * (f - a) / (b - a);
}

bool sameSpacing(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max(std::abs(a), std::abs(b));
}

// The NPS with the detrend's loss put back: each grid value over the share of a white noise the
// detrend keeps there; where it keeps less than kMinKeptShare (or, the detrend unknown, below ring
// 2.5), the straight line through that over rings 2.5 … 5.5 (square-pixel rings) continued
// inwards — a flat fill would raise a ramp-like NPS there, which falls towards zero.
struct DetrendRestorer {
    std::vector<double> signal;  // W² TTF² per grid point, for d' NPW
    std::vector<double> kept;
    std::vector<double> ring;  // |f| n Δ

    std::vector<double> restored(std::span<const double> spectrum) const {
        std::vector<double> out(spectrum.begin(), spectrum.end());
        double count = 0, sumRing = 0, sumRing2 = 0, sumValue = 0, sumRingValue = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (kept[i] < kMinKeptShare) continue;
            out[i] /= kept[i];
            if (ring[i] >= 2.5 && ring[i] < 5.5) {
                count += 1, sumRing += ring[i], sumRing2 += ring[i] * ring[i];
                sumValue += out[i], sumRingValue += ring[i] * out[i];
            }
        }
        const double spread = count * sumRing2 - sumRing * sumRing;
        if (count < 2 || !(spread > 0)) return {spectrum.begin(), spectrum.end()};
        const double slope = (count * sumRingValue - sumRing * sumValue) / spread;
        const double level = (sumValue - slope * sumRing) / count;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (kept[i] < kMinKeptShare) out[i] = std::max(0.0, level + slope * ring[i]);
        return out;
    }

    double npw(std::span<const double> spectrum) const {
        double total = 0, noise = 0;
        for (std::size_t i = 0; i < signal.size(); ++i)
            total += signal[i], noise += signal[i] * spectrum[i];
        return total / std::sqrt(noise);
    }
};

// The flags of d': the detrend's share, the NPS's noise, and both with the leakage together.
QualityFlags detectabilityFlags(const Detectability& d, double share, double shift,
                                double lowRingsBelow, double independentRois) {
    QualityFlags flags;
    if (share > kLowRingShare)
        flags.push_back(
            {kFlagLowRings,
             AppError("%1 % of d' NPW rests on the rings below %2 c/mm, which the spectrum's "
                      "detrend empties (with the next rings' level there d' NPW would be %3): "
                      "a larger ROI (--roi-size) puts fewer of the disk's frequencies there.",
                      {fixedText(100 * share, 1), significantText(lowRingsBelow, 3),
                       significantText(d.npw / (1 + share), 4)})});
    if (std::max(d.npwRelativeSe, d.npweRelativeSe) > kMaxDprimeRelativeSe)
        flags.push_back(
            {kFlagDprimeImprecise,
             AppError("The noise of the NPS moves d' NPW by ± %1 % and d' NPWE by ± %2 % "
                      "(standard errors from its %3 independent ROIs; flagged above %4 %): "
                      "combine more slices, or take a larger region.",
                      {fixedText(100 * d.npwRelativeSe, 1), fixedText(100 * d.npweRelativeSe, 1),
                       fixedText(independentRois, 1), fixedText(100 * kMaxDprimeRelativeSe, 1)})});
    else if (share <= kLowRingShare &&
             std::abs(shift) + kStandardErrorsWithinTolerance * d.npwRelativeSe > kDprimeTolerance)
        flags.push_back(
            {kFlagDprimeImprecise,
             AppError("d' NPW may be off by more than %1 %: the spectrum's detrend and the "
                      "leakage at the ROI's edges move it by %2 % and the noise of the NPS by "
                      "± %3 % (standard error): combine more slices, or take a larger ROI.",
                      {fixedText(100 * kDprimeTolerance, 0), fixedText(100 * shift, 1),
                       fixedText(100 * d.npwRelativeSe, 1)})});
    return flags;
}

// Refuses a TTF without increasing frequencies, an NPS that is not n × n, and the two from
// images of different pixel spacing.
void checkInputs(const TtfCurve& ttf, const NpsGrid& nps) {
    if (ttf.frequency.empty() || ttf.frequency.size() != ttf.value.size())
        throw AppError("The TTF has no values.");
    for (std::size_t i = 1; i < ttf.frequency.size(); ++i)
        if (!(ttf.frequency[i] > ttf.frequency[i - 1]))
            throw AppError("The TTF's frequencies must increase.");
    const std::int32_t n = nps.n;
    if (n < 2 || nps.spectrum.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
        throw AppError("The NPS is not a square grid of n x n values.");
    if (!sameSpacing(ttf.spacing, nps.spacingX) || !sameSpacing(ttf.spacing, nps.spacingY))
        throw AppError(
            "The TTF comes from images of %1 mm pixels, the NPS from %2 x %3 mm: both "
            "must come from images of one pixel spacing.",
            {significantText(ttf.spacing, 6), significantText(nps.spacingX, 6),
             significantText(nps.spacingY, 6)});
}

}  // namespace

DiskTask parseTask(std::string_view text) {
    constexpr std::string_view prefix = "disk:";
    const auto colon = text.find(':', prefix.size());
    if (text.substr(0, prefix.size()) != prefix || colon == std::string_view::npos)
        throw AppError("The task \"%1\" is not disk:DIAMETER_MM:CONTRAST_HU with two numbers.",
                       {std::string(text)});
    DiskTask task;
    task.diameterMm = parseNumber(text.substr(prefix.size(), colon - prefix.size()), text);
    task.contrastHu = parseNumber(text.substr(colon + 1), text);
    if (!(task.diameterMm > 0))
        throw AppError("The task's disk diameter must be a positive number of millimetres.");
    return task;
}

TtfCurve ttfCurveOf(const TtfResult& ttf) {
    return {ttf.frequency, ttf.ttf, ttf.spacing};
}

NpsGrid npsGridOf(const Nps2dResult& nps) {
    return {nps.roiSize, nps.spacingX, nps.spacingY, nps.spectrum, nps.independentRoisForSums,
            nps.detrend};
}

Detectability detectability(const DiskTask& task, const TtfCurve& ttf, const NpsGrid& nps,
                            const EyeFilter& eye) {
    checkInputs(ttf, nps);
    const std::int32_t n = nps.n;

    const double radius = task.diameterMm / 2, pi = std::numbers::pi;
    const double area = pi * radius * radius;
    const double cyclesPerDegreePerCycleMm = eye.viewingDistanceMm * pi / 180 / eye.displayScale;
    const double c = eye.exponent / (2 * eye.peakCyclesPerDegree * eye.peakCyclesPerDegree);
    const double cell = 1 / (n * nps.spacingX) / (n * nps.spacingY);
    double signal = 0, noise = 0, signalEye = 0, noiseEye = 0, noiseSquares = 0, eyeSquares = 0;
    const double ringStep = 1 / (n * std::max(nps.spacingX, nps.spacingY));
    const std::optional<SurfaceFit> fit =
        nps.detrend ? std::optional<SurfaceFit>(std::in_place, n, *nps.detrend) : std::nullopt;
    DetrendRestorer restoring;
    for (std::int32_t ky = 0; ky < n; ++ky)
        for (std::int32_t kx = 0; kx < n; ++kx) {
            const double fx = (kx < n / 2 ? kx : kx - n) / (n * nps.spacingX);
            const double fy = (ky < n / 2 ? ky : ky - n) / (n * nps.spacingY);
            const double f = std::hypot(fx, fy);
            const double x = 2 * pi * radius * f;
            const double shape = x == 0 ? 1 : 2 * std::cyl_bessel_j(1.0, x) / x;
            const double w = task.contrastHu * area * shape;
            const double t = ttfAt(ttf, f);
            const double wt = w * w * t * t * cell;
            const double rho = f * cyclesPerDegreePerCycleMm;
            const double e = rho == 0 ? 0 : std::pow(rho, eye.exponent) * std::exp(-c * rho * rho);
            const double power = nps.spectrum[static_cast<std::size_t>(ky) * n + kx];
            const double ring = f / ringStep;
            restoring.signal.push_back(wt);
            restoring.kept.push_back(fit ? 1 - fit->removedShare(kx, ky) : (ring < 2.5 ? 0 : 1));
            restoring.ring.push_back(ring);
            signal += wt;
            noise += wt * power;
            signalEye += wt * e * e;
            noiseEye += wt * power * e * e * e * e;
            noiseSquares += (wt * power) * (wt * power);
            eyeSquares += (wt * power * e * e * e * e) * (wt * power * e * e * e * e);
        }
    if (!(noise > 0) || !(noiseEye > 0))
        throw AppError("The NPS holds no noise where the task has signal; d' would be infinite.");
    Detectability d{signal / std::sqrt(noise), signalEye / std::sqrt(noiseEye), 0, 0, {}};
    if (nps.independentRois > 0) {
        d.npwRelativeSe = 0.5 * std::sqrt(2 * noiseSquares / nps.independentRois) / noise;
        d.npweRelativeSe = 0.5 * std::sqrt(2 * eyeSquares / nps.independentRois) / noiseEye;
    }
    // The share of d' NPW the detrend adds, and what the detrend and the ROI's edges move it by.
    const std::vector<double> restored = restoring.restored(nps.spectrum);
    const double share = d.npw / restoring.npw(restored) - 1;
    const double shift = d.npw / restoring.npw(lessLeakage(restored, n)) - 1;
    d.flags = detectabilityFlags(d, share, shift, 2.5 * ringStep, nps.independentRois);
    return d;
}

}  // namespace ctiq::tasks
