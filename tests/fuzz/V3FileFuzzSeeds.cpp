// Writes intact version-3 files as the seed corpus of fuzz_v3file.
#include "runtime/data/V3CustomerFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  using namespace kv::v3::fixture;
  const std::string dir = argv[1];
  SaveFile(dir + "/customers.dat", WriteFile(CustomerFileContent()));
  SaveFile(dir + "/customers-chained.dat", WriteFile(CustomerFileContent(1)));
  FileContent small;
  small.records = {Alpha("AB", 4), Alpha("AC", 4), Alpha("AB", 4)};
  small.indexes = {{0, 4}, {1, 2}};
  SaveFile(dir + "/small.dat", WriteFile(small));
  return 0;
}
