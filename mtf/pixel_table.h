#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ctiq {

// The MTF window's table of pixel values as text: column 0 and row 0 hold coordinate labels,
// cells (c, r) with c, r ≥ 1 hold the values. A cell set from an integer keeps the integer (its
// text is the integer's decimal text); a cell set as text keeps the text, which each analysis
// converts when it reads it. Images fill the table with integers: no text is made for them.
class PixelTable {
  public:
    PixelTable(std::int32_t columns = 257, std::int32_t rows = 257);

    std::int32_t colCount() const { return cols_; }
    std::int32_t rowCount() const { return rows_; }
    // Resizes, keeping the cells that stay inside.
    void resize(std::int32_t columns, std::int32_t rows);

    // Cell text; a cell outside the table is an error (AppError).
    std::string text(std::int32_t column, std::int32_t row) const;
    void setText(std::int32_t column, std::int32_t row, std::string text);
    // The integer, whose text is IntToStr's and reads back as exactly that integer.
    void setInteger(std::int32_t column, std::int32_t row, std::int32_t value) {
        const std::size_t i = indexOf(column, row);
        if (kinds_[i] == Cell::Text) texts_.erase(i);
        integers_[i] = value;
        kinds_[i] = Cell::Integer;
    }
    // The cell read as a real or an integer (the "not a number" errors for other texts). Inline:
    // an image's table holds integers, read cell by cell by every analysis.
    double value(std::int32_t column, std::int32_t row) const {
        const std::size_t i = indexOf(column, row);
        return kinds_[i] == Cell::Integer ? integers_[i] : textValue(column, row);
    }
    std::int32_t integer(std::int32_t column, std::int32_t row) const {
        const std::size_t i = indexOf(column, row);
        return kinds_[i] == Cell::Integer ? integers_[i] : textInteger(column, row);
    }

  private:
    std::size_t indexOf(std::int32_t column, std::int32_t row) const {
        if (column < 0 || row < 0 || column >= cols_ || row >= rows_) outside(column, row);
        return static_cast<std::size_t>(row) * cols_ + column;
    }
    [[noreturn]] void outside(std::int32_t column, std::int32_t row) const;
    double textValue(std::int32_t column, std::int32_t row) const;
    std::int32_t textInteger(std::int32_t column, std::int32_t row) const;

    enum class Cell : std::uint8_t { Empty, Integer, Text };
    std::int32_t cols_ = 0;
    std::int32_t rows_ = 0;
    std::vector<Cell> kinds_;
    std::vector<std::int32_t> integers_;                  // of the Integer cells
    std::unordered_map<std::size_t, std::string> texts_;  // of the Text cells
};

struct CellPosition {
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// A rectangle of cells, both ends included.
struct CellRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CellRect&) const = default;
};

}  // namespace ctiq
