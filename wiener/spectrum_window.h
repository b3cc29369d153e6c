#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/viewer_link.h"
#include "wiener/spectrum.h"
#include "wiener/spectrum_session.h"

class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ctiq {

class GrowingPlaces;
class RadioGroup;
class ViewerLink;

// The Wiener spectrum window "WienerSpectra": noise power spectra of the viewer's ROI, the five
// newest side by side, their autocorrelations and strip profiles, and tables for a spreadsheet.
class SpectrumWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SpectrumWindow(QWidget* parent = nullptr);
    ~SpectrumWindow() override;

    void setViewer(ViewerLink* viewer) { viewer_ = viewer; }
    QString listCell(int column, int row) const;
    const SpectrumSession& session() const { return session_; }

    // The viewer's pixel spacing, image size and ROI size, as "Load" copies them.
    void takeImageGeometry(const ViewerImage& viewed);
    // "toWS" from the viewer: with `keepListedRun` ("LockPara") and a listed run, the image's
    // geometry alone (the run's fields stay); otherwise everything, as "Load" takes it.
    void takeHandOff(bool keepListedRun);

    // Handlers.
    void loadClicked();
    void clearClicked();
    void calculateClicked();
    void requireSameSpacing(const ViewerImage& viewed, double spacing) const;
    void resultClicked();
    void acfToClipboardClicked();
    void smoothClicked();
    void directionClicked();
    void toViewerClicked();

    // Controls.
    QLineEdit* spacingField;
    QLineEdit* imageColumnsField;
    QLineEdit* imageRowsField;
    QLineEdit* roiWidthField;
    QLineEdit* roiHeightField;
    QLineEdit* segmentXField;
    QLineEdit* segmentYField;
    QLineEdit* shiftXField;
    QLineEdit* shiftYField;
    QLineEdit* segmentCountField;
    QLineEdit* maxSegmentsField;
    QLineEdit* factorField;
    QCheckBox* lineTrendBox;
    QLineEdit* lineTrendDegreeField;
    QCheckBox* segmentTrendBox;
    QLineEdit* segmentTrendDegreeField;
    RadioGroup* directionGroup;
    RadioGroup* windowGroup;
    QPushButton* loadButton;
    QPushButton* clearButton;
    QPushButton* calculateButton;
    QPushButton* toViewerButton;
    QTabWidget* pages;
    QWidget* acfPage;
    QWidget* profilePage;
    QWidget* spectrumPage;
    QChart* linearChart;
    QChart* logChart;
    QChart* profileChart;
    QChart* acfChart;
    // Series1..7, FastLineSeries1..7, FastLineSeries8..14, FastLineSeries15..21.
    std::array<QLineSeries*, 7> linearSeries{}, logSeries{}, profileSeries{}, acfSeries{};
    QPushButton* resultButton;
    QPushButton* acfToClipboardButton;
    QPushButton* smoothButton;
    QTableWidget* spectrumList;
    QPlainTextEdit* tableMemo;
    QLineEdit* spareGridField;
    QLineEdit* spareField;
    QLabel* summaryLabel;  // peak, mean frequency and integral of the newest spectrum

  private:
    void buildControls();
    void placeForFontAndSize();
    void explainControls();
    void bindEntries();
    void connectHandlers();
    void setDefaults();
    void plotNewest();
    void drawProfile(const std::vector<double>& profile);
    void updateList();
    // Empties tableMemo and shows the table's title line; then builds the newest run's table at
    // the spacing field's pixel spacing (which may stop with an error) and shows it whole, also
    // on the clipboard when asked. The table names the run's image; before the first run, an
    // empty run of the viewer's image.
    void showTable(
        const std::function<std::string(const SpectrumSession::Run&, double delta)>& build,
        bool toClipboard);
    std::string viewerFileName() const;

    ViewerLink* viewer_ = nullptr;
    QChartView *linearView_ = nullptr, *logView_ = nullptr, *profileView_ = nullptr,
               *acfView_ = nullptr;
    std::unique_ptr<GrowingPlaces> places_;
    SpectrumSession session_;
};

}  // namespace ctiq
