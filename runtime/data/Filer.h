// TKVFiler: byte-wise access to one file for module code. The exports and INI files of the
// application are written and read through it ("Schreibe" after setting Buffer).
#pragma once

#include "vcl/Classes.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace kv {

class TKVFiler : public vcl::TComponent {
public:
  KV_CLASS(TKVFiler)
  explicit TKVFiler(vcl::TComponent* owner);
  // Closes an open file without the explicit flush to disk.
  ~TKVFiler() override;

  // "readuntil <delimiter>", "read <n>", "write"; "Datei nicht geöffnet" while inactive.
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  std::string KVFileName() const { return m_fileName; }
  void SetKVFileName(const std::string& name);
  std::string FileMode() const { return m_modeText; }
  void SetFileMode(const std::string& mode);
  bool Active() const { return m_file != nullptr; }
  // Opening failures go to the standard error box and leave the component inactive.
  void SetActive(bool on);
  std::string Buffer() const { return m_buffer; }
  void SetBuffer(const std::string& text) { m_buffer = text; }
  // -1 while inactive.
  int Pos() const;
  void SetPos(int position);
  int CharCount() const;
  void SetCharCount(int);

  void Loaded() override;

private:
  enum class Mode { Read, Write, ReadWrite, Create };
  void Open();
  void Close(bool flush);
  void ReadUntil(const std::string& arguments);
  void Read(const std::string& arguments);
  void Write();
  // Switches the stream between reading and writing, as update streams require.
  void PrepareRead();
  void PrepareWrite();
  std::string NativeName() const;

  std::string m_order;
  std::string m_fileName;
  std::string m_modeText;
  Mode m_mode = Mode::Read;
  std::string m_buffer;
  std::FILE* m_file = nullptr;
  // Kept here: asking the stream would cost a system call per command.
  std::int64_t m_position = 0;
  bool m_writing = false;
  bool m_wantActive = false;
};

}  // namespace kv
