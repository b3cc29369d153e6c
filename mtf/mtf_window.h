#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "mtf/lsf.h"
#include "mtf/mtf_session.h"
#include "mtf/pixel_table.h"

class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QValueAxis;

namespace ctiq {

class GrowingPlaces;
class PixelGrid;
class RadioGroup;
class TickBox;
class UpDown;
class ViewerLink;

// The MTF window "MTF": the ROI's pixel values as a table, the line spread function of a point
// image, its half width and MTF as charts and as text for a spreadsheet, and a histogram.
class MtfWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MtfWindow(QWidget* parent = nullptr);
    ~MtfWindow() override;

    void setViewer(ViewerLink* viewer) { viewer_ = viewer; }

    // The viewer's hand-off: the new table replaces the old one.
    void setPixelTable(PixelTable table);
    // "toMTF": the ROI's table, the viewer's pixel spacing text (an empty one counts as 1) and the
    // ROI width prime the spacing, point count and direction fields; `source` names the image.
    void receiveRoi(PixelTable table, const QString& spacing, std::int32_t roiWidth,
                    const QString& source = {});
    // Empties the memos, the half width and the charts: what no longer belongs to the table.
    void clearResults();
    const PixelTable& pixelTable() const;
    const MtfSession& session() const { return session_; }

    // Handlers.
    void onActivated();
    void gridMouseDown();
    void gridMouseMove();
    void gridMouseUp();
    void copyAllClicked();
    void copySelectionClicked();
    void copySelectedLinesClicked();
    void calculateClicked();
    void lineCountStepped();
    void lineCountEdited();
    void lsfToMemoClicked();
    void mtfToMemoClicked();
    void drawDataClicked();
    void drawGridClicked();
    void pageChanged();
    void toViewerClicked();
    void histogramClicked();

    // Sets lineCountField's text from code; a changed text runs lineCountEdited, as typing does.
    void setLineCountText(const QString& text);

    // Controls.
    QTabWidget* pages;
    QWidget* pixelPage;
    QWidget* lsfPage;
    QWidget* mtfPage;
    PixelGrid* pixelGrid;
    QLineEdit* meanField;
    QLineEdit* sdField;
    QLineEdit* maxField;
    QLineEdit* minField;
    QPushButton* copyAllButton;
    QLineEdit* copyStepField;
    QCheckBox* swapRowsColumnsBox;
    QPushButton* copySelectionButton;
    QPushButton* copySelectedLinesButton;
    QPushButton* histogramButton;
    QLineEdit* maxRowField;
    QLineEdit* maxColumnField;
    QLineEdit* spareField;
    QLineEdit* halfWidthField;
    QLabel* summaryLabel;  // MTF50, MTF10 and FWHM of the current result
    QLineEdit* imageColumnsField;
    QPlainTextEdit* noteMemo;
    QStatusBar* statusBar;
    std::array<QLabel*, 3> statusPanels{};
    RadioGroup* directionGroup;
    QLineEdit* psfWidthField;
    QLineEdit* lineCountField;
    UpDown* lineCountSpinner;
    QPushButton* calculateButton;
    QLineEdit* spacingField;
    QChartView* lsfChartView;
    QChart* lsfChart;
    QLineSeries* lsfSeries;
    QChartView* mtfChartView;
    QChart* mtfChart;
    QLineSeries* mtfSeries;
    QLineSeries* nyquistSeries;  // the Nyquist frequency, a vertical line
    TickBox* lsfTicks;
    TickBox* mtfTicks;
    QPlainTextEdit* lsfMemo;
    QPlainTextEdit* mtfMemo;
    QPushButton* lsfToMemoButton;
    QPushButton* mtfToMemoButton;
    QLineEdit* lsfTickCountField;
    QLineEdit* lsfTickSpacingField;
    QLineEdit* mtfTickCountField;
    QLineEdit* mtfTickSpacingField;
    QLineEdit* dataCountField;
    QPushButton* drawDataButton;
    QPushButton* drawGridButton;
    QPushButton* toViewerButton;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void buildControls();
    void placeForFontAndSize();
    void explainControls();
    void bindEntries();
    void connectHandlers();
    void setDataCountSilently(std::int32_t n);
    void selectWholeTable();
    void showCellStatistics(std::int32_t firstCol, std::int32_t lastCol, std::int32_t firstRow,
                            std::int32_t lastRow);
    void measure(LsfDirection direction);
    void plotChart();
    void drawTicks();
    bool showingLsf() const;
    bool showingMtf() const;
    std::string viewerFileName() const;
    // The name a memo without a measurement carries: the table's image.
    std::string memoName() const;

    ViewerLink* viewer_ = nullptr;
    std::unique_ptr<GrowingPlaces> places_;
    MtfSession session_;
    bool tableFilled_ = false;
};

}  // namespace ctiq
