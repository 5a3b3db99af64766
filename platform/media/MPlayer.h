// TMediaPlayer: the platform's media player, a row of buttons (play, pause, stop, next,
// previous, step, back, record, eject; VisibleButtons chooses) over one media device that
// plays a file. Every operation raises EMCIDeviceError when the device cannot do it. The
// device and the widget are under qt/.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "vcl/Controls.h"

namespace media {

class EMCIDeviceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
using TButtonSet = vcl::TSet<TMPBtnType>;

class MediaDevice;  // under qt/
struct MediaDeviceDeleter {
  void operator()(MediaDevice* device) const;
};

class TMediaPlayer : public vcl::TWinControl {
public:
  KV_CLASS(TMediaPlayer)
  explicit TMediaPlayer(vcl::TComponent* owner);
  ~TMediaPlayer() override;

  // A native path; Open takes it.
  const std::string& FileName() const { return m_fileName; }
  void SetFileName(const std::string& v) { m_fileName = v; }
  TButtonSet VisibleButtons() const { return m_visible; }
  void SetVisibleButtons(TButtonSet v);

  void Open();
  bool IsOpen() const;
  void Play();   // opens first when needed
  void Stop();
  void Pause();
  void Back();   // a step back
  void Step();   // a step forward
  // The widget reports a person's button.
  void ButtonPressed(TMPBtnType button);

protected:
  std::unique_ptr<vcl::WidgetMirror> CreateMirror() override;

private:
  MediaDevice& Device();
  std::string m_fileName;
  TButtonSet m_visible = {btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject};
  std::unique_ptr<MediaDevice, MediaDeviceDeleter> m_device;
};

}  // namespace media
