// The wake socket over QLocalServer.
#include <sys/stat.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

#include "vcl/Forms.h"
#include "vcl/PrivateSockets.h"
#include "vcl/WakeSocket.h"

namespace vcl {

class WakeSocket::Impl {
public:
  explicit Impl(WakeSocket& owner) : m_owner(owner) {
    QObject::connect(&m_server, &QLocalServer::newConnection, [this] { Accept(); });
  }

  bool Listen() {
    if (m_server.isListening()) return true;
    // The process number leads, so that two processes never try the same numbers.
    const long long first = static_cast<long long>(::getpid()) * 1000;
    static long long next = 0;
    for (int tries = 0; tries < 1000; ++tries) {
      const long long number = first + (next++ % 1000);
      const auto path = PathOf(number);
      if (!path) return false;
      struct stat st {};
      if (::lstat(path->c_str(), &st) == 0) {
        // Left by a process of that number that died, unless someone still listens there.
        if (st.st_uid != ::getuid() || !S_ISSOCK(st.st_mode)) continue;
        QLocalSocket probe;
        probe.connectToServer(QString::fromLocal8Bit(path->c_str()));
        if (probe.waitForConnected(200)) continue;
        ::unlink(path->c_str());
      }
      m_server.setSocketOptions(QLocalServer::UserAccessOption);
      if (m_server.listen(QString::fromLocal8Bit(path->c_str()))) {
        m_number = number;
        m_path = *path;
        return true;
      }
    }
    return false;
  }

  void Accept() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
      const bool ours = PeerIsSameUser(socket->socketDescriptor());
      socket->abort();
      socket->deleteLater();
      if (ours && m_owner.onWake) m_owner.onWake();
    }
  }

  ~Impl() {
    if (m_server.isListening()) m_server.close();
  }

  WakeSocket& m_owner;
  QLocalServer m_server;
  long long m_number = 0;
  std::string m_path;

  static std::optional<std::string> PathOf(long long number) {
    const auto dir = PrivateSocketDirectory("jobs");
    if (!dir) return std::nullopt;
    return *dir + "/" + std::to_string(number);
  }
};

WakeSocket::WakeSocket() {
  Application().Initialize();  // the server's notifier needs the toolkit's loop
  m_impl = std::make_unique<Impl>(*this);
}
WakeSocket::~WakeSocket() = default;
bool WakeSocket::Listen() { return m_impl->Listen(); }
bool WakeSocket::Listening() const { return m_impl->m_server.isListening(); }
long long WakeSocket::Number() const { return m_impl->m_number; }
std::string WakeSocket::Path() const { return m_impl->m_path; }
std::optional<std::string> WakeSocket::PathOf(long long number) { return Impl::PathOf(number); }

}  // namespace vcl
