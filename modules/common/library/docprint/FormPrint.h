// What the document report forms share while one of them is loaded: the number texts, the
// controls by their bare names, the document's records kept across a print, the discount
// heading's scan, the title suffixes, the page foot, the pictures, what the fax and mail
// devices read, the prints with their copy lines and the position line of the record request.
// The document is the order record's fields (fa_d_…), the position the positions record's
// (fa_d_pos…); the forms' differences come in as options.
#pragma once

#include <functional>
#include <string>

#include "sdk/Handles.h"

namespace kvlib::docprint {

// Number texts: rounded by gl_zahlrunden; two or one decimals (cut, not rounded) by
// gl_zahltext and gl_zahltext1 on the run-time's float text.
std::string Rounded(double value);
double RoundedValue(double value);
std::string TwoDecimals(double value);
std::string OneDecimal(double value);

// A field of the document or position record, or a named variable, as text.
std::string FieldText(const char* name);
// A settings letter of the order row (protab_einstellungen): on for "J".
bool Letter(int p);
// The letter holds "N" (an empty or shorter text holds neither).
bool LetterNo(int p);

// Controls of the loaded form by their bare names.
void Caption(const char* control, const std::string& text);
std::string CaptionOf(const char* control);
void Show(const char* control, bool visible);
void Top(const char* control, int top);
void PageText(const std::string& prefix);

// The document and position records as they were before a form changed them, put back when
// the form returns (a credit note's signs, a rewritten head text, a cleared attention line).
class RecordsKept {
public:
  RecordsKept();
  ~RecordsKept();
  RecordsKept(const RecordsKept&) = delete;
  RecordsKept& operator=(const RecordsKept&) = delete;
};

// The report's left margin (v_linkerrand) and the clerk found by the document's initials.
void MarginAndClerk(kv4::Component* report);
// The positions' data file named by v_datendatei bound to the report and its data-bound texts
// (reached by their handles: their bare names are the positions' fields').
void BindPositions(kv4::Component* report, std::initializer_list<kv4::Component*> boundTexts);

// The discount heading: shown when a position has a discount above 0.01 and a price; the scan
// stops at the first such position when stopAtFirst, and calls each (may be empty) per row.
// The data file stands on its first row afterwards.
void DiscountHeading(bool stopAtFirst, const std::function<void(kv4::Component* positions)>& each = {});

// The date line: the date, " / " and the initials when there are any.
std::string DateLine();
// The title with the suffixes of letters 5, 4 and 57.
std::string Suffixed(const std::string& title);
// The foot line into t_bankverbindung and the foot band's height (30 more with a foot line);
// none: the height alone.
void PageFoot(const char* footField);

// A picture of the shared directory into a picture control when the file is there; a file that
// is no picture leaves the control as it was, without a message.
void LoadPicture(const char* control, const std::string& file);
// fax_grafik: blank, and for a form that sends, the fax or neutral picture by the kind.
void LetterheadPicture(bool byKind);
// fax_grafik: the customer-group picture of fa_d_code2 "KUG1" to "KUG5" when it exists.
void CustomerGroupPicture();
// unterschrift_grafik: blank, the clerk's signature when it exists, blank again on paper
// letters when signatures go on faxes only.
void SignaturePicture();

// Kind "Fax": the clipboard and the job title hold the fax number; "eMail": the address (a
// "µ" before it in the title when titleMarked) and "µ" + address + "µ" + subject.
void PrepareSending(kv4::Component* report, const std::string& address, const std::string& subject,
                    bool titleMarked);

// The article labels of the document after its prints when the print choice asked for them
// (v_wahl4, then false), where the program has the label run.
void ArticleLabels();

// The prints of one document.
struct Prints {
  enum class Printer { Letterhead, ByKind, Lists };
  kv4::Component* report;
  const char* copiesField;  // nullptr: one print
  Printer printer;
  bool sends;                // fax and e-mail once, progress window
  bool copyLines;            // clerk and copy line, representative's number
  bool invoiceFirstPage;     // letter 9: first print without clerk line and fax number
  bool hideRepresentative;   // letter 58 of the delivery note
  bool neutral;              // neutral delivery note: no clerk line on the first print
  std::function<void()> beforeEach;  // before every print (may be empty)
};
void RunPrints(const Prints& prints);

// The record request's common part for a position line: page number shown, representative
// hidden, price unit, rounding written back, discounts, price, and the article number.
void PositionLine();
// The line sum with two decimals ("0,00" empty).
std::string LineSum(double sum);
// The positions marked "N" for the delivery note skipped: the next record read in mode "N"
// while there is one; a run of such positions at the end is left out (Accept false).
void SkipMarkedPositions(kv4::Component* report);

}  // namespace kvlib::docprint
