#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace sorvane {

// A small sign drawn before a cell's text.
enum class CellMark {
    kNone,
    kDot,      // a filled circle
    kSquare,   // a filled square
    kCheck,    // a tick
    kSame,     // an equals sign
    kWarning,  // an exclamation mark in a triangle
    kCross,    // an X
};

// How a cell is set apart beyond its text: moved in (a member of a group under its first
// file), and a sign in a colour of its own.
struct CellLook {
    int indent = 0;  // steps of kIndentStep pixels
    CellMark mark = CellMark::kNone;
    QColor markColour;

    static constexpr int kIndentStep = 16;
};

// Draws a mark into square, in colour, with a darker outline where it is a shape.
void DrawCellMark(QPainter& painter, const QRectF& square, CellMark mark, const QColor& colour);

}  // namespace sorvane
