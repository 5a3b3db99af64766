// scripts/headless, the session scripts/run starts without a display: its X server admits
// only holders of the session's cookie (another account and a client without the cookie
// are refused), serves the display Xvfb chose itself, runs a window manager, and leaves no
// file behind; an X server that does not start stops the session before the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Runs in the session: what its clients find, one line each, into the file $1. The display
// Xvfb serves is read from the sockets the session's Xvfb (a child of scripts/headless) holds.
constexpr const char* kProbe = R"sh(#!/usr/bin/env bash
exec >"$1"
echo "display $DISPLAY"
xvfb=$(pgrep -P "$PPID" -x Xvfb)
for fd in /proc/"$xvfb"/fd/*; do readlink "$fd"; done | sed -n 's/^socket:\[\([0-9]*\)\]$/\1/p' |
  while read -r inode; do
    awk -v i="$inode" '$7 == i && $8 ~ /\.X11-unix\/X[0-9]+$/ { sub(/.*X/, "", $8); print "xvfb :" $8 }' /proc/net/unix
  done | sort -u
client() {
  if "$@" xdpyinfo >/dev/null 2>&1; then echo angenommen; else echo abgewiesen; fi
}
echo "mit Cookie $(client env)"
echo "fremdes Cookie $(client env XAUTHORITY=/dev/null)"
echo "ohne XAUTHORITY $(client env -u XAUTHORITY HOME=/nonexistent)"
if [[ $(id -u) -eq 0 ]]; then
  echo "anderes Konto $(client setpriv --reuid=65534 --regid=65534 --clear-groups env -u XAUTHORITY HOME=/nonexistent)"
else
  echo "anderes Konto abgewiesen"
fi
if xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then echo "Fenstermanager da"; fi
)sh";

class HeadlessScript : public ::testing::Test {
protected:
  // The session with the probe (or the given program text) as its program.
  kvtest::ProgramRun Session(const std::vector<std::pair<std::string, std::string>>& environment = {},
                             const std::string& program = kProbe, int timeoutSeconds = 120) {
    const std::string probe = scratch.Write("probe", program);
    fs::permissions(probe, fs::perms::owner_all);
    kvtest::RunOptions options;
    options.scripted = false;
    options.arguments = {probe, scratch.Path("befund")};
    options.environment = {{"XDG_RUNTIME_DIR", runtimeDir}};
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    options.timeoutSeconds = timeoutSeconds;
    return kvtest::RunProgram(KV_HEADLESS_SCRIPT, "", options);
  }

  kvtest::ScratchDir scratch;
  std::string runtimeDir = scratch.MakeDir("laufzeit");
};

TEST_F(HeadlessScript, OnlyTheSessionsCookieOpensTheDisplayXvfbChose) {
  fs::permissions(runtimeDir, fs::perms::owner_all);
  const kvtest::ProgramRun run = Session();
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string found = kvtest::ScratchDir::Read(scratch.Path("befund"));
  const std::size_t colon = found.find(':');
  ASSERT_NE(colon, std::string::npos) << found;
  const std::string display = found.substr(colon, found.find('\n') - colon);
  EXPECT_EQ(found, "display " + display + "\nxvfb " + display +
                       "\nmit Cookie angenommen\nfremdes Cookie abgewiesen\nohne XAUTHORITY abgewiesen\n"
                       "anderes Konto abgewiesen\nFenstermanager da\n");
  // The cookie, the password and the session's files went with the session.
  EXPECT_TRUE(fs::is_empty(fs::path(runtimeDir) / "kv4")) << run.errors;
}

// SIGTERM to the script while its program runs on and ignores the signal: the X server
// stops and the session's files go at once, not when the program ends (this one ends once
// the script has gone; a session that waited for it would be killed by the timeout, and
// leave its files).
TEST_F(HeadlessScript, ASignalEndsTheSessionWhileItsProgramRuns) {
  const kvtest::ProgramRun run =
      Session({},
              "#!/usr/bin/env bash\ntrap '' TERM\nxvfb=$(pgrep -P \"$PPID\" -x Xvfb)\n"
              "echo \"$xvfb $(cut -d' ' -f22 /proc/$xvfb/stat)\" >\"$1\"\nkill -TERM \"$PPID\"\n"
              "while kill -0 \"$PPID\" 2>/dev/null; do sleep 0.2; done\n",
              60);
  EXPECT_EQ(run.status, 143) << run.errors;
  // The session's Xvfb, by its pid and start time (its pid may be another process's by now).
  std::istringstream found(kvtest::ScratchDir::Read(scratch.Path("befund")));
  std::string pid, start;
  ASSERT_TRUE(found >> pid >> start) << run.errors;
  std::istringstream now(kvtest::ScratchDir::Read("/proc/" + pid + "/stat"));
  std::vector<std::string> fields{std::istream_iterator<std::string>(now), std::istream_iterator<std::string>()};
  EXPECT_FALSE(fields.size() > 21 && fields[1] == "(Xvfb)" && fields[21] == start) << "Xvfb " << pid << " runs on";
  EXPECT_TRUE(fs::is_empty(fs::path(runtimeDir) / "kv4"));
}

TEST_F(HeadlessScript, AnXServerThatDoesNotStartEndsTheSessionBeforeTheProgram) {
  const std::string bin = scratch.MakeDir("bin");
  scratch.Write("bin/Xvfb", "#!/bin/sh\necho 'Fatal server error: no screens found' >&2\nexit 1\n");
  fs::permissions(bin + "/Xvfb", fs::perms::owner_all);
  const kvtest::ProgramRun run = Session({{"PATH", bin + ":" + std::getenv("PATH")}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("no screens found"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("der virtuelle X-Server (Xvfb) ist nicht gestartet."), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(scratch.Path("befund")));
  EXPECT_TRUE(fs::is_empty(fs::path(runtimeDir) / "kv4"));
}

}  // namespace
