#include "core/DebugServices.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/AnsiCase.h"
#include "base/TempFiles.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/PropertyServices.h"
#include "core/ServiceTable.h"
#include "core/StrUtils.h"
#include "core/UpperLayers.h"

namespace kv {
namespace {

// The separator counts only outside double quotes.
bool SeparatorOutsideQuotes(std::string_view line, std::string_view separator) {
  const std::size_t at = Lower(line).find(separator);
  if (at == std::string_view::npos) return false;
  std::size_t quotes = 0;
  for (std::size_t i = 0; i < at; ++i) quotes += line[i] == '"';
  return quotes % 2 == 0;
}

std::string Separator(std::string_view line) {
  const std::string lower = Lower(line);
  if (lower.find(" von ") != std::string::npos) return " von ";
  if (lower.find(" of ") != std::string::npos) return " of ";
  return {};
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int DebugInfos() {
  try {
    if (!DebugFilesEnabled()) return 0;
    const std::string path = DebugInfoFile();
    if (!std::ifstream(path).good()) return 0;
    std::string answers;
    for (const std::string& line : ReadLines(path)) answers += AnswerDebugRequest(line) + "\r\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << answers;
  } catch (...) {
    // A debugger's request never disturbs the program.
  }
  return 0;
}

int DebugValues() {
  try {
    if (!DebugFilesEnabled()) return 0;
    const std::vector<std::string> lines = ReadLines(DebugValuesFile());
    if (!lines.empty()) ApplyDebugValue(lines.front());
  } catch (...) {
    // Whatever goes wrong is dropped.
  }
  return 0;
}

void CheckQuelle() { DebugInfos(); }

}  // namespace


bool DebugFilesEnabled() {
  const char* setting = std::getenv("KV4_DEBUG_FILES");
  return setting && std::string_view(setting) == "1";
}

std::string DebugInfoFile() { return base::RunTempDirectory() + "/Info.dbg"; }
std::string DebugValuesFile() { return base::RunTempDirectory() + "/InfoVal.dbg"; }

std::string AnswerDebugRequest(std::string_view line) {
  const std::string s = Separator(line);
  std::string rest(line);
  if (s.empty() || !SeparatorOutsideQuotes(line, s)) {
    const std::string word = NextWord(rest);
    const std::optional<DebugVariable> variable = Layers().DebugVariableOf(word);
    if (!variable) return word + " ist nicht bekannt";
    std::string value = variable->value;
    ReplaceAll(value, "\r\n", " ... ");
    return variable->name + ": " + (variable->isText ? "\"" + value + "\"" : value);
  }
  const std::string p = NextWord(rest);
  NextWord(rest);
  const std::string k = NextWord(rest);
  const std::string head = p + s + k;
  if (p.starts_with('_')) {
    try {
      return head + ": " + DataFieldText(LookUpComponent(nullptr, k), std::string_view(p).substr(1));
    } catch (const std::exception& e) {
      return head + ": " + e.what();
    }
  }
  BoundProperty bound;
  try {
    bound = BindPropertyByName(nullptr, Lower(TranslateToEnglish(p) + "^" + k));
  } catch (const std::exception&) {
    return head + (s == " of " ? " unknown" : " ist nicht bekannt");
  }
  try {
    std::string value = bound.GetValue();
    const vcl::TypeKind kind = bound.ref.prop->kind;
    if (kind == vcl::TypeKind::Integer || kind == vcl::TypeKind::Int64 || kind == vcl::TypeKind::Float)
      return head + ": " + value;
    const std::string lowerP = Lower(p);
    if (lowerP == "color" || lowerP == "position") return head + ": \"" + TranslateToEnglish(Lower(value)) + "\"";
    ReplaceAll(value, "\r\n", "<Ret>");
    return head + ": \"" + value + "\"";
  } catch (const std::exception& e) {
    return head + ": " + e.what();
  }
}

void ApplyDebugValue(std::string_view line) {
  std::string rest(line);
  if (!SeparatorOutsideQuotes(line, " von ")) {
    const std::string word = NextWord(rest);
    const std::string value = rest.size() > 2 ? rest.substr(2) : std::string();
    if (ServiceBodies().SetCharField) ServiceBodies().SetCharField(word.c_str(), value.c_str());
    return;
  }
  const std::string p = NextWord(rest);
  NextWord(rest);
  const std::string k = NextWord(rest);
  std::string value = rest.size() > 2 ? rest.substr(2) : std::string();
  const std::string lowerP = Lower(p);
  if (lowerP == "color" || lowerP == "position") value = TranslateToGerman(value);
  BindPropertyByName(nullptr, Lower(TranslateToEnglish(p) + "^" + k)).SetValue(value);
}

void PlugDebugServices() {
  kv4::ServiceTable& bodies = ServiceBodies();
  bodies.DebugInfos = &DebugInfos;
  bodies.DebugValues = &DebugValues;
  bodies.check___quelle = &CheckQuelle;
}

}  // namespace kv
