// The model text of sendmodel: the header line of a container, one line per described child
// control (last to first), and the focus line. The fields of a description and the kinds of
// controls are those of the thin-client protocol; pictures of windowed controls and images
// are written under DataName and converted to JPEG by rastkonv through the program table.
#pragma once

#include <string>

#include "host/thinclient/ThinClientRules.h"
#include "vcl/Controls.h"
#include "vcl/Strings.h"

namespace kv::thinclient {

struct ModelContext {
  const CharTables& tables;
  const vcl::TStrings& fonts;
  std::string dataName;  // a Windows path prefix, as the program sets it
  std::string dataURL;
  int& pictureCounter;
};

// The kind word of a control in a model; empty for one that is not described.
std::string KindOf(const vcl::TControl& control);
// The 22 fields (without the kind); empty when the control is dropped. The container of a
// model that is a panel gives its parent's position.
std::string DescribeControl(ModelContext& context, const std::string& kind, vcl::TControl& control,
                            std::string data, bool container = false);
// The previous text (each line with CR LF), then the model of the container; the picture
// counter starts at 0.
std::string BuildModel(ModelContext& context, const std::string& kind, vcl::TWinControl& container,
                       const vcl::TStrings& previous, const std::string& data);
// Replaces the lines by the text split at CR LF.
void SetLinesFromText(vcl::TStrings& lines, const std::string& text);

}  // namespace kv::thinclient
