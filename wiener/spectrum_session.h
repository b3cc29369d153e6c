#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wiener/spectrum.h"

namespace ctiq {

// What the spectrum window holds besides its charts and list, each value once: the newest run
// with the image it was computed from (its tables name that image, whatever the viewer shows
// later), and how many runs the list has taken since it was cleared.
struct SpectrumSession {
    struct Run {
        SpectrumResult result;
        std::string source;  // the image file
    };
    std::optional<Run> newest;
    std::int32_t spectrumCount = 0;
};

}  // namespace ctiq
