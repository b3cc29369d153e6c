#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/typed_entry.h"
#include "wiener/spectrum.h"

namespace ctiq {

// The numbers typed into the window's fields, each parsed once per edit.
struct SpectrumEntries {
    FloatEntry spacing;  // mm
    IntEntry imageColumns;
    IntEntry segmentX, segmentY, shiftX, shiftY, maxSegments;
    FloatEntry factor;
    IntEntry lineTrendDegree, segmentTrendDegree;
};

// What the spectrum window holds besides its charts and list, each value once: the newest run
// with the image and the pixel spacing it was computed from (its tables and charts name that
// image and use that spacing, whatever the viewer or the spacing field show later), how many runs
// the list has taken since it was cleared, and the typed fields.
struct SpectrumSession {
    struct Run {
        SpectrumResult result;
        std::string source;  // the image file
        double spacing = 0;  // mm
    };
    std::optional<Run> newest;
    std::int32_t spectrumCount = 0;
    SpectrumEntries entries;
};

}  // namespace ctiq
