// The SQL query builder ("SQL Abfrage erstellen"): the dialog of the SQL editors of data
// files and query components. A select list is put together from the alias's tables,
// fields and aggregate functions, conditions are typed and collected, "Erstellen" writes the
// statement, "Te&sten" shows its rows in the grid, and the whole description is saved to and
// loaded from a text file. What the computations give is in SqlQueryModel.h.
#pragma once

#include <memory>
#include <string>

#include "design/DesignerPlugs.h"
#include "vcl/Buttons.h"
#include "vcl/DBGrids.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"

namespace kv {

class DataRowSource;
class TKVQuery;

class TMakeSQLForm : public vcl::TForm {
public:
  KV_CLASS(TMakeSQLForm)
  explicit TMakeSQLForm(vcl::TComponent* owner);
  ~TMakeSQLForm() override;

  vcl::TComboBox* DataBaseName() const { return m_alias; }
  vcl::TTabbedNotebook* Notebook() const { return m_notebook; }
  vcl::TListBox* TableListBox() const { return m_tables; }
  vcl::TListBox* FieldListBox() const { return m_fields; }
  vcl::TListBox* FunctionListBox() const { return m_functions; }
  vcl::TListBox* FieldToInsertListBox() const { return m_toInsert; }
  vcl::TListBox* UsedTableListBox() const { return m_usedTables; }
  vcl::TListBox* UsedFieldListBox() const { return m_usedFields; }
  vcl::TListBox* OperatorListBox() const { return m_operators; }
  vcl::TEdit* RestrictEdit() const { return m_restrictEdit; }
  vcl::TMemo* RestrictMemo() const { return m_restrictMemo; }
  vcl::TMemo* SQL() const { return m_sql; }
  vcl::TCustomDBGrid* DBGrid1() const { return m_grid; }
  TKVQuery* Query() const { return m_query; }

  // Selects the alias of that name (none when absent) and runs the alias choice.
  void SelectAlias(const std::string& alias);

  // The events.
  void DataBaseNameClick();
  void TableListBoxClick();
  void UsedTableListBoxClick();
  void FunctionListBoxDblClick();
  void OperatorListBoxDblClick();
  void UsedFieldListBoxDblClick();
  void SpeedButton1Click();
  bool FieldToInsertDragOver(vcl::TObject* source) const;
  void FieldToInsertDragDrop(vcl::TObject* source, int x, int y);
  void DeleteEntriesClick();
  void RecomputeUsedTables();
  void CreateClick();
  void TestClick();
  void ExecuteClick();
  void ClearClick();
  void SaveClick();
  void LoadClick();

private:
  void AppendToRestriction(const std::string& text);
  void FillFieldsOf(const std::string& table, vcl::TListBox& into);

  vcl::TComboBox* m_alias = nullptr;
  vcl::TTabbedNotebook* m_notebook = nullptr;
  vcl::TListBox* m_tables = nullptr;
  vcl::TListBox* m_fields = nullptr;
  vcl::TListBox* m_functions = nullptr;
  vcl::TListBox* m_toInsert = nullptr;
  vcl::TListBox* m_usedTables = nullptr;
  vcl::TListBox* m_usedFields = nullptr;
  vcl::TListBox* m_operators = nullptr;
  vcl::TEdit* m_restrictEdit = nullptr;
  vcl::TButton* m_restrictOk = nullptr;
  vcl::TMemo* m_restrictMemo = nullptr;
  vcl::TMemo* m_sql = nullptr;
  vcl::TCustomDBGrid* m_grid = nullptr;
  vcl::TPopupMenu* m_popup = nullptr;
  TKVQuery* m_query = nullptr;
  std::unique_ptr<DataRowSource> m_rows;
};

// The builder as the dialog of the SQL editors (DesignerPlugs); owner holds the shown form,
// so that the test driver reaches its controls by "MakeSQLForm___<control>".
SqlBuilder SqlBuilderDialog(vcl::TComponent* owner);

}  // namespace kv
