// The media player's state and its table; the device is under qt/.
#include "media/MPlayer.h"

namespace media {

const vcl::TMetaClass& TMediaPlayer::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TMediaPlayer, vcl::TWinControl>("TMediaPlayer").Props({
      vcl::Prop("FileName", &TMediaPlayer::FileName, &TMediaPlayer::SetFileName),
  });
  return meta;
}

TMediaPlayer::TMediaPlayer(vcl::TComponent* owner) : vcl::TWinControl(owner) { SetBounds(0, 0, 253, 30); }

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::SetVisibleButtons(TButtonSet v) {
  m_visible = v;
  Sync(vcl::Aspect::Specific);
}

void TMediaPlayer::ButtonPressed(TMPBtnType button) {
  switch (button) {
    case btPlay: return Play();
    case btPause: return Pause();
    case btStop: return Stop();
    case btStep:
    case btNext: return Step();
    case btBack:
    case btPrev: return Back();
    case btRecord:
    case btEject: return;
  }
}

}  // namespace media
