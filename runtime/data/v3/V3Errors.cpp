// Texts of the version-3 reader's error codes, spelt as the reader has always shown them.
#include "data/v3/V3Errors.h"

#include <algorithm>
#include <iterator>

namespace kv {
namespace {

struct ErrorText {
  std::uint16_t code;
  std::string_view text;
};

constexpr ErrorText kErrorTexts[] = {
    {Kv3NoError, "No Error"},
    {Kv3NotOpen, "File not opend"},
    {Kv3AlreadyOpen, "File already open"},
    {Kv3FileMissing, "File not exists"},
    {Kv3CannotOpen, "can not open file in readonly mode"},
    {Kv3HeaderSeek, "can not seek fileposition 0"},
    {Kv3HeaderRead, "can not read HDR"},
    {Kv3HeaderId, "wrong HDR ID"},
    {Kv3InUse, "Database in use or not closed by Kv3 Programm"},
    {Kv3CannotClose, "can not close file"},
    {Kv3AlreadyClosed, "file already closed"},
    {Kv3KinSeek, "Error seek KIN"},
    {Kv3KinRead, "Error reading KIN"},
    {Kv3KinId, "Error wrong KIN ID"},
    {Kv3DescriptorSeek, "Error seek KINAct"},
    {Kv3DescriptorRead, "Error reading KINAct"},
    {Kv3PageSeek, "Error seek KEY"},
    {Kv3PageRead, "Error reading KEY"},
    {Kv3PageEntriesRead, "Error reading KEYList"},
    {Kv3PageChanged, "Error reading KEY - repos datarecord"},
    {Kv3AmbSeek, "Error seek AMB"},
    {Kv3AmbRead, "Error reading AMB"},
    {Kv3AmbPositionSeek, "Error seek AMBList"},
    {Kv3AmbPositionRead, "Error reading AMBList"},
    {Kv3AmbChanged, "Error reading AMB - repos datarecord"},
    {Kv3RecordSeek, "Error seek datarecord"},
    {Kv3RecordLengthRead, "Error reading recordlength"},
    {Kv3RecordRead, "Error reading datarecord"},
    {Kv3RecordChanged, "Error reading next record - repos datarecord"},
    {Kv3ConvertError, "Converterror !"},
    {Kv3FileChanged, "Database changed !"},
};
static_assert(std::size(kErrorTexts) == 31);

}  // namespace

std::string_view Kv3ErrorText(std::uint16_t code) {
  const auto* found = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                   [code](const ErrorText& entry) { return entry.code == code; });
  return found == std::end(kErrorTexts) ? std::string_view("unknown Error !") : found->text;
}

}  // namespace kv
