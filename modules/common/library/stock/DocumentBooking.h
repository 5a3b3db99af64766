// The stock step of a document save: fa_la_stornieren reverses the document's earlier issues,
// fa_la_abbuchen (fa_la_buchen) books its positions again, with the procedures under them
// (fa_la_artikelpruefen, fa_la_bebuchen, fa_la_summe_stueckliste, fa_la_buchungausfuehren,
// fa_la_buchungenpruefen, fa_la_rueckbuchen), exported by every module that links the
// library, so the quotation and purchase-order programs book the same way.
//
// The procedures decide and read; what they write is collected by the standing step and
// written when it finishes: the booking numbers of all its movements drawn at once from the
// user's block (none: nothing is written), then the reversals, order-stock changes, movement
// rows and stock changes in their order in one transaction on each alias they touch, the
// stock figures changed on the server (AK_D_LAGERBESTAND + n, never read and written back),
// then the messages the procedures had for the user. A failure rolls the whole step back.
// A procedure called while no step stands is a step of its own.
//
//   {
//     kvlib::stock::DocumentStep step;
//     Call(fa_la_stornieren);
//     Call(fa_la_abbuchen);
//     step.Finish();
//   }
#pragma once

namespace kvlib::stock {

class DocumentStep {
public:
  DocumentStep();
  ~DocumentStep();
  DocumentStep(const DocumentStep&) = delete;
  DocumentStep& operator=(const DocumentStep&) = delete;

  // Writes what the procedures collected (see above); a step left without Finish writes
  // nothing. A step made while another stands is part of that one.
  void Finish();

private:
  bool m_own;
};

}  // namespace kvlib::stock
