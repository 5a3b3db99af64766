// The raw side of a card's field binding in plain Qt: a shown offscreen window with a line edit
// for each field of the row that the card's form binds (its DataField lines), each set to its
// field's text, then the window let paint what changed, as a card's fields do when a read has
// put the row into them. Only the edits whose text changed repaint (Qt skips the same text),
// as on the card.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "db/QueryCursor.h"

namespace kvbench {

inline void EnsureOffscreenQt() {
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
}

class RawCardForm {
public:
  // The form text names the bound fields; the window has the card's design size.
  RawCardForm(const std::string& formText, int width, int height) : m_width(width), m_height(height) {
    std::ifstream in(formText);
    const std::regex dataField(R"(^\s*DataField = '([A-Za-z0-9_]+)')");
    std::smatch match;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, match, dataField)) m_names.push_back(match[1]);
  }

  // The edits made so far for bound fields of the rows bound.
  int Edits() const { return static_cast<int>(m_edits.size()); }

  // The texts of the bound fields whose names begin with `prefix` ("AK_", "PA_") from the
  // cursor's row into their edits (made at the first binding of that prefix), then the paints
  // of what changed; the bytes bound.
  std::size_t Bind(db::QueryCursor& cursor, const std::string& prefix) {
    Group& group = GroupOf(cursor, prefix);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < group.columns.size(); ++i) {
      const std::string text = cursor.Field(group.columns[i]).AsText();
      m_edits[group.first + i]->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
      bytes += text.size();
    }
    QCoreApplication::processEvents();
    return bytes;
  }

private:
  struct Group {
    std::size_t first = 0;
    std::vector<int> columns;
  };

  Group& GroupOf(db::QueryCursor& cursor, const std::string& prefix) {
    if (const auto known = m_groups.find(prefix); known != m_groups.end()) return known->second;
    EnsureOffscreenQt();
    if (!m_window) {
      m_window = std::make_unique<QWidget>();
      m_window->resize(m_width, m_height);
      m_window->show();
    }
    Group& group = m_groups[prefix];
    group.first = m_edits.size();
    for (const std::string& name : m_names)
      if (name.compare(0, prefix.size(), prefix) == 0)
        if (const int column = cursor.FieldIndex(name); column >= 0) group.columns.push_back(column);
    const int columns = 4, cellWidth = (m_width - 16) / columns;
    for (std::size_t i = 0; i < group.columns.size(); ++i) {
      auto* edit = new QLineEdit(m_window.get());
      const int at = static_cast<int>(m_edits.size());
      edit->setGeometry(8 + at % columns * cellWidth, 8 + at / columns * 24, cellWidth - 4, 22);
      edit->show();
      m_edits.push_back(edit);
    }
    QCoreApplication::processEvents();
    return group;
  }

  int m_width, m_height;
  std::vector<std::string> m_names;
  std::map<std::string, Group> m_groups;
  std::unique_ptr<QWidget> m_window;
  std::vector<QLineEdit*> m_edits;
};

}  // namespace kvbench
