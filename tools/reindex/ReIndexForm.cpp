#include "ReIndexForm.h"

#include "ReIndex.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

namespace reindex {

using namespace vcl;

TfrmReIndex::TfrmReIndex(TComponent* owner, db::Session& session, std::string directory)
    : TForm(owner), m_session(session), m_directory(std::move(directory)) {
  SetName("frmReIndex");
  SetCaption("TOV - Index-Reparatur");
  SetBounds(0, 0, 435, 300);
  SetPosition(poScreenCenter);
  SetBorderIcons({biSystemMenu});

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetCaption("");
  Panel1->SetAlign(alTop);
  Panel1->SetHeight(41);
  Panel1->SetBevelOuter(bvLowered);

  btnReIndex = new TBitBtn(this);
  btnReIndex->SetName("btnReIndex");
  btnReIndex->SetParent(Panel1);
  btnReIndex->SetBounds(8, 8, 201, 25);
  btnReIndex->SetCaption("Inde&x-Tabellen neu erstellen");
  btnReIndex->OnClick().Bind(this, "btnReIndexClick", [this](TObject* sender) { btnReIndexClick(sender); });

  btnClose = new TBitBtn(this);
  btnClose->SetName("btnClose");
  btnClose->SetParent(Panel1);
  btnClose->SetBounds(224, 8, 105, 25);
  btnClose->SetCaption("&Schließen");
  btnClose->Font()->SetColor(clBlue);
  btnClose->SetModalResult(mrOk);
  btnClose->OnClick().Bind(this, "btnCloseClick", [this](TObject* sender) { btnCloseClick(sender); });

  Panel2 = new TPanel(this);
  Panel2->SetName("Panel2");
  Panel2->SetParent(this);
  Panel2->SetCaption("");
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvLowered);

  mmoInfo = new TMemo(this);
  mmoInfo->SetName("mmoInfo");
  mmoInfo->SetParent(Panel2);
  mmoInfo->SetAlign(alClient);
  mmoInfo->SetReadOnly(true);
  mmoInfo->Font()->SetName("Arial");
  mmoInfo->SetScrollBars(ssVertical);
  mmoInfo->Lines()->Clear();
}

void TfrmReIndex::btnReIndexClick(TObject*) {
  const auto enableButtons = [this](bool enabled) {
    btnReIndex->SetEnabled(enabled);
    btnClose->SetEnabled(enabled);
  };
  enableButtons(false);
  // After an error too: the user may run it again once the other program let go.
  try {
    RegenerateAllIndexes(m_session, m_directory, mmoInfo->Lines());
  } catch (...) {
    enableButtons(true);
    throw;
  }
  enableButtons(true);
}

void TfrmReIndex::btnCloseClick(TObject*) { Close(); }

}  // namespace reindex
