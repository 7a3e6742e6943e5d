// What the listing's columns must look like on a width, read back from the
// console model, for the unit tests and the layout's fuzz target: every
// row and frame line short of the width's last column, and every
// separator under a junction of the top frame line and over one of the
// bottom line.
#pragma once
#include <set>
#include <string>

#include "platform/console/console_model.h"

// The fault of the columns that a renderer drew from row 1 of a console
// model wider than width (row 1 empty, the top frame line on row 2, the
// rows, the bottom frame line), with the frame and separators in the
// border attribute and nothing else in it: "" when there is none, else
// what is wrong where.
inline std::string columns_fault(int width, unsigned char border) {
    auto at = [](int column, int row) { return console_cell(column, row); };
    auto in_border = [&](int column, int row, uint32_t ch) {
        const Cell& cell = at(column, row);
        return cell.ch == ch && cell.attr == border && cell.width == 1;
    };
    auto fault = [](const char* what, int row) { return std::string(what) + " in row " + std::to_string(row); };
    constexpr uint32_t dot = 0xFA, separator = 0xB3, top_junction = 0xC2, bottom_junction = 0xC1;
    if (!in_border(1, 2, dot)) return fault("no top frame line", 2);
    std::set<int> junctions;
    for (int c = 1; c <= console.width; c++) {
        if (in_border(c, 2, top_junction)) junctions.insert(c);
    }
    int bottom = 0;
    for (int r = 2; r <= console.height && bottom == 0; r++) {
        for (int c = width; c <= console.width; c++) {
            if (at(c, r).ch != ' ') return fault("a character from the width's last column on", r);
        }
        if (r > 2 && (in_border(1, r, dot) || in_border(2, r, dot))) bottom = r;
    }
    if (bottom == 0) return fault("no bottom frame line", console.height);
    std::set<int> under;
    for (int c = 1; c <= console.width; c++) {
        if (in_border(c, bottom, bottom_junction)) under.insert(c);
    }
    if (under != junctions) return fault("junctions that differ", bottom);
    for (int r = 3; r < bottom; r++) {
        std::set<int> separators;
        for (int c = 1; c <= console.width; c++) {
            if (in_border(c, r, separator)) separators.insert(c);
        }
        // Also in an incomplete last row: each entry and each filler ends
        // in one, and the empty cell is the last.
        if (separators != junctions) return fault("a separator off its junction", r);
    }
    return "";
}
