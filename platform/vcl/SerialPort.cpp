#include "vcl/SerialPort.h"

namespace vcl {

std::unique_ptr<SerialDevice> OpenQtSerialDevice(const std::string& device, const SerialSettings& settings,
                                                 std::string& error);

namespace {

SerialDeviceOpener& Opener() {
  static SerialDeviceOpener opener;
  return opener;
}

std::map<int, std::string>& PortDevices() {
  static std::map<int, std::string> devices;
  return devices;
}

}  // namespace

std::unique_ptr<SerialDevice> OpenSerialDevice(const std::string& device, const SerialSettings& settings,
                                               std::string& error) {
  if (Opener()) return Opener()(device, settings, error);
  return OpenQtSerialDevice(device, settings, error);
}

void SetSerialDeviceOpener(SerialDeviceOpener opener) { Opener() = std::move(opener); }

void SetSerialPortDevices(std::map<int, std::string> devices) { PortDevices() = std::move(devices); }

std::string SerialPortDevice(int port) {
  const auto found = PortDevices().find(port);
  if (found != PortDevices().end()) return found->second;
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace vcl
