#pragma once
// Keeps the last frame shown on the terminal and tells which cells of a new
// frame differ from it, so that only those are sent.
#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace quil::host {

struct CellChange {
    uint16_t column;
    uint16_t row;
    uint16_t cell;  // attribute << 8 | character
};

class CellDiffer {
public:
    // Forgets what is shown: the next frame, of this size, counts as all new.
    void reset(uint16_t columns, uint16_t rows);
    uint16_t columns() const { return columns_; }
    uint16_t rows() const { return rows_; }

    // Compares `frame` (columns x rows cells, row by row) with the last frame
    // shown, appends the cells that differ to `changes` in screen order, and
    // takes the frame as shown.
    void update(const uint16_t* frame, std::vector<CellChange>& changes);

private:
    uint16_t columns_ = 0;
    uint16_t rows_ = 0;
    std::vector<uint16_t> shown_;
    std::vector<bool> known_;
};

}  // namespace quil::host
