// The media device over Qt Multimedia and the player's widget, a row of tool buttons.
#include <algorithm>
#include <iterator>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include "media/MPlayer.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtMirror.h"

namespace media {

// One step of Back and Step.
constexpr qint64 kStepMs = 1000;

class MediaDevice {
public:
  // Without a sound device Qt's FFmpeg renderer writes into a sink that never opened and
  // crashes in its own thread: such a machine plays without sound.
  MediaDevice() {
    if (!QMediaDevices::audioOutputs().isEmpty()) m_player.setAudioOutput(&m_audio);
  }

  bool IsOpen() const { return m_open; }

  void Open(const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    if (fileName.empty() || !QFileInfo(name).isFile())
      throw EMCIDeviceError("Die Mediendatei " + fileName + " wurde nicht gefunden");
    m_player.setSource(QUrl::fromLocalFile(name));
    if (m_player.error() != QMediaPlayer::NoError) throw EMCIDeviceError(m_player.errorString().toStdString());
    m_open = true;
  }
  void Play() {
    RequireOpen();
    m_player.play();
  }
  void Stop() {
    RequireOpen();
    m_player.stop();
  }
  void Pause() {
    RequireOpen();
    m_player.pause();
  }
  void Move(qint64 delta) {
    RequireOpen();
    m_player.setPosition(std::max<qint64>(0, m_player.position() + delta));
  }

private:
  void RequireOpen() const {
    if (!m_open) throw EMCIDeviceError("Das Mediengerät ist nicht geöffnet");
  }

  // The application exists before the first Qt object. The FFmpeg backend plays on its own;
  // the GStreamer one crashes where GStreamer's plugins are missing.
  struct ApplicationReady {
    ApplicationReady() {
      if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
      vcl::Application().Initialize();
    }
  } m_ready;
  QAudioOutput m_audio;  // outlives the player, which uses it to the end
  QMediaPlayer m_player;
  bool m_open = false;
};

void MediaDeviceDeleter::operator()(MediaDevice* device) const { delete device; }

MediaDevice& TMediaPlayer::Device() {
  if (!m_device) m_device.reset(new MediaDevice);
  return *m_device;
}

bool TMediaPlayer::IsOpen() const { return m_device && m_device->IsOpen(); }
void TMediaPlayer::Open() { Device().Open(m_fileName); }
void TMediaPlayer::Play() {
  if (!IsOpen()) Open();
  Device().Play();
}
void TMediaPlayer::Stop() { Device().Stop(); }
void TMediaPlayer::Pause() { Device().Pause(); }
void TMediaPlayer::Back() { Device().Move(-kStepMs); }
void TMediaPlayer::Step() { Device().Move(kStepMs); }

namespace {

class MediaPlayerMirror : public vcl::QtMirror {
public:
  explicit MediaPlayerMirror(TMediaPlayer& player)
      : vcl::QtMirror(player, new QWidget(vcl::ParentWidget(player))), m_player(player) {
    auto* row = new QHBoxLayout(m_widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    static constexpr QStyle::StandardPixmap kIcons[] = {
        QStyle::SP_MediaPlay,         QStyle::SP_MediaPause,        QStyle::SP_MediaStop,
        QStyle::SP_MediaSkipForward,  QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekForward,
        QStyle::SP_MediaSeekBackward, QStyle::SP_DialogYesButton,   QStyle::SP_DialogOpenButton};
    for (int i = 0; i < static_cast<int>(std::size(kIcons)); ++i) {
      auto* button = new QToolButton(m_widget);
      button->setIcon(m_widget->style()->standardIcon(kIcons[i]));
      row->addWidget(button);
      m_buttons[i] = button;
      const auto kind = static_cast<TMPBtnType>(i);
      QObject::connect(button, &QToolButton::clicked, [this, kind] {
        vcl::CallHandler([&] { m_player.ButtonPressed(kind); });
      });
    }
  }

protected:
  void SyncSpecific() override {
    for (int i = 0; i < static_cast<int>(std::size(m_buttons)); ++i)
      m_buttons[i]->setVisible(m_player.VisibleButtons().Contains(static_cast<TMPBtnType>(i)));
  }

private:
  TMediaPlayer& m_player;
  QToolButton* m_buttons[9] = {};
};

}  // namespace

std::unique_ptr<vcl::WidgetMirror> TMediaPlayer::CreateMirror() { return std::make_unique<MediaPlayerMirror>(*this); }

}  // namespace media
