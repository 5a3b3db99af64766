// A stand-in of the main menu HAUPTMEN for the tests of the programs it calls: it stands at
// the bottom of the program stack and chains to the program named in v_alpha5, keeping the
// forms a main menu keeps (GL_Hintergrund only while its background is on).
#include "kvjet/hauptmen_standin.h"
#include "library/Chain.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_START(hauptmen_main) {
  v_jet = v_hintergrund ? ".JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund" : ".JET DEFINITIONEN GL_NA_Fenster";
  const Str program(v_alpha5);
  kvlib::ChainTo("HAUPTMEN", program);
  return 0;
}
