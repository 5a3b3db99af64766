// The 4GL's media player: the platform's player showing play, pause, stop, step and back,
// with MediaFile (a Windows path) and Order ("play", "stop", "pause", "back", "step",
// "open", lower-cased and not translated). Failures of the device are swallowed.
#pragma once

#include <string>

#include "media/MPlayer.h"

namespace kv {

class TKVMediaPlayer : public media::TMediaPlayer {
public:
  KV_CLASS(TKVMediaPlayer)
  explicit TKVMediaPlayer(vcl::TComponent* owner);
  const std::string& MediaFile() const { return m_mediaFile; }
  void SetMediaFile(const std::string& v) { m_mediaFile = v; }
  const std::string& Order() const { return m_order; }
  // Other texts do nothing.
  void SetOrder(const std::string& v);

private:
  // The device takes the file under its native name; a name that maps nowhere fails.
  void OpenMediaFile();
  std::string m_mediaFile;
  std::string m_order;
};

}  // namespace kv
