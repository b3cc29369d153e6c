#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/roi_block.h"
#include "image/stored_image.h"
#include "load/dicom/dicom_header.h"
#include "load/load_fields.h"
#include "load/load_plan.h"
#include "viewer/display_bitmap.h"
#include "viewer/image_transform.h"
#include "viewer/render.h"
#include "viewer/roi_hand_off.h"
#include "viewer/viewer_state.h"

class QCheckBox;
class QMenu;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

#include "common/ui/viewer_link.h"

namespace ctiq {

class GrowingPlaces;
class ImageView;
class RadioGroup;

// The viewer window "Viewer": loads one image file, shows it through window and level, lists its
// DICOM header. What it holds lives in one ViewerState; its fields show the state's entries and
// write every edit into them, and handlers read the typed values.
class ViewerWindow : public QWidget, public ViewerLink {
    Q_OBJECT
  public:
    explicit ViewerWindow(QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // What the analysis windows take of the viewer.
    ViewerImage analysisImage() const override;
    std::string imageFileName() const override;
    std::int32_t imageColumns() const override { return state_.columns; }
    void showViewer() override;
    const ViewerState& state() const { return state_; }

    // Loads a file given from outside (the command line, a file manager) in the mode that fits
    // it, as "⇒" loads a typed path; a failure shows the load's message and leaves the viewer
    // ready for the next load.
    void openFromOutside(const std::string& path);
    // The same, its errors thrown to the caller.
    void openInFittingMode(const std::string& path);
    // Loads `path` as "⇒" loads a chosen file, in the selected mode, without the dialog (a
    // typed path, a wheel notch, a dropped file).
    void loadTypedPath(const std::string& path);

    // Handlers (a user's click reaches them through the guarded boundary; code calls them
    // directly so that their errors end the caller too).
    void loadClicked();
    void showMtfClicked();
    void showSpectrumClicked();
    void displayClicked();
    void magnifyClicked();
    void reduceClicked();
    void swapClicked();
    void invertClicked();
    void exchangeRowsColumnsClicked();
    void autoWindowClicked();
    void fileWindowClicked();
    // The window a load ends with: the file's own with "File W/L" ticked, else the automatic one.
    void applyLoadWindow();
    void fileListClicked();
    void relistClicked();

    // Mouse tools, ROI and statistics.
    void imageMouseDown(Qt::MouseButton button, int x, int y);
    void imageMouseMove(int x, int y);
    void imageMouseUp(Qt::MouseButton button, int x, int y);
    void toolClicked();
    void roiSizeMenuChanged();
    void roiSize64Clicked();
    void roiSize128Clicked();
    void roiSize256Clicked();
    void roiSize512Clicked();
    void roiSize1024Clicked();
    void roiSize2048Clicked();
    void statisticsClicked();

    // Flips, rotations, trimming.
    void flipVerticalClicked();
    void flipHorizontalClicked();
    void turnLeftClicked();
    void turnRightClicked();
    void trimClicked();

    // Wheel stepping through the folder, the header table's size and its export. A wheel turn
    // over the viewer is one message with its signed delta; `handled` keeps it from its target.
    void wheelTurned(int wheelDelta, bool& handled);
    // PageDown/PageUp (and the arrows over the image): the next or previous file of the list,
    // from the one on screen.
    void stepThroughFolder(int step);
    void headerTableDoubleClicked();
    void headerToClipboardClicked();

    // Hand-off to the analysis windows.
    void toMtfClicked();
    void copyPictureClicked();
    void toSpectrumClicked();

    // Image parameters and display.
    QLineEdit* fileNameField;
    QLineEdit* fileSizeField;
    QLineEdit* headerField;
    QLineEdit* fovField;
    QLineEdit* columnsField;
    QLineEdit* rowsField;
    QLineEdit* offsetField;
    QLineEdit* spacingField;
    QLineEdit* shiftXField;
    QLineEdit* shiftYField;
    RadioGroup* modeGroup;
    QCheckBox* swapBox;
    QCheckBox* invertBox;
    QCheckBox* signedBox;
    QCheckBox* fileWindowBox;
    QCheckBox* wideBox;
    QLineEdit* levelField;
    QLineEdit* widthField;
    QLineEdit* magnificationField;
    RadioGroup* toolGroup;
    RadioGroup* dragStepGroup;
    QLineEdit* roiXField;
    QLineEdit* roiYField;
    QLineEdit* roiWidthField;
    QLineEdit* roiHeightField;
    QCheckBox* roiLockBox;
    QCheckBox* roiSetBox;
    QLineEdit* meanField;
    QLineEdit* sdField;
    QLabel* fileLabel;

    // Image area.
    QWidget* imageArea;
    ImageView* imageView;
    QLabel* titlePictureLabel;
    QWidget* imageOverlay;

    // Buttons.
    QPushButton* loadButton;
    QPushButton* closeButton;
    QPushButton* magnifyButton;
    QPushButton* reduceButton;
    QPushButton* displayButton;
    QPushButton* exchangeRowsColumnsButton;
    QPushButton* autoWindowButton;
    QPushButton* statisticsButton;
    QPushButton* flipVerticalButton;
    QPushButton* flipHorizontalButton;
    QPushButton* turnLeftButton;
    QPushButton* turnRightButton;
    QPushButton* trimButton;
    QPushButton* toMtfButton;
    QPushButton* toSpectrumButton;
    QCheckBox* keepSpectrumRunBox;
    QPushButton* copyPictureButton;
    // The frame of a multi-frame file on screen (shown only for such a file) and their count.
    QSpinBox* frameSpin;
    QLabel* frameCountLabel;
    QPushButton* showMtfButton;
    QPushButton* showSpectrumButton;
    QRadioButton* sizeOriginalButton;
    QRadioButton* size512Button;
    QRadioButton* sizeMagnifiedButton;

    // Header table, scan summary, dictionary, file list.
    QTableWidget* headerTable;
    QPlainTextEdit* summaryMemo;
    QPlainTextEdit* dictionaryMemo;
    QPushButton* fileListButton;
    QPushButton* relistButton;
    QListWidget* folderList;
    QLineEdit* folderPositionField;
    QPushButton* headerToClipboardButton;
    QPlainTextEdit* copiedHeaderMemo;
    QMenu* roiSizeMenu;
    QAction* roiSize64Action;
    QAction* roiSize128Action;
    QAction* roiSize256Action;
    QAction* roiSize512Action;
    QAction* roiSize1024Action;
    QAction* roiSize2048Action;

    // The picture of imageView.
    const DisplayBitmap& displayBitmap() const { return bitmap_; }

  protected:
    void closeEvent(QCloseEvent*) override;
    bool event(QEvent*) override;
    // A file dropped on the viewer loads in the selected mode.
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;

  private:
    ViewerState state_;
    // Each typed field writes into its entry of the state.
    void bindEntries();
    // The load of a chosen file; nothing changes until the file has been read and its size is
    // known.
    void loadFile(const std::string& chosen);
    // The size prompts of a file that states none; false when the user cancels either.
    bool askSize(const LoadPlan& plan, LoadFields& fields);
    // The loaded image drawn with a fresh ROI and window, and its folder listed.
    void showLoadedImage();
    void setDefaults();
    // A file's own header length and offset for that file, else what the user typed last.
    void keepOrRestoreTypedFields(LoadFields& fields);
    // Writes what a load decides into the image fields.
    void showLoadFields(const LoadFields& fields);
    // Writes what the header reader found into the table and the summary (the load then stops
    // with its message when the image cannot be shown).
    void showDicomHeader(const LoadPlan& plan);
    // A DICOM file without an image was opened: no image, no size, no statistics are shown.
    void dropImage();  // the image goes, its fields stay (a refused file's header)
    void showNoImage();
    // Average and SD always belong to the frame on screen: they are cleared when the frame moves
    // or changes size, when the ROI fields are typed in, and when another image comes.
    void forgetStatisticsOfAnotherFrame();
    void forgetStatistics();
    void drawImage();
    void showRoiFrame();

    bool hasImage() const { return state_.imageShown; }
    void buildControls();
    // Its parts, in the order of creation (tab order, stacking).
    void buildFileRow();
    void buildImageArea();
    void buildImageButtons();
    void buildHeaderTable();
    void buildWindowingPanels();
    void buildRoiPanel();
    void buildRoiSizeMenu();
    void buildCalculationPanel();
    void buildListsAndMemos();
    void buildParameterRow();
    void connectHandlers();
    LoadMode loadMode() const;
    SampleFormat sampleFormat() const;
    // The stored image as the header entry and the last rendering describe it.
    StoredImageLayout storedImage() const;
    // The value rule of the measurements (the offset entry, the swap box, the mode).
    SampleValueRule sampleRule() const;
    // The ROI block, checked to lie inside the loaded image.
    RoiBlock checkedRoiBlock() const;
    void setRoiSizeFromMenu(const char* size);
    // Bitmap pixels per control pixel.
    double mouseScale() const;
    void rotate(Turn turn);
    void installWheelStepping();
    void installOpeningKeys();
    // A point below the desktop's font, as the viewer was drawn (8 points beside the usual 9).
    void followDesktopFont();
    // The places follow the window's font and size; at the smallest (the first) size every
    // control stands where the layout put it.
    void placeForFontAndSize();
    // The image area's side over 512: how much larger than the 512-pixel area it is shown.
    double displayScale() const;
    QRect imageControlRect(int left, int width) const;
    QRect headerTablePlace() const;
    std::unique_ptr<GrowingPlaces> places_;
    std::pair<int, int> imageControl_{0, 512};  // left and width in the 512-pixel area
    bool headerTableEnlarged_ = false;
    void explainControls();
    // Lists the folder of the current file into folderList and returns the list.
    std::vector<std::string> rebuildFileList();

    DisplayBitmap bitmap_;
    // A field a file may fill for itself (header length, offset) and the user types for others.
    struct FileOrTypedField {
        std::string typed = "0";  // what the user typed last
        bool fromFile = false;    // the field shows a file's own value
        void settle(std::optional<std::string>& value) {
            if (value) {
                fromFile = true;
            } else if (fromFile) {
                value = typed;
                fromFile = false;
            }
        }
        void type(const QString& text) {
            typed = text.toStdString();
            fromFile = false;
        }
    };
    FileOrTypedField header_, offset_;
    // Shows the file's frame count and the frame on screen.
    void showFrames(const LoadPlan& plan);
    // Loads frame `frame` (0-based) of the current file, keeping the ROI as a lock would.
    void stepToFrame(int frame);

  signals:
    // The hand-offs to the analysis windows, which the application wires: the viewer knows
    // neither window. "Form2" and "Form3" ask to show them, "toMTF" hands on the ROI, "toWS" the
    // image (keeping a listed run's fields with "LockPara").
    void mtfWindowRequested();
    void spectrumWindowRequested();
    void roiHandedToMtf(const ctiq::RoiHandOff& roi);
    void imageHandedToSpectrum(bool keepListedRun);
};

}  // namespace ctiq
