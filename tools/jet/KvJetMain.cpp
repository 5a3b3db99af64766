// kvjet: our build tool for program files and executable tails (see JetCommands.h).
#include <iostream>

#include "jet/JetCommands.h"

int main(int argc, char** argv) {
  return kv::jet::RunKvJet(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
