// The rebuild of the machine's list of installations, TOVPFAD.INI, as a table of old files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstallationList.h"

namespace {

using Lines = std::vector<std::string>;

// SERVER and LOKAL repeat the alias and aliasLocal that the table test sets in its start, so they
// must be changed together. The first header keeps its small letters although the old lines come
// in capitals.
const Lines kHead = {"[korvane TOV]", "SERVER=C:\\TOVDATEN\\", "LOKAL=C:\\TOVLOKAL\\", "", "[TOV-SYSTEME]"};

Lines WithHead(const Lines& rest) {
  Lines all = kHead;
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

TEST(InstallationList, TheNameIsTheClientElseTheSharedAlias) {
  EXPECT_EQ(hauptmen::InstallationName("Musterfirma", "TOVDATEN"), "Musterfirma");
  EXPECT_EQ(hauptmen::InstallationName("", "TOVDATEN"), "TOVDATEN");
}

// An entry belongs to this installation when the text before its semicolon equals the name
// exactly; MUSTERFIRMA2 and "MUSTERFIRMA " with a blank are others. With two matching entries
// around an empty line, both are replaced in place, the empty line stays and nothing is appended.
// The own entry goes to the end when none matched.
TEST(InstallationList, OldSectionsAreKeptAfterTheFirstHeaderAndTheEntryReplacedOrAppended) {
  struct Case {
    const char* what;
    Lines old;  // in capitals, as the caller hands them
    // The lines expected after the five of kHead.
    Lines rest;
  };
  // Must equal the name, a semicolon and the alias of the start set below.
  const std::string me = "MUSTERFIRMA;C:\\TOVDATEN\\";
  const std::vector<Case> cases = {
      {"no file", {}, {me}},
      {"no section", {"[KORVANE TOV]", "SERVER=X:\\"}, {me}},
      {"header only", {"[TOV-SYSTEME]"}, {me}},
      {"other installations stay, lines before the header go",
       {"[KORVANE TOV]", "SERVER=D:\\ALT\\", "[TOV-SYSTEME]", "MUSTERFIRMA2;D:\\ZWEI\\", "ANDERE;E:\\"},
       {"MUSTERFIRMA2;D:\\ZWEI\\", "ANDERE;E:\\", me}},
      {"the entry from another shared directory is replaced in place",
       {"[TOV-SYSTEME]", "A;B", "MUSTERFIRMA;D:\\ALT\\", "Z;Y"},
       {"A;B", me, "Z;Y"}},
      {"every matching entry is replaced",
       {"[TOV-SYSTEME]", "MUSTERFIRMA;D:\\EINS\\", "", "MUSTERFIRMA;D:\\ZWEI\\"},
       {me, "", me}},
      {"a name without separator is no entry", {"[TOV-SYSTEME]", "MUSTERFIRMA", "MUSTERFIRMA ;X"},
       {"MUSTERFIRMA", "MUSTERFIRMA ;X", me}},
      {"a repeated header and later sections are lines of the section",
       {"[TOV-SYSTEME]", "A;B", "[ANDERES]", "[TOV-SYSTEME]", "MUSTERFIRMA;Q"},
       {"A;B", "[ANDERES]", "[TOV-SYSTEME]", me}},
      {"the header counts by its first 13 characters", {"[TOV-SYSTEME] ALT", "A;B"}, {"A;B", me}},
      {"a header after blanks is no header", {" [TOV-SYSTEME]", "A;B"}, {me}},
  };
  hauptmen::InstallationStart start;
  start.alias = "C:\\TOVDATEN\\";
  start.aliasLocal = "C:\\TOVLOKAL\\";
  start.name = "MUSTERFIRMA";
  for (const Case& c : cases) EXPECT_EQ(hauptmen::RebuildInstallationList(c.old, start), WithHead(c.rest)) << c.what;
}

TEST(InstallationList, ALongOrBinaryLineIsKeptAsItIs) {
  hauptmen::InstallationStart start;
  start.alias = "C:\\D\\";
  start.aliasLocal = "C:\\L\\";
  start.name = "TOVDATEN";
  const std::string longLine(5000, 'X');
  // The semicolon makes this line look like an entry, but its name is not TOVDATEN, so it stays
  // and the own entry is appended after it.
  const std::string binary = "\x01\xff\x80;\x7f";
  const Lines rebuilt = hauptmen::RebuildInstallationList({"[TOV-SYSTEME]", longLine, binary}, start);
  // The parentheses around Lines{...} are needed: the preprocessor would otherwise split the
  // macro's arguments at the commas inside the braces.
  EXPECT_EQ(rebuilt, (Lines{"[korvane TOV]", "SERVER=C:\\D\\", "LOKAL=C:\\L\\", "", "[TOV-SYSTEME]", longLine, binary,
                            "TOVDATEN;C:\\D\\"}));
}

}  // namespace
