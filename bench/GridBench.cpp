// The table browser on a table of 80 columns against the raw work in the same run: binding
// until the first page is painted (1,000 and 100,000 rows; and with the bar's count read
// after it), PageDown and Ctrl+End, each
// against the cursor's own reads plus a plain QTableView over those rows painted alike; the
// SelectIndex walk over 10,000 marks against GotoBookmark; a text grid's screen with a
// cell-colour handler against a plain repaint plus one call per cell. SQLite, and Firebird
// when KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR are set (else that half is skipped).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "controls/Grid.h"
#include "data/DBBrowser.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "db/Session.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/WidgetProbe.h"

#include "EngineSetup.h"
#include "KeptSetup.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Times the browser and the grids side by side with hand-written cursor and painting code that
// does comparable work. The database benchmarks get a GridBenchSetup per driver and row count
// through SetupFor and return at once when it gives null. That setup keeps one open file and one
// form, so raw loops and browsers move the same cursor and find it where the last benchmark left
// it unless they position it themselves. Filling the table and collecting marks happen before the
// timed loops. The two text grid benchmarks need no database and build their own form.
constexpr int kGridBenchColumns = 80;  // NR and 79 texts
constexpr int kGridBenchMarks = 10000;
// Windows virtual-key codes, passed straight to the grid's KeyDown.
constexpr std::uint16_t kBenchVkNext = 0x22, kBenchVkEnd = 0x23, kBenchVkHome = 0x24;

// Pads to two digits, so 1 gives F01 and 79 gives F79. The table definition and the INSERT column
// list both take their names from here and so stay in step.
std::string TextColumn(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "F%02d", i);
  return name;
}

// One table of rows x 80 columns per driver and size, kept for the run.
struct GridBenchSetup : kvbench::EngineSetup {
  // Puts the row count into the set-up's name, as in grid_bench1000, so that the two sizes do not
  // share one. The table is complete before the file opens on it.
  GridBenchSetup(const std::string& driver, int rows) : EngineSetup(driver, "grid_bench" + std::to_string(rows)) {
    db::Database& database = session->OpenDatabase("BENCH");
    db::TableDef def;
    def.name = "ZEILEN";
    def.fields = {{"NR", db::ftInteger}};
    // 12 characters are enough for the longest text, W79-100000, which has 10.
    for (int i = 1; i < kGridBenchColumns; ++i) def.fields.push_back({TextColumn(i), db::ftString, 12});
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    database.CreateTable(def);
    // Three lists built in step, one entry per column. The values are for the server's own loop,
    // where column 1 of row 7 becomes 'W1-' || 7, that is W1-7; the question marks are for the
    // bound insert, which makes the same text here.
    std::string columns = "NR", values = ":I", binds = "?";
    for (int i = 1; i < kGridBenchColumns; ++i) {
      columns += ", " + TextColumn(i);
      values += ", 'W" + std::to_string(i) + "-' || :I";
      binds += ", ?";
    }
    // The server runs the whole loop from one statement, which saves a round trip per row.
    if (alias.OnServer()) {
      alias.ExecuteOnServer("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(rows) +
                            ") DO BEGIN INSERT INTO ZEILEN (" + columns + ") VALUES (" + values +
                            "); I = I + 1; END END");
    } else {
      // One transaction around the inserts; with a commit per row SQLite would have to finish a
      // write to disk 100,000 times.
      database.StartTransaction(db::Isolation::ReadCommitted);
      std::vector<db::Value> row(kGridBenchColumns);
      for (int r = 1; r <= rows; ++r) {
        row[0] = db::Value::Int(r);
        for (int i = 1; i < kGridBenchColumns; ++i) row[static_cast<std::size_t>(i)] = db::Value::Text("W" + std::to_string(i) + "-" + std::to_string(r));
        database.ExecSql("INSERT INTO ZEILEN (" + columns + ") VALUES (" + binds + ")", row);
      }
      database.Commit();
    }
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    // The flags SelectIndex sets, as every program's system form holds them.
    auto* sys = new vcl::TComponent(root.get());
    sys->SetName("SystemForm");
    auto* flags = new kv::TSpeicher(sys);
    flags->SetName("SystemMemory");
    flags->SetFieldDescLines({"gefunden;Wahrheit;0;Falsch", "eindeutig;Wahrheit;0;Falsch"});
    Attach();
    file = new kv::TDatenDatei(defs);
    file->SetName("Zeilen_Datei");
    file->SetDatabaseName("BENCH");
    file->SetTableName("ZEILEN");
    // Last of the file's settings, since opening needs the database and table names. From here on
    // Table() gives the cursor that the benchmarks share.
    file->SetActive(true);
    form = new vcl::TForm(root.get());
    form->SetName("Maske");
    form->SetBounds(0, 0, 820, 480);
    form->Show();
    // Works off the messages of showing the form now, so that they do not fall into the first
    // timed round.
    vcl::Application().ProcessMessages();
  }

  // The form is the owner, yet the callers hold the result in a unique_ptr: the browser has to go
  // at the end of a round or benchmark, while the form stays for the next one. Naming the data
  // file comes last and binds the browser to the open file.
  kv::TDBBrowser* NewBrowser() {
    auto* browser = new kv::TDBBrowser(form);
    browser->SetParent(form);
    browser->SetBounds(8, 8, 800, 19 * 21 + 2);  // the titles and 20 rows
    browser->SetDataFileName("Zeilen_Datei");
    return browser;
  }
  // Both belong to the component tree under root; these are only the benchmarks' way to them.
  kv::TDatenDatei* file = nullptr;
  vcl::TForm* form = nullptr;
};

// The same number of data rows as the browser shows below its titles, so both sides read and paint
// equally many.
constexpr int kScreenRows = 20;

GridBenchSetup* SetupFor(benchmark::State& state, const std::string& driver, int rows) {
  return kvbench::KeptSetup<GridBenchSetup>(state, driver, rows);
}

// The raw side's screen: the rows' texts into a plain model under a shown QTableView.
class RawScreen {
public:
  // Same outer size and row height as the browser: 19 * 21 + 2 = 401 pixels high, 19 per row. The
  // view is a window of its own and takes nothing from the form.
  explicit RawScreen(vcl::TForm& form) : m_model(kScreenRows, kGridBenchColumns) {
    m_view.setModel(&m_model);
    m_view.resize(800, 19 * 21 + 2);
    m_view.verticalHeader()->setDefaultSectionSize(19);
    m_view.show();
    (void)form;
    QApplication::processEvents();  // exposed, so that repaint paints
  }
  // Overwrites the cells in place. Rows past the twentieth are dropped, and with fewer than 20 the
  // remaining lines keep their former texts.
  void Show(const std::vector<std::vector<db::Value>>& rows) {
    for (std::size_t r = 0; r < rows.size() && r < kScreenRows; ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        m_model.setData(m_model.index(static_cast<int>(r), static_cast<int>(c)),
                        QString::fromLatin1(rows[r][c].AsText().c_str()));
    // repaint paints before it returns, so the painting is part of the measured time; update would
    // only queue it.
    m_view.viewport()->repaint();
  }

private:
  // Declared before the view, so that the view is destroyed first and its model outlives it.
  QStandardItemModel m_model;
  QTableView m_view;
};

// Gives the caller a vector of its own that stays valid when the cursor moves on. The cursor must
// stand on a record, which the callers see to by testing Eof or by staying well inside the table.
std::vector<db::Value> RowValues(db::TableCursor& t) { return *t.FieldValues(); }

// Raw: the keyed read of the first record and the next rows of a screen, shown.
void BM_RawFirstPage(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, static_cast<int>(state.range(0)));
  if (!setup) return;
  db::TableCursor& table = *setup->file->Table();
  for (auto _ : state) {
    // Made anew in the loop because the browser's side also builds and destroys its control in
    // each round.
    RawScreen screen(*setup->form);
    std::vector<std::vector<db::Value>> rows;
    // Seeks by key, so a round does not depend on where the previous one left the cursor. The loop
    // below then makes 20 reads and 20 steps.
    table.FindKey({db::Value::Int(1)});
    for (int i = 0; i < kScreenRows && !table.Eof(); ++i, table.Next()) rows.push_back(RowValues(table));
    screen.Show(rows);
  }
}

// The browser bound to the open file by name until its first page is painted.
void BM_BrowserFirstPage(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, static_cast<int>(state.range(0)));
  if (!setup) return;
  // The browser shows the file from wherever the shared cursor stands, so it is put on the first
  // record before the timing.
  setup->file->Table()->First();
  for (auto _ : state) {
    // Lives for one round; its destruction is timed along with the binding and the painting.
    std::unique_ptr<kv::TDBBrowser> browser(setup->NewBrowser());
    vcl::Application().ProcessMessages();  // shown and painted
    browser->Repaint();
  }
}

// The same and then the bar's count, which the grid reads on the loop's turn after the paint.
void BM_BrowserFirstPageThenCount(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, static_cast<int>(state.range(0)));
  if (!setup) return;
  setup->file->Table()->First();
  int barMax = 0;
  for (auto _ : state) {
    std::unique_ptr<kv::TDBBrowser> browser(setup->NewBrowser());
    vcl::Application().ProcessMessages();
    browser->Repaint();
    // This second turn of the message loop is where the count gets read; without it the bar would
    // be probed too early.
    vcl::Application().ProcessMessages();
    barMax = vcl::ProbeVerticalBar(*browser).max;
  }
  // The bar counts from 0, so 100,000 rows must give a maximum of 99,999. Any other value means
  // the count was not in the measured time, and the result is reported as an error. The last
  // round's value is the one tested.
  if (barMax + 1 != state.range(0)) state.SkipWithError("the bar shows no count");
}

void BM_RawPageDown(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, static_cast<int>(state.range(0)));
  if (!setup) return;
  db::TableCursor& table = *setup->file->Table();
  RawScreen screen(*setup->form);
  // Starting on record 1, the first round reads records 2 to 21. Round 5,000 reads 99,982 to
  // 100,000, meets Eof, wraps and ends on record 1 again.
  table.First();
  for (auto _ : state) {
    std::vector<std::vector<db::Value>> rows;
    for (int i = 0; i < kScreenRows; ++i) {
      table.Next();
      if (table.Eof()) table.First();
      rows.push_back(RowValues(table));
    }
    screen.Show(rows);
  }
}

void BM_BrowserPageDown(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, static_cast<int>(state.range(0)));
  if (!setup) return;
  setup->file->Table()->First();
  std::unique_ptr<kv::TDBBrowser> browser(setup->NewBrowser());
  vcl::Application().ProcessMessages();
  for (auto _ : state) {
    // Set afresh in each round, since a VCL KeyDown handler may zero the key it is given.
    std::uint16_t key = kBenchVkNext;
    static_cast<vcl::TCustomDBGrid&>(*browser).KeyDown(key, {});
    // Back to the start once the end is reached; otherwise further rounds would press PageDown on
    // a grid that cannot move.
    if (setup->file->Table()->Eof()) setup->file->Table()->First();
    browser->Repaint();
  }
}

// Raw: Last, a screen back, shown; every other time back to the start.
void BM_RawCtrlEnd(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, static_cast<int>(state.range(0)));
  if (!setup) return;
  db::TableCursor& table = *setup->file->Table();
  RawScreen screen(*setup->form);
  bool end = false;
  for (auto _ : state) {
    std::vector<std::vector<db::Value>> rows;
    end = !end;
    if (end) {
      table.Last();
      // Walks backwards from the last record and inserts at the front, so the screen still reads
      // upwards from 99,981 to 100,000. The second Last undoes the walk and leaves the cursor on
      // the end.
      for (int i = 0; i < kScreenRows; ++i, table.Prior()) rows.insert(rows.begin(), RowValues(table));
      table.Last();
    } else {
      table.First();
      for (int i = 0; i < kScreenRows; ++i, table.Next()) rows.push_back(RowValues(table));
      table.First();
    }
    screen.Show(rows);
  }
}

void BM_BrowserCtrlEnd(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, static_cast<int>(state.range(0)));
  if (!setup) return;
  std::unique_ptr<kv::TDBBrowser> browser(setup->NewBrowser());
  vcl::Application().ProcessMessages();
  bool end = false;
  for (auto _ : state) {
    // Turns before the key is chosen, so the first round goes to the end. A repeated Ctrl+End
    // would start on the last record and have nowhere to go; the reported time is thus a mean of
    // both directions.
    end = !end;
    std::uint16_t key = end ? kBenchVkEnd : kBenchVkHome;
    static_cast<vcl::TCustomDBGrid&>(*browser).KeyDown(key, vcl::TShiftState{vcl::ssCtrl});
    browser->Repaint();
  }
}

// Every tenth record marked, 10,000 marks: GotoBookmark over them against SelectIndex.
std::vector<db::Bookmark> MarkEveryTenth(GridBenchSetup& setup, kv::TDBBrowser* browser) {
  // Counts records from 0 and takes 0, 10, 20 and so on, that is NR 1, 11, up to 99,991: exactly
  // 10,000 marks in 100,000 rows. The continue still runs the loop's Next.
  db::TableCursor& table = *setup.file->Table();
  std::vector<db::Bookmark> marks;
  table.First();
  for (int i = 0; !table.Eof() && static_cast<int>(marks.size()) < kGridBenchMarks; ++i, table.Next()) {
    if (i % 10 != 0) continue;
    marks.push_back(table.GetBookmark());
    // Has the browser mark the record that the shared cursor is on, so this must happen before
    // Next moves it.
    if (browser) browser->SetOrder("selectrecord");
  }
  return marks;
}

void BM_RawGotoBookmarks(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, 100000);
  if (!setup) return;
  const std::vector<db::Bookmark> marks = MarkEveryTenth(*setup, nullptr);
  db::TableCursor& table = *setup->file->Table();
  for (auto _ : state)
    for (const db::Bookmark& mark : marks) table.GotoBookmark(mark);
  // Reported on both sides, to show that they walked equally many marks and to allow a time per
  // mark.
  state.counters["marks"] = static_cast<double>(marks.size());
}

void BM_BrowserSelectIndexWalk(benchmark::State& state, const std::string& driver) {
  GridBenchSetup* setup = SetupFor(state, driver, 100000);
  if (!setup) return;
  // Marking runs before the loop and is not timed; a round is one walk over the browser's own
  // marks, from index 0 to SelectCount() - 1.
  std::unique_ptr<kv::TDBBrowser> browser(setup->NewBrowser());
  MarkEveryTenth(*setup, browser.get());
  for (auto _ : state)
    for (int n = 0; n < browser->SelectCount(); ++n) browser->SetSelectIndex(n);
  state.counters["marks"] = static_cast<double>(browser->SelectCount());
}

// A screen of 10 x 20 cells, every third "0".
template <class G>
G* FilledGrid(vcl::TForm& form) {
  auto* grid = new G(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, 700, 24 * 21 + 4);
  grid->SetColCount(10);
  grid->SetRowCount(21);
  // Cell (4, 5) gets "0" because 9 divides by 3, cell (4, 6) gets 24. Column 0 and row 0 hold "0"
  // throughout, as the product is 0 there; among the 9 x 20 other cells it is 60 of 180.
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 21; ++r) grid->SetCells(c, r, (c + r) % 3 == 0 ? "0" : std::to_string(c * r));
  return grid;
}

void BM_RawGridScreen(benchmark::State& state) {
  vcl::Application().Initialize();
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 720, 540);
  auto* grid = FilledGrid<vcl::TStringGrid>(form);
  form.Show();
  vcl::Application().ProcessMessages();
  int coloured = 0;
  // A std::function, so that each call is indirect like the call of an event handler.
  std::function<void(const std::string&)> dispatch = [&](const std::string& v) { coloured += v == "0"; };
  for (auto _ : state) {
    grid->Repaint();
    // Starts at 1 to leave out column 0 and row 0, the fixed ones by default in a VCL grid; 180
    // calls remain per repaint.
    for (int c = 1; c < 10; ++c)
      for (int r = 1; r < 21; ++r) dispatch(grid->Cells(c, r));
  }
  benchmark::DoNotOptimize(coloured);
}

void BM_TGridScreenWithHandler(benchmark::State& state) {
  vcl::Application().Initialize();
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 720, 540);
  auto* grid = FilledGrid<kv::TGrid>(form);
  grid->OnCalcCellColors() = vcl::TCalcCellColorsEvent(
      [grid](vcl::TObject*, vcl::TGridColumn*, vcl::TGridDrawState, bool, vcl::TFont*, vcl::TBrush*) {
        // The event's arguments are ignored: the handler asks the grid for the value of the cell
        // being drawn and sets that cell's colour on the grid.
        if (grid->CellValue() == "0") grid->SetCellColor(vcl::clRed);
      });
  form.Show();
  vcl::Application().ProcessMessages();
  for (auto _ : state) grid->Repaint();
}

// By driver and size, so that each table is filled once.
#define KV_GRID_BENCH(fn, driver, rows) \
  BENCHMARK_CAPTURE(fn, driver, std::string(#driver))->Arg(rows)->Unit(benchmark::kMicrosecond)
// The driver's bare name serves twice, as part of the benchmark's name and, turned into a string,
// as the driver given to the set-up. The two bookmark benchmarks take no row count because they
// fix 100,000 themselves.
#define KV_GRID_BENCHES(driver)                                                                          \
  KV_GRID_BENCH(BM_RawFirstPage, driver, 1000);                                                          \
  KV_GRID_BENCH(BM_BrowserFirstPage, driver, 1000);                                                      \
  KV_GRID_BENCH(BM_RawFirstPage, driver, 100000);                                                        \
  KV_GRID_BENCH(BM_BrowserFirstPage, driver, 100000);                                                    \
  KV_GRID_BENCH(BM_BrowserFirstPageThenCount, driver, 100000);                                           \
  KV_GRID_BENCH(BM_RawPageDown, driver, 100000);                                                         \
  KV_GRID_BENCH(BM_BrowserPageDown, driver, 100000);                                                     \
  KV_GRID_BENCH(BM_RawCtrlEnd, driver, 100000);                                                          \
  KV_GRID_BENCH(BM_BrowserCtrlEnd, driver, 100000);                                                      \
  BENCHMARK_CAPTURE(BM_RawGotoBookmarks, driver, std::string(#driver))->Unit(benchmark::kMillisecond);   \
  BENCHMARK_CAPTURE(BM_BrowserSelectIndexWalk, driver, std::string(#driver))->Unit(benchmark::kMillisecond)

KV_GRID_BENCHES(sqlite);
KV_GRID_BENCHES(firebird);
BENCHMARK(BM_RawGridScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TGridScreenWithHandler)->Unit(benchmark::kMicrosecond);

}  // namespace
