// sendmodel: kinds, descriptions, pictures and the model's lines.
#include "host/thinclient/ModelText.h"

#include <cstdlib>
#include <filesystem>

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "controls/SmallControls.h"
#include "core/ProcessUtils.h"
#include "data/controls/DialogCheckBox.h"
#include "data/controls/DialogFeld.h"
#include "data/controls/DialogImage.h"
#include "host/gui/GUIEdit.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/InputMessages.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/WindowCapture.h"

namespace kv::thinclient {

namespace {

constexpr char kSep = kFieldSeparator;

// Matches classes derived from C as well as C itself, which is why KindOf has to test in a fixed
// order.
template <class C>
bool Is(const vcl::TControl& c) {
  return dynamic_cast<const C*>(&c) != nullptr;
}

// Guards the property readers below: a control that does not publish a property gets a default in
// its description instead of a read.
bool Publishes(vcl::TControl& c, std::string_view property) { return static_cast<bool>(vcl::FindPropPath(c, property)); }

std::string RgbText(vcl::TColor color) {
  // ColorToRGB resolves system colours first; red then lies in the lowest byte. 0x00FF8000 gives
  // "0,128,255".
  const std::int32_t rgb = vcl::ColorToRGB(color);
  return std::to_string(rgb & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," + std::to_string((rgb >> 16) & 0xFF);
}

// Looks a font up in lines of the form name=replacement, ignoring case. The first match wins, a
// line without "=" is passed over, and a font that is not listed keeps its own name. With
// "Arial=Helvetica", "ARIAL" becomes "Helvetica".
std::string FontName(const vcl::TStrings& fonts, const std::string& name) {
  const std::string wanted = base::AnsiLowerCase(name);
  for (int i = 0; i < fonts.Count(); ++i) {
    const std::string line = fonts.Get(i);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && base::AnsiLowerCase(line.substr(0, eq)) == wanted) return line.substr(eq + 1);
  }
  return name;
}

// The field of a data-bound edit: 20 for decimals, 21 for integers.
std::pair<bool, bool> NumberFieldOf(vcl::TControl& c) {
  auto* edit = dynamic_cast<TDialogFeld*>(&c);
  // An edit that publishes Alignment is not reported as a number field; its alignment is then read
  // from the property in AlignmentCode.
  if (edit == nullptr || Publishes(c, "Alignment")) return {false, false};
  const auto type = edit->Link().FieldType();
  if (!type) return {false, false};
  const bool decimal = *type == db::ftFloat || *type == db::ftCurrency || *type == db::ftBCD;
  const bool integer = *type == db::ftSmallint || *type == db::ftInteger || *type == db::ftWord || *type == db::ftAutoInc;
  return {decimal, integer};
}

std::string Number(std::int64_t v) { return std::to_string(v); }

// The data name is joined on as it stands, so a directory must bring its own trailing backslash.
// ConvertedPicture builds the URL from the same counter, so the prefix has to be taken before the
// counter moves.
std::string PicturePrefix(const ModelContext& context) {
  return context.dataName + "Data_" + std::to_string(context.pictureCounter);
}

// The error code overload keeps a missing or locked file from raising; callers go on either way.
void RemoveFile(const std::string& winPath) {
  std::error_code ignored;
  std::filesystem::remove(base::MapWinPath(winPath), ignored);
}

// The converter through the program table, paths quoted; its outcome is not looked at.
void Convert(const ModelContext& context, const std::string& prefix, const vcl::TControl& c) {
  // Source, target, width and height in that order. Size and file names come from the control and
  // the prefix, so a 120 by 40 control with counter 3 ends in Data_3.bmp, Data_3.jpg, 120 and 40.
  const std::string commandLine = "\"" + context.dataName + "rastkonv.exe\" \"" + prefix + ".bmp\" \"" + prefix +
                                  ".jpg\" " + std::to_string(c.Width()) + " " + std::to_string(c.Height());
  (void)RunProgramAndWait(commandLine, "", false);
}

// Converts the written bitmap and names the JPEG; the counter moves on.
std::string ConvertedPicture(ModelContext& context, const std::string& prefix, const vcl::TControl& c) {
  // Numbers restart with each model, so a JPEG of an earlier model may bear this name. Removing it
  // first keeps a failed conversion from showing the old picture.
  RemoveFile(prefix + ".jpg");
  Convert(context, prefix, c);
  RemoveFile(prefix + ".bmp");
  // The URL is returned whether or not a JPEG came about, and the number is used up in both cases,
  // so later pictures keep their own names.
  const std::string url = context.dataURL + "Data_" + std::to_string(context.pictureCounter) + ".jpg";
  ++context.pictureCounter;
  return url;
}

// Gives minimum, maximum and position, each led by an item separator: 0, 100 and 25 become 0x02
// "0" 0x02 "100" 0x02 "25". A missing bar, or one with nothing to scroll, gives -1 three times so
// that the number of items stays the same.
std::string RangeText(const vcl::TControl& c, bool horizontal) {
  const auto range = vcl::ScrollRangeOf(c, horizontal);
  std::string text;
  if (!range || range->min == range->max) {
    for (int i = 0; i < 3; ++i) text += std::string(1, kItemSeparator) + "-1";
    return text;
  }
  for (int v : {range->min, range->max, range->position}) text += std::string(1, kItemSeparator) + Number(v);
  return text;
}

// The result is the picture's URL followed by six numbers, the horizontal bar's three before the
// vertical bar's. When the capture yields nothing no bitmap is written, but the URL and the
// numbers are still returned.
std::string WindowPicture(ModelContext& context, vcl::TControl& c) {
  const std::string prefix = PicturePrefix(context);
  if (auto bitmap = vcl::CaptureWindowBitmap(c, vcl::Rect(0, 0, c.Width(), c.Height())); bitmap && !bitmap->Empty())
    bitmap->SaveToFile(base::MapWinPath(prefix + ".bmp"));
  return ConvertedPicture(context, prefix, c) + RangeText(c, true) + RangeText(c, false);
}

// Copies the graphic into a bitmap because the converter is handed a .bmp file. An empty picture
// or one without width leaves no file behind.
void SaveAsBitmap(const vcl::TPicture& picture, const std::string& winPath) {
  if (picture.Empty()) return;
  vcl::TBitmap bitmap;
  bitmap.SetGraphic(picture.Graphic());
  if (bitmap.Width() > 0) bitmap.SaveToFile(base::MapWinPath(winPath));
}

std::string ImagePicture(ModelContext& context, vcl::TControl& c) {
  const std::string prefix = PicturePrefix(context);
  // The data-bound image comes first, so its picture is used even if it publishes a jURL.
  if (auto* bound = dynamic_cast<TDialogImage*>(&c)) {
    SaveAsBitmap(*bound->Picture(), prefix + ".bmp");
  } else if (const std::string url = Publishes(c, "jURL") ? vcl::GetStrProp(c, "jURL") : ""; !url.empty()) {
    // The client is given the address itself: no file is written and the picture counter stays
    // where it is.
    return "LOAD:" + url;
  } else if (auto* image = dynamic_cast<vcl::TImage*>(&c)) {
    SaveAsBitmap(*image->Picture(), prefix + ".bmp");
  }
  return ConvertedPicture(context, prefix, c);
}

// Every item is closed by a separator, then come the index marker and the index. Items A and B
// with index 1 give "A" 0x02 "B" 0x02 0x03 "1"; an empty list gives just the marker and the index.
std::string ItemsText(const vcl::TStrings& items, int index) {
  std::string text;
  for (int i = 0; i < items.Count(); ++i) text += items.Get(i) + kItemSeparator;
  return text + kIndexMarker + Number(index);
}

std::string ListData(const std::string& kind, vcl::TControl& c) {
  std::string data;
  // A radio group's caption goes in front as an extra first item, so its choices start at the
  // second one.
  if (kind == "RADIOGROUP") data = c.Caption() + kItemSeparator;
  if (auto* list = dynamic_cast<vcl::TListBox*>(&c)) return data + ItemsText(*list->Items(), list->ItemIndex());
  if (auto* combo = dynamic_cast<vcl::TComboBox*>(&c)) return data + ItemsText(*combo->Items(), combo->ItemIndex());
  if (auto* group = dynamic_cast<vcl::TRadioGroup*>(&c)) return data + ItemsText(*group->Items(), group->ItemIndex());
  return data;
}

// Step 1 of a description: the data of a control given none.
std::string OwnData(ModelContext& context, const std::string& kind, vcl::TControl& c) {
  std::string data;
  const char* textProperty = nullptr;
  // The first property published in this order supplies the text; the later ones are not looked
  // at.
  for (const char* name : {"Caption", "Text", "EditText"})
    if (Publishes(c, name)) {
      textProperty = name;
      break;
    }
  // The items already are the data. Clearing the property name makes the function return them
  // below instead of replacing them with the combo box's text or the group's caption.
  if (kind == "LISTBOX" || kind == "COMBOBOX" || kind == "RADIOGROUP") {
    data = ListData(kind, c);
    textProperty = nullptr;
  }
  // Visibility is tested here as well as in KindOf because a container's kind comes from the
  // caller of BuildModel.
  if (kind == "WINCONTROL" && c.Visible()) data = WindowPicture(context, c);
  if (kind == "IMAGE") data = ImagePicture(context, c);
  if (textProperty == nullptr) return data;
  // A password travels to nobody.
  if (kind == "PASSWDEDIT") return {};
  // A windowed control keeps its picture here even if it publishes a caption. Other text goes
  // through the outgoing table, the counterpart of the incoming one used when values come back.
  if (kind != "WINCONTROL") data = MapText(context.tables.outgoing, vcl::GetStrProp(c, textProperty));
  // The state follows the text as a second item: a ticked box labelled "Yes" gives "Yes" 0x02 "1".
  if (Publishes(c, "Checked")) data += std::string(1, kItemSeparator) + (vcl::GetOrdProp(c, "Checked") != 0 ? "1" : "0");
  return data;
}

// Codes are 4 for right, 0 for centred and 2 for left. Without an Alignment property a number
// field counts as right-aligned and anything else as left-aligned.
int AlignmentCode(vcl::TControl& c, bool numberField) {
  if (!Publishes(c, "Alignment")) return numberField ? 4 : 2;
  switch (vcl::GetOrdProp(c, "Alignment")) {
    case vcl::taRightJustify: return 4;
    case vcl::taCenter: return 0;
    default: return 2;
  }
}

// False for an unpublished property whichever value is asked for, so a control without Enabled is
// not reported as disabled.
bool PublishedFlag(vcl::TControl& c, std::string_view property, bool when) {
  return Publishes(c, property) && (vcl::GetOrdProp(c, property) != 0) == when;
}

}  // namespace

// The first match decides, so special classes must stand before general ones: nearly all the
// controls named here are windowed and would end as WINCONTROL if that test came earlier. Some
// host controls are recognised by class name alone.
std::string KindOf(const vcl::TControl& c) {
  const std::string& cls = c.ClassName();
  if (Is<vcl::TLabel>(c) || cls == "TGUILabel") return "LABEL";
  if (const auto* edit = dynamic_cast<const TDialogFeld*>(&c)) return edit->PasswordChar() != '\0' ? "PASSWDEDIT" : "TEXTEDIT";
  if (const auto* edit = dynamic_cast<const TGUIEdit*>(&c)) return edit->PasswordChar() != '\0' ? "PASSWDEDIT" : "TEXTEDIT";
  if (Is<vcl::TButton>(c) || cls == "TGUIBtn") return "BUTTON";
  if (Is<vcl::TImage>(c) || Is<TDialogImage>(c)) return "IMAGE";
  if (Is<vcl::TListBox>(c)) return "LISTBOX";
  if (Is<vcl::TRadioGroup>(c)) return "RADIOGROUP";
  // The data-bound check box is no check box of the class library's: a picture.
  if (Is<vcl::TCheckBox>(c) && !Is<TDialogCheckBox>(c)) return "CHECKBOX";
  if (Is<vcl::TComboBox>(c)) return "COMBOBOX";
  // The fallback for other windowed controls needs a visible one, since it is described by a
  // picture of its window. The kinds above are given to hidden controls too.
  if (Is<vcl::TWinControl>(c) && c.Visible()) return "WINCONTROL";
  return {};
}

std::string DescribeControl(ModelContext& context, const std::string& kind, vcl::TControl& c, std::string data,
                            bool container) {
  // Data passed in is used as it is; otherwise it is read from the control. An exception there
  // costs this control its data but not the rest of the model.
  if (data.empty()) {
    try {
      data = OwnData(context, kind, c);
    } catch (const std::exception&) {
      data.clear();
    }
  }
  // A bitmap button with a jURL replaces the data in any case, even data passed in by the caller.
  if (auto* button = dynamic_cast<TBitmapButton*>(&c); button != nullptr && !button->jURL().empty())
    data = "LOAD:" + button->jURL() + kItemSeparator + button->Caption();

  const auto [decimal, integer] = NumberFieldOf(c);
  int x = c.Left(), y = c.Top();
  if (container && Is<vcl::TPanel>(c) && c.Parent() != nullptr) {
    x = c.Parent()->Left();
    y = c.Parent()->Top();
  }
  const bool hasFont = Publishes(c, "Font");
  const vcl::TFont& font = *c.Font();
  const std::string background = Publishes(c, "Color") ? RgbText(c.Color()) : "192,192,192";
  const std::string hint = Publishes(c, "Hint") ? c.Hint() : "";
  // The order here is the order on the wire and the client tells fields apart by position, so an
  // insertion shifts all that follow. Bold adds 1 and italic 2, so both give 3. Font heights may
  // be negative, hence the absolute value. An empty hint is sent as "|".
  const std::string fields[22] = {
      c.Name(),
      Number(x),
      Number(y),
      Number(c.Width()),
      Number(c.Height()),
      Number(Publishes(c, "MaxLength") ? vcl::GetOrdProp(c, "MaxLength") : 0),
      Number(AlignmentCode(c, decimal || integer)),
      hint.empty() ? "|" : hint,
      hasFont ? FontName(context.fonts, font.Name()) : "Courier New",
      Number(hasFont ? (font.Style().Contains(vcl::fsBold) ? 1 : 0) + (font.Style().Contains(vcl::fsItalic) ? 2 : 0) : 0),
      hasFont && font.Style().Contains(vcl::fsUnderline) ? "1" : "0",
      Number(hasFont ? std::abs(font.Height()) : 10),
      hasFont ? RgbText(font.Color()) : "0,0,0",
      background,
      PublishedFlag(c, "ReadOnly", false) ? "1" : "0",
      PublishedFlag(c, "Enabled", false) ? "1" : "0",
      c.Visible() ? "1" : "0",
      Publishes(c, "CharCase") && vcl::GetOrdProp(c, "CharCase") == vcl::ecUpperCase ? "1" : "0",
      PublishedFlag(c, "AutoEnter", true) ? "1" : "0",
      decimal ? "1" : "0",
      integer ? "1" : "0",
      data,
  };
  const bool blank = data.find_first_not_of(' ') == std::string::npos;
  // Drops a control only if it is hidden or a label, has no data beyond spaces, and has the button
  // face colour. An empty label in that colour goes; the same label in red stays because its area
  // can be seen.
  if (!(c.Visible() && kind != "LABEL") && blank && background == RgbText(vcl::clBtnFace)) return {};
  std::string text = fields[0];
  for (int i = 1; i < 22; ++i) text += kSep + fields[i];
  return text;
}

std::string BuildModel(ModelContext& context, const std::string& kind, vcl::TWinControl& container,
                       const vcl::TStrings& previous, const std::string& data) {
  // Every model numbers its pictures from 0, overwriting the files of the one before.
  context.pictureCounter = 0;
  std::string text;
  // The earlier lines each end in CR LF, so the new header starts on a line of its own.
  for (int i = 0; i < previous.Count(); ++i) text += previous.Get(i) + "\r\n";
  // The header line is written even when the description comes back empty; the kind and a
  // separator then stand alone.
  text += kind + kSep + DescribeControl(context, kind, container, data, true);
  // Each child puts CR LF in front of its line, so the text does not end in one and
  // SetLinesFromText adds no empty last line. Hidden children are passed over before any picture
  // is made for them.
  for (int i = container.ControlCount() - 1; i >= 0; --i) {
    vcl::TControl& child = *container.Controls(i);
    if (!child.Visible()) continue;
    const std::string childKind = KindOf(child);
    if (childKind.empty()) continue;
    const std::string description = DescribeControl(context, childKind, child, {});
    if (!description.empty()) text += "\r\n" + childKind + kSep + description;
  }
  // The focus is known to the form: the container itself or, failing that, its owner. If neither
  // is a form, or no control is active, there is no focus line. The active control is not checked
  // against the children described above.
  auto* form = dynamic_cast<vcl::TCustomForm*>(&container);
  if (form == nullptr) form = dynamic_cast<vcl::TCustomForm*>(container.Owner());
  if (form != nullptr && form->ActiveControl() != nullptr) text += "\r\nSETFOCUS" + std::string(1, kSep) + form->ActiveControl()->Name();
  return text;
}

void SetLinesFromText(vcl::TStrings& lines, const std::string& text) {
  lines.Clear();
  std::size_t start = 0;
  // Text without CR LF gives one line, even when empty, and a trailing CR LF gives an empty last
  // line. The end must be tested before 2 is added, since npos + 2 would wrap round to 1 and the
  // loop would start again.
  while (true) {
    const std::size_t end = text.find("\r\n", start);
    lines.Add(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

}  // namespace kv::thinclient
