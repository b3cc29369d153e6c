#include "wiener/spectrum_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/app_error.h"
#include "common/checked.h"
#include "common/frequency_axis.h"
#include "common/number_text.h"
#include "common/pixel_spacing.h"
#include "common/ui/charts.h"
#include "common/ui/entry_binding.h"
#include "common/ui/growing_places.h"
#include "common/ui/guarded.h"
#include "common/ui/placement.h"
#include "common/ui/radio_group.h"
#include "common/ui/text.h"
#include "common/ui/viewer_link.h"
#include "wiener/measurement.h"
#include "wiener/reliability.h"
#include "wiener/spectrum.h"
#include "wiener/summary.h"

namespace ctiq {
namespace {

constexpr int kListRows = 6;
constexpr int kListColumns = 5;
const char* const kColourNames[] = {"blu", "red", "gre", "Aqu", "yel"};
const QColor kSeriesColours[] = {
    Qt::blue, Qt::red, Qt::green, Qt::cyan, Qt::yellow, QColor(128, 0, 255), QColor(255, 128, 0)};

QChart* makeChart(const char* title, bool logX, const char* xTitle, bool logY, const char* yTitle,
                  std::array<QLineSeries*, 7>& series) {
    QChart* chart = newChart(title);
    QAbstractAxis* x = newAxis(logX, xTitle);
    QAbstractAxis* y = newAxis(logY, yTitle);
    // A long vertical title would be cut at the default height: its unit goes on a line of its own.
    y->setTitleText(unitOnNextLine(y->titleText()));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (int i = 0; i < 7; ++i) {
        QPen pen(kSeriesColours[i]);
        pen.setWidth(2);
        series[i] = addLineSeries(chart, x, y);
        series[i]->setPen(pen);
    }
    return chart;
}

// Automatic ranges over every series (positive values only on a logarithmic axis).
void rescale(QChart* chart) {
    QAbstractAxis* axes[2] = {chart->axes(Qt::Horizontal).first(),
                              chart->axes(Qt::Vertical).first()};
    for (int which = 0; which < 2; ++which) {
        const bool logarithmic = axes[which]->type() == QAbstractAxis::AxisTypeLogValue;
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (QAbstractSeries* s : chart->series()) {
            for (const QPointF& p : static_cast<QLineSeries*>(s)->points()) {
                const double v = which == 0 ? p.x() : p.y();
                if (logarithmic && !(v > 0)) continue;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        if (!(lo <= hi)) continue;
        if (logarithmic) {
            // Whole decades, so the axis always carries labels.
            lo = std::pow(10.0, std::floor(std::log10(lo)));
            hi = std::pow(10.0, std::ceil(std::log10(hi)));
        }
        if (lo == hi) {
            lo = logarithmic ? lo / 2 : lo - 1;
            hi = logarithmic ? hi * 2 : hi + 1;
        }
        axes[which]->setRange(lo, hi);
        // Ticks on round values (1, 2, 2.5 or 5 times a power of ten) on a linear axis.
        if (!logarithmic) static_cast<QValueAxis*>(axes[which])->applyNiceNumbers();
    }
}

}  // namespace

SpectrumWindow::SpectrumWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle("WienerSpectra");
    buildControls();
    connectHandlers();
    explainControls();
    bindEntries();
    placeForFontAndSize();
    setDefaults();
}

SpectrumWindow::~SpectrumWindow() = default;

void SpectrumWindow::buildControls() {
    resize(1012, 660);

    // Parameters along the top.
    placeLabel(this, 4, 2, 60, "mmPS");
    spacingField = placeEdit(this, 4, 22, 60, "");
    placeLabel(this, 70, 2, 100, "ImageSize");
    imageColumnsField = placeEdit(this, 70, 22, 50, "");
    imageRowsField = placeEdit(this, 122, 22, 50, "");
    placeLabel(this, 178, 2, 100, "ROISize");
    roiWidthField = placeEdit(this, 178, 22, 50, "");
    roiHeightField = placeEdit(this, 230, 22, 50, "");
    placeLabel(this, 286, 2, 100, "SegmentSize");
    segmentXField = placeEdit(this, 286, 22, 50, "");
    segmentYField = placeEdit(this, 338, 22, 50, "");
    placeLabel(this, 394, 2, 100, "Shift");
    shiftXField = placeEdit(this, 394, 22, 50, "");
    shiftYField = placeEdit(this, 446, 22, 50, "");
    placeLabel(this, 502, 2, 110, "Segment#");
    segmentCountField = placeEdit(this, 502, 22, 56, "");
    maxSegmentsField = placeEdit(this, 560, 22, 56, "");
    factorField = placeEdit(this, 622, 22, 44, "");
    lineTrendBox = new QCheckBox("Trnd", this);
    lineTrendBox->setGeometry(672, 2, 60, 20);
    lineTrendDegreeField = placeEdit(this, 672, 22, 30, "1");
    segmentTrendBox = new QCheckBox("Trnd1", this);
    segmentTrendBox->setGeometry(736, 2, 64, 20);
    segmentTrendDegreeField = placeEdit(this, 736, 22, 30, "1");
    directionGroup = new RadioGroup("X/Y", {"X", "Y"}, 2, this);
    directionGroup->setGeometry(804, 0, 80, 46);
    directionGroup->setItemIndexSilently(0);
    windowGroup = new RadioGroup("Window", {"Rect", "Haming"}, 2, this);
    windowGroup->setGeometry(888, 0, 120, 46);
    windowGroup->setItemIndexSilently(1);
    loadButton = placeButton(this, 4, 50, 70, "Load");
    clearButton = placeButton(this, 78, 50, 70, "Clear");
    calculateButton = placeButton(this, 152, 50, 70, "Cal");
    toViewerButton = placeButton(this, 226, 50, 80, "toForm1");
    spareField = placeEdit(this, 312, 50, 60, "Edit1");

    // Pages: "WS" first.
    pages = new QTabWidget(this);
    pages->setGeometry(0, 80, 980, 580);
    acfPage = new QWidget;
    profilePage = new QWidget;
    spectrumPage = new QWidget;
    pages->addTab(acfPage, "ACF");
    pages->addTab(profilePage, "Profile");
    pages->addTab(spectrumPage, "WS");
    pages->setCurrentWidget(spectrumPage);

    linearChart = makeChart("Linear scale", false, "Spatial frequency (cyckes/mm)", true,
                            "Log Wiener spectral value (mm*mm)", linearSeries);
    linearView_ = new QChartView(linearChart, spectrumPage);
    linearView_->setGeometry(0, 0, 480, 330);
    logChart = makeChart("Logarithm scale", true, "Log spatial frequency (cycles/mm))", true,
                         "Log Wiener spectral value (mm*mm)", logSeries);
    logView_ = new QChartView(logChart, spectrumPage);
    logView_->setGeometry(484, 0, 480, 330);
    resultButton = placeButton(spectrumPage, 4, 334, 90, "resultToCB");
    spectrumList = new QTableWidget(kListRows, kListColumns, spectrumPage);
    spectrumList->setGeometry(0, 362, 640, 170);
    spectrumList->horizontalHeader()->hide();
    spectrumList->verticalHeader()->hide();
    spectrumList->setColumnWidth(2, 380);
    smoothButton = placeButton(spectrumPage, 650, 334, 80, "Smooth");
    summaryLabel = placeLabel(spectrumPage, 100, 338, 540, "");
    tableMemo = new QPlainTextEdit("MemoWS", spectrumPage);
    tableMemo->setGeometry(650, 362, 240, 170);
    tableMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    tableMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    spareGridField = placeEdit(spectrumPage, 896, 362, 60, "gnd");

    profileChart =
        makeChart("Linear scale", false, "Number of pixel", false, "Pixel value", profileSeries);
    profileView_ = new QChartView(profileChart, profilePage);
    profileView_->setGeometry(0, 0, 970, 540);
    acfChart = makeChart("ACF", false, "lag ( mm )", false, "mm*mm", acfSeries);
    acfView_ = new QChartView(acfChart, acfPage);
    acfView_->setGeometry(0, 0, 970, 510);
    acfToClipboardButton = placeButton(acfPage, 4, 516, 90, "resultToCB");
}

// The pages take the window's growth: the two spectra share its width and most of its height,
// the list and the memo below them the rest.
void SpectrumWindow::placeForFontAndSize() {
    places_ = std::make_unique<GrowingPlaces>(this);
    constexpr double c = 0.7;  // the charts' share of the height
    const std::pair<QWidget*, Stretch> stretches[] = {
        {pages, {0, 0, 1, 1}},          {linearView_, {0, 0, 0.5, c}},
        {logView_, {0.5, 0, 1, c}},     {resultButton, {0, c, 0, c}},
        {summaryLabel, {0, c, 0.5, c}}, {smoothButton, {0.5, c, 0.5, c}},
        {spectrumList, {0, c, 0.5, 1}}, {tableMemo, {0.5, c, 1, 1}},
        {spareGridField, {1, c, 1, c}}, {profileView_, {0, 0, 1, 1}},
        {acfView_, {0, 0, 1, 1}},       {acfToClipboardButton, {0, 1, 0, 1}}};
    for (const auto& [control, how] : stretches) places_->stretch(control, how);
}

void SpectrumWindow::connectHandlers() {
    connectClick(loadButton, &QPushButton::clicked, this, &SpectrumWindow::loadClicked);
    connectClick(clearButton, &QPushButton::clicked, this, &SpectrumWindow::clearClicked);
    connectClick(calculateButton, &QPushButton::clicked, this, &SpectrumWindow::calculateClicked);
    connectClick(resultButton, &QPushButton::clicked, this, &SpectrumWindow::resultClicked);
    connectClick(acfToClipboardButton, &QPushButton::clicked, this,
                 &SpectrumWindow::acfToClipboardClicked);
    connectClick(smoothButton, &QPushButton::clicked, this, &SpectrumWindow::smoothClicked);
    connectClick(toViewerButton, &QPushButton::clicked, this, &SpectrumWindow::toViewerClicked);
    directionGroup->onClick = [this] { directionClicked(); };
}

void SpectrumWindow::bindEntries() {
    SpectrumEntries& typed = session_.entries;
    bindEntry(spacingField, typed.spacing);
    bindEntry(imageColumnsField, typed.imageColumns);
    bindEntry(segmentXField, typed.segmentX);
    bindEntry(segmentYField, typed.segmentY);
    bindEntry(shiftXField, typed.shiftX);
    bindEntry(shiftYField, typed.shiftY);
    bindEntry(maxSegmentsField, typed.maxSegments);
    bindEntry(factorField, typed.factor);
    bindEntry(lineTrendDegreeField, typed.lineTrendDegree);
    bindEntry(segmentTrendDegreeField, typed.segmentTrendDegree);
}

void SpectrumWindow::setDefaults() {
    session_.spectrumCount = 0;
    factorField->setText("1.0");
    maxSegmentsField->setText(q(IntToStr(kDefaultMaxSegments)));
}

QString SpectrumWindow::listCell(int column, int row) const {
    const QTableWidgetItem* item = spectrumList->item(row, column);
    return item ? item->text() : QString();
}

std::string SpectrumWindow::viewerFileName() const {
    return viewer_ ? viewer_->imageFileName() : std::string();
}

void SpectrumWindow::takeImageGeometry(const ViewerImage& viewed) {
    spacingField->setText(q(viewed.spacingText));
    imageColumnsField->setText(q(IntToStr(viewed.columns)));
    imageRowsField->setText(q(IntToStr(viewed.rows)));
    roiWidthField->setText(q(IntToStr(viewed.roiWidth)));
    roiHeightField->setText(q(IntToStr(viewed.roiHeight)));
}

void SpectrumWindow::loadClicked() {
    if (!viewer_) return;
    const ViewerImage viewed = viewer_->analysisImage();
    takeImageGeometry(viewed);
    const SpectrumDefaults d = spectrumDefaults(viewed.roiWidth);
    segmentXField->setText(q(IntToStr(d.segmentX)));
    segmentYField->setText(q(IntToStr(d.segmentY)));
    shiftXField->setText(q(IntToStr(d.shiftX)));
    shiftYField->setText(q(IntToStr(d.shiftY)));
    const char* titles[] = {"No.", "Color", "FileName", "Length", "Width"};
    for (int c = 0; c < kListColumns; ++c)
        spectrumList->setItem(0, c, new QTableWidgetItem(titles[c]));
    for (int r = 1; r < kListRows; ++r)
        spectrumList->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    clearClicked();
}

void SpectrumWindow::clearClicked() {
    session_.spectrumCount = 0;
    summaryLabel->clear();
    for (auto* group : {&linearSeries, &logSeries, &profileSeries, &acfSeries})
        for (QLineSeries* s : *group) s->clear();
    for (int r = 1; r < kListRows; ++r) {
        for (int c = 0; c < kListColumns; ++c) spectrumList->setItem(r, c, new QTableWidgetItem);
        spectrumList->item(r, 0)->setText(QString::number(r));
    }
}

// "Cal" never computes an image with another image's pixel spacing: after "toWS" the window keeps
// the spacing it took, and the viewer may have loaded an image of another spacing since.
void SpectrumWindow::requireSameSpacing(const ViewerImage& viewed, double spacing) const {
    // Where the viewer holds no number the window's field stands.
    if (!viewed.spacing || static_cast<double>(*viewed.spacing) == spacing) return;
    throw AppError(
        "The image in the viewer has a pixel spacing of %1 mm, this window %2 mm (taken "
        "by toWS from another image): press toWS to take the new image's geometry.",
        {viewed.spacingText, session_.entries.spacing.text()});
}

void SpectrumWindow::calculateClicked() {
    if (!viewer_) return;
    const SpectrumEntries& typed = session_.entries;
    SpectrumParameters p;
    typed.imageColumns.value();  // refuses a size that is no number, as before any work
    const double factor = static_cast<double>(typed.factor.value());
    const ViewerImage viewed = viewer_->analysisImage();
    p.segmentX = typed.segmentX.value();
    p.segmentY = typed.segmentY.value();
    p.roiX = viewed.roiWidth;
    p.roiY = viewed.roiHeight;
    p.shiftX = typed.shiftX.value();
    p.shiftY = typed.shiftY.value();
    p.maxSegments = typed.maxSegments.value();
    p.direction = directionGroup->itemIndex() == 1 ? SpectrumDirection::Y : SpectrumDirection::X;
    p.window = windowGroup->itemIndex() == 0 ? DataWindow::Rect : DataWindow::Hamming;
    p.lineTrend = lineTrendBox->isChecked();
    if (p.lineTrend) p.lineDegree = typed.lineTrendDegree.value();
    p.pixelSpacing = static_cast<double>(typed.spacing.value());
    requireSameSpacing(viewed, p.pixelSpacing);
    p.segmentTrend = segmentTrendBox->isChecked();
    if (p.segmentTrend) p.segmentDegree = typed.segmentTrendDegree.value();

    StoredImageLayout layout;
    layout.header = viewed.header;
    layout.columns = viewed.columns;
    layout.rows = viewed.rows;
    layout.format = viewed.eightBit ? SampleFormat::Byte8 : SampleFormat::Word16;
    SampleValueRule rule;
    rule.format = layout.format;
    rule.swap = viewed.swap;
    rule.offset = viewed.offset;
    // Rows are read with the loaded image's column count, whatever the size field shows.
    SpectrumImage image =
        spectrumSource(*viewed.bytes, layout, rule, viewed.roiCorner.x(), viewed.roiCorner.y());
    image.factor = factor;

    // All or nothing: a run that stops leaves the charts, list and counters as they were.
    const SpectrumResult result = computeWienerSpectrum(image, p);
    session_.newest = SpectrumSession::Run{result, viewed.fileName, p.pixelSpacing};
    for (const std::vector<double>& profile : result.profiles) drawProfile(profile);
    segmentCountField->setText(q(IntToStr(result.segments)));
    // The figures with the flags that qualify them; the flags' texts in the tooltip.
    const SpectrumAssessment assessed = assessSpectrum(result, p);
    summaryLabel->setText(
        q(spectrumSummaryLine(assessed.summary) + flagCodesSuffix(assessed.flags)));
    summaryLabel->setToolTip(q(flagTexts(assessed.flags)));
    plotNewest();
    ++session_.spectrumCount;
}

void SpectrumWindow::drawProfile(const std::vector<double>& profile) {
    if (session_.spectrumCount < 0 || session_.spectrumCount > 6) return;
    QLineSeries* series = profileSeries[session_.spectrumCount];
    QList<QPointF> points = series->points();
    for (std::size_t i = 0; i < profile.size(); ++i)
        points.append(QPointF(static_cast<double>(i + 1), profile[i]));
    // Points stay ordered by pixel number, so profiles of one run interleave.
    std::stable_sort(points.begin(), points.end(),
                     [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    series->replace(points);
    rescale(profileChart);
}

void SpectrumWindow::updateList() {
    for (int r = 4; r >= 1; --r)
        for (int c = 2; c <= 4; ++c)
            spectrumList->setItem(r + 1, c, new QTableWidgetItem(listCell(c, r)));
    spectrumList->setItem(1, 2, new QTableWidgetItem(q(session_.newest->source)));
    spectrumList->setItem(1, 3, new QTableWidgetItem(segmentXField->text()));
    spectrumList->setItem(1, 4, new QTableWidgetItem(segmentYField->text()));
    if (session_.spectrumCount >= 0 && session_.spectrumCount < 5)
        spectrumList->setItem(session_.spectrumCount + 1, 1,
                              new QTableWidgetItem(kColourNames[session_.spectrumCount]));
}

void SpectrumWindow::plotNewest() {
    const double delta = session_.newest->spacing;
    for (auto* group : {&linearSeries, &logSeries, &acfSeries}) {
        for (int i = 4; i >= 1; --i) (*group)[i]->replace((*group)[i - 1]->points());
        (*group)[0]->clear();
    }
    updateList();
    const SpectrumResult& r = session_.newest->result;
    const std::int32_t n = r.segmentLength;
    QList<QPointF> spectrum, acf;
    for (std::int32_t b = 1; b <= n / 2; ++b)
        spectrum.append(QPointF(static_cast<double>(binFrequency(b, n, delta)), r.spectrum[b]));
    for (std::int32_t e = 0; e < n && e < std::int32_t(r.autocorrelation.size()); ++e)
        acf.append(QPointF(e * delta, r.autocorrelation[e]));
    // A logarithmic axis cannot show a value ≤ 0, and the chart would drop the whole series:
    // such points are left out, and the chart says how many.
    QList<QPointF> positive;
    for (const QPointF& point : spectrum)
        if (point.x() > 0 && point.y() > 0) positive.append(point);
    const auto leftOut = spectrum.size() - positive.size();
    for (auto [chart, title] :
         {std::pair{linearChart, "Linear scale"}, std::pair{logChart, "Logarithm scale"}}) {
        chart->setTitle(leftOut == 0
                            ? QString(title)
                            : QString("%1 (%2 points ≤ 0 not shown)").arg(title).arg(leftOut));
    }
    linearSeries[0]->replace(positive);
    logSeries[0]->replace(positive);
    acfSeries[0]->replace(acf);
    for (QChart* chart : {linearChart, logChart, acfChart}) rescale(chart);
}

void SpectrumWindow::showTable(
    const std::function<std::string(const SpectrumSession::Run&, double delta)>& build,
    bool toClipboard) {
    const std::optional<SpectrumSession::Run>& newest = session_.newest;
    const std::string name = newest ? newest->source : viewerFileName();
    tableMemo->clear();
    tableMemo->setPlainText(q("c/mm\t" + name));
    // The newest run's own spacing; without a run, the field's.
    const double delta =
        newest ? newest->spacing : requirePixelSpacing(session_.entries.spacing.value(), "mmPS");
    const QString table = q(build(newest ? *newest : SpectrumSession::Run{{}, name, delta}, delta));
    tableMemo->setPlainText(QString(table).replace("\r\n", "\n"));
    if (toClipboard) QGuiApplication::clipboard()->setText(table);
}

void SpectrumWindow::resultClicked() {
    showTable(
        [](const SpectrumSession::Run& run, double delta) {
            return spectrumTableText(run.source, run.result.spectrum, run.result.segmentLength,
                                     delta);
        },
        true);
}

void SpectrumWindow::acfToClipboardClicked() {
    showTable(
        [](const SpectrumSession::Run& run, double delta) {
            return autocorrelationTableText(run.source, run.result.autocorrelation,
                                            run.result.segmentLength, delta);
        },
        true);
}

void SpectrumWindow::smoothClicked() {
    showTable(
        [](const SpectrumSession::Run& run, double delta) {
            return smoothedTableText(run.source, run.result.spectrum, run.result.segmentLength,
                                     delta);
        },
        false);
}

void SpectrumWindow::directionClicked() {
    const QString segmentX = segmentXField->text();
    segmentXField->setText(segmentYField->text());
    segmentYField->setText(segmentX);
    const QString shiftX = shiftXField->text();
    shiftXField->setText(shiftYField->text());
    shiftYField->setText(shiftX);
}

void SpectrumWindow::takeHandOff(bool keepListedRun) {
    // The image's own geometry always comes along, or "Cal" would read another image with the
    // old one.
    if (keepListedRun && !listCell(1, 1).isEmpty()) {
        if (viewer_) takeImageGeometry(viewer_->analysisImage());
        return;
    }
    loadClicked();
}

void SpectrumWindow::toViewerClicked() {
    hide();
    if (viewer_) viewer_->showViewer();
}

}  // namespace ctiq
