// What the designer's editors reach of parts built elsewhere: the SQL query builder, the page
// editor of a tabbed notebook, the printer lists and the host systems. An empty entry means there is none: the
// SQL and the pages are then edited as string lists, and the device lists are empty. The
// composition root plugs them (RunOptions::designer) and unplugs them with the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vcl {
class TComponent;
}

namespace kv {

struct SqlBuilderRequest;  // EditProperty.h

// On OK the builder's texts replace the data file's.
using SqlBuilder = std::function<bool(SqlBuilderRequest& request)>;
// Changes the notebook's pages at once.
using PageEditor = std::function<void(vcl::TComponent& notebook)>;
// The printers the report printer platform and the class library list.
using PrinterList = std::function<std::vector<std::string>()>;

struct DesignerPlugs {
  SqlBuilder sqlBuilder;
  PageEditor pageEditor;
  PrinterList reportPrinters;
  PrinterList libraryPrinters;
  // The AS/400 systems the host's client knows (AS400Name).
  PrinterList as400Systems;
};

void PlugDesigner(DesignerPlugs plugs);

}  // namespace kv
