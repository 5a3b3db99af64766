/*
 * Hosts an OLE control and lets a program call its methods through text properties. Assigning
 * Order runs the call at once, so MethodArgs must be filled beforehand: the method name is
 * resolved to an id on the hosted object, the argument lines become typed variants, and the
 * result's text is left in MethodResult. Apart from that, four parallel string lists describe the
 * control's properties, and a property's dispatch id is looked up in them by name.
 */
#include "controls/OleControl.h"

#include <cmath>
#include <optional>

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

namespace kv {
namespace {

using vcl::OleVariant;

const vcl::OleClassData& HostClassData() {
  static const vcl::OleClassData data{vcl::OleGuid::FromText("{5A721580-5AF0-11CE-8384-0020AF2337F2}"),
                                      vcl::OleGuid::FromText("{5A721582-5AF0-11CE-8384-0020AF2337F2}")};
  return data;
}

// The argument array of a call holds this many entries.
constexpr std::size_t kMaxOleArguments = 65536;

std::int32_t OleArgInteger(const std::string& value) { return base::StrToInt(value); }
double OleArgFloat(const std::string& value) { return static_cast<double>(base::StrToFloat(value)); }

// Reads one line of the form type:value, so "VT_I4:42" becomes a 32-bit integer 42. The type must
// match in exact case, and the value is everything after the first colon, further colons included.
// A blank line or an unknown type yields a default-constructed variant.
OleVariant OleArgument(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  const std::size_t colon = line.find(':');
  const std::string_view type = line.substr(0, colon);
  const std::string value(colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1));
  OleVariant v;
  if (type == "VT_UI1") {
    // Only the low byte is kept: 300 becomes 44.
    v = {vcl::vtUI1, OleArgInteger(value) & 0xFF, 0, {}};
  } else if (type == "VT_I2") {
    v = {vcl::vtI2, static_cast<std::int16_t>(OleArgInteger(value)), 0, {}};
  } else if (type == "VT_I4") {
    v = {vcl::vtI4, OleArgInteger(value), 0, {}};
  } else if (type == "VT_R4") {
    v = {vcl::vtR4, 0, static_cast<float>(OleArgFloat(value)), {}};
  } else if (type == "VT_R8") {
    v = {vcl::vtR8, 0, OleArgFloat(value), {}};
  } else if (type == "VT_BOOL") {
    // Only the text "0" is false. True is -1, the platform's VARIANT_TRUE, not 1.
    v = {vcl::vtBool, value == "0" ? 0 : -1, 0, {}};
  } else if (type == "VT_ERROR") {
    v = {vcl::vtError, OleArgInteger(value), 0, {}};
  } else if (type == "VT_CY") {
    // OLE currency is an integer counting ten-thousandths: 12.5 becomes 125000.
    v = {vcl::vtCy, std::llround(OleArgFloat(value) * 10000), 0, {}};
  } else if (type == "VT_BSTR") {
    v = {vcl::vtBstr, 0, 0, value};
  }
  return v;
}

}  // namespace

// Fills the array from the last line to the first, because OLE's dispatch calls expect their
// arguments in reverse order: lines a, b, c give c, b, a.
std::vector<OleVariant> OleCallArguments(const vcl::TStrings& lines) {
  const std::size_t count = static_cast<std::size_t>(lines.Count());
  if (count > kMaxOleArguments)
    throw RuntimeError("Zu viele Argumente für einen Methodenaufruf (" + std::to_string(count) + ", höchstens 65536)");
  std::vector<OleVariant> args;
  args.reserve(count);
  // The test comes before the decrement, so the unsigned index stops at 0 and an empty list runs
  // no round.
  for (std::size_t i = count; i-- > 0;) args.push_back(OleArgument(lines.Get(static_cast<int>(i))));
  return args;
}

const vcl::TMetaClass& TKVOLEControl::StaticClass() {
  using C = TKVOLEControl;
  // Order is not stored, so reading a form runs no call; the arguments and the result of a call
  // are not stored either.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<C, vcl::TOleControl>("TKVOLEControl").Props({
      vcl::Prop("Properties", &C::Properties, &C::SetProperties),
      vcl::Prop("DispId", &C::DispId, &C::SetDispId),
      vcl::Prop("PropType", &C::PropType, &C::SetPropType),
      vcl::Prop("RefType", &C::RefType, &C::SetRefType),
      vcl::Prop("GuidTypeLib", &C::GuidTypeLib, &C::SetGuidTypeLib),
      vcl::Prop("Order", &C::Order, &C::SetOrder, vcl::Stored<C>{false}),
      vcl::Prop("MethodArgs", &C::MethodArgs, &C::SetMethodArgs, vcl::Stored<C>{false}),
      vcl::Prop("MethodResult", &C::MethodResult, &C::SetMethodResult, vcl::Stored<C>{false}),
  });
  return meta;
}

TKVOLEControl::TKVOLEControl(vcl::TComponent* owner)
    : vcl::TOleControl(owner, HostClassData(), true),
      m_properties(std::make_unique<vcl::TStringList>()),
      m_dispId(std::make_unique<vcl::TStringList>()),
      m_propType(std::make_unique<vcl::TStringList>()),
      m_refType(std::make_unique<vcl::TStringList>()),
      m_methodArgs(std::make_unique<vcl::TStringList>()) {}

TKVOLEControl::~TKVOLEControl() = default;

// Finds the first entry equal to the name, ignoring case, and uses its index in the other lists,
// which must therefore be kept in the same order. An unknown name gives -1.
int TKVOLEControl::PropertyDispId(std::string_view name) const {
  const std::string wanted = base::AnsiLowerCase(name);
  for (int i = 0; i < m_properties->Count(); ++i) {
    if (base::AnsiLowerCase(m_properties->Get(i)) != wanted) continue;
    // All three numbers of the entry are converted although only this one is returned, so an entry
    // with a malformed type fails here too.
    const std::int32_t id = base::StrToInt(m_dispId->Get(i));
    (void)base::StrToInt(m_propType->Get(i));
    (void)base::StrToInt(m_refType->Get(i));
    return id;
  }
  return -1;
}

void TKVOLEControl::SetOrder(const std::string& text) {
  m_order = text;
  std::string rest = text;
  // The word is translated first, so the error below names its English form in capitals.
  const std::string word = Lower(TranslateToEnglish(NextWord(rest)));
  if (word != "call") throw RuntimeError("Befehl \"" + base::AnsiUpperCase(word) + "\" unbekannt");
  const std::string method = NextWord(rest);
  vcl::OleObject& object = Object();
  const int id = object.IdOfName(method);
  const std::vector<OleVariant> args = OleCallArguments(*m_methodArgs);
  const vcl::OleCallResult result = object.Invoke(id, args);
  // A result that has no text leaves the MethodResult of the previous call standing.
  if (auto text = vcl::OleVariantText(result.value)) m_methodResult = std::move(*text);
  // Raised last, so that any text that came back with a failed call has already been kept.
  if (result.failed) throw vcl::EOleError(result.error);
}

}  // namespace kv
