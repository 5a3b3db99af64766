// The start procedures of the two test programs chain_a and chain_b. Each appends a line to
// the file named by KV_TEST_LOG ("<start form> <the edit field's text>"), so the test sees
// that it ran and with which form. chain_a chains to chain_b the first time and ends the
// second; chain_b chains back, keeping the definitions form. KV_TEST_NEXT, when set, is the
// text chain_a hands to KVStart instead (a file that does not exist); KV_TEST_FAIL makes it
// raise before chaining.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kvjet/chain_a.h"
#include "kvjet/chain_b.h"

using namespace kvmod;

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void Log(const std::string& line) {
  std::ofstream out(Env("KV_TEST_LOG"), std::ios::app);
  out << line << '\n';
}

int LinesLogged() {
  std::ifstream in(Env("KV_TEST_LOG"));
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) ++lines;
  return lines;
}

std::string Jet(const char* program) { return Env("KV_TEST_DIR") + "/" + program + ".jet DEFINITIONEN"; }

}  // namespace

KV_START(chain_a) {
  Log(std::string("chain_a ") + chain_a.e_name.Text());
  if (LinesLogged() > 1) return 0;
  if (!Env("KV_TEST_FAIL").empty()) GetIntField("v_fehlt");  // raises: no such variable here
  const std::string next = Env("KV_TEST_NEXT").empty() ? Jet("chain_b") : Env("KV_TEST_NEXT");
  KVStart(next.c_str());
  return 0;
}

KV_START(chain_b) {
  // The module's other start procedure, named in upper case, is found by GetFuncPointer.
  Log(std::string("chain_b ") + chain_b.e_name.Text() + (!chain_a.e_name.Bound() ? " ohne_a" : "") +
      (GetFuncPointer("CHAIN_A") != nullptr && GetFuncPointer("chain_a___fehlt") == nullptr ? " func" : ""));
  KVStart(Jet("chain_a").c_str());
  return 0;
}
