// The report controls that bind themselves to data components by name, the band with its
// print event, and the memo's own printing of its lines.
#include <cmath>
#include <memory>

#include "controls/KVReport.h"

#include "core/RuntimeError.h"
#include "db/FieldFormat.h"
#include "forms/DialogForm.h"
#include "print/PrintOutput.h"
#include "vcl/Picture.h"

namespace kv {

// ---- band ----

const vcl::TMetaClass& TKVRBand::StaticClass() {
  using P = TKVRBand;
  // Built at the first call and shared by all later ones; the language makes this one construction
  // safe against threads that arrive together.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, print::TQRBand>("TKVRBand").Props({
      vcl::Prop("PrintBand", &P::PrintBand, &P::SetPrintBand, vcl::Default{true}),
      vcl::Event("OnBandPrint", &P::m_onBandPrint),
  });
  return meta;
}

// A model that no program runs raises no events.
bool TKVRBand::BeforePrint() {
  // Set anew before each print, so that a false left by the handler for the previous band does not
  // suppress this one. What the flag holds after the handler is the answer.
  m_printBand = true;
  // Null when the band has no owner or one that is no TKVDialogForm; the event is then skipped and
  // the band prints.
  auto* form = dynamic_cast<TKVDialogForm*>(Owner());
  if (m_onBandPrint && form != nullptr && form->Running) m_onBandPrint(this);
  return m_printBand;
}

// ---- data-bound text ----

const vcl::TMetaClass& TKVRText::StaticClass() {
  using P = TKVRText;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, print::TQRDBText>("TKVRText").Props({
      vcl::Prop("DataFileName", &P::DataFileName, &P::SetDataFileName),
  });
  return meta;
}

// The inherited step comes first and the binding after it, the reverse of TKVRCalc and TKVRGruppe.
void TKVRText::Loaded() {
  print::TQRDBText::Loaded();
  Bind();
}

// ---- calculated field ----

const vcl::TMetaClass& TKVRCalc::StaticClass() {
  using P = TKVRCalc;
  // AsValue is not stored with the form. Its setter raises on every call, so a stored value would
  // make reading the form fail.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, print::TQRDBCalc>("TKVRCalc").Props({
      vcl::Prop("DataFileName", &P::DataFileName, &P::SetDataFileName),
      vcl::Prop("AsValue", &P::AsValue, &P::SetAsValue, vcl::Stored<P>{false}),
  });
  return meta;
}

// The value can be read but not assigned; the setter exists only to answer an assignment with an
// error.
void TKVRCalc::SetAsValue(double) { throw RuntimeError("Dieser Wert kann nicht gesetzt werden"); }

// The data component is bound before the inherited step, so that step already finds the binding in
// place.
void TKVRCalc::Loaded() {
  Bind();
  print::TQRDBCalc::Loaded();
}

// Without a mask the inherited formatting applies; a mask is handed to the same kind of formatting
// that database fields use.
std::string TKVRCalc::FormatValue(double value) const {
  if (PrintMask().empty()) return print::TQRDBCalc::FormatValue(value);
  return db::FormatFloat(PrintMask(), value);
}

// ---- group ----

const vcl::TMetaClass& TKVRGruppe::StaticClass() {
  using P = TKVRGruppe;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, print::TQRGroup>("TKVRGruppe").Props({
      vcl::Prop("DataFileName", &P::DataFileName, &P::SetDataFileName),
  });
  return meta;
}

// Bound before the inherited step, as in TKVRCalc.
void TKVRGruppe::Loaded() {
  Bind();
  print::TQRGroup::Loaded();
}

// ---- detail link ----

const vcl::TMetaClass& TKVRDetailLink::StaticClass() {
  using P = TKVRDetailLink;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, print::TQRDetailLink>("TKVRDetailLink").Props({
      vcl::Prop("DataFileName", &P::DataFileName, &P::SetDataFileName),
  });
  return meta;
}

// Bound after the inherited step, as in TKVRText.
void TKVRDetailLink::Loaded() {
  print::TQRDetailLink::Loaded();
  Bind();
}

// ---- memo ----

const vcl::TMetaClass& TKVRMemo::StaticClass() {
  // Publishes nothing beyond what TQRMemo does; the class differs in how it prints.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TKVRMemo, print::TQRMemo>("TKVRMemo");
  return meta;
}

// Records the lines one below the other, each cut at its tabs into pieces that become text
// operations of their own. Nothing is wrapped: a line that would not fit whole into the memo's
// height is left out, and so are those after it.
void TKVRMemo::Print(print::ReportRun& run, double bandLeft, double bandTop) {
  vcl::TStrings& lines = *Lines();
  if (lines.Count() == 0) return;
  // Has to come before the copy of run.font below, since line height, tab width and piece widths
  // are all measured with that copy.
  run.UseFont(*Font());
  const print::PageFont font = run.font;
  const double lineHeight = print::TextHeightMM(font);
  const double firstTop = bandTop + print::FormToMM(Top());
  // The last top at which a whole line still fits. With a height of 10 and a line height of 4 it
  // lies 6 below the first top: the lines at 0 and 4 are printed, the one at 8 is not.
  const double lowestTop = bandTop + print::FormToMM(Top() + Height()) - lineHeight;
  const double x0 = bandLeft + print::FormToMM(Left());
  const double x1 = x0 + print::FormToMM(Width());
  // A tab stop of no width would never move on: at least one unit of the page.
  const double tabWidth = std::max(8 * print::TextWidthMM(font, "a"), print::FormToMM(1));
  for (int i = 0; i < lines.Count(); ++i) {
    const double top = firstTop + i * lineHeight;
    // The small allowance keeps a line that fits exactly from being lost to rounding. Later lines
    // lie lower still, so the loop can end here.
    if (top > lowestTop + 1e-9) break;
    double start = x0;
    print::TextAlign align = print::TextAlign::Left;
    if (Alignment() == vcl::taRightJustify) {
      start = x1;
      align = print::TextAlign::Right;
    } else if (Alignment() == vcl::taCenter) {
      // Half the width is cut to a whole number: a width of 25.5 puts the centre at 12 from the
      // left edge, not at 12.75.
      start = x0 + std::trunc((x1 - x0) / 2);
      align = print::TextAlign::Center;
    }
    const std::string line = lines.Get(i);
    // Each line begins again at start, and its tab stops are counted from there rather than from
    // the edge of the page.
    double position = start;
    std::size_t from = 0;
    while (true) {
      const std::size_t tab = line.find('\t', from);
      std::string piece = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
      // Leading blanks of each piece are dropped, so a piece stands right at its stop. One made of
      // blanks alone becomes empty and records nothing; trailing blanks stay and count towards the
      // width.
      piece.erase(0, piece.find_first_not_of(' ') == std::string::npos ? piece.size() : piece.find_first_not_of(' '));
      if (!piece.empty()) {
        print::TextOp op;
        op.x = position;
        op.y = top;
        op.text = piece;
        op.align = align;
        op.anchor = print::TextAnchor::Top;
        run.recorder.Add(std::move(op));
      }
      // The operation took a copy of the piece, so its text is still here to be measured after the
      // move.
      position += print::TextWidthMM(font, piece);
      if (tab == std::string::npos) break;
      // The next stop strictly beyond: a position on a stop moves on to the one after it.
      const double k = std::floor((position - start) / tabWidth + 1e-9) + 1;
      // With stops 10 apart, a position 7 from the start gives k = 1 and moves to 10; one at
      // exactly 10 gives k = 2 and moves to 20. The allowance in k treats a position a hair short
      // of a stop as being on it.
      position = start + std::max(k, 1.0) * tabWidth;
      from = tab + 1;
    }
  }
}

// ---- picture ----

const vcl::TMetaClass& TKVRImage::StaticClass() {
  using P = TKVRImage;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, print::TQRPrintable>("TKVRImage").Props({
      vcl::Prop("Center", &P::Center, &P::SetCenter, vcl::Default{true}),
      vcl::Prop("DataField", &P::DataField, &P::SetDataField),
      vcl::Prop("DataFileName", &P::DataFileName, &P::SetDataFileName),
      vcl::Prop("QuickDraw", &P::QuickDraw, &P::SetQuickDraw, vcl::Default{true}),
      vcl::Prop("ReadOnly", &P::ReadOnly, &P::SetReadOnly, vcl::Default{false}),
      vcl::Prop("Stretch", &P::Stretch, &P::SetStretch, vcl::Default{false}),
  });
  return meta;
}

// Binds at once, also while being read.
void TKVRImage::SetDataFileName(const std::string& v) {
  // The name is kept as well as bound, because Loaded binds by it once more.
  m_dataFileName = v;
  m_records.Bind(v, *this);
}

// Repeats the binding once the form has been read, before the inherited step. QuickDraw ends up
// false here, whatever value was read for it.
void TKVRImage::Loaded() {
  m_records.Bind(m_dataFileName, *this);
  m_quickDraw = false;
  print::TQRPrintable::Loaded();
}

// A component that is being removed is passed on to the record binding, which must not go on using
// it.
void TKVRImage::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  print::TQRPrintable::Notification(component, operation);
  if (operation == vcl::opRemove) m_records.Forget(component);
}

// Reads the field's bytes anew at each call. An empty field is no error and gives an empty
// picture; bytes that do not decode as an image raise.
std::vector<std::uint8_t> TKVRImage::Picture() const {
  std::vector<std::uint8_t> bytes = m_records.FieldBytes(m_dataField);
  if (!bytes.empty() && !vcl::DecodesAsImage(bytes)) throw vcl::EInvalidGraphic("Ungültiges Bild");
  return bytes;
}

// The error of Picture passes through to the caller, before anything is recorded for this control.
void TKVRImage::Print(print::ReportRun& run, double bandLeft, double bandTop) {
  print::PrintPicture(run.recorder, Picture(), bandLeft + print::FormToMM(Left()), bandTop + print::FormToMM(Top()),
                      print::FormToMM(Width()), print::FormToMM(Height()), m_stretch, m_center);
}

}  // namespace kv
