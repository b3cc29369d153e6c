// dprime: the detectability index of a disk task from the JSON lines of ttf and nps2d --full.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/json_results.h"
#include "cli/plot_request.h"
#include "cli/task_commands.h"
#include "common/app_error.h"
#include "common/number_text.h"
#include "load/file_reading.h"
#include "tasks/dprime.h"

namespace ctiq::cli {
namespace {

// The one result line of `command` in a file of JSON lines (other commands' lines are passed
// over: a run may have written several results into one file).
QJsonObject resultOf(const std::string& path, const std::string& command,
                     const std::string& howToWrite) {
    ImageBytes bytes;
    readWholeFile(path, bytes);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<QJsonObject> found;
    std::size_t start = 0, number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string lineText = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (lineText.find_first_not_of(" \t\r") == std::string::npos) continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(
            QByteArray(lineText.data(), static_cast<qsizetype>(lineText.size())), &error);
        if (!document.isObject())
            throw AppError("%1: line %2 is not a JSON object of ctiq-cli --format json.",
                           {path, std::to_string(number)});
        if (document.object().value("command").toString().toStdString() == command)
            found.push_back(document.object());
    }
    if (found.empty())
        throw AppError("%1 holds no %2 result; write one with %3.", {path, command, howToWrite});
    if (found.size() > 1)
        throw AppError("%1 holds %2 %3 results; give a file with one.",
                       {path, std::to_string(found.size()), command});
    return found.front();
}

// An array of numbers, refused when missing or holding anything else.
std::vector<double> numbersIn(const QJsonObject& object, const char* key, const AppError& what) {
    const QJsonValue value = object.value(key);
    if (!value.isArray() || value.toArray().isEmpty())
        throw AppError("%1 has no \"%2\" array.", {what, AppError(std::string(key))});
    std::vector<double> out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isDouble())
            throw AppError("%1: \"%2\" holds a value that is not a number.",
                           {what, AppError(std::string(key))});
        out.push_back(v.toDouble());
    }
    return out;
}

double numberIn(const QJsonObject& object, const char* key, const AppError& what) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        throw AppError("%1 has no number \"%2\".", {what, AppError(std::string(key))});
    return value.toDouble();
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A ttf result line (ctiq-cli ttf --format json) and the curve it carries.
struct TtfInput {
    QJsonObject line;
    tasks::TtfCurve curve;
};

TtfInput readTtf(const std::string& path) {
    TtfInput input{resultOf(path, "ttf", "ctiq-cli ttf --format json"), {}};
    const AppError what("%1: the ttf result", {path});
    tasks::TtfCurve& ttf = input.curve;
    ttf.frequency = numbersIn(input.line.value("results").toObject(), "frequency", what);
    ttf.value = numbersIn(input.line.value("results").toObject(), "ttf", what);
    ttf.spacing = numberIn(input.line.value("parameters").toObject(), "pixelSpacingMm", what);
    if (ttf.frequency.size() != ttf.value.size())
        throw AppError("%1 has %2 frequencies but %3 TTF values.",
                       {what, AppError(std::to_string(ttf.frequency.size())),
                        AppError(std::to_string(ttf.value.size()))});
    return input;
}

// An nps2d result line (ctiq-cli nps2d --format json --full) and its 2-D spectrum in the
// transform order the computation takes.
struct NpsInput {
    QJsonObject line;
    std::int32_t n = 0;
    double spacingX = 0, spacingY = 0;
    std::vector<double> values;  // transform order
    double independentRois = 0;
    std::optional<tasks::Detrend> detrend;
    tasks::NpsGrid grid() const {
        return {n, spacingX, spacingY, values, independentRois, detrend};
    }
};

// How many independent ROIs d′'s sums over the spectrum rest on; results written before nps2d
// reported that give the single frequencies' count, results before either none (0).
double independentRoisOf(const QJsonObject& summary) {
    const QJsonValue forSums = summary.value("independentRoisForSums");
    return forSums.isDouble() ? forSums.toDouble() : summary.value("independentRois").toDouble(0);
}

NpsInput readNps(const std::string& path) {
    const QJsonObject npsLine = resultOf(path, "nps2d", "ctiq-cli nps2d --format json --full");
    const AppError npsWhat("%1: the nps2d result", {path});
    const QJsonValue grid = npsLine.value("results").toObject().value("spectrum2d");
    if (!grid.isObject())
        throw AppError("%1 has no 2-D spectrum; write it with nps2d --format json --full.",
                       {npsWhat});
    const QJsonObject spectrum = grid.toObject();
    const AppError gridWhat("%1: the nps2d result's 2-D spectrum", {path});
    const double size = numberIn(spectrum, "n", gridWhat);
    const std::vector<double> shifted = numbersIn(spectrum, "values", gridWhat);
    if (!(size >= 2 && size == std::floor(size) && std::fmod(size, 2) == 0 &&
          shifted.size() == static_cast<std::size_t>(size) * static_cast<std::size_t>(size)))
        throw AppError("%1 is not an even n x n grid of values.", {gridWhat});
    if (spectrum.value("order").toString() != "shifted")
        throw AppError("%1 is not in the shifted order nps2d writes.", {gridWhat});
    // Back to the transform order: for even n the shift is its own inverse.
    const auto n = static_cast<std::int32_t>(size);
    std::vector<double> transformOrder(shifted.size());
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c < n; ++c)
            transformOrder[static_cast<std::size_t>((r + n / 2) % n) * n + (c + n / 2) % n] =
                shifted[static_cast<std::size_t>(r) * n + c];
    // Results written before nps2d reported its independent ROIs give no precision of d'.
    return {npsLine,
            n,
            numberIn(spectrum, "spacingXMm", gridWhat),
            numberIn(spectrum, "spacingYMm", gridWhat),
            std::move(transformOrder),
            independentRoisOf(npsLine.value("summary").toObject()),
            tasks::detrendNamed(
                npsLine.value("parameters").toObject().value("detrend").toString().toStdString())};
}

// What one run combines: the task, its inputs, the observer asked for and the result.
struct DprimeRun {
    tasks::DiskTask task;
    std::string ttfPath, npsPath, observer;
    TtfInput ttf;
    NpsInput nps;
    tasks::EyeFilter eye;
    tasks::Detectability d;
    double npw = kNone, npwe = kNone;  // the observers asked for, else none
};

// The inputs d′ combines: the TTF, and beside it the spectrum's radial average.
void plotInputs(const std::string& plotPath, const DprimeRun& run) {
    if (!currentPlotWriter()) throw UsageError("--plot is not available here");
    const tasks::TtfCurve& ttf = run.ttf.curve;
    PlotRequest request =
        curvePlot(plotPath,
                  "d′ inputs — disk " + FloatToStr(run.task.diameterMm) + " mm, " +
                      FloatToStr(run.task.contrastHu) + " HU",
                  "d′ NPW " + figure(run.d.npw, 4) + ", NPWE " + figure(run.d.npwe, 4),
                  "Spatial frequency (cycles/mm)", "TTF", ttf.frequency, ttf.value);
    const QJsonObject npsResults = run.nps.line.value("results").toObject();
    const AppError npsWhat("%1: the nps2d result", {run.npsPath});
    request.second = PlotRequest::Panel{"NPS, radial average (" + run.npsPath + ")",
                                        "Spatial frequency (cycles/mm)", "NPS (HU²·mm²)",
                                        numbersIn(npsResults, "frequency", npsWhat),
                                        numbersIn(npsResults, "nps", npsWhat)};
    currentPlotWriter()(request);
}

std::string jsonLine(const DprimeRun& run) {
    QJsonObject ttfInput = inputIdentity(run.ttfPath), npsInput = inputIdentity(run.npsPath);
    ttfInput["role"] = "ttf";
    npsInput["role"] = "nps";
    const QJsonObject ttfSummary = run.ttf.line.value("summary").toObject();
    const QJsonObject npsSummary = run.nps.line.value("summary").toObject();
    return combinedResultLine(
        "dprime", QJsonArray{ttfInput, npsInput},
        {{"task", QJsonObject{{"shape", "disk"},
                              {"diameterMm", run.task.diameterMm},
                              {"contrastHu", run.task.contrastHu}}},
         {"observer", QString::fromStdString(run.observer)},
         {"viewingDistanceMm", run.eye.viewingDistanceMm},
         {"displayScale", run.eye.displayScale},
         {"pixelSpacingMm", run.ttf.curve.spacing}},
        {{"ttf50", ttfSummary.value("ttf50")},
         {"ttfContrast", ttfSummary.value("contrast")},
         {"npsSd", npsSummary.value("sdFromSpectrum")},
         {"npsRoiSize", run.nps.n}},
        {{"npw", numberOrNull(run.npw)},
         {"npwe", numberOrNull(run.npwe)},
         {"npwRelativeSe", numberOrNull(run.observer == "npwe" ? kNone : run.d.npwRelativeSe)},
         {"npweRelativeSe", numberOrNull(run.observer == "npw" ? kNone : run.d.npweRelativeSe)},
         {"flags", flagsJson(run.d.flags)}});
}

std::string textLines(const DprimeRun& run) {
    const QJsonObject ttfSummary = run.ttf.line.value("summary").toObject();
    const QJsonObject npsSummary = run.nps.line.value("summary").toObject();
    const std::string n = std::to_string(run.nps.n);
    std::string text;
    text += "Task\tdisk " + FloatToStr(run.task.diameterMm) + " mm, " +
            FloatToStr(run.task.contrastHu) + " HU\r\n";
    text += "TTF\t" + run.ttfPath + " (TTF50 " +
            figure(ttfSummary.value("ttf50").toDouble(kNone), 4) + " c/mm)\r\n";
    text += "NPS\t" + run.npsPath + " (" + n + " x " + n + ", noise SD " +
            figure(npsSummary.value("sdFromSpectrum").toDouble(kNone), 3) + " HU)\r\n";
    if (std::isfinite(run.npw)) text += "d' NPW\t" + figure(run.npw, 4) + "\r\n";
    if (std::isfinite(run.npwe))
        text += "d' NPWE\t" + figure(run.npwe, 4) + " (eye filter at " +
                FloatToStr(run.eye.viewingDistanceMm) + " mm)\r\n";
    return text;
}

}  // namespace

std::string runDprime(const CommandLine& line, std::string& notes) {
    if (!line.has("ttf") || !line.has("nps") || !line.has("task"))
        throw UsageError(
            "dprime needs --ttf TTF.jsonl, --nps NPS.jsonl and --task "
            "disk:DIAMETER_MM:CONTRAST_HU");
    DprimeRun run;
    run.observer = line.value("observer", "both");
    if (run.observer != "npw" && run.observer != "npwe" && run.observer != "both")
        throw UsageError("--observer takes npw, npwe or both, not '%1'", {run.observer});
    run.task = tasks::parseTask(line.value("task", ""));
    run.ttfPath = line.value("ttf", "");
    run.npsPath = line.value("nps", "");
    run.ttf = readTtf(run.ttfPath);
    run.nps = readNps(run.npsPath);
    run.d = tasks::detectability(run.task, run.ttf.curve, run.nps.grid(), run.eye);
    run.npw = run.observer == "npwe" ? kNone : run.d.npw;
    run.npwe = run.observer == "npw" ? kNone : run.d.npwe;

    if (line.has("plot")) plotInputs(line.value("plot", ""), run);
    if (wantsJson(line)) return jsonLine(run);
    noteFlags("dprime", run.d.flags, notes);
    return textLines(run);
}
}  // namespace ctiq::cli
