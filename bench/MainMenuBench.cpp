// The main menu's return road, through tov in a scratch installation (SQLite) with the
// customer program's stand-in as KUNDEN.JET, which returns at once; every run logs in first:
//   MenuReturnRoad   the "Kunden" button, the chain into the stand-in, its return and the
//                    menu's return road up to the enabled menu (per round): a run of
//                    kRoundsPerRun rounds less a run of none, divided by kRoundsPerRun.
// Its baseline is bench_system_start's BM_BareChain, the run-time's chain round on the same
// kind of installation.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "ProgramInstallation.h"

namespace {

constexpr int kRoundsPerRun = 10;
constexpr const char* kMenuBenchPassword = "Bank-Menue-1";

kvbench::InstallationOptions MenuOptions() {
  kvbench::InstallationOptions options;
  options.stem = "mainmenu_bench";
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_KUNDEN_JET, "KUNDEN.JET"}};
  options.password = kMenuBenchPassword;
  return options;
}

class MenuInstallation : public kvbench::ProgramInstallation {
public:
  MenuInstallation()
      : ProgramInstallation(MenuOptions()) {}

  double Run(const std::string& script) const { return RunScript(script, true); }
};

void BM_MenuReturnRoad(benchmark::State& state) {
  try {
    MenuInstallation installation;
    const std::string prefix = installation.LoginSteps() + "set var v_alpha5 ZURUECK\n";
    std::string script = prefix;
    for (int i = 0; i < kRoundsPerRun; ++i) script += "click hauptmenue___hm_b_kunden\n";
    installation.Run(prefix);
    for (auto _ : state) {
      const double none = installation.Run(prefix);
      const double all = installation.Run(script);
      state.SetIterationTime((all - none) / kRoundsPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_MenuReturnRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
