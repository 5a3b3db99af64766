// A cupsd of a test's own, for tests of printing on real queues: configuration, spool and
// socket in a scratch directory, a queue "Buero" with a PPD of two input slots and the raw
// default queue "Roh". Jobs stay in the spool, where the test reads them back.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/PdfTools.h"

#include "support/ScratchDir.h"

namespace kvtest {

// Latin-1 texts, as the PPD declares; "ü" is one byte.
inline std::string BinPpd(const std::string& slots) {
  return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: German\n"
         "*LanguageEncoding: ISOLatin1\n*PCFileName: \"BUERO.PPD\"\n*Manufacturer: \"Test\"\n"
         "*Product: \"(Buero)\"\n*ModelName: \"Buero\"\n*ShortNickName: \"Buero\"\n*NickName: \"Buero\"\n"
         "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
         "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
         "*cupsFilter: \"application/pdf 0 -\"\n"
         "*OpenUI *PageSize/Papier: PickOne\n*DefaultPageSize: A4\n"
         "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n" +
         slots +
         "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
         "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n";
}

inline const char* const kTwoSlots =
    "*OpenUI *InputSlot/Schacht: PickOne\n*DefaultInputSlot: Tray1\n"
    "*InputSlot Tray1/Zufuhrfach 1: \"<</MediaPosition 0>>setpagedevice\"\n"
    "*InputSlot Tray2/Manuelle Zuf\xfchrung: \"<</MediaPosition 1>>setpagedevice\"\n"
    "*CloseUI: *InputSlot\n";

inline void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The socket is made here and handed over as the service manager would (LISTEN_FDS), so the
// first request waits in its queue until the daemon is ready instead of polling for it.
class PrivateCups {
public:
  // Starts the daemon and points libcups at it (CUPS_SERVER); false when cupsd is missing.
  bool Start() {
    if (!std::filesystem::exists("/usr/sbin/cupsd")) return false;
    const std::string root = dir.Path();
    for (const char* sub : {"ppd", "spool", "cache", "state", "log", "bin/daemon"})
      std::filesystem::create_directories(dir.Path(sub));
    std::filesystem::create_symlink("/usr/lib/cups/daemon/cups-exec", dir.Path("bin/daemon/cups-exec"));
    socketPath = dir.Path("cups.sock");
    // Jobs stay in the spool (PreserveJobFiles), their attributes written at once
    // (DirtyCleanInterval 0); what the queues send goes to /dev/null.
    WriteTextFile(dir.Path("cupsd.conf"), "Listen " + socketPath +
                                              "\nLogLevel warn\nWebInterface No\nBrowsing No\nPreserveJobFiles Yes\n"
                                              "DirtyCleanInterval 0\nDefaultAuthType None\n<Location />\n"
                                              "  Order allow,deny\n  Allow all\n</Location>\n<Policy default>\n"
                                              "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    WriteTextFile(dir.Path("cups-files.conf"),
                  "ServerRoot " + root + "\nServerBin " + root + "/bin\nRequestRoot " + root + "/spool\nTempDir " +
                      root + "/spool\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nErrorLog " + root +
                      "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
                      "/log/page_log\nSandboxing Relaxed\n");
    WriteTextFile(dir.Path("printers.conf"),
                  "<Printer Buero>\nInfo Buero\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\nShared No\n"
                  "</Printer>\n<DefaultPrinter Roh>\nInfo Roh\nDeviceURI file:///dev/null\nState Idle\n"
                  "Accepting Yes\nShared No\n</DefaultPrinter>\n");
    WriteTextFile(dir.Path("ppd/Buero.ppd"), BinPpd(kTwoSlots));

    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) return false;
    socketPath.copy(address.sun_path, socketPath.size());
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 64) != 0) {
      ::close(listener);
      return false;
    }
    const std::string conf = dir.Path("cupsd.conf"), files = dir.Path("cups-files.conf");
    // Spawned, not forked: the test's threads may hold the allocator's lock. The shell's own
    // process id is the daemon's after exec, as LISTEN_PID wants it; the socket becomes fd 3.
    const int handed = ::fcntl(listener, F_DUPFD, 10);
    ::close(listener);
    if (handed < 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, handed, 3);
    const char* argv[] = {"/bin/sh", "-c", "LISTEN_FDS=1 LISTEN_PID=$$ exec \"$0\" -l -c \"$1\" -s \"$2\"",
                          "/usr/sbin/cupsd", conf.c_str(), files.c_str(), nullptr};
    const int spawned = ::posix_spawn(&daemon, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(handed);
    if (spawned != 0) {
      daemon = -1;
      return false;
    }
    ::setenv("CUPS_SERVER", socketPath.c_str(), 1);
    return true;
  }
  ~PrivateCups() {
    if (daemon <= 0) return;
    ::unsetenv("CUPS_SERVER");
    ::kill(daemon, SIGTERM);
    int status = 0;
    ::waitpid(daemon, &status, 0);
  }

  // The documents of the jobs kept in the spool, in job order.
  std::vector<std::filesystem::path> JobDocuments() const {
    std::vector<std::filesystem::path> out;
    for (int job = 1; std::filesystem::exists(Spool(job, 'd')); ++job) out.push_back(Spool(job, 'd'));
    return out;
  }
  // Every line of every page of every job, in the order printed (pdftotext's layout mode).
  std::vector<std::string> PrintedLines() const {
    std::vector<std::string> lines;
    for (const std::filesystem::path& job : JobDocuments())
      for (const std::string& page : PdfPages(job, true))
        for (const std::string& line : PdfPageLines(page)) lines.push_back(line);
    return lines;
  }
  // A job's document ('d') or its attributes ('c').
  std::filesystem::path Spool(int job, char kind) const {
    char name[32];
    std::snprintf(name, sizeof name, kind == 'd' ? "d%05d-001" : "c%05d", job);
    return dir.Path(std::string("spool/") + name);
  }

private:
  ScratchDir dir;
  std::string socketPath;
  pid_t daemon = -1;
};

}  // namespace kvtest
