// Sortwerk's one window: two buttons above the log of the tables whose indexes were rebuilt.
#pragma once

#include "vcl/Forms.h"

#include <string>

namespace db {
class Session;
}
namespace vcl {
class TBitBtn;
class TMemo;
class TPanel;
}  // namespace vcl

namespace reindex {

class TfrmReIndex : public vcl::TForm {
public:
  // directory: the database whose tables a run rebuilds, with its trailing separator.
  TfrmReIndex(vcl::TComponent* owner, db::Session& session, std::string directory);

  vcl::TPanel* Panel1 = nullptr;
  vcl::TBitBtn* btnReIndex = nullptr;
  vcl::TBitBtn* btnClose = nullptr;
  vcl::TPanel* Panel2 = nullptr;
  vcl::TMemo* mmoInfo = nullptr;

private:
  void btnReIndexClick(vcl::TObject* sender);
  void btnCloseClick(vcl::TObject* sender);

  db::Session& m_session;
  std::string m_directory;
};

}  // namespace reindex
