#include "forms/DateForm.h"

namespace kv {

using namespace vcl;

const TMetaClass& TBrDateForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TBrDateForm, TForm>("TBrDateForm");
  return meta;
}

TBrDateForm::TBrDateForm(TComponent* owner) : TForm(owner) {
  SetName("BrDateForm");
  SetCaption("Datum setzen");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(362);
  SetClientHeight(220);
  Font()->SetName("MS Sans Serif");
  Font()->SetStyle(TFontStyles{fsBold});
  SetVisible(false);
}

}  // namespace kv
