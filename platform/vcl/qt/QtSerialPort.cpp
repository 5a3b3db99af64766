// Serial devices over QSerialPort, on the GUI thread. Qt tells of received bytes and of
// writes but not of modem line changes, so the lines (and, where the driver keeps them, its
// error counters) are looked at on a short timer.
#include <linux/serial.h>
#include <sys/ioctl.h>

#include <QSerialPort>
#include <QTimer>

#include "vcl/Forms.h"
#include "vcl/SerialPort.h"

namespace vcl {

namespace {

constexpr int kLinePollMs = 50;

QSerialPort::Parity QtParity(SerialParity parity) {
  switch (parity) {
    case SerialParity::Odd: return QSerialPort::OddParity;
    case SerialParity::Even: return QSerialPort::EvenParity;
    case SerialParity::Mark: return QSerialPort::MarkParity;
    case SerialParity::Space: return QSerialPort::SpaceParity;
    case SerialParity::None: break;
  }
  return QSerialPort::NoParity;
}

QSerialPort::DataBits QtDataBits(int bits) {
  switch (bits) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
  }
}

class QtSerialDevice final : public SerialDevice {
public:
  bool Open(const std::string& device, const SerialSettings& settings, std::string& error) {
    m_port.setPortName(QString::fromLocal8Bit(device.c_str()));
    if (!m_port.open(QIODevice::ReadWrite)) {
      error = m_port.errorString().toStdString();
      return false;
    }
    Apply(settings);
    QObject::connect(&m_port, &QSerialPort::readyRead, [this] { Read(); });
    QObject::connect(&m_port, &QSerialPort::bytesWritten, [this](qint64) {
      if (onWritten) onWritten();
    });
    QObject::connect(&m_port, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) { Failed(e); });
    m_hasLines = ::ioctl(static_cast<int>(m_port.handle()), TIOCMGET, &m_lineBits) == 0;
    m_lines = LinesOf(m_lineBits);
    m_hasCounters = ::ioctl(static_cast<int>(m_port.handle()), TIOCGICOUNT, &m_counts) == 0;
    if (m_hasLines || m_hasCounters) {
      QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
      m_poll.start(kLinePollMs);
    }
    return true;
  }

  void Apply(const SerialSettings& s) override {
    m_port.setBaudRate(s.baud);
    m_port.setDataBits(QtDataBits(s.dataBits));
    m_port.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port.setParity(QtParity(s.parity));
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    if (s.useRts || s.requireCts) flow = QSerialPort::HardwareControl;
    else if (s.softFlow != SerialSoftFlow::None) flow = QSerialPort::SoftwareControl;
    m_port.setFlowControl(flow);
  }

  void SetDtr(bool on) override { m_port.setDataTerminalReady(on); }
  void SetRts(bool on) override {
    if (m_port.flowControl() != QSerialPort::HardwareControl) m_port.setRequestToSend(on);
  }
  ModemLines Lines() override { return m_lines; }
  void Write(std::string_view bytes) override {
    m_port.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::size_t Queued() const override { return static_cast<std::size_t>(m_port.bytesToWrite()); }

private:
  static ModemLines LinesOf(int bits) {
    return {(bits & TIOCM_CTS) != 0, (bits & TIOCM_DSR) != 0, (bits & TIOCM_CAR) != 0, (bits & TIOCM_RNG) != 0};
  }

  void Read() {
    const QByteArray bytes = m_port.readAll();
    if (!bytes.isEmpty() && onData) onData(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }

  void Poll() {
    const int fd = static_cast<int>(m_port.handle());
    int bits = 0;
    if (m_hasLines && ::ioctl(fd, TIOCMGET, &bits) == 0 && bits != m_lineBits) {
      m_lineBits = bits;
      m_lines = LinesOf(bits);
      if (onModemChange) onModemChange(m_lines);
    }
    serial_icounter_struct now {};
    if (m_hasCounters && ::ioctl(fd, TIOCGICOUNT, &now) == 0) {
      const serial_icounter_struct was = m_counts;
      m_counts = now;
      const bool brk = now.brk != was.brk;
      int error = 0;
      if (now.overrun != was.overrun) error = kLineOverrun;
      else if (now.parity != was.parity) error = kLineParity;
      else if (now.frame != was.frame) error = kLineFraming;
      else if (now.buf_overrun != was.buf_overrun) error = kLineBufferOverflow;
      if ((error != 0 || brk) && onLineError) onLineError(error, brk);
    }
  }

  void Failed(QSerialPort::SerialPortError e) {
    // Settings a device does not have (a pseudo-terminal's lines) are no failure.
    if (e != QSerialPort::ResourceError && e != QSerialPort::DeviceNotFoundError && e != QSerialPort::ReadError &&
        e != QSerialPort::WriteError)
      return;
    const std::string message = m_port.errorString().toStdString();
    m_poll.stop();
    m_port.close();
    if (onLost) onLost(message);
  }

  QSerialPort m_port;
  QTimer m_poll;
  bool m_hasLines = false, m_hasCounters = false;
  int m_lineBits = 0;
  ModemLines m_lines;
  serial_icounter_struct m_counts{};
};

}  // namespace

std::unique_ptr<SerialDevice> OpenQtSerialDevice(const std::string& device, const SerialSettings& settings,
                                                 std::string& error) {
  Application().Initialize();  // the device's notifiers need the toolkit's loop
  auto port = std::make_unique<QtSerialDevice>();
  if (!port->Open(device, settings, error)) return nullptr;
  return port;
}

}  // namespace vcl
