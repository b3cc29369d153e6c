#include "mtf/pixel_table.h"

#include "common/app_error.h"
#include "common/number_text.h"

namespace ctiq {

PixelTable::PixelTable(std::int32_t columns, std::int32_t rows) {
    resize(columns, rows);
}

void PixelTable::resize(std::int32_t columns, std::int32_t rows) {
    if (columns < 1 || rows < 1) throw AppError("A pixel table needs at least one row and column.");
    const std::size_t size = static_cast<std::size_t>(columns) * rows;
    std::vector<Cell> kinds(size, Cell::Empty);
    std::vector<std::int32_t> integers(size, 0);
    std::unordered_map<std::size_t, std::string> texts;
    for (std::int32_t r = 0; r < std::min(rows, rows_); ++r)
        for (std::int32_t c = 0; c < std::min(columns, cols_); ++c) {
            const std::size_t to = static_cast<std::size_t>(r) * columns + c;
            const std::size_t from = static_cast<std::size_t>(r) * cols_ + c;
            kinds[to] = kinds_[from];
            integers[to] = integers_[from];
            if (kinds_[from] == Cell::Text) texts[to] = std::move(texts_[from]);
        }
    cols_ = columns;
    rows_ = rows;
    kinds_ = std::move(kinds);
    integers_ = std::move(integers);
    texts_ = std::move(texts);
}

void PixelTable::outside(std::int32_t column, std::int32_t row) const {
    throw AppError("Cell (%1, %2) lies outside the pixel table (%3 columns, %4 rows).",
                   {std::to_string(column), std::to_string(row), std::to_string(cols_),
                    std::to_string(rows_)});
}

std::string PixelTable::text(std::int32_t column, std::int32_t row) const {
    const std::size_t i = indexOf(column, row);
    switch (kinds_[i]) {
        case Cell::Integer:
            return IntToStr(integers_[i]);
        case Cell::Text:
            return texts_.at(i);
        case Cell::Empty:
            break;
    }
    return {};
}

void PixelTable::setText(std::int32_t column, std::int32_t row, std::string text) {
    const std::size_t i = indexOf(column, row);
    texts_[i] = std::move(text);
    kinds_[i] = Cell::Text;
}

double PixelTable::textValue(std::int32_t column, std::int32_t row) const {
    return static_cast<double>(StrToFloat(text(column, row)));
}

std::int32_t PixelTable::textInteger(std::int32_t column, std::int32_t row) const {
    return StrToInt(text(column, row));
}

}  // namespace ctiq
