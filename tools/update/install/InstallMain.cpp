// tovinstall: the installation step before the first database update (Install.h).
//   tovinstall <table rows> [--metafile <alias>] [--shared <alias>] [--local <alias>] [--user <name>]
// The aliases come from the engine configuration named by KV_ENGINE_CONFIG, else kvdb.cfg in
// the working directory. With --user the password is read from the first line of standard
// input, never from the command line.
#include <fstream>
#include <iostream>
#include <sstream>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineConfig.h"
#include "install/Install.h"

namespace {

int Usage() {
  std::cerr << "Aufruf: tovinstall <Tabellenbeschreibung> [--metafile <Alias>] [--shared <Alias>] [--local <Alias>]"
               " [--user <Name>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) return Usage();
  kv::install::Aliases aliases;
  std::string user;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--metafile") aliases.metafile = argv[i + 1];
    else if (option == "--shared") aliases.shared = argv[i + 1];
    else if (option == "--local") aliases.local = argv[i + 1];
    else if (option == "--user") user = argv[i + 1];
    else return Usage();
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw kv::install::InstallError(std::string("Datei \"") + argv[1] + "\" nicht lesbar");
    std::ostringstream text;
    text << in.rdbuf();
    const auto entries = kv::install::ReadTableEntries(text.str());
    const char* named = std::getenv("KV_ENGINE_CONFIG");
    db::Session session(db::EngineConfig::Load(named != nullptr && *named != '\0' ? named : "kvdb.cfg"));
    if (!user.empty()) {
      std::string password;
      std::getline(std::cin, password);
      for (const std::string& alias : {aliases.metafile, aliases.shared, aliases.local}) {
        db::Database& database = session.GetDatabase(alias);
        database.SetParam("USER NAME", user);
        database.SetParam("PASSWORD", password);
      }
    }
    for (const std::string& table : kv::install::Install(session, entries, aliases)) std::cout << "angelegt " << table << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "tovinstall: " << e.what() << "\n";
    return 1;
  }
}
