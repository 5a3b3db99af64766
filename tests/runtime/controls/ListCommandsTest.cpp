// The list commands and the item properties of the list box, combo box, memo and radio
// group, written through the property binding as modules write them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>

#include "controls/ListCommands.h"
#include "controls/ListControls.h"
#include "controls/RadioGroup.h"
#include "core/RuntimeError.h"
#include "core/SystemComponent.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/WidgetProbe.h"

namespace controlstest {
namespace {

using Lines = std::vector<std::string>;

void Fill(vcl::TStrings& list, const Lines& lines) {
  list.Clear();
  for (const auto& line : lines) list.Add(line);
}

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

class ListCommands : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    list = Make<kv::TKVListBox>(form, "lb");
    Fill(*list->Items(), {"eins", "zwei", "drei"});
  }
  kv::TKVListBox* list = nullptr;
};

TEST_F(ListCommands, EveryClearWordEmptiesTheList) {
  for (const char* word : {"leeren", "Leeren", "AllesLöschen", "clear", "CLEAR", "  leeren"}) {
    Fill(*list->Items(), {"a", "b"});
    Set(*list, "Befehl", word);
    EXPECT_EQ(list->Items()->Count(), 0) << word;
    EXPECT_EQ(Get(*list, "Order"), word);
  }
}

TEST_F(ListCommands, LoadAndSaveKeepTheBytesOfWindowsLines) {
  // Leading blanks of the argument go, inner blanks stay part of the name.
  WriteBytes(dir / "mein text.txt", "erste\r\nzweite \xE4\xF6\xFC\r\n\r\nletzte");
  Set(*list, "Befehl", "LadeDatei    C:\\mein text.txt");
  EXPECT_EQ(LinesOf(*list->Items()), (Lines{"erste", "zweite \xE4\xF6\xFC", "", "letzte"}));
  Set(*list, "Order", "SichereDatei C:\\TOV.INI");
  EXPECT_EQ(ReadBytes(dir / "TOV.INI"), "erste\r\nzweite \xE4\xF6\xFC\r\n\r\nletzte\r\n");
}

// The replacing file keeps the mode of the file it replaces; a new file gets the usual one.
TEST_F(ListCommands, SaveKeepsThePermissionsOfTheFileItReplaces) {
  namespace fs = std::filesystem;
  WriteBytes(dir / "PRIVAT.INI", "alt\r\n");
  fs::permissions(dir / "PRIVAT.INI", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  Set(*list, "Befehl", "SichereDatei C:\\PRIVAT.INI");
  EXPECT_EQ(ReadBytes(dir / "PRIVAT.INI"), "eins\r\nzwei\r\ndrei\r\n");
  EXPECT_EQ(fs::status(dir / "PRIVAT.INI").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  Set(*list, "Befehl", "SichereDatei C:\\NEU.INI");
  EXPECT_TRUE((fs::status(dir / "NEU.INI").permissions() & fs::perms::owner_write) != fs::perms::none);
  // Nothing is left beside the files.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".~") != std::string::npos) ++entries;
  EXPECT_EQ(entries, 0);
}

// A file that already holds the list's text is not replaced (same file, no sibling made); a
// file differing in one byte, or in its length, is.
TEST_F(ListCommands, SaveLeavesAFileAloneThatHoldsTheTextAlready) {
  namespace fs = std::filesystem;
  const auto inode = [&](const char* name) {
    struct stat st {};
    EXPECT_EQ(stat((dir / name).c_str(), &st), 0) << name;
    return st.st_ino;
  };
  WriteBytes(dir / "GLEICH.INI", "eins\r\nzwei\r\ndrei\r\n");
  const ino_t same = inode("GLEICH.INI");
  Set(*list, "Befehl", "SichereDatei C:\\GLEICH.INI");
  EXPECT_EQ(inode("GLEICH.INI"), same);
  for (const char* held : {"eins\r\nzwei\r\ndrei\n", "eins\r\nzwei\r\nDrei\r\n", "eins\r\nzwei\r\ndrei\r\n\r\n"}) {
    WriteBytes(dir / "ANDERS.INI", held);
    const ino_t old = inode("ANDERS.INI");
    Set(*list, "Befehl", "SichereDatei C:\\ANDERS.INI");
    EXPECT_EQ(ReadBytes(dir / "ANDERS.INI"), "eins\r\nzwei\r\ndrei\r\n") << held;
    EXPECT_NE(inode("ANDERS.INI"), old) << held;
  }
}

TEST_F(ListCommands, LoadedBadBytesComeBackWhole) {
  // LF alone and CR alone end lines too; a zero byte and a long line stay in their line.
  const std::string longLine(70000, 'x');
  WriteBytes(dir / "roh.txt", std::string("a\nb\rc\0d\r\n", 9) + longLine);
  Set(*list, "Befehl", "loadfromfile C:\\roh.txt");
  ASSERT_EQ(list->Items()->Count(), 4);
  EXPECT_EQ(list->Items()->Get(2), std::string("c\0d", 3));
  EXPECT_EQ(list->Items()->Get(3), longLine);
  Set(*list, "Befehl", "savetofile C:\\zurueck.txt");
  EXPECT_EQ(ReadBytes(dir / "zurueck.txt"), std::string("a\r\nb\r\nc\0d\r\n", 11) + longLine + "\r\n");
}

TEST_F(ListCommands, AnEmptyFileLoadsAnEmptyList) {
  WriteBytes(dir / "leer.txt", "");
  Set(*list, "Befehl", "LadeDatei C:\\leer.txt");
  EXPECT_EQ(list->Items()->Count(), 0);
}

// A file loaded again gives its lines as it stores them now, also where it was loaded
// before: changed at the same size with another time stamp, replaced by another file, written
// just now at the same size, gone; and the list changed by the program meanwhile. A load of
// the same file unchanged leaves the widget showing the list's lines, a line the user typed
// and took with Enter gone.
TEST_F(ListCommands, AFileLoadedAgainGivesTheLinesItHoldsNow) {
  const std::filesystem::path file = dir / "bedingungen.tab";
  // Last written an hour before (or the given seconds).
  const auto aged = [&](long seconds = 3600) {
    timespec times[2] = {};
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  };
  // On a shown window of its own, where the widget stands from the start.
  const auto window = std::make_unique<vcl::TForm>(nullptr);
  window->SetBounds(0, 0, 300, 200);
  window->Show();
  auto* combo = Make<kv::TKVComboBox>(window.get(), "cb");
  vcl::Application().ProcessMessages();
  ASSERT_TRUE(vcl::ProbeWidget(*combo).exists);
  const auto load = [&] {
    Set(*combo, "Befehl", "LadeDatei C:\\bedingungen.tab");
    vcl::Application().ProcessMessages();
  };
  WriteBytes(file, "30 Tage netto\r\nfrei Haus\r\n");
  aged();
  load();
  EXPECT_EQ(LinesOf(*combo->Items()), (Lines{"30 Tage netto", "frei Haus"}));
  combo->SetItemIndex(0);
  vcl::TypeIntoWidget(*combo, "ab Werk");
  vcl::PressKey(*combo, 0x0D);
  vcl::Application().ProcessMessages();
  load();
  EXPECT_EQ(LinesOf(*combo->Items()), (Lines{"30 Tage netto", "frei Haus"}));
  EXPECT_EQ(vcl::ProbeWidget(*combo).items, (Lines{"30 Tage netto", "frei Haus"}));

  struct Step {
    const char* what;
    std::function<void()> change;
    Lines lines;
  };
  const Step steps[] = {
      {"the list changed", [&] { combo->Items()->Add("Skonto"); }, {"30 Tage netto", "frei Haus"}},
      {"a line given an object", [&] { combo->Items()->PutObject(0, combo); }, {"30 Tage netto", "frei Haus"}},
      {"the same size, another time",
       [&] {
         WriteBytes(file, "60 Tage netto\r\nfrei Haus\r\n");
         aged(7200);
       },
       {"60 Tage netto", "frei Haus"}},
      {"another file put in its place",
       [&] {
         const std::filesystem::path next = dir / "neu.tab";
         WriteBytes(next, "90 Tage netto\r\nfrei Haus\r\n");
         std::filesystem::rename(next, file);
         aged(7200);
       },
       {"90 Tage netto", "frei Haus"}},
      {"written just now", [&] { WriteBytes(file, "10 Tage netto\r\nfrei Haus\r\n"); }, {"10 Tage netto", "frei Haus"}},
      // As a second write within the file system's clock tick leaves it.
      {"written again at once, the same size and time",
       [&] {
         struct stat before {};
         ASSERT_EQ(stat(file.c_str(), &before), 0);
         WriteBytes(file, "20 Tage netto\r\nfrei Haus\r\n");
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
       },
       {"20 Tage netto", "frei Haus"}},
      {"emptied", [&] { WriteBytes(file, ""); aged(); }, {}},
      // The name mapped anew: to another folder, and to the file's own spelling once it is there.
      {"the drive mapped to another folder",
       [&] {
         std::filesystem::create_directory(dir / "anders");
         const std::filesystem::path moved = dir / "anders" / "bedingungen.tab";
         WriteBytes(moved, "Vorkasse\r\n");
         timespec times[2] = {};
         clock_gettime(CLOCK_REALTIME, &times[0]);
         times[0].tv_sec -= 3600;
         times[1] = times[0];
         ASSERT_EQ(utimensat(AT_FDCWD, moved.c_str(), times, 0), 0);
         base::WinPathSettings settings = *base::CurrentWinPathSettings();
         settings.drives['C'] = (dir / "anders").string();
         base::SetWinPathSettings(settings);
       },
       {"Vorkasse"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    load();  // the file as it stands, kept where it may be
    step.change();
    load();
    EXPECT_EQ(LinesOf(*combo->Items()), step.lines);
    for (int i = 0; i < combo->Items()->Count(); ++i) EXPECT_EQ(combo->Items()->GetObject(i), nullptr);
    EXPECT_EQ(vcl::ProbeWidget(*combo).items, step.lines);
    load();
    EXPECT_EQ(LinesOf(*combo->Items()), step.lines);
  }
  // Loaded by another spelling of its name, then a file of that very spelling put beside it.
  const auto loadOther = [&] {
    Set(*combo, "Befehl", "LadeDatei C:\\Bedingungen.TAB");
    vcl::Application().ProcessMessages();
  };
  loadOther();
  loadOther();
  EXPECT_EQ(LinesOf(*combo->Items()), (Lines{"Vorkasse"}));
  WriteBytes(dir / "anders" / "Bedingungen.TAB", "Nachnahme\r\n");
  loadOther();
  EXPECT_EQ(LinesOf(*combo->Items()), (Lines{"Nachnahme"}));
  std::filesystem::remove(dir / "anders" / "bedingungen.tab");
  std::filesystem::remove(dir / "anders" / "Bedingungen.TAB");
  EXPECT_NE(MessageOf(load).find("bedingungen.tab"), std::string::npos);
  EXPECT_EQ(LinesOf(*combo->Items()), (Lines{"Nachnahme"}));
}

TEST_F(ListCommands, FileErrorsLeaveTheListAlone) {
  EXPECT_NE(MessageOf([&] { Set(*list, "Befehl", "LadeDatei C:\\fehlt.txt"); }).find("fehlt.txt"), std::string::npos);
  // A folder opens but cannot be read.
  std::filesystem::create_directory(dir / "ordner");
  EXPECT_NE(MessageOf([&] { Set(*list, "Befehl", "LadeDatei C:\\ordner"); }).find("ordner"), std::string::npos);
  EXPECT_ANY_THROW(Set(*list, "Befehl", "LadeDatei \\\\unbekannt\\share\\x.txt"));
  EXPECT_ANY_THROW(Set(*list, "Befehl", "SichereDatei C:\\kein\\ordner\\x.txt"));
  EXPECT_EQ(LinesOf(*list->Items()), (Lines{"eins", "zwei", "drei"}));
}

TEST_F(ListCommands, ReplaceAndDeleteWorkOnTheCurrentEntry) {
  struct Row {
    const char* order;
    int index;
    Lines expected;
    const char* error;  // empty: none
  };
  const Row rows[] = {
      {"ErsetzeEintrag   neu", 1, {"eins", "neu", "drei"}, ""},
      {"ErsetzeEintragText ' abc '", 0, {" abc ", "zwei", "drei"}, ""},
      {"ErsetzeEintragText abc", 0, {"eins", "zwei", "drei"}, "Text in Hochkommata setzen"},
      {"ErsetzeEintragText", 0, {"eins", "zwei", "drei"}, "Text in Hochkommata setzen"},
      {"ErsetzeEintragText '", 0, {"eins", "zwei", "drei"}, "Text in Hochkommata setzen"},
      {"LöscheEintrag", 2, {"eins", "zwei"}, ""},
      {"LöscheEintrag", -1, {"eins", "zwei", "drei"}, "Listenindex"},
      {"ErsetzeEintrag x", -1, {"eins", "zwei", "drei"}, "Listenindex"},
      {"Unsinn 1 2", 0, {"eins", "zwei", "drei"}, "Befehl unbekannt"},
  };
  for (const Row& row : rows) {
    Fill(*list->Items(), {"eins", "zwei", "drei"});
    list->SetItemIndex(row.index);
    const std::string message = MessageOf([&] { Set(*list, "Befehl", row.order); });
    if (*row.error)
      EXPECT_NE(message.find(row.error), std::string::npos) << row.order << ": " << message;
    else
      EXPECT_EQ(message, "(kein Fehler)") << row.order;
    EXPECT_EQ(LinesOf(*list->Items()), row.expected) << row.order;
  }
}

TEST_F(ListCommands, WriteToAndReadFromCopyStringListProperties) {
  auto* memo = Make<kv::TKVMemo>(other, "V_Memo");
  Set(*list, "Befehl", "schreibeIn MemoText von V_Memo");
  EXPECT_EQ(LinesOf(*memo->Lines()), (Lines{"eins", "zwei", "drei"}));
  Fill(*memo->Lines(), {"aus", "dem", "Memo"});
  Set(*list, "Befehl", "LeseAus Lines of Andere___V_Memo");
  EXPECT_EQ(LinesOf(*list->Items()), (Lines{"aus", "dem", "Memo"}));
  // Without " von ", or with it inside double quotes, nothing happens.
  for (const char* quiet : {"SchreibeIn MemoText V_Memo", "LeseAus \"MemoText von\" V_Memo", "SchreibeIn"}) {
    EXPECT_NO_THROW(Set(*list, "Befehl", quiet)) << quiet;
    EXPECT_EQ(LinesOf(*list->Items()), (Lines{"aus", "dem", "Memo"})) << quiet;
  }
  for (const char* bad : {"SchreibeIn Caption von V_Memo", "LeseAus MemoText von Fehlt", "SchreibeIn Fehlt von lb"})
    EXPECT_EQ(MessageOf([&] { Set(*list, "Befehl", bad); }), "Befehl unbekannt") << bad;
  EXPECT_EQ(LinesOf(*list->Items()), (Lines{"aus", "dem", "Memo"}));
}

TEST_F(ListCommands, ReadFromFillsTheControlItselfNotANamesake) {
  // The form of the namesake comes first among the forms; the command still fills its own.
  auto* own = Make<kv::TKVListBox>(other, "lb");
  auto* memo = Make<kv::TKVMemo>(other, "Quelle");
  Fill(*memo->Lines(), {"gelesen"});
  Set(*own, "Befehl", "LeseAus MemoText von Quelle");
  EXPECT_EQ(LinesOf(*own->Items()), (Lines{"gelesen"}));
  EXPECT_EQ(LinesOf(*list->Items()), (Lines{"eins", "zwei", "drei"}));
}

TEST_F(ListCommands, ReadPropertiesListsGermanNamesOrValues) {
  auto* system = Make<kv::TKVSystem>(other, "System");
  Set(*list, "Befehl", "LeseEigenschaften Eigenschaften von System");
  const Lines names = LinesOf(*list->Items());
  ASSERT_EQ(names.size(), system->ClassType().Properties().size());
  EXPECT_NE(std::find(names.begin(), names.end(), "Befehl"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Order"), names.end());
  // Sorted by the English names: "ActiveForm" (AktivesFormular ...) before "Order" (Befehl).
  EXPECT_EQ(names.front(), kv::GermanNameForMessage("ActiveForm"));

  Set(*list, "Befehl", "LeseEigenschaften Align von lb");
  const Lines aligns = LinesOf(*list->Items());
  EXPECT_EQ(aligns.size(), 6U);
  EXPECT_NE(std::find(aligns.begin(), aligns.end(), kv::GermanNameForMessage("alClient")), aligns.end());

  for (const char* missing : {"LeseEigenschaften Eigenschaften von Fehlt", "LeseEigenschaften Alias von Fehlt"})
    EXPECT_EQ(MessageOf([&] { Set(*list, "Befehl", missing); }), "Komponente \"Fehlt\" nicht gefunden.") << missing;
}

TEST_F(ListCommands, ItemPropertiesOfEveryListControl) {
  auto* combo = Make<kv::TKVComboBox>(form, "cb");
  auto* group = Make<kv::TKVRadioGroup>(form, "rg");
  auto* memo = Make<kv::TKVMemo>(form, "me");
  for (vcl::TComponent* c : std::initializer_list<vcl::TComponent*>{list, combo, group, memo}) {
    Set(*c, "Befehl", "leeren");
    for (const char* item : {"rot", "grün", "blau"}) Set(*c, "NeuerEintrag", item);
    EXPECT_EQ(Get(*c, "NeuerEintrag"), "blau") << c->Name();
    EXPECT_EQ(Get(*c, "EintragZahl"), "3") << c->Name();
    Set(*c, "Eintrag", "grün");
    EXPECT_EQ(Get(*c, "EintragIndex"), "1") << c->Name();
    EXPECT_EQ(Get(*c, "Eintrag"), "grün") << c->Name();
    Set(*c, "Eintrag", "lila");
    EXPECT_EQ(Get(*c, "EintragIndex"), "-1") << c->Name();
    EXPECT_EQ(Get(*c, "Eintrag"), "") << c->Name();
    Set(*c, "EintragZahl", "7");
    EXPECT_EQ(Get(*c, "EintragZahl"), "3") << c->Name();
    Set(*c, "EintragZahl", "1");
    EXPECT_EQ(Get(*c, "EintragZahl"), "1") << c->Name();
    Set(*c, "EintragZahl", "0");
    EXPECT_EQ(Get(*c, "EintragZahl"), "0") << c->Name();
  }
}

TEST_F(ListCommands, TheMemoKeepsItsOwnIndex) {
  auto* memo = Make<kv::TKVMemo>(form, "me");
  EXPECT_EQ(memo->ItemIndex(), 0);
  Fill(*memo->Lines(), {"a", "b", "c"});
  Set(*memo, "EintragIndex", "2");
  Set(*memo, "Befehl", "ErsetzeEintrag C");
  EXPECT_EQ(LinesOf(*memo->Lines()), (Lines{"a", "b", "C"}));
  EXPECT_EQ(Get(*memo, "Eintrag"), "C");
  // Insert mode: default on, the Insert key without Shift toggles it.
  EXPECT_EQ(Get(*memo, "EinfgMod"), "True");
  std::uint16_t key = 0x2D;
  memo->KeyDown(key, {});
  EXPECT_FALSE(memo->InsertMode());
  memo->KeyDown(key, {vcl::ssShift});
  EXPECT_FALSE(memo->InsertMode());
}

class DropDownCombo : public kv::TKVComboBox {
public:
  using kv::TKVComboBox::TKVComboBox;
  vcl::TNotifyEvent& DropDownEvent() { return m_onDropDown; }
};

TEST_F(ListCommands, ComboDropDownOrderRunsTheHandlerAndReadOnlyIsTheStyle) {
  auto* combo = Make<DropDownCombo>(form, "cb");
  int dropped = 0;
  combo->DropDownEvent() = vcl::TNotifyEvent([&](vcl::TObject*) {
    ++dropped;
    combo->Items()->Add("nachgeladen");
  });
  Set(*combo, "Befehl", "ListeAufklappen");
  Set(*combo, "Befehl", "dropdown");
  EXPECT_EQ(dropped, 2);
  EXPECT_EQ(combo->Items()->Count(), 2);
  Set(*combo, "Befehl", "leeren");
  EXPECT_EQ(dropped, 2);
  EXPECT_EQ(combo->Items()->Count(), 0);

  Set(*combo, "NurLesen", "True");
  EXPECT_EQ(combo->Style(), vcl::csDropDownList);
  combo->SetStyle(vcl::csDropDown);
  EXPECT_EQ(Get(*combo, "ReadOnly"), "False");
}

class RadioGroups : public ControlsFixture {};

TEST_F(RadioGroups, ButtonsFollowTheEntriesInColumns) {
  auto* group = Make<kv::TKVRadioGroup>(form, "rg");
  group->SetBounds(10, 10, 118, 100);
  Set(*group, "SpaltenAnzahl", "2");
  for (const char* item : {"a", "b", "c"}) Set(*group, "NeuerEintrag", item);
  ASSERT_EQ(group->ButtonCount(), 3);
  // Two per column; the second column starts one button width further right.
  EXPECT_EQ(group->Button(0)->Width(), 50);
  EXPECT_EQ(group->Button(0)->Left(), 8);
  EXPECT_EQ(group->Button(2)->Left(), 58);
  EXPECT_EQ(group->Button(1)->Top() - group->Button(0)->Top(), group->Button(0)->Height());
  EXPECT_EQ(group->Button(2)->Caption(), "c");
  Set(*group, "SpaltenAnzahl", "40");
  EXPECT_EQ(group->Columns(), 16);
  Set(*group, "SpaltenAnzahl", "0");
  EXPECT_EQ(group->Columns(), 1);
  EXPECT_EQ(group->Button(0)->Width(), 100);
  Set(*group, "EintragZahl", "1");
  EXPECT_EQ(group->ButtonCount(), 1);
}

TEST_F(RadioGroups, AnotherFontHeightMovesTheButtons) {
  auto* group = Make<kv::TKVRadioGroup>(form, "rg");
  group->SetBounds(10, 10, 118, 100);
  for (const char* item : {"a", "b", "c"}) Set(*group, "NeuerEintrag", item);
  const int top = group->Button(0)->Top(), height = group->Button(0)->Height();
  group->Font()->SetSize(group->Font()->Size() * 3);
  EXPECT_GT(group->Button(0)->Top(), top);  // below the taller caption
  EXPECT_LT(group->Button(0)->Height(), height);
  // The same when the group follows its form's font.
  group->SetParentFont(true);
  form->Font()->SetSize(8);
  const int small = group->Button(0)->Top();
  form->Font()->SetSize(24);
  EXPECT_GT(group->Button(0)->Top(), small);
}

TEST_F(RadioGroups, ItemIndexIsClampedAndChecksItsButton) {
  auto* group = Make<kv::TKVRadioGroup>(form, "rg");
  int clicks = 0;
  group->OnClick() = vcl::TNotifyEvent([&](vcl::TObject*) { ++clicks; });
  Fill(*group->Items(), {"a", "b", "c"});
  Set(*group, "EintragIndex", "9");
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_TRUE(group->Button(2)->Checked());
  Set(*group, "EintragIndex", "-5");
  EXPECT_EQ(group->ItemIndex(), -1);
  EXPECT_FALSE(group->Button(2)->Checked());
  // A person's click on a button chooses its entry and clicks the group; switching every
  // button off (-1) did not click, as on the platform's group.
  group->Button(1)->SetChecked(true);
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Get(*group, "Eintrag"), "b");
}

TEST_F(RadioGroups, TabStopReachesEveryButtonAgainAfterOrders) {
  auto* group = Make<kv::TKVRadioGroup>(form, "rg");
  Set(*group, "TabStop", "True");
  Fill(*group->Items(), {"a", "b"});
  EXPECT_ANY_THROW(Set(*group, "Befehl", "ErsetzeEintrag x"));  // no current entry; the tab stops still apply
  Set(*group, "NeuerEintrag", "c");
  Set(*group, "EintragIndex", "0");
  Set(*group, "Befehl", "LöscheEintrag");
  EXPECT_EQ(group->ButtonCount(), 2);
  for (int i = 0; i < group->ButtonCount(); ++i) EXPECT_TRUE(group->Button(i)->TabStop()) << i;
}

TEST_F(RadioGroups, AnEmptyGroupArrangesNothing) {
  auto* group = Make<kv::TKVRadioGroup>(form, "rg");
  group->SetBounds(0, 0, 10, 5);
  Set(*group, "SpaltenAnzahl", "3");
  Set(*group, "RTL", "True");
  EXPECT_EQ(group->ButtonCount(), 0);
  Set(*group, "NeuerEintrag", "rechts");
  EXPECT_TRUE(group->Button(0)->RightToLeft());
}

}  // namespace
}  // namespace controlstest
