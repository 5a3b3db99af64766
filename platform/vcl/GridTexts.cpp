// The data-grid pack's one set of texts (GridTexts.h).
#include "vcl/GridTexts.h"

namespace vcl {

GridTexts& GridIntl() {
  static GridTexts texts;
  return texts;
}

}  // namespace vcl
