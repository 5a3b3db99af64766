// Serial ports: a device opened with its line settings, its received bytes, modem lines and
// line errors handed to callbacks on the GUI thread. The devices are qt/QtSerialPort.cpp (Qt
// SerialPort); tests put a device of their own in place through SetSerialDeviceOpener.
//
// COM port numbers map to devices by the [PORTS] rows of kvwin32.cfg (COM1=/dev/ttyS0); a
// number without a row is /dev/ttyS<n - 1>.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vcl {

enum class SerialParity { None, Odd, Even, Mark, Space };
// Software flow control (XOn/XOff): none, on what is received, on what is sent, or both.
enum class SerialSoftFlow { None, Receive, Transmit, Both };

struct SerialSettings {
  int baud = 19200;
  int dataBits = 8;
  int stopBits = 1;
  SerialParity parity = SerialParity::None;
  // Hardware flow: DTR and RTS used for it, DSR and CTS required before sending.
  bool useDtr = false, useRts = false, requireDsr = false, requireCts = false;
  SerialSoftFlow softFlow = SerialSoftFlow::None;
  char xonChar = 17, xoffChar = 19;
};

struct ModemLines {
  bool cts = false, dsr = false, dcd = false, ri = false;
  friend bool operator==(const ModemLines&, const ModemLines&) = default;
};

// Line errors as their codes: what the driver counted since the last look.
enum SerialLineError { kLineOverrun = 1, kLineParity = 2, kLineFraming = 3, kLineBufferOverflow = 4 };

class SerialDevice {
public:
  virtual ~SerialDevice() = default;
  virtual void Apply(const SerialSettings& settings) = 0;
  virtual void SetDtr(bool on) = 0;
  virtual void SetRts(bool on) = 0;
  virtual ModemLines Lines() = 0;
  // Queues the bytes; what the device has not taken yet counts in Queued.
  virtual void Write(std::string_view bytes) = 0;
  virtual std::size_t Queued() const = 0;

  std::function<void(std::string_view bytes)> onData;
  std::function<void(const ModemLines& lines)> onModemChange;
  std::function<void(int error, bool breakReceived)> onLineError;
  // Bytes of the queue were written.
  std::function<void()> onWritten;
  // The device failed or vanished; it is closed and nothing more comes.
  std::function<void(const std::string& message)> onLost;
};

// Opens the device with the settings; none and a German reason when it cannot.
using SerialDeviceOpener =
    std::function<std::unique_ptr<SerialDevice>(const std::string& device, const SerialSettings& settings,
                                                std::string& error)>;
std::unique_ptr<SerialDevice> OpenSerialDevice(const std::string& device, const SerialSettings& settings,
                                               std::string& error);
// Null: the real devices again.
void SetSerialDeviceOpener(SerialDeviceOpener opener);

// The rows of [PORTS]: port number to device.
void SetSerialPortDevices(std::map<int, std::string> devices);
std::string SerialPortDevice(int port);

}  // namespace vcl
