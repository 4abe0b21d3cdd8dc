#pragma once

// The board's units and each cell's peers as tables built at compile time, for
// the code that walks them in its inner loops. Cells are linear indices.

#include <array>
#include <cstdint>

#include "board.h"

namespace puzzle::tables {

inline constexpr int kUnits = 27;

// Units 0..8 are the rows, 9..17 the columns, 18..26 the boxes.
struct Tables {
    std::array<std::array<std::uint8_t, 3>, kCells> unitsOf{};
    std::array<std::array<std::uint8_t, kSize>, kUnits> cellsOf{};
    std::array<std::array<std::uint8_t, 20>, kCells> peersOf{};
};

constexpr int UnitNumber(Unit unit) {
    return (unit.kind == UnitKind::Row ? 0 : unit.kind == UnitKind::Column ? 9 : 18) + unit.index;
}

constexpr Tables MakeTables() {
    Tables t;
    for (int i = 0; i < kCells; ++i) {
        const Cell c = CellAt(i);
        t.unitsOf[i] = {static_cast<std::uint8_t>(UnitNumber(RowOf(c))),
                        static_cast<std::uint8_t>(UnitNumber(ColumnOf(c))),
                        static_cast<std::uint8_t>(UnitNumber(BoxOf(c)))};
    }
    for (const UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Box})
        for (int u = 0; u < kSize; ++u)
            for (int k = 0; k < kSize; ++k) {
                const Cell c = UnitCell({kind, u}, k);
                t.cellsOf[UnitNumber({kind, u})][k] = static_cast<std::uint8_t>(LinearIndex(c.x, c.y));
            }
    for (int i = 0; i < kCells; ++i) {
        int n = 0;
        for (int q = 0; q < kCells; ++q) {
            if (q == i) continue;
            bool shares = false;
            for (auto u : t.unitsOf[i])
                for (auto v : t.unitsOf[q]) shares = shares || u == v;
            if (shares) t.peersOf[i][n++] = static_cast<std::uint8_t>(q);
        }
    }
    return t;
}

inline constexpr Tables kTables = MakeTables();

}  // namespace puzzle::tables
