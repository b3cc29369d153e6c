#include "cli/phantom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/seeded_random.h"
#include "load/headless_load.h"
#include "tests/support/test_files.h"

namespace ctiq::cli {
namespace {

// Neighbouring seeds give unrelated noise (seed s + 1 once gave seed s's numbers shifted by one).
TEST(SeededRandom, NeighbouringSeedsAreUnrelated) {
    SeededRandom a(1), b(2);
    std::vector<double> x(10000), y(10000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = a.gaussian(), y[i] = b.gaussian();
    for (int shift : {0, 1}) {
        double product = 0;
        for (std::size_t i = 0; i + 1 < x.size(); ++i) product += x[i + shift] * y[i];
        EXPECT_LT(std::abs(product / (x.size() - 1)), 0.05) << shift;
    }
}

TEST(SeededRandom, SameNumbersForASeedEverywhere) {
    // Pinned (splitmix64 from the mixed seed, computed independently in Python): a change here
    // changes every phantom.
    SeededRandom random(1);
    EXPECT_EQ(random.uniform(), 0.5631175988272692);
    EXPECT_EQ(random.uniform(), 0.732927118690441);
    SeededRandom gaussians(7);
    double sum = 0, squares = 0;
    for (int i = 0; i < 100000; ++i) {
        const double g = gaussians.gaussian();
        sum += g;
        squares += g * g;
    }
    EXPECT_NEAR(sum / 100000, 0, 0.01);
    EXPECT_NEAR(squares / 100000, 1, 0.01);
}

TEST(Phantom, PointSpotAndNames) {
    PhantomSpec spec;
    spec.kind = "point";
    spec.columns = 32;
    spec.rows = 16;
    spec.sd = 0;
    const std::vector<std::int16_t> v = makePhantom(spec);
    EXPECT_EQ(v[8 * 32 + 16], 4000);  // the centre (16, 8): background + amplitude
    EXPECT_EQ(v[0], 1000);
    EXPECT_EQ(rawPhantomName("/tmp/point", spec), "/tmp/point 32 16 0p5.raw");
    spec.spacing = 1;
    EXPECT_EQ(rawPhantomName("p", spec), "p 32 16 1.raw");
}

TEST(Phantom, FilteredNoiseAndDicomThatTheViewerReads) {
    test::TempFolder folder;
    PhantomSpec spec;
    spec.kind = "noise";
    spec.columns = 64;
    spec.rows = 48;
    spec.kernel = {0.25, 0.5, 0.25};
    const std::string raw = writePhantom(folder.file("n"), spec, false);
    const std::string dicom = writePhantom(folder.file("n"), spec, true);
    const LoadedImage fromRaw = loadImageHeadless(raw, LoadMode::Word16, {});
    const LoadedImage fromDicom = loadImageHeadless(dicom, LoadMode::Dicom, {});
    EXPECT_EQ(fromDicom.layout.columns, 64);
    EXPECT_EQ(fromDicom.layout.rows, 48);
    EXPECT_EQ(fromDicom.spacingText, "0.5");
    EXPECT_EQ(fromDicom.offset, -1024);
    // Stored words are the values + 1024: with the intercept they read as the raw file's.
    const std::size_t h = static_cast<std::size_t>(fromDicom.layout.header);
    for (std::size_t k = 0; k < 64 * 48; k += 97) {
        const auto rawValue =
            static_cast<std::int16_t>(fromRaw.bytes[2 * k] | (fromRaw.bytes[2 * k + 1] << 8));
        const auto stored = static_cast<std::int16_t>(fromDicom.bytes[h + 2 * k] |
                                                      (fromDicom.bytes[h + 2 * k + 1] << 8));
        EXPECT_EQ(stored - 1024, rawValue) << k;
    }
    EXPECT_EQ(writePhantom(folder.file("n"), spec, false), raw);  // same seed, same file name
    EXPECT_EQ(test::readBytes(raw), test::readBytes(writePhantom(folder.file("m"), spec, false)));
}

}  // namespace
}  // namespace ctiq::cli
