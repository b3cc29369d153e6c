#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/typed_entry.h"
#include "mtf/lsf.h"
#include "mtf/measurement.h"
#include "mtf/pixel_table.h"

namespace ctiq {

// The numbers typed into the window's fields, each parsed once per edit.
struct MtfEntries {
    FloatEntry spacing;  // mm
    IntEntry lineCount, psfWidth, dataCount, copyStep;
    struct Ticks {
        IntEntry count;
        FloatEntry spacing;
    };
    Ticks lsfTicks, mtfTicks;  // the grid of the LSF and the MTF chart
};

// What the MTF window holds besides its table, each value once: where the band is centred, the
// cells selected, the last measurement with what it was made from, the points on the chart and
// the typed fields. The widgets show it; a measurement never outlives the table it was made from.
struct MtfSession {
    struct Measurement {
        PointMtf mtf;
        double spacing = 0;  // mm between the measured pixels
        std::string source;  // the image file the table came from
    };

    std::string tableSource;  // the image file of the table on show
    CellPosition maximum;     // the brightest cell, where the band is centred
    CellRect selection;
    bool selecting = false;
    std::int32_t dataCount = 0;      // the points a draw takes ("Data#" as last used)
    bool dataCountIsDefault = true;  // "Data#" follows the computed length until the user types
    std::optional<Measurement> measured;
    PlotPoints shown;  // what the chart on screen plots
    MtfEntries entries;

    // The new table: nothing measured from the old one stays.
    void newTable(std::string source) {
        tableSource = std::move(source);
        measured.reset();
        shown = {};
        selecting = false;
    }
    std::int32_t measuredLength() const {
        return measured ? static_cast<std::int32_t>(measured->mtf.result.lsf.size()) : 0;
    }
};

}  // namespace ctiq
