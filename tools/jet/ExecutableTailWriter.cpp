// Writer of the executable's tail.
#include "jet/ExecutableTailWriter.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "jet/JetError.h"
#include "core/ExecutableTail.h"

namespace kv::jet {
namespace {

void PutBlock(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> block, const char* what) {
  if (block.size() > std::numeric_limits<std::uint32_t>::max())
    throw JetError(std::string(what) + " ist größer als 4 GB");
  out.insert(out.end(), block.begin(), block.end());
  const auto size = static_cast<std::uint32_t>(block.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> MakeExecutableTail(std::span<const std::uint8_t> keywordList,
                                             std::span<const std::uint8_t> project) {
  std::vector<std::uint8_t> out;
  out.reserve(project.size() + keywordList.size() + 2 * kTailLengthSize + kTailTrailerSize);
  PutBlock(out, project, "Projekt");
  PutBlock(out, keywordList, "Schlüsselwortliste");
  out.insert(out.end(), kTailTrailerSize, 0);
  return out;
}

void AttachExecutableTail(const std::string& executable, const std::string& output,
                          std::span<const std::uint8_t> keywordList, std::span<const std::uint8_t> project) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(output, ec) && fs::equivalent(executable, output, ec))
    throw JetError("Ausgabe \"" + output + "\" ist das Programm selbst");
  const auto tail = MakeExecutableTail(keywordList, project);
  fs::copy_file(executable, output, fs::copy_options::overwrite_existing, ec);
  if (ec) throw JetError("Programm \"" + executable + "\" kann nicht nach \"" + output + "\" kopiert werden: " + ec.message());
  std::ofstream out(output, std::ios::binary | std::ios::app);
  out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
  out.close();
  if (!out) throw JetError("\"" + output + "\" kann nicht geschrieben werden");
}

}  // namespace kv::jet
