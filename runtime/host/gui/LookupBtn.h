// TLookupBtn: the lookup button of a host panel. Its first click makes a search edit and a
// data grid over a query of its own; a row taken (double click or Return) types the row's
// ResultField into the host screen through the target component's InputTextXY, at the
// field's column and row. Typing into the search edit narrows the rows: a prefix match on a
// text column, equality on any other, the typed text always a bound parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vcl/Buttons.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

namespace kv {

class TKVQuery;
class DataRowSource;

// The host GUI component a lookup button types into.
class LookupTarget {
public:
  virtual ~LookupTarget() = default;
  virtual void SetInputTextXY(const std::string& text) = 0;
  // The telnet component takes its keys after an escape character.
  virtual bool KeysAfterEscape() const = 0;
};

// The lookup statement: with condition empty every ":LookupWhere" (any case) removed;
// else the condition joined by WHERE, or by AND when the statement already has " where ",
// in the placeholder's place or at the end.
std::string LookupStatement(const std::string& lookupSql, const std::string& condition);

class TLookupBtn : public vcl::TBitBtn {
public:
  KV_CLASS(TLookupBtn)
  explicit TLookupBtn(vcl::TComponent* owner);
  ~TLookupBtn() override;

  int LookupX = 0, LookupY = 0;      // column and row of the host field that takes the value
  int GridHeight = 0, GridWidth = 0;  // 0: the grid's own
  std::string LookupSQL, DatabaseAlias, ResultField, SearchField, KeySuffix;
  LookupTarget* Target = nullptr;

  // Null until the first click.
  vcl::TEdit* SearchEdit() const { return m_edit; }
  vcl::TCustomDBGrid* Grid() const { return m_grid; }
  TKVQuery* Query() const { return m_query; }

  // The first click makes edit, grid and query; later ones show them again.
  void LookupClick();
  // The current row's value to the target; edit and grid hidden.
  void TakeValue();
  void SearchChanged();

protected:
  // Edit and grid lie on the button's parent, which may free them before the button.
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  void KeyDownIn(vcl::TObject* sender, std::uint16_t& key);
  void Conceal();
  void Reopen(const std::string& sql, const std::string& parameter);

  vcl::TEdit* m_edit = nullptr;
  vcl::TCustomDBGrid* m_grid = nullptr;
  TKVQuery* m_query = nullptr;
  std::unique_ptr<DataRowSource> m_rows;
};

}  // namespace kv
