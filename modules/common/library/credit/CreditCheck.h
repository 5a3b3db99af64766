// The order program's entry into the credit check (gm_bonitaet, CreditCheck.cpp), which its
// fa_bonitaet calls after the save wrote the header: the customer's limit read by exact number
// (0 when there is none); the check run in the mode fa_d_code3 hands in, with its progress on
// the label; or, when the check does not apply, the document left unblocked in memory and in
// FA_DATEI.
#pragma once

namespace kvlib::credit {

void CheckOrderDocument(const char* progressLabel);

}  // namespace kvlib::credit
