// A text cell's drawn look kept as a picture: a grid repaints its cells at each visit of its
// page, and shaping each cell's text was most of the grid's paint. A cell is a clipped text
// on its own opaque fill (a canvas's TextRect with a solid brush), so its pixels depend only
// on the cell's size, where the text lies in it, the text, the font, the two colours and the
// image painted on; the picture is what the drawing left in that image the last time it drew
// the cell whole, so a copy has the very pixels of the drawing. The pictures of all cells
// share one store of a bounded size, the ones used longest ago going first.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QPainter;

namespace vcl {

// Draws a cell: from the picture of the same look, else by draw (the fill of cell and the
// text drawn at textAt, clipped to cell), whose pixels become the look's picture when the
// painter painted all of the cell.
void DrawTextCell(QPainter& painter, const QRect& cell, QPoint textAt, const QString& text, const QFont& font,
                  QColor pen, QColor fill, const std::function<void()>& draw);

}  // namespace vcl
