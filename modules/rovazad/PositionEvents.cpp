// The position buttons of the card and its menu entry for delivered positions.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"

using namespace kvmod;

KV_ON(fa_kartei, fa_b_neueposition, Klick) {
  Call(fa_neueposition);
  return 0;
}

KV_ON(fa_kartei, fa_b_poseinfuegen, Klick) {
  Call(fa_positioneinfuegen);
  return 0;
}

KV_ON(fa_kartei, fa_b_positionloeschen, Klick) {
  Call(fa_positionloeschen);
  return 0;
}

KV_ON(fa_kartei, fa_b_positionen, Klick) {
  Call(fa_positionspeichern);
  return 0;
}

KV_ON(fa_kartei, fa_ml_geliefert_entfernen, Klick) {
  Call(fa_posausgeliefert_entfernen);
  return 0;
}
