// The raw side of a report benchmark: A4 pages at 600 dpi drawn by hand into a PDF in the
// report's font, as the print layer's own PDF output sets them up.
//   kvbench::RawPdf raw(path, QStringLiteral("Rechnungsjournal"), "MS Sans Serif", 8);
//   auto& [writer, painter] = raw;
#pragma once

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace kvbench {

struct RawPdf {
  RawPdf(const QString& path, const QString& title, const char* family, double points) : writer(path) {
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    if (!title.isEmpty()) writer.setTitle(title);
    painter.begin(&writer);
    QFont font(family);
    font.setPointSizeF(points);
    painter.setFont(font);
  }

  QPdfWriter writer;
  QPainter painter;
};

}  // namespace kvbench
