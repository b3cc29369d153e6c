// Scenario tests of the viewer window: the handlers driven as a user drives them, with scripted
// dialogs, under the offscreen platform.
#include "viewer/viewer_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "common/language.h"
#include "common/ui/radio_group.h"
#include "mtf/mtf_window.h"
#include "tests/support/dicom_builder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_files.h"
#include "tests/support/window_fixture.h"
#include "viewer/image_view.h"
#include "wiener/spectrum_window.h"

namespace ctiq {
namespace {

using test::TempFolder;

class ViewerWindowScenario : public test::WindowTest {
  protected:
    ViewerWindow& form = viewer;

    void load(const std::string& path, int mode = 2) { WindowTest::load(path, mode); }
};

TEST_F(ViewerWindowScenario, StartsWithItsStoredLayout) {
    EXPECT_EQ(form.windowTitle(), "Viewer");
    EXPECT_EQ(form.width(), 744);
    EXPECT_FALSE(form.state().imageShown);
    EXPECT_EQ(field(form.fileNameField), "FileName");
    EXPECT_EQ(field(form.magnificationField), "1.0");
    EXPECT_EQ(field(form.roiXField), "64");
    EXPECT_EQ(field(form.roiHeightField), "64");
    EXPECT_EQ(field(form.levelField), "");
    EXPECT_EQ(field(form.folderPositionField), "1");
    EXPECT_EQ(form.modeGroup->itemIndex(), 2);
    EXPECT_EQ(form.modeGroup->itemText(0), " 8bit");
    EXPECT_EQ(form.toolGroup->itemIndex(), 0);
    EXPECT_EQ(form.dragStepGroup->itemIndex(), 1);
    EXPECT_TRUE(form.keepSpectrumRunBox->isChecked());
    EXPECT_EQ(form.loadButton->text(), "⇒");
    EXPECT_EQ(form.copiedHeaderMemo->toPlainText(), "M\ne\nm\no\n2");
    const char* titles[] = {" No", "Group", "Erement", "VR", "CHR#", "Name", "Value"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(form.headerTable->item(0, c)->text(), titles[c]);
    EXPECT_EQ(form.dictionaryMemo->toPlainText().count('\n'), 1910);
}

TEST_F(ViewerWindowScenario, BeforeAnyLoadDisplayControlsChangeNothing) {
    form.displayButton->click();
    form.swapBox->click();
    form.invertBox->click();
    form.autoWindowButton->click();
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(form.titlePictureLabel->isHidden());
    EXPECT_TRUE(form.imageView->isHidden());
}

TEST_F(ViewerWindowScenario, FormButtonsShowTheAnalysisWindows) {
    form.showMtfButton->click();
    form.showSpectrumButton->click();
    EXPECT_TRUE(mtfWindow.isVisible());
    EXPECT_TRUE(spectrumWindow.isVisible());
}

TEST_F(ViewerWindowScenario, LoadsCtSmallWithHeaderSummaryAutoWindowAndFolderList) {
    const std::string path = copyToFolder("dicom/CT_small.dcm", "CT_small.dcm");
    writeFile("IM10", {1});
    writeFile("IM2", {1});
    load(path);
    ASSERT_TRUE(errors().empty()) << errors()[0];

    EXPECT_TRUE(form.state().imageShown);
    EXPECT_EQ(field(form.fileNameField), path);
    EXPECT_EQ(field(form.fileSizeField), "39206");
    EXPECT_EQ(field(form.headerField), "6300");
    EXPECT_EQ(field(form.columnsField), "128");
    EXPECT_EQ(field(form.rowsField), "128");
    EXPECT_EQ(field(form.spacingField), "0.661468");
    EXPECT_EQ(field(form.offsetField), "-1024");
    EXPECT_EQ(field(form.fovField), "338.671600");
    EXPECT_FALSE(form.swapBox->isChecked());
    EXPECT_TRUE(form.roiSetBox->isChecked());
    EXPECT_EQ(field(form.roiXField), "64");
    EXPECT_EQ(field(form.roiWidthField), "128");  // the default 256 fitted to the image
    EXPECT_TRUE(dialogs->inputRequests.empty());

    EXPECT_EQ(form.headerTable->rowCount(), 257);
    EXPECT_EQ(form.headerTable->item(1, 5)->text(), "MediaStorageSOPClassUID");
    EXPECT_EQ(form.headerTable->item(195, 5)->text(), "Rows");
    EXPECT_TRUE(form.summaryMemo->toPlainText().startsWith("RHAPSODE\nmmST : 5.000000\n"));

    // The automatic window, computed here directly from the central half of the file.
    const auto bytes = test::readBytes(path);
    int lo = 1 << 20, hi = -(1 << 20);
    for (int r = 32; r < 96; ++r) {
        for (int c = 32; c < 96; ++c) {
            const std::size_t at = 6300 + 2 * (r * 128 + c);
            const int v = static_cast<std::int16_t>(
                static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)) - 1024);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    EXPECT_EQ(field(form.widthField), std::to_string(hi - lo - 1));
    EXPECT_EQ(field(form.levelField), std::to_string((hi + lo) / 2));

    EXPECT_EQ(form.displayBitmap().width, 128);
    EXPECT_EQ(form.imageView->geometry(), QRect(0, 0, 512, 512));
    EXPECT_TRUE(form.titlePictureLabel->isHidden());

    const std::string prefix = folder.path() + "/";
    ASSERT_EQ(form.folderList->count(), 3);
    // The list shows names; its items keep the whole paths.
    const char* names[] = {"CT_small.dcm", "IM2", "IM10"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form.folderList->item(i)->text().toStdString(), names[i]);
        EXPECT_EQ(form.folderList->item(i)->data(Qt::UserRole).toString().toStdString(),
                  prefix + names[i]);
    }
    EXPECT_EQ(field(form.folderPositionField), "0");
}

TEST_F(ViewerWindowScenario, NonSquareDicomShowsRowsAndColumnsInTheirFields) {
    std::vector<std::int16_t> ramp(4 * 6);
    for (int k = 0; k < 24; ++k) ramp[k] = static_cast<std::int16_t>(k * 10);
    test::DicomBuilder b;
    b.us(0x0028, 0x0010, 6).us(0x0028, 0x0011, 4);
    form.toolGroup->setItemIndex(2);
    load(writeFile("tall.dcm", b.withPixels(ramp)));
    ASSERT_TRUE(errors().empty()) << errors()[0];
    EXPECT_EQ(field(form.columnsField), "4");
    EXPECT_EQ(field(form.rowsField), "6");
    const DisplayBitmap& bitmap = form.displayBitmap();
    ASSERT_EQ(bitmap.width, 4);
    ASSERT_EQ(bitmap.height, 6);
    EXPECT_EQ(form.imageView->geometry(), QRect(85, 0, 341, 512));
    // The central half is rows 1..2 and columns 1..2: 50, 60, 90, 100.
    EXPECT_EQ(field(form.widthField), "49");
    EXPECT_EQ(field(form.levelField), "75");
    // With the tool "OFF" no frame is drawn: every pixel is image.
    const float scale = static_cast<float>(256.0L / 49);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            const long double d = (y * 4 + x) * 10 - 75;
            const long grey = std::clamp(std::lround(std::nearbyint(d * scale)) + 128, 0L, 255L);
            EXPECT_EQ(bitmap.at(x, y), grey) << x << "," << y;
        }
    }
}

// "File W/L" takes the window the DICOM file states, on this load and every later one, until it
// is unticked; a file that states none, or a raw file, gets the automatic window.
TEST_F(ViewerWindowScenario, FileWindowIsOfferedBesideTheAutomaticOneAndRemembered) {
    std::vector<std::int16_t> ramp(8 * 8);
    for (int k = 0; k < 64; ++k) ramp[k] = static_cast<std::int16_t>(k * 10);
    auto dicom = [&](const std::string& name, const std::string& centre, const std::string& width) {
        test::DicomBuilder b;
        b.us(0x0028, 0x0010, 8).us(0x0028, 0x0011, 8);
        if (!centre.empty()) b.explicitElement(0x0028, 0x1050, "DS", centre);
        if (!width.empty()) b.explicitElement(0x0028, 0x1051, "DS", width);
        return writeFile(name, b.withPixels(ramp));
    };
    const std::string stated = dicom("a.dcm", "-83", "400");
    const std::string twoValues = dicom("b.dcm", "40.4\\50", "350.6\\1000");
    const std::string none = dicom("c.dcm", "", "");
    auto window = [&] { return field(form.levelField) + "/" + field(form.widthField); };
    // The central half: rows and columns 2..5, values 180 … 450.
    const std::string automatic = "315/269";

    load(stated);
    ASSERT_TRUE(errors().empty()) << errors()[0];
    EXPECT_FALSE(form.fileWindowBox->isChecked());  // the automatic window stays the default
    EXPECT_EQ(window(), automatic);
    form.fileWindowBox->click();
    EXPECT_EQ(window(), "-83/400");
    const DisplayBitmap& bitmap = form.displayBitmap();
    EXPECT_EQ(bitmap.at(0, 0), 181);  // 0 HU lies 83 above the level: 128 + 83 · 256 / 400
    load(twoValues);
    EXPECT_EQ(window(), "40/351");
    load(none);
    EXPECT_EQ(window(), automatic);
    form.headerField->setText("0");  // a raw file is read with the header length in the field
    load(writeFile("r 8 8 1p0.raw", test::wordsLE(ramp)), 1);
    ASSERT_TRUE(errors().empty()) << errors()[0];
    EXPECT_EQ(window(), automatic);
    load(stated);
    EXPECT_EQ(window(), "-83/400");
    form.fileWindowBox->click();
    EXPECT_EQ(window(), automatic);
}

TEST_F(ViewerWindowScenario, RawFileTakesItsGeometryFromItsName) {
    const std::string path =
        copyToFolder("phantoms/point 256 256 0p5.raw", "point 256 256 0p5.raw");
    form.headerField->setText("0");
    form.toolGroup->setItemIndexSilently(2);  // "OFF": no frame in the picture
    load(path, 1);
    ASSERT_TRUE(errors().empty()) << errors()[0];
    EXPECT_TRUE(dialogs->inputRequests.empty());
    EXPECT_EQ(field(form.columnsField), "256");
    EXPECT_EQ(field(form.rowsField), "256");
    EXPECT_EQ(field(form.spacingField), "0.5");
    EXPECT_EQ(field(form.headerField), "0");
    EXPECT_EQ(field(form.roiXField), "128");
    // The point (peak 3751 at row 128, column 128) is the one white sample of the centre.
    const DisplayBitmap& bitmap = form.displayBitmap();
    const auto brightest = std::max_element(bitmap.pixels.begin(), bitmap.pixels.end());
    EXPECT_EQ(brightest - bitmap.pixels.begin(), 128 * 256 + 128);
}

TEST_F(ViewerWindowScenario, SizePromptOffersASquareAndTakesTheAnswer) {
    const std::string path = writeFile("img.raw", std::vector<std::uint8_t>(262144, 7));
    dialogs->inputAnswers = {QString("256"), QString("0.7")};
    form.headerField->setText("12");
    form.magnificationField->setText("2.0");
    load(path, 0);
    ASSERT_TRUE(errors().empty()) << errors()[0];
    ASSERT_EQ(dialogs->inputRequests.size(), 2u);
    EXPECT_EQ(dialogs->inputRequests[0].caption, "");
    EXPECT_EQ(dialogs->inputRequests[0].prompt, "Matrix Size x y , ");
    EXPECT_EQ(dialogs->inputRequests[0].defaultText, "512 512");
    EXPECT_EQ(dialogs->inputRequests[1].caption, "InputBox");
    EXPECT_EQ(dialogs->inputRequests[1].prompt, "ﾋﾟｸｾﾙ間隔(mm)を入力してください。");
    EXPECT_EQ(field(form.columnsField), "256");
    EXPECT_EQ(field(form.rowsField), "256");
    EXPECT_EQ(field(form.spacingField), "0.7");
    EXPECT_EQ(field(form.headerField), "0");
    EXPECT_EQ(field(form.magnificationField), "1.0");
}

// Cancel on either prompt cancels the load: the image on screen stays with its fields, also when
// the key that stepped to the file was PageDown.
TEST_F(ViewerWindowScenario, CancelOnASizePromptCancelsTheLoad) {
    load(copyToFolder("phantoms/point 256 256 0p5.raw", "p 16 16 1.raw"), 1);
    ASSERT_TRUE(errors().empty()) << errors()[0];
    const std::vector<std::uint8_t> stream = form.state().bytes;
    const std::string shown = field(form.fileNameField);
    const std::string noSize = writeFile("notes.md", std::vector<std::uint8_t>(524288 + 1234, 0));
    for (std::size_t cancelled : {0u, 1u}) {
        dialogs->inputAnswers = {QString("64 64"), QString("0.5")};
        dialogs->inputAnswers[cancelled] = std::nullopt;
        dialogs->inputRequests.clear();
        load(noSize, 1);
        EXPECT_EQ(dialogs->inputRequests.size(), cancelled + 1);
        EXPECT_EQ(dialogs->inputRequests[0].defaultText, "1024 1024");
        EXPECT_TRUE(errors().empty()) << errors()[0];
        EXPECT_EQ(field(form.fileNameField), shown);
        EXPECT_EQ(field(form.columnsField), "16");
        EXPECT_EQ(field(form.spacingField), "1");
        EXPECT_EQ(form.state().bytes, stream);
        EXPECT_TRUE(form.state().imageShown);
        dialogs->inputAnswers.clear();
    }
}

TEST_F(ViewerWindowScenario, AnswerThatIsNotASizeStopsTheLoad) {
    const std::string path = writeFile("img.raw", std::vector<std::uint8_t>(100, 0));
    dialogs->inputAnswers = {QString("ten"), QString("1")};
    load(path, 1);
    EXPECT_EQ(errors(), std::vector<std::string>{"'ten' は整数ではありません"});
    EXPECT_FALSE(form.state().imageShown);
}

TEST_F(ViewerWindowScenario, TruncatedDicomKeepsItsHeaderAndTheRenderingNamesTheMismatch) {
    load(copyToFolder("dicom/MR_truncated.dcm", "MR_truncated.dcm"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("header 1500 + 64 × 64 × 2 bytes"), std::string::npos)
        << errors()[0];
    EXPECT_NE(errors()[0].find("9630"), std::string::npos) << errors()[0];
    EXPECT_TRUE(form.state().imageShown);
    EXPECT_EQ(field(form.columnsField), "64");
    EXPECT_EQ(form.headerTable->rowCount(), 66);
}

TEST_F(ViewerWindowScenario, BigEndianDicomIsDecodedByTheToolkitWithoutASizePrompt) {
    load(copyToFolder("dicom/MR_small_implicit.dcm", "MR_small_implicit.dcm"));
    ASSERT_TRUE(errors().empty()) << errors()[0];
    setRoi(30, 34, 40, 36);
    form.statisticsButton->click();
    const QString mean = form.meanField->text(), sd = form.sdField->text();

    load(copyToFolder("dicom/MR_small_bigendian.dcm", "MR_small_bigendian.dcm"));
    ASSERT_TRUE(errors().empty()) << errors()[0];
    EXPECT_TRUE(dialogs->inputRequests.empty());
    EXPECT_EQ(field(form.headerField), "0");
    EXPECT_EQ(field(form.columnsField), "64");
    EXPECT_EQ(field(form.spacingField), "0.3125");
    EXPECT_FALSE(form.swapBox->isChecked());
    EXPECT_TRUE(form.summaryMemo->toPlainText().startsWith("decoded: Explicit VR Big Endian\n"));
    EXPECT_GT(form.headerTable->rowCount(), 40);
    EXPECT_EQ(form.state().bytes.size(), 64u * 64u * 2u);
    setRoi(30, 34, 40, 36);
    form.statisticsButton->click();  // the same image as the implicit file: the same numbers
    ASSERT_TRUE(errors().empty()) << errors()[0];
    EXPECT_EQ(form.meanField->text(), mean);
    EXPECT_EQ(form.sdField->text(), sd);
}

TEST_F(ViewerWindowScenario, CancelledDialogAndMissingFileChangeNoState) {
    load(copyToFolder("phantoms/point 256 256 0p5.raw", "p 16 16 1.raw"), 1);
    ASSERT_TRUE(form.state().imageShown);
    const std::vector<std::uint8_t> stream = form.state().bytes;

    const std::string shownFile = field(form.fileNameField);
    load("", 1);  // cancelled: nothing changes
    EXPECT_EQ(field(form.columnsField), "16");
    EXPECT_EQ(form.state().bytes, stream);
    EXPECT_TRUE(errors().empty());

    // A file that cannot be read says why and changes nothing: the image, its fields and its
    // statistics stay together, and "Disp" still draws it.
    const std::string missing = folder.file("gone 8 8 1.raw");
    load(missing, 1);
    EXPECT_EQ(errors(), std::vector<std::string>{"ファイル " + missing +
                                                 " は開けません (ファイルがありません)"});
    EXPECT_EQ(field(form.fileNameField), shownFile);
    EXPECT_EQ(field(form.columnsField), "16");
    EXPECT_EQ(field(form.rowsField), "16");
    EXPECT_EQ(form.state().bytes, stream);
    EXPECT_TRUE(form.state().imageShown);
    form.displayButton->click();
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(form.state().columns, 16);
}

TEST_F(ViewerWindowScenario, ATypedPathLoadsWithoutTheDialog) {
    const std::string path = copyToFolder("phantoms/point 256 256 0p5.raw", "p 256 256 0p5.raw");
    form.modeGroup->setItemIndex(1);
    form.loadTypedPath(path);
    EXPECT_EQ(dialogs->openFileRequests, 0);
    EXPECT_TRUE(form.state().imageShown);
    EXPECT_EQ(form.state().columns, 256);
}

class LoadedRamp : public ViewerWindowScenario {
  protected:
    void SetUp() override {
        std::vector<std::int16_t> words(512 * 256);
        for (std::size_t k = 0; k < words.size(); ++k)
            words[k] = static_cast<std::int16_t>(k % 997);
        load(writeFile("ramp 512 256 1.raw", test::wordsLE(words)), 1);
        ASSERT_TRUE(errors().empty()) << errors()[0];
    }
};

TEST_F(LoadedRamp, MagnificationStepsStayOnTheTenthGrid) {
    for (const char* expected : {"1.1", "1.2", "1.3", "1.4", "1.5"}) {
        form.magnifyButton->click();
        EXPECT_EQ(field(form.magnificationField), expected);
    }
    form.magnificationField->setText("1.1");
    form.shiftXField->setText("5");
    form.shiftYField->setText("-5");
    form.reduceButton->click();
    EXPECT_EQ(field(form.magnificationField), "1.0");
    EXPECT_EQ(field(form.shiftXField), "0");
    EXPECT_EQ(field(form.shiftYField), "0");
    form.shiftXField->setText("3");
    form.reduceButton->click();  // at 1.0 "-" only resets the shifts
    EXPECT_EQ(field(form.magnificationField), "1.0");
    EXPECT_EQ(field(form.shiftXField), "0");
    form.magnificationField->setText("1.05");
    form.reduceButton->click();
    EXPECT_EQ(field(form.magnificationField), "0.95");
    form.magnificationField->setText("0.9");
    form.magnifyButton->click();
    EXPECT_EQ(field(form.magnificationField), "1.0");
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

TEST_F(LoadedRamp, ExchangeButtonTurnsColumnsAndRowsAndSetsTheWindowAgain) {
    EXPECT_EQ(form.displayBitmap().width, 256);  // wide: the central 256 × 256 square
    form.widthField->setText("1");
    form.exchangeRowsColumnsButton->click();
    EXPECT_EQ(field(form.columnsField), "256");
    EXPECT_EQ(field(form.rowsField), "512");
    EXPECT_EQ(form.displayBitmap().width, 256);
    EXPECT_EQ(form.displayBitmap().height, 512);
    EXPECT_EQ(form.imageView->geometry(), QRect(128, 0, 256, 512));
    EXPECT_EQ(field(form.widthField), "995");  // 0..996 in the central half
}

TEST_F(LoadedRamp, TypedFieldsTakeEffectAndBadOnesLeaveThePicture) {
    form.columnsField->setText("128");
    form.displayButton->click();
    EXPECT_EQ(form.state().columns, 128);
    EXPECT_EQ(form.displayBitmap().width, 128);

    const std::vector<std::uint8_t> before = form.displayBitmap().pixels;
    form.widthField->setText("x");
    form.displayButton->click();
    EXPECT_EQ(form.displayBitmap().pixels, before);
    // Width 0 is drawn as width 1, and the field keeps its text.
    form.widthField->setText("1");
    form.displayButton->click();
    const std::vector<std::uint8_t> widthOne = form.displayBitmap().pixels;
    form.widthField->setText("0");
    form.displayButton->click();
    EXPECT_EQ(form.displayBitmap().pixels, widthOne);
    EXPECT_EQ(field(form.widthField), "0");
    EXPECT_EQ(errors(), (std::vector<std::string>{"Width: 'x' は整数ではありません"}));
}

// On a system that is not Japanese the same message reads in English, naming the field.
TEST_F(LoadedRamp, ConversionMessagesNameTheFieldInTheUsersLanguage) {
    useEnglish(true);
    form.roiWidthField->setText("abc");
    form.displayButton->click();
    useEnglish(false);
    form.roiWidthField->setText("abc");
    form.displayButton->click();
    EXPECT_EQ(errors(), (std::vector<std::string>{"Size: 'abc' is not an integer",
                                                  "Size: 'abc' は整数ではありません"}));
}

TEST_F(LoadedRamp, AMagnificationThatShowsNoSampleSaysSo) {
    const std::vector<std::uint8_t> before = form.displayBitmap().pixels;
    form.magnificationField->setText("1000");
    form.displayButton->click();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("no whole sample"), std::string::npos) << errors()[0];
    EXPECT_EQ(form.displayBitmap().pixels, before);
    // A Japanese reader's message box reads it in Japanese.
    useEnglish(false);
    form.displayButton->click();
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[1].find("倍率 1000 では画像の"), std::string::npos) << errors()[1];
}

// A central region of two neighbouring values gives the automatic window width 0: the load
// finishes instead of ending in a division error.
TEST_F(ViewerWindowScenario, AutomaticWindowOfWidthZeroStillShowsTheImage) {
    std::vector<std::int16_t> words(16 * 16, 100);
    for (int k = 0; k < 16 * 16; k += 2) words[k] = 101;
    load(writeFile("two 16 16 1.raw", test::wordsLE(words)), 1);
    EXPECT_TRUE(errors().empty()) << errors()[0];
    EXPECT_EQ(field(form.widthField), "0");
    EXPECT_TRUE(form.state().imageShown);
}

TEST_F(LoadedRamp, SwapAndInvertRenderAgainAndToggleBack) {
    const std::vector<std::uint8_t> plain = form.displayBitmap().pixels;
    form.swapBox->click();
    EXPECT_NE(form.displayBitmap().pixels, plain);
    form.swapBox->click();
    EXPECT_EQ(form.displayBitmap().pixels, plain);
    form.invertBox->click();
    std::vector<std::uint8_t> inverted = plain;
    for (auto& g : inverted) g = static_cast<std::uint8_t>(255 - g);
    // The ROI frame is drawn into the bitmap by inversion, so compare away from it.
    const DisplayBitmap& b = form.displayBitmap();
    EXPECT_EQ(b.at(3, 3), inverted[3 * b.width + 3]);
    EXPECT_EQ(b.at(200, 10), inverted[10 * b.width + 200]);
}

TEST_F(ViewerWindowScenario, TinyImageKeepsTheWindowFields) {
    load(writeFile("tiny 3 3 1.raw", test::wordsLE({1, 2, 3, 4, 5, 6, 7, 8, 9})), 1);
    EXPECT_TRUE(errors().empty()) << errors()[0];
    EXPECT_EQ(field(form.levelField), "512");
    EXPECT_EQ(field(form.widthField), "1024");
}

TEST_F(ViewerWindowScenario, FileListButtonsListTheFolderAndFindTheFile) {
    const std::string path = writeFile("b 2 2 1.raw", std::vector<std::uint8_t>(8, 0));
    writeFile("a 2 2 1.raw", std::vector<std::uint8_t>(8, 0));
    writeFile("c 2 2 1.raw", std::vector<std::uint8_t>(8, 0));
    load(path, 1);
    EXPECT_EQ(field(form.folderPositionField), "1");
    form.folderPositionField->setText("2");
    form.relistButton->click();  // lists only
    EXPECT_EQ(form.folderList->count(), 3);
    EXPECT_EQ(field(form.folderPositionField), "2");
    form.fileNameField->setText(QString::fromStdString(folder.file("B 2 2 1.raw")));
    form.fileListButton->click();
    EXPECT_EQ(errors(), std::vector<std::string>{"リストのインデックスが範囲を超えています (3)"});
    EXPECT_EQ(form.folderList->count(), 3);
    EXPECT_EQ(field(form.folderPositionField), "2");
    // An activated item (double click, Return) opens its file.
    emit form.folderList->itemActivated(form.folderList->item(2));
    EXPECT_EQ(form.imageFileName(), folder.file("c 2 2 1.raw"));
}

}  // namespace
}  // namespace ctiq

namespace ctiq {
namespace {

// Average and SD belong to the frame on screen: a frame that moves (Disp with new fields, the
// ROI tool switched off), or fields typed in, clear them; "Stat" measures the frame shown.
TEST_F(ViewerWindowScenario, StatisticsNeverBelongToAnotherFrame) {
    std::vector<std::int16_t> words(64 * 64);
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int16_t>(k % 64);
    load(writeFile("ramp 64 64 0p5.raw", test::wordsLE(words)), 1);
    setRoi(8, 32, 4, 4);  // columns 6 … 9: mean 7.50
    viewer.statisticsButton->click();
    ASSERT_EQ(field(viewer.meanField), "7.50");
    viewer.displayButton->click();  // the same frame drawn again: the numbers stay
    EXPECT_EQ(field(viewer.meanField), "7.50");

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"Disp after new fields", [&] { setRoi(40, 32, 4, 4); }},
        {"a size typed in",
         [&] {
             viewer.roiWidthField->setFocus();
             QTest::keyClicks(viewer.roiWidthField, "0");
         }},
    };
    for (const Step& s : steps) {
        setRoi(8, 32, 4, 4);
        viewer.statisticsButton->click();
        ASSERT_EQ(field(viewer.meanField), "7.50") << s.what;
        s.act();
        EXPECT_EQ(field(viewer.meanField), "") << s.what;
        EXPECT_EQ(field(viewer.sdField), "") << s.what;
    }
    setRoi(40, 32, 4, 4);  // columns 38 … 41
    viewer.statisticsButton->click();
    EXPECT_EQ(field(viewer.meanField), "39.50");
    // A mirror puts other samples under the same frame.
    viewer.flipHorizontalButton->click();
    EXPECT_EQ(field(viewer.meanField), "");
    viewer.statisticsButton->click();
    EXPECT_EQ(field(viewer.meanField), "23.50");  // columns 22 … 25 before the mirror
    viewer.flipVerticalButton->click();
    EXPECT_EQ(field(viewer.meanField), "");
}

// Replaces a field's text key by key, as a user types it.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : text) {
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, c.toLatin1());
    }
}

// Return in an ROI field draws the frame the fields describe, and "Stat" measures that frame.
TEST_F(ViewerWindowScenario, ReturnInAnRoiFieldAppliesItBeforeStat) {
    std::vector<std::int16_t> words(64 * 64);
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int16_t>(k % 64);
    load(writeFile("ramp 64 64 0p5.raw", test::wordsLE(words)), 1);
    setRoi(8, 32, 4, 4);
    typeInto(viewer.roiXField, "40");
    QTest::keyClick(viewer.roiXField, Qt::Key_Return);
    ASSERT_EQ(field(viewer.roiXField), "40");
    viewer.statisticsButton->click();
    ASSERT_TRUE(errors().empty()) << errors()[0];
    EXPECT_EQ(field(viewer.meanField), "39.50");  // columns 38 … 41, not the old frame's 7.50
}

}  // namespace
}  // namespace ctiq

namespace ctiq {
namespace {

TEST_F(ViewerWindowScenario, StepsThroughTheFramesOfAMultiFrameFile) {
    const std::string path = folder.file("three frames.dcm");
    test::writeBytes(path, test::multiFrameImage(8, {100, 200, 300}));

    load(path);
    EXPECT_TRUE(form.frameSpin->isVisibleTo(&form));
    EXPECT_EQ(form.frameSpin->maximum(), 3);
    EXPECT_EQ(form.frameCountLabel->text(), "/ 3");
    form.statisticsButton->click();
    EXPECT_TRUE(field(form.meanField).starts_with("100")) << field(form.meanField);

    form.frameSpin->setValue(3);
    form.statisticsButton->click();
    EXPECT_TRUE(field(form.meanField).starts_with("300")) << field(form.meanField);
    EXPECT_EQ(form.frameSpin->value(), 3);

    // Another file starts at its first frame, and a single frame hides the control.
    load(test::testData("dicom/CT_small.dcm"));
    EXPECT_FALSE(form.frameSpin->isVisibleTo(&form));
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

}  // namespace
}  // namespace ctiq

namespace ctiq {
namespace {

// Whatever the order of files, the fields, the picture and the labels belong to the file on
// screen.
TEST_F(ViewerWindowScenario, AFileThatStatesNoOffsetTakesTheTypedOneNotThePreviousFiles) {
    load(copyToFolder("dicom/CT_small.dcm", "CT_small.dcm"));
    ASSERT_EQ(field(form.offsetField), "-1024");
    std::vector<std::int16_t> words(16 * 16, 500);
    const std::string raw = writeFile("flat 16 16 1.raw", test::wordsLE(words));
    load(raw, 1);
    ASSERT_TRUE(errors().empty()) << errors()[0];
    EXPECT_EQ(field(form.offsetField), "0");
    setRoi(8, 8, 4, 4);
    form.statisticsButton->click();
    EXPECT_EQ(field(form.meanField), "500.00");

    // An offset the user typed stays for files that state none, whatever came between.
    typeInto(form.offsetField, "-24");
    load(copyToFolder("dicom/CT_small.dcm", "CT_small.dcm"));
    EXPECT_EQ(field(form.offsetField), "-1024");
    load(raw, 1);
    EXPECT_EQ(field(form.offsetField), "-24");
}

TEST_F(ViewerWindowScenario, ARefusedFileAfterAFileWithoutImageShowsNoEarlierImage) {
    load(copyToFolder("dicom/rtplan.dcm", "rtplan.dcm"));
    std::vector<std::uint8_t> truncatedPlan = test::readBytes(folder.file("rtplan.dcm"));
    truncatedPlan.resize(truncatedPlan.size() / 3);
    test::DicomBuilder colour;
    colour.us(0x0028, 0x0002, 3).explicitElement(0x0028, 0x0004, "CS", "RGB ");
    colour.us(0x0028, 0x0010, 4).us(0x0028, 0x0011, 4).us(0x0028, 0x0100, 16);
    for (const std::string& refused :
         {writeFile("plan_cut.dcm", truncatedPlan),
          writeFile("colour.dcm", colour.withPixels(std::vector<std::int16_t>(48, 7)))}) {
        load(copyToFolder("phantoms/point 256 256 0p5.raw", "p 16 16 1.raw"), 1);
        load(copyToFolder("dicom/rtplan.dcm", "rtplan.dcm"));
        const std::size_t before = errors().size();
        load(refused);
        EXPECT_FALSE(form.state().imageShown) << refused;
        EXPECT_TRUE(form.state().bytes.empty()) << refused;
        EXPECT_TRUE(form.imageView->isHidden()) << refused;
        form.statisticsButton->click();
        ASSERT_GT(errors().size(), before) << refused;
        EXPECT_NE(errors().back().find("No image"), std::string::npos) << errors().back();
    }
}

// A file whose size no picture can hold (its name says 70000 columns) is refused after its
// fields are shown: the earlier image goes with it instead of staying drawn beside them.
TEST_F(ViewerWindowScenario, AFileTooLargeToDrawShowsNoEarlierImage) {
    load(copyToFolder("phantoms/point 256 256 0p5.raw", "p 256 256 0p5.raw"), 1);
    ASSERT_TRUE(form.state().imageShown);
    const std::string wide = writeFile("wide 70000 2 1.raw", std::vector<std::uint8_t>(64, 1));
    const std::size_t before = errors().size();
    load(wide, 1);
    ASSERT_GT(errors().size(), before);
    EXPECT_NE(errors().back().find("70000"), std::string::npos) << errors().back();
    EXPECT_FALSE(form.state().imageShown);
    EXPECT_TRUE(form.state().bytes.empty());
    EXPECT_TRUE(form.imageView->isHidden());
    EXPECT_EQ(form.imageFileName(), wide);
}

TEST_F(ViewerWindowScenario, ResultsAreNamedByTheImageOnScreenNotByAPathThatFailed) {
    const std::string shown = copyToFolder("phantoms/point 256 256 0p5.raw", "p 16 16 1.raw");
    load(shown, 1);
    const std::string missing = folder.file("gone 8 8 1.raw");
    EXPECT_ANY_THROW(form.loadTypedPath(missing));  // the guarded handler would show why
    EXPECT_EQ(form.imageFileName(), shown);
}

}  // namespace
}  // namespace ctiq
