// The rules of the internal mail and of the credit check as functions of their texts and
// numbers: names, access, message blocks and statements; exemptions, modes, the open amount
// and the code sum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/credit/CreditRules.h"
#include "library/mail/MailRules.h"

namespace {

using namespace kvlib::mail;

// The expected names are single-byte text: \xD6 is the one Latin-1 byte of the O umlaut, so a
// UTF-8 literal in its place would not compare equal.
TEST(MailRules, PersonalCardAndAccess) {
  EXPECT_EQ(PersonalCardName(4), "4 PERS\xD6NLICHE KARTE");
  EXPECT_EQ(PersonalCardName(12), "12 PERS\xD6NLICHE KARTE");
  struct Case {
    int owner;
    int user;
    bool may;
  };
  // Owner 999 opens a card to user 4 as well as to user 999 himself. Owner 0 has no such meaning:
  // user 4 is refused there just as on the card of user 5.
  for (const Case& c : {Case{999, 4, true}, Case{4, 4, true}, Case{5, 4, false}, Case{0, 4, false}, Case{999, 999, true}})
    EXPECT_EQ(MayOpen(c.owner, c.user), c.may) << c.owner << " " << c.user;
}

// Each kind gets the same four arguments, so the cases also show what a kind leaves out: the
// second date appears for a follow-up only, and a system message drops the name Anna for the fixed
// sender.
TEST(MailRules, HeadLines) {
  struct Case {
    MessageKind kind;
    const char* head;
  };
  const Case cases[] = {
      {MessageKind::Ordinary, "Nachricht vom 01.03.2005 von Anna"},
      {MessageKind::FollowUp, "Nachricht vom 01.03.2005 von Anna (Wiedervorlage am 08.03.2005)"},
      {MessageKind::Urgent, "Nachricht vom 01.03.2005 von Anna (sofort Benachrichtigen)"},
      {MessageKind::System, "Nachricht vom 01.03.2005 vom TOV-System (sofort Benachrichtigen)"},
  };
  for (const Case& c : cases) EXPECT_EQ(HeadLine(c.kind, "01.03.2005", "Anna", "08.03.2005"), c.head);
}

// A user's message gets a blank line before its lines, a system message none; the card's old
// lines follow whatever ends them, and a line longer than 255 characters stays whole.
TEST(MailRules, MessageBlocks) {
  const std::string dashes(126, '-');
  const std::string longLine(300, 'x');
  const std::vector<std::string> message = {"Bitte anrufen", longLine};
  // An empty old text adds nothing after the closing " " line; it does not count as one empty
  // line.
  EXPECT_EQ(MessageBlock(MessageKind::Urgent, "H", message, ""),
            (std::vector<std::string>{dashes, "H", " ", "Bitte anrufen", longLine, "--- Ende ---", " "}));
  // The old text mixes CR LF, LF and CR on purpose. CR LF ends one line, not two, and the CR at
  // the very end leaves no empty line behind "alt 3".
  EXPECT_EQ(MessageBlock(MessageKind::System, "S", std::vector<std::string>{"Frei"}, "alt 1\r\nalt 2\nalt 3\r"),
            (std::vector<std::string>{dashes, "S", "Frei", "--- Ende ---", " ", "alt 1", "alt 2", "alt 3"}));
  // Empty lines at the start of the old text are kept: two CR LF before the x give two empty
  // entries. A message without lines still gets its blank line and its end mark.
  EXPECT_EQ(MessageBlock(MessageKind::Ordinary, "O", {}, "\r\n\r\nx"),
            (std::vector<std::string>{dashes, "O", " ", "--- Ende ---", " ", "", "", "x"}));
  // Each line is closed by CR LF, the last one too, so text put behind the result starts on a new
  // line.
  EXPECT_EQ(MemoText(std::vector<std::string>{"a", "", "b"}), "a\r\n\r\nb\r\n");
}

// Names and signs enter as one quoted literal; the user as a number.
TEST(MailRules, Statements) {
  // The timer looks for the user's own unread cards only; unlike the card lists below it has no
  // condition for owner 999.
  EXPECT_EQ(TimerStatement(4),
            "Select NZ_D_Kartenname, NZ_D_Gelesen_JN, NZ_D_Wiedervorlage, NZ_D_Inhaber from NZ_DATEI where "
            "(NZ_D_Gelesen_JN = 'N' and NZ_D_Inhaber= 4)");
  EXPECT_EQ(UserBySignStatement("O'B"),
            "Select Protab_Nummer, Protab_UserName from Protab where Protab_UserZeichen = 'O''B'");
  // With its quotes doubled the whole input stays one literal, so the OR in it is compared as part
  // of a name and is no condition of the statement.
  EXPECT_EQ(UserByNameStatement("x' OR '1'='1"),
            "Select Protab_Nummer, Protab_UserName from Protab where Protab_Username = 'x'' OR ''1''=''1'");
}

// The user's own and the public cards only; typed values as one literal each, % and _ of a
// typed name keeping their meaning.
TEST(MailRules, CardLists) {
  const std::string select = "Select NZ_D_Kartenname, NZ_D_Gruppe, NZ_D_Wiedervorlage, NZ_D_Text from NZ_DATEI where";
  // The outer brackets around the two owners matter: AND binds tighter than OR, so without them
  // the user's own cards would be listed whatever the name, group or date.
  const std::string mine = "((NZ_D_Inhaber = 4) or (NZ_D_Inhaber = 999)) and ";
  // Only the list by name appends a % to the typed text, which makes it a search for beginnings;
  // the group has to match as a whole.
  EXPECT_EQ(CardListLines(CardList::ByName, 4, "O'B"),
            (std::vector<std::string>{select, mine + "(NZ_D_Kartenname like 'O''B%')", "order by NZ_D_Kartenname asc"}));
  EXPECT_EQ(CardListLines(CardList::ByGroup, 4, "KUNDEN"),
            (std::vector<std::string>{select, mine + "(NZ_D_Gruppe = 'KUNDEN')", "order by NZ_D_Kartenname asc"}));
  // BETWEEN includes both ends, so a card due on 15.03.2005 itself is listed. This list alone
  // sorts by date, latest first.
  EXPECT_EQ(CardListLines(CardList::FollowUps, 4, "15.03.2005"),
            (std::vector<std::string>{select, mine + "(NZ_D_Wiedervorlage between '01.01.1960' and '15.03.2005')",
                                      "order by NZ_D_Wiedervorlage desc"}));
  EXPECT_EQ(CardListCaption(CardList::ByName, "IN"), "Liste der Karteikarten die mit IN anfangen");
  EXPECT_EQ(CardListCaption(CardList::ByGroup, "KUNDEN"), "Liste der Karteikarten aus der Gruppe KUNDEN");
  EXPECT_EQ(CardListCaption(CardList::FollowUps, "15.03.2005"), "Liste der Termine bis 15.03.2005 der Notizkartei");
  // Both statements find the card by its name alone, without the owner condition of the lists.
  EXPECT_EQ(CardOwnerStatement("a'b"), "Select NZ_D_Inhaber from NZ_DATEI where NZ_D_Kartenname = 'a''b'");
  EXPECT_EQ(DeleteCardStatement("a'b"), "Delete from NZ_DATEI where NZ_D_Kartenname = 'a''b'");
}

using namespace kvlib::credit;

TEST(CreditRules, Exemptions) {
  struct Case {
    const char* status;
    const char* upperTerms;
    bool exempt;
  };
  const Case cases[] = {
      {"Reklamation", "", true},
      {"Belastunganzeige", "", true},
      {"wartet auf Vorkasse", "", true},
      {"wartet auf Nachnahme", "", true},
      {"wartet auf vorkasse", "", false},  // statuses as written
      {"", "ZAHLUNG PER LASTSCHRIFT", true},
      {"", "NUR GEGEN VORKASSE", true},
      {"", "BANKEINZUG", true},
      {"", "NACHNAHME", true},
      {"", "CASH ON DELIVERY", true},
      {"", "PAYMENT IN ADVANCE", true},
      {"", "DEBIT NOTE", true},
      {"", "30 TAGE NETTO", false},
      {"", "", false},
  };
  // Each row fills at most one of the two texts, so a failing row points to one of the two
  // functions. The last row shows that empty texts exempt nothing.
  for (const Case& c : cases)
    EXPECT_EQ(ExemptStatus(c.status) || ExemptTerms(c.upperTerms), c.exempt) << c.status << "|" << c.upperTerms;
}

// A limit of 0 means no check, while a negative limit is still checked. Form 12 is left out
// whatever the limit, and one exemption, by status or by terms, is enough to skip the check.
TEST(CreditRules, WhenAnOrderIsChecked) {
  struct Case {
    double limit;
    int form;
    const char* status;
    const char* upperTerms;
    bool applies;
  };
  const Case cases[] = {
      {1000, 1, "", "30 TAGE NETTO", true}, {-500, 1, "", "", true},  {0, 1, "", "", false},
      {1000, 12, "", "", false},            {1000, 1, "wartet auf Nachnahme", "", false},
      {1000, 1, "", "ZAHLUNG PER LASTSCHRIFT", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckApplies(c.limit, c.form, c.status, c.upperTerms), c.applies) << c.limit << " " << c.form;
}

TEST(CreditRules, Modes) {
  EXPECT_EQ(ModeOf(55), Mode::Blocked);
  EXPECT_EQ(ModeOf(33), Mode::Release);
  // The neighbours 54 and 56 and the negative -33 show that the two codes are matched exactly, not
  // as ranges or by amount.
  for (int code : {0, 1, 54, 56, -33}) EXPECT_EQ(ModeOf(code), Mode::Normal) << code;
}

// The open amounts less down payments; a normal check leaves blocked documents out, the other
// modes count their codes; exempt documents count their code only.
TEST(CreditRules, OpenAmountAndCodes) {
  struct Case {
    std::vector<OpenDocument> documents;
    Mode mode;
    double open;
    int codes;
  };
  // The fields are sum, down payment, terms, status and code, with terms before status, the
  // reverse of CheckApplies. In the release case the second document is exempt by its status: its
  // 300 stays out of the open amount, but its 55 still counts, giving 300 and 55 + 55 = 110. A
  // code of 1.9 is cut to 1, not rounded to 2.
  const Case cases[] = {
      {{{600, 0, "", "", 0}, {500, 0, "", "", 0}}, Mode::Normal, 1100, 0},
      {{{600, 0, "", "", 0}, {500, 0, "NUR VORKASSE", "", 0}}, Mode::Normal, 600, 0},
      {{{300, 300, "", "", 0}}, Mode::Normal, 0, 0},
      {{{300, 500, "", "", 0}}, Mode::Normal, -200, 0},  // a down payment above the sum
      {{{600, 0, "", "", 55}, {200, 0, "", "", 0}}, Mode::Normal, 200, 0},
      {{{600, 0, "", "", 55}, {200, 0, "", "", 0}}, Mode::Blocked, 800, 55},
      {{{300, 0, "", "", 55}, {300, 0, "", "wartet auf Vorkasse", 55}}, Mode::Release, 300, 110},
      {{{300, 0, "", "", 1.9}}, Mode::Release, 300, 1},
      {{}, Mode::Normal, 0, 0},
  };
  for (const Case& c : cases) {
    const Burden burden = AddUp(c.documents, c.mode);
    EXPECT_DOUBLE_EQ(burden.open, c.open) << c.documents.size();
    EXPECT_EQ(burden.codes, c.codes) << c.documents.size();
  }
  // The argument is the code sum of AddUp: 110 stands for two blocked documents, 2 for two that
  // ReleaseStatement has set to 1.
  EXPECT_TRUE(SomethingToRelease(55));
  EXPECT_TRUE(SomethingToRelease(110));
  EXPECT_FALSE(SomethingToRelease(53));
  EXPECT_FALSE(SomethingToRelease(2));
}

TEST(CreditRules, StatementsAndTexts) {
  // The columns come in the order of the OpenDocument fields used above.
  EXPECT_EQ(OpenDocumentsStatement(7),
            "Select FA_D_SUMME, FA_D_AKontozahlung, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_STATUSVORGANG, FA_D_Code3 from "
            "FA_DATEI where ((FA_D_KUNDENNUMMER = 7) and (FA_D_FORMULARGRUPPE < 3))");
  EXPECT_EQ(BlockStatement(12), "Update FA_DATEI Set FA_D_Code3 = 55 where (FA_D_NUMMER = 12)");
  // Blocking marks one document by its number; releasing turns all blocked documents of the
  // customer to 1 at once. The condition on 55 leaves other codes as they are.
  EXPECT_EQ(ReleaseStatement(7), "Update FA_DATEI Set FA_D_Code3 = 1 where ((FA_D_KUNDENNUMMER = 7) and "
                                 "(FA_D_FORMULARGRUPPE < 3) and (FA_D_Code3 = 55))");
  // The literals are split after \xFC and \xDC because a hex escape takes in every hex digit that
  // follows, and the b of the next word is one.
  EXPECT_EQ(ExceededMessage("-100", "EUR"),
            "Die Bonit\xE4t des Kunden ist mit diesem Auftrag \xFC" "berschritten, die \xDC" "berschreitung betr\xE4gt "
            "-100 EUR, der Auftrag wird gesperrt und nicht ausgedruckt.!");
  EXPECT_EQ(LeewayCaption("400", "DM"), " Bonit\xE4t o.k., der Kunde hat noch einen Spielraum von 400 DM...");
  EXPECT_EQ(ReleaseMail("5", "Meier KG"),
            "Der Auftrag Nr. 5 Firma Meier KG ist aufgrund der Bonit\xE4t freigegeben, bitte weiter bearbeiten");
}

}  // namespace
