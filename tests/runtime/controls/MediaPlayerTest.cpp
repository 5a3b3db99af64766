// The media player's commands on a generated WAV file: the device's failures never reach
// the caller, and only the untranslated English words are commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "controls/MediaPlayer.h"
#include "runtime/controls/ControlsFixture.h"

namespace controlstest {
namespace {

// A tenth of a second of silence: 8 kHz, 8 bits, mono PCM.
void WriteWav(const std::filesystem::path& file) {
  const std::uint32_t samples = 800;
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [](std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  };
  std::string wav = "RIFF";
  u32(wav, 36 + samples);
  wav += "WAVEfmt ";
  u32(wav, 16);
  u16(wav, 1);
  u16(wav, 1);
  u32(wav, 8000);
  u32(wav, 8000);
  u16(wav, 1);
  u16(wav, 8);
  wav += "data";
  u32(wav, samples);
  wav.append(samples, static_cast<char>(0x80));
  std::ofstream(file, std::ios::binary) << wav;
}

class MediaPlayer : public ControlsFixture {};

TEST_F(MediaPlayer, CommandsRaiseNothingAndOnlyEnglishWordsAct) {
  WriteWav(dir / "ton.wav");
  auto* player = Make<kv::TKVMediaPlayer>(form, "mp");
  EXPECT_EQ(player->VisibleButtons(), (media::TButtonSet{media::btPlay, media::btPause, media::btStop, media::btStep,
                                                         media::btBack}));
  // Device commands before any file: swallowed.
  for (const char* order : {"stop", "pause", "back", "step"}) EXPECT_NO_THROW(Set(*player, "Befehl", order)) << order;
  Set(*player, "MediaFile", "C:\\ton.wav");
  EXPECT_NO_THROW(Set(*player, "Befehl", "Play"));
  EXPECT_TRUE(player->IsOpen());
  EXPECT_EQ(player->FileName(), (dir / "ton.wav").string());
  for (const char* order : {"pause", "step", "back", "STOP", "open"})
    EXPECT_NO_THROW(Set(*player, "Befehl", order)) << order;
  EXPECT_EQ(Get(*player, "Befehl"), "open");

  auto* other = Make<kv::TKVMediaPlayer>(form, "mp2");
  Set(*other, "MediaFile", "C:\\ton.wav");
  Set(*other, "Befehl", "Schritt");  // no command: not translated, so nothing opens
  EXPECT_FALSE(other->IsOpen());
  Set(*other, "MediaFile", "C:\\fehlt.wav");
  EXPECT_NO_THROW(Set(*other, "Befehl", "play"));
  EXPECT_FALSE(other->IsOpen());
  Set(*other, "MediaFile", "\\\\unbekannt\\share\\ton.wav");
  EXPECT_NO_THROW(Set(*other, "Befehl", "open"));
  EXPECT_FALSE(other->IsOpen());
}

}  // namespace
}  // namespace controlstest
