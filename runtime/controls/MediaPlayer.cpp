// The media player's commands.
#include "controls/MediaPlayer.h"

#include <exception>

#include "base/AnsiCase.h"
#include "base/WinPath.h"

namespace kv {

const vcl::TMetaClass& TKVMediaPlayer::StaticClass() {
  using M = TKVMediaPlayer;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<M, media::TMediaPlayer>("TKVMediaPlayer").Props({
      vcl::Prop("MediaFile", &M::MediaFile, &M::SetMediaFile),
      vcl::Prop("Order", &M::Order, &M::SetOrder),
  });
  return meta;
}

TKVMediaPlayer::TKVMediaPlayer(vcl::TComponent* owner) : media::TMediaPlayer(owner) {
  SetVisibleButtons({media::btPlay, media::btPause, media::btStop, media::btStep, media::btBack});
}

// SetMediaFile only stores the name, so a new file reaches the device at the next "open" or
// "play".
void TKVMediaPlayer::OpenMediaFile() {
  SetFileName(base::MapWinPath(m_mediaFile));
  Open();
}

void TKVMediaPlayer::SetOrder(const std::string& v) {
  m_order = v;
  const std::string command = base::AnsiLowerCase(v);
  // The guard covers the opening too: when that fails, Play is not reached and the caller sees no
  // error, while Order still keeps the text.
  try {
    if (command == "play") {
      // Each "play" opens the file afresh, also after a "pause".
      OpenMediaFile();
      Play();
    } else if (command == "stop") {
      Stop();
    } else if (command == "pause") {
      Pause();
    } else if (command == "back") {
      Back();
    } else if (command == "step") {
      Step();
    } else if (command == "open") {
      OpenMediaFile();
    }
  } catch (const std::exception&) {
    // The device's failures reach no module, as the platform's player is used here.
  }
}

}  // namespace kv
