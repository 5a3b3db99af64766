// The fake AS/400 as a program, for trying the terminal by hand: fake5250 <script file>
// prints "port <n>", plays the script to the one terminal that connects, then prints what it
// received (and the failure, if any) and ends.
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "support/fake5250/FakeHost.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Aufruf: fake5250 <Skriptdatei>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "Skriptdatei \"" << argv[1] << "\" nicht lesbar\n";
    return 2;
  }
  std::ostringstream script;
  script << in.rdbuf();
  kvtest::FakeHost host(script.str(), 600000);
  std::cout << "port " << host.Port() << std::endl;
  while (!host.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::cout << host.Transcript();
  if (!host.Failure().empty()) {
    std::cerr << host.Failure() << "\n";
    return 1;
  }
  return 0;
}
