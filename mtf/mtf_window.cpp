#include "mtf/mtf_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <utility>

#include "common/app_error.h"
#include "common/checked.h"
#include "common/frequency_axis.h"
#include "common/number_text.h"
#include "common/pixel_spacing.h"
#include "common/ui/charts.h"
#include "common/ui/dialogs.h"
#include "common/ui/entry_binding.h"
#include "common/ui/growing_places.h"
#include "common/ui/guarded.h"
#include "common/ui/placement.h"
#include "common/ui/radio_group.h"
#include "common/ui/text.h"
#include "common/ui/up_down.h"
#include "common/ui/viewer_link.h"
#include "mtf/combined.h"
#include "mtf/measurement.h"
#include "mtf/pixel_grid.h"
#include "mtf/reliability.h"
#include "mtf/summary.h"
#include "mtf/table_analysis.h"
#include "mtf/tick_box.h"

namespace ctiq {
namespace {

constexpr int kPagePixelValue = 0;
constexpr int kPageLsf = 1;
constexpr int kPageMtf = 2;

// An empty field reads as 0 where a default takes its place.
std::int32_t intOrZero(const IntEntry& e) {
    return e.empty() ? 0 : e.value();
}
long double realOrZero(const FloatEntry& e) {
    return e.empty() ? 0 : e.value();
}

QChart* makeChart(const char* title, QLineSeries*& series) {
    QChart* chart = newChart(title);
    QAbstractAxis* x = newAxis(false, "");
    QAbstractAxis* y = newAxis(false, "");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series = addLineSeries(chart, x, y);
    series->setColor(Qt::red);
    return chart;
}

QValueAxis* axis(QChart* chart, Qt::Alignment where) {
    return static_cast<QValueAxis*>(
        chart->axes(where == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical).first());
}

}  // namespace

MtfWindow::MtfWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle("MTF");
    buildControls();
    connectHandlers();
    explainControls();
    bindEntries();
    placeForFontAndSize();
}

void MtfWindow::bindEntries() {
    MtfEntries& typed = session_.entries;
    bindEntry(spacingField, typed.spacing);
    bindEntry(lineCountField, typed.lineCount);
    bindEntry(psfWidthField, typed.psfWidth);
    bindEntry(dataCountField, typed.dataCount);
    bindEntry(copyStepField, typed.copyStep);
    bindEntry(lsfTickCountField, typed.lsfTicks.count);
    bindEntry(lsfTickSpacingField, typed.lsfTicks.spacing);
    bindEntry(mtfTickCountField, typed.mtfTicks.count);
    bindEntry(mtfTickSpacingField, typed.mtfTicks.spacing);
}

MtfWindow::~MtfWindow() = default;

void MtfWindow::buildControls() {
    resize(920, 640);

    pages = new QTabWidget(this);
    pages->setGeometry(0, 0, 760, 590);
    pixelPage = new QWidget;
    lsfPage = new QWidget;
    mtfPage = new QWidget;
    pages->addTab(pixelPage, "pixelPage");
    pages->addTab(lsfPage, "LSF");
    pages->addTab(mtfPage, "MTF");
    pages->setCurrentIndex(kPageLsf);

    // Page "pixelPage": the table, its statistics and copies.
    pixelGrid = new PixelGrid(pixelPage);
    pixelGrid->setGeometry(0, 0, 560, 556);
    placeLabel(pixelPage, 566, 4, 40, "Mean");
    meanField = placeEdit(pixelPage, 606, 4, 140, "Ave");
    placeLabel(pixelPage, 566, 28, 40, "SD");
    sdField = placeEdit(pixelPage, 606, 28, 140, "SD");
    placeLabel(pixelPage, 566, 52, 40, "Max");
    maxField = placeEdit(pixelPage, 606, 52, 140, "Max");
    placeLabel(pixelPage, 566, 76, 40, "Min");
    minField = placeEdit(pixelPage, 606, 76, 140, "Min");
    auto* panel1 = new QWidget(pixelPage);
    panel1->setGeometry(566, 110, 180, 110);
    placeLabel(panel1, 0, 0, 120, " ToClipBoard");
    copyAllButton = placeButton(panel1, 0, 22, 60, "All");
    copyStepField = placeEdit(panel1, 64, 22, 40, "1");
    swapRowsColumnsBox = new QCheckBox("SwapX/Y", panel1);
    swapRowsColumnsBox->setGeometry(0, 50, 100, 20);
    copySelectionButton = placeButton(panel1, 0, 76, 60, "Slctd");
    copySelectedLinesButton = placeButton(panel1, 64, 76, 70, "LnSlctd");
    histogramButton = placeButton(pixelPage, 566, 230, 60, "Histg");
    QFont bold = histogramButton->font();
    bold.setBold(true);
    histogramButton->setFont(bold);

    // Page "LSF": chart over its tick box, memo and display fields.
    lsfTicks = new TickBox(lsfPage);
    lsfTicks->setGeometry(0, 0, 560, 520);
    lsfChart = makeChart("LSF", lsfSeries);
    // Titles with units, and labels without a fixed decimal (samples of thousands read
    // "8750", not "8750.0").
    for (const auto& [where, title] :
         {std::pair{Qt::AlignBottom, "Position (mm)"}, std::pair{Qt::AlignLeft, "Value of LSF"}}) {
        QValueAxis* lsfAxis = axis(lsfChart, where);
        lsfAxis->setTitleText(title);
        lsfAxis->setLabelFormat("%g");
    }
    lsfChartView = new QChartView(lsfChart, lsfPage);
    lsfChartView->setGeometry(0, 0, 560, 520);
    lsfMemo = new QPlainTextEdit(lsfPage);
    lsfMemo->setGeometry(566, 0, 186, 480);
    lsfMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    lsfMemo->setTabChangesFocus(false);
    lsfToMemoButton = placeButton(lsfPage, 566, 486, 80, "ToMemo");
    lsfTickCountField = placeEdit(lsfPage, 0, 526, 80, "LSFgnd");
    lsfTickCountField->setToolTip(QCoreApplication::translate("ctiq", "表示データ点数"));
    lsfTickSpacingField = placeEdit(lsfPage, 84, 526, 80, "LSFgdx");
    lsfTickSpacingField->setToolTip(QCoreApplication::translate("ctiq", "表示グリッド間隔"));

    // Page "MTF".
    mtfTicks = new TickBox(mtfPage);
    mtfTicks->setGeometry(0, 0, 560, 520);
    mtfChart = makeChart("MTF", mtfSeries);
    QValueAxis* frequency = axis(mtfChart, Qt::AlignBottom);
    // The chart plots the transform's first half, up to the Nyquist frequency (past it the MTF
    // only mirrors what lies below); a dotted line marks where that is.
    nyquistSeries = addLineSeries(mtfChart, frequency, axis(mtfChart, Qt::AlignLeft));
    nyquistSeries->setName("Nyquist");
    nyquistSeries->setPen(QPen(Qt::darkBlue, 1, Qt::DotLine));
    frequency->setRange(0, 1.5);
    frequency->setTickType(QValueAxis::TicksDynamic);
    frequency->setTickAnchor(0);
    frequency->setTickInterval(0.2);
    frequency->setTitleText("Spatial frequency (cycles/mm)");
    QValueAxis* value = axis(mtfChart, Qt::AlignLeft);
    value->setTickType(QValueAxis::TicksDynamic);
    value->setTickAnchor(0);
    value->setTickInterval(0.1);
    value->setTitleText("Value of MTF");
    mtfChartView = new QChartView(mtfChart, mtfPage);
    mtfChartView->setGeometry(0, 0, 560, 520);
    mtfMemo = new QPlainTextEdit(mtfPage);
    mtfMemo->setGeometry(566, 0, 186, 480);
    mtfMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    mtfTickCountField = placeEdit(mtfPage, 0, 526, 80, "MTFgnd");
    mtfTickCountField->setToolTip(QCoreApplication::translate("ctiq", "表示データ点数"));
    mtfTickSpacingField = placeEdit(mtfPage, 84, 526, 80, "MTFgdx");
    mtfTickSpacingField->setToolTip(QCoreApplication::translate("ctiq", "表示グリッド間隔"));
    summaryLabel = placeLabel(mtfPage, 170, 528, 390, "");

    // Controls beside the pages.
    const int x = 766;
    directionGroup = new RadioGroup("Image", {"Pnt_X", "Pnt_Y "}, 1, this);
    directionGroup->setGeometry(x, 20, 108, 56);
    auto* panel2 = new QWidget(this);
    panel2->setGeometry(x, 80, 108, 120);
    panel2->setAutoFillBackground(true);
    QPalette sky = panel2->palette();
    sky.setColor(QPalette::Window, QColor(166, 202, 240));
    panel2->setPalette(sky);
    placeLabel(panel2, 2, 0, 100, "PSF width");
    psfWidthField = placeEdit(panel2, 2, 20, 60, "1");
    placeLabel(panel2, 2, 44, 100, "DFT line#");
    lineCountField = placeEdit(panel2, 2, 64, 60, std::to_string(kDefaultLsfLines).c_str());
    QFont boldEdit = lineCountField->font();
    boldEdit.setBold(true);
    lineCountField->setFont(boldEdit);
    lineCountSpinner = new UpDown(kMinLsfLines, kMaxLsfLines, kDefaultLsfLines, panel2);
    lineCountSpinner->setGeometry(64, 62, 20, 26);
    calculateButton = placeButton(panel2, 2, 92, 100, "CalMTF");
    placeLabel(this, x, 206, 100, "P.Spacing");
    spacingField = placeEdit(this, x, 226, 100, "dx");
    placeLabel(this, x, 252, 100, "Data#");
    dataCountField = placeEdit(this, x, 272, 100, "dnd");
    drawDataButton = placeButton(this, x, 300, 100, "DrawD");
    drawGridButton = placeButton(this, x, 328, 100, "DrawG");
    mtfToMemoButton = placeButton(this, x, 356, 100, "ToMemo");
    toViewerButton = placeButton(this, x, 392, 100, "ToForm1");
    toViewerButton->setFont(bold);
    maxRowField = placeEdit(this, x, 424, 100, "Work1");
    maxColumnField = placeEdit(this, x, 448, 100, "Work2");
    spareField = placeEdit(this, x, 472, 100, "Work3");
    halfWidthField = placeEdit(this, x, 496, 100, "Work4");
    // Names the width written into Work4 (the program's own "HWHM="); its tooltip says it is the
    // full width at half maximum.
    placeLabel(this, x + 104, 500, 44, "HWHM");
    placeLabel(this, x, 520, 100, "Colum");
    imageColumnsField = placeEdit(this, x, 540, 100, "ImgSizeX");
    noteMemo = new QPlainTextEdit("noteMemo", this);
    noteMemo->setGeometry(x, 566, 100, 30);

    statusBar = new QStatusBar(this);
    statusBar->setGeometry(0, 600, 880, 24);
    for (QLabel*& panel : statusPanels) {
        panel = new QLabel(statusBar);
        panel->setMinimumWidth(120);
        statusBar->addWidget(panel);
    }
}

// The charts, the table and the memos take the window's growth; what stands right of or below
// them moves with their edge.
void MtfWindow::placeForFontAndSize() {
    places_ = std::make_unique<GrowingPlaces>(this);
    constexpr Stretch grow{0, 0, 1, 1}, keepRight{1, 0, 1, 0}, keepDown{0, 1, 0, 1};
    places_->stretchRightOf(pages, keepRight);      // the column beside the pages
    places_->stretchRightOf(pixelGrid, keepRight);  // the statistics beside the table
    const std::pair<QWidget*, Stretch> stretches[] = {{pages, grow},
                                                      {pixelGrid, grow},
                                                      {lsfTicks, grow},
                                                      {lsfChartView, grow},
                                                      {mtfTicks, grow},
                                                      {mtfChartView, grow},
                                                      {lsfMemo, {1, 0, 1, 1}},
                                                      {mtfMemo, {1, 0, 1, 1}},
                                                      {noteMemo, {1, 0, 1, 1}},
                                                      {lsfToMemoButton, {1, 1, 1, 1}},
                                                      {lsfTickCountField, keepDown},
                                                      {lsfTickSpacingField, keepDown},
                                                      {mtfTickCountField, keepDown},
                                                      {mtfTickSpacingField, keepDown},
                                                      {summaryLabel, {0, 1, 1, 1}},
                                                      {statusBar, {0, 1, 1, 1}}};
    for (const auto& [control, how] : stretches) places_->stretch(control, how);
}

void MtfWindow::connectHandlers() {
    connectClick(copyAllButton, &QPushButton::clicked, this, &MtfWindow::copyAllClicked);
    connectClick(copySelectionButton, &QPushButton::clicked, this,
                 &MtfWindow::copySelectionClicked);
    connectClick(copySelectedLinesButton, &QPushButton::clicked, this,
                 &MtfWindow::copySelectedLinesClicked);
    connectClick(histogramButton, &QPushButton::clicked, this, &MtfWindow::histogramClicked);
    connectClick(calculateButton, &QPushButton::clicked, this, &MtfWindow::calculateClicked);
    connectClick(lsfToMemoButton, &QPushButton::clicked, this, &MtfWindow::lsfToMemoClicked);
    connectClick(mtfToMemoButton, &QPushButton::clicked, this, &MtfWindow::mtfToMemoClicked);
    connectClick(drawDataButton, &QPushButton::clicked, this, &MtfWindow::drawDataClicked);
    connect(dataCountField, &QLineEdit::textEdited, this,
            [this] { session_.dataCountIsDefault = false; });
    connectClick(drawGridButton, &QPushButton::clicked, this, &MtfWindow::drawGridClicked);
    connectClick(toViewerButton, &QPushButton::clicked, this, &MtfWindow::toViewerClicked);
    lineCountSpinner->onClick = [this] { lineCountStepped(); };
    // Typing reaches the handler through the guarded boundary; code goes through setLineCountText.
    connectGuarded(lineCountField, &QLineEdit::textEdited, this, [this] { lineCountEdited(); });
    connectGuarded(pages, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
    pixelGrid->onMouseDown = [this] { gridMouseDown(); };
    pixelGrid->onMouseMove = [this] { gridMouseMove(); };
    pixelGrid->onMouseUp = [this] { gridMouseUp(); };
}

void MtfWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    guarded(this, [this] { onActivated(); });
}

void MtfWindow::setPixelTable(PixelTable table) {
    pixelGrid->pixelModel()->setTable(std::move(table));
    tableFilled_ = true;
}

void MtfWindow::receiveRoi(PixelTable table, const QString& spacing, std::int32_t roiWidth,
                           const QString& source) {
    setPixelTable(std::move(table));
    session_.newTable(source.toStdString());
    lsfSeries->clear();
    mtfSeries->clear();
    nyquistSeries->clear();
    const QString shownSpacing = q(mtfSpacingText(spacing.toStdString()));
    for (QLineEdit* e : {spacingField, mtfTickSpacingField, lsfTickSpacingField})
        e->setText(shownSpacing);
    const QString width = q(IntToStr(roiWidth));
    for (QLineEdit* e : {mtfTickCountField, lsfTickCountField}) e->setText(width);
    setDataCountSilently(roiWidth);
    session_.dataCountIsDefault = true;
    halfWidthField->clear();  // the half width of the previous table
    directionGroup->setItemIndex(0);
}

const PixelTable& MtfWindow::pixelTable() const {
    return pixelGrid->pixelModel()->table();
}

std::string MtfWindow::memoName() const {
    return session_.tableSource.empty() ? viewerFileName() : session_.tableSource;
}

std::string MtfWindow::viewerFileName() const {
    return viewer_ ? viewer_->imageFileName() : std::string();
}

bool MtfWindow::showingLsf() const {
    return pages->currentIndex() == kPageLsf;
}

bool MtfWindow::showingMtf() const {
    return pages->currentIndex() == kPageMtf;
}

void MtfWindow::onActivated() {
    const PixelTable& table = pixelTable();
    session_.dataCount = table.colCount() - 1;
    // Before the first hand-off the table is empty and there is no maximum to look for.
    if (tableFilled_) {
        const CellPosition maximum = tableMaximum(table);
        session_.maximum = maximum;
    }
    if (viewer_) imageColumnsField->setText(q(IntToStr(viewer_->imageColumns())));
}

void MtfWindow::selectWholeTable() {
    const PixelTable& table = pixelTable();
    session_.selection = {1, 1, table.colCount() - 1, table.rowCount() - 1};
    if (session_.selection.right >= 1 && session_.selection.bottom >= 1)
        pixelGrid->selectCells(session_.selection);
}

void MtfWindow::gridMouseDown() {
    session_.selection = pixelGrid->selectionRect();
    session_.selecting = true;
}

void MtfWindow::gridMouseMove() {
    if (!session_.selecting) return;
    const CellRect grid = pixelGrid->selectionRect();
    session_.selection.right = grid.right;
    session_.selection.bottom = grid.bottom;
    statusPanels[0]->setText(
        q(IntToStr(session_.selection.right) + "  " + IntToStr(session_.selection.bottom)));
}

void MtfWindow::gridMouseUp() {
    const CellRect grid = pixelGrid->selectionRect();
    session_.selection.right = grid.right;
    session_.selection.bottom = grid.bottom;
    statusPanels[0]->setText(
        q(IntToStr(session_.selection.right) + "  " + IntToStr(session_.selection.bottom)));
    session_.selecting = false;
}

void MtfWindow::showCellStatistics(std::int32_t firstCol, std::int32_t lastCol,
                                   std::int32_t firstRow, std::int32_t lastRow) {
    const CellStatistics s = cellStatistics(pixelTable(), {firstCol, firstRow, lastCol, lastRow});
    meanField->setText(q(FloatToStr(s.mean)));
    session_.maximum = s.maxAt;
    sdField->setText(q(FloatToStr(s.sd)));
    maxField->setText(q(FloatToStr(s.max)));
    minField->setText(q(FloatToStr(s.min)));
    maxRowField->setText(q(IntToStr(s.maxAt.row)));
    maxColumnField->setText(q(IntToStr(s.maxAt.column)));
}

void MtfWindow::copySelectionClicked() {
    statusPanels[1]->setText(
        q(IntToStr(session_.selection.right) + "  " + IntToStr(session_.selection.bottom)));
    QGuiApplication::clipboard()->setText(q(selectionText(pixelTable(), session_.selection)));
    showCellStatistics(session_.selection.left, session_.selection.right, session_.selection.top,
                       session_.selection.bottom);
}

void MtfWindow::copySelectedLinesClicked() {
    statusPanels[1]->setText(
        q(IntToStr(session_.selection.right) + "  " + IntToStr(session_.selection.bottom)));
    QGuiApplication::clipboard()->setText(q(selectionLinesText(pixelTable(), session_.selection)));
}

void MtfWindow::copyAllClicked() {
    selectWholeTable();
    const std::int32_t step = session_.entries.copyStep.value();
    QGuiApplication::clipboard()->setText(
        q(wholeTableText(pixelTable(), step, swapRowsColumnsBox->isChecked())));
    showCellStatistics(1, pixelTable().colCount() - 1, 1, pixelTable().rowCount() - 1);
}

void MtfWindow::setLineCountText(const QString& newText) {
    if (lineCountField->text() == newText) return;
    lineCountField->setText(newText);
    lineCountEdited();
}

void MtfWindow::calculateClicked() {
    setLineCountText(QString::number(lineCountSpinner->position()));
    if (lineCountSpinner->position() > 0) {
        if (directionGroup->itemIndex() == 0) measure(LsfDirection::X);
        if (directionGroup->itemIndex() == 1) measure(LsfDirection::Y);
    }
    lsfToMemoClicked();
    // The chart on screen shows the new curve now, not at the next change of page.
    if (showingLsf() || showingMtf()) {
        drawGridClicked();
        drawDataClicked();
    }
}

void MtfWindow::lineCountStepped() {
    calculateClicked();
}

void MtfWindow::lineCountEdited() {
    lineCountSpinner->setPosition(session_.entries.lineCount.value());
    setLineCountText(QString::number(lineCountSpinner->position()));
    if (lineCountSpinner->position() > 0) {
        if (directionGroup->itemIndex() == 0) measure(LsfDirection::X);
        if (directionGroup->itemIndex() == 1) measure(LsfDirection::Y);
    }
    if (showingLsf() || showingMtf()) {
        drawGridClicked();
        drawDataClicked();
    }
}

void MtfWindow::measure(LsfDirection direction) {
    selectWholeTable();
    const MtfEntries& typed = session_.entries;
    const double spacing = requirePixelSpacing(typed.spacing.value(), "P.Spacing");
    const std::int32_t lines = typed.lineCount.value();
    const std::int32_t bumps = typed.psfWidth.value();
    try {
        session_.measured = MtfSession::Measurement{
            measurePointMtf(pixelTable(), direction, session_.maximum, lines, bumps,
                            typed.spacing.value()),
            spacing, session_.tableSource.empty() ? viewerFileName() : session_.tableSource};
    } catch (const AppError&) {
        clearResults();  // the old results belong to other parameters
        throw;
    }
    const PointMtf& measured = session_.measured->mtf;
    const MtfResult& r = measured.result;
    const std::int32_t n = session_.measuredLength();
    session_.dataCount = n;
    if (n > 0) {
        // Four significant digits to read; the whole number in the tooltip (and in ctiq-cli).
        halfWidthField->setText(q("HWHM=" + significantText(r.width, 4)));
        halfWidthField->setToolTip(
            q("Full width at half maximum of the LSF, in mm: " + halfWidthText(r.width).substr(5)));
    }
    // The figures with the flags that qualify them; the flags' texts in the tooltip. The
    // summary's FWHM lies between the samples (HWHM= above keeps the walk between samples).
    summaryLabel->setText(
        q(mtfSummaryLine(measured.summary) + flagCodesSuffix(measured.assessment.flags)));
    summaryLabel->setToolTip(q(flagTexts(measured.assessment.flags)));
    if (session_.dataCountIsDefault) setDataCountSilently(n);
    // Both memos before any chart, so a chart that cannot be drawn leaves no memo stale.
    mtfToMemoClicked();
    lsfToMemoClicked();
}

// setText does not count as the user's edit (only textEdited marks it), and the typed entry
// takes the new text through textChanged.
void MtfWindow::setDataCountSilently(std::int32_t n) {
    dataCountField->setText(q(IntToStr(n)));
}

void MtfWindow::clearResults() {
    session_.measured.reset();
    session_.shown = {};
    lsfMemo->clear();
    mtfMemo->clear();
    halfWidthField->clear();
    summaryLabel->clear();
    lsfSeries->clear();
    mtfSeries->clear();
    nyquistSeries->clear();
}

void MtfWindow::lsfToMemoClicked() {
    lsfMemo->clear();
    const auto& m = session_.measured;
    lsfMemo->setPlainText(crlfForDisplay(m ? lsfMemoText(m->source, m->mtf.result.lsf, m->spacing)
                                           : lsfMemoText(memoName(), {}, 0)));
}

void MtfWindow::mtfToMemoClicked() {
    mtfMemo->clear();
    const auto& m = session_.measured;
    mtfMemo->setPlainText(
        crlfForDisplay(m ? mtfMemoText(m->source, m->mtf.result.mtfAbs, m->spacing)
                         : mtfMemoText(memoName(), {}, 0)));
}

void MtfWindow::drawDataClicked() {
    std::int32_t n = session_.entries.dataCount.value();
    const bool lsf = showingLsf(), mtf = showingMtf();
    const auto& m = session_.measured;
    if (!m && (lsf || mtf)) {  // nothing computed yet: an empty chart
        session_.shown = {};
        plotChart();
        return;
    }
    // The LSF page plots the points that exist; the MTF page refuses more than were computed.
    const std::int32_t computed = session_.measuredLength();
    if (lsf) n = std::clamp(n, 0, computed);
    if (mtf) requireDataCount(n, computed, "MTF");
    session_.dataCount = n;
    if (lsf) session_.shown = lsfPlotPoints(m->mtf.result.lsf, n, m->spacing);
    if (mtf) session_.shown = mtfPlotPoints(m->mtf.result.mtfAbs, n, m->spacing);
    plotChart();
}

void MtfWindow::plotChart() {
    QLineSeries* series = showingLsf() ? lsfSeries : showingMtf() ? mtfSeries : nullptr;
    if (!series) return;
    QList<QPointF> points;
    const std::vector<double>& px = session_.shown.x;
    const std::vector<double>& py = session_.shown.y;
    const auto shown = static_cast<qsizetype>(std::min(px.size(), py.size()));
    points.reserve(shown);
    double yMin = 0, yMax = 0;
    for (qsizetype i = 0; i < shown; ++i) {
        points.append(QPointF(px[i], py[i]));
        yMin = i == 0 ? py[i] : std::min(yMin, py[i]);
        yMax = i == 0 ? py[i] : std::max(yMax, py[i]);
    }
    QChart* chart = series->chart();
    if (chart == mtfChart) {
        const double spacing = session_.measured ? session_.measured->spacing : 0;
        const double nyquist = 1 / (2 * spacing);
        nyquistSeries->replace(
            shown > 0 ? QList<QPointF>{{nyquist, yMin}, {nyquist, yMax == yMin ? yMin + 1 : yMax}}
                      : QList<QPointF>{});
    }
    series->replace(points);
    if (shown > 0) {
        if (yMax == yMin) yMax = yMin + 1;
        QValueAxis* left = axis(chart, Qt::AlignLeft);
        left->setRange(yMin, yMax);
        // Ticks every 0.1 as long as that gives a readable axis; wider ones for larger values.
        if (chart == mtfChart) left->setTickInterval(tickIntervalFor(yMax - yMin, 0.1, 40));
        if (chart == lsfChart) {
            axis(chart, Qt::AlignBottom)->setRange(px[0], std::max(px[shown - 1], px[0] + 1e-9));
            left->applyNiceNumbers();  // round ticks, the curve inside
        }
    }
}

void MtfWindow::drawGridClicked() {
    const bool lsf = showingLsf();
    if (!lsf && !showingMtf()) return;
    const MtfEntries::Ticks& typed = lsf ? session_.entries.lsfTicks : session_.entries.mtfTicks;
    if (intOrZero(typed.count) <= 0)
        (lsf ? lsfTickCountField : mtfTickCountField)->setText(q(IntToStr(session_.dataCount)));
    if (!(realOrZero(typed.spacing) > 0))
        (lsf ? lsfTickSpacingField : mtfTickSpacingField)->setText(lsf ? "10" : "0.1");
    drawTicks();
}

void MtfWindow::drawTicks() {
    const bool lsf = showingLsf();
    TickBox* box = lsf ? lsfTicks : mtfTicks;
    const MtfEntries::Ticks& typed = lsf ? session_.entries.lsfTicks : session_.entries.mtfTicks;
    const std::int32_t nd = typed.count.value();
    const long double g = typed.spacing.value();
    const double spacing = requirePixelSpacing(session_.entries.spacing.value(), "P.Spacing");
    const std::int32_t computed = session_.measuredLength();
    if (!lsf && computed <= 0) {  // no MTF yet: no frequency axis to mark
        box->clearTicks();
        return;
    }
    const long double span =
        lsf ? nd * static_cast<long double>(spacing) : nd * binFrequency(1, computed, spacing);
    box->setTicks(static_cast<double>(span), static_cast<double>(g));
}

void MtfWindow::pageChanged() {
    if (lineCountSpinner->position() > 0 && (showingLsf() || showingMtf())) {
        drawGridClicked();
        drawDataClicked();
    }
}

void MtfWindow::toViewerClicked() {
    if (viewer_) viewer_->showViewer();
}

void MtfWindow::histogramClicked() {
    selectWholeTable();
    // Cancel takes the offered 10 bits, as users of the histogram know it.
    const QString answer =
        dialogs().inputBox(this, "Inpt GrayScale", "bit", "10").value_or(QStringLiteral("10"));
    if (answer.isEmpty()) return;
    const long double bits = StrToFloat(answer.toStdString());
    QGuiApplication::clipboard()->setText(q(histogramText(pixelTable(), bits)));
}

}  // namespace ctiq
