// Frame differences, cell by cell.
#include "linux/cell_differ.h"

namespace quil::host {

void CellDiffer::reset(uint16_t columns, uint16_t rows) {
    columns_ = columns;
    rows_ = rows;
    const size_t cells = size_t(columns) * rows;
    // The zeros only fill the space. Zero can also be a real cell, so known_ is what makes a first
    // frame of zeros count as new.
    shown_.assign(cells, 0);
    known_.assign(cells, false);
}

// `frame` must hold columns_ x rows_ cells; `changes` is never cleared here.
void CellDiffer::update(const uint16_t* frame, std::vector<CellChange>& changes) {
    size_t index = 0;
    for (uint16_t row = 0; row < rows_; ++row) {
        for (uint16_t column = 0; column < columns_; ++column, ++index) {
            if (known_[index] && shown_[index] == frame[index]) continue;
            changes.push_back(CellChange{column, row, frame[index]});
            shown_[index] = frame[index];
            known_[index] = true;
        }
    }
}

}  // namespace quil::host
