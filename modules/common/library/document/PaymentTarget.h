// The payment target in days read out of a document's free-text payment terms, as the
// dunning runs read it: the net term after a discount term ("8 Tage 2% Skonto, 30 Tage
// netto": 30), else a single term in terms without a percentage ("30 Tage netto": 30), else
// none (0: the caller's default applies). The day word is "Tage", "dage" for documents in
// Dutch; it is found without regard to case. Texts are Windows-1252 bytes; nothing here calls
// a service.
#pragma once

#include <string_view>

namespace kvmod::document {

inline constexpr std::string_view kDayWord = "Tage";
inline constexpr std::string_view kDutchDayWord = "dage";

// The target of the terms with that day word.
int PaymentTargetDays(std::string_view terms, std::string_view dayWord);
// The day word of a document's language (fa_d_sprache).
std::string_view DayWordOf(std::string_view language);

}  // namespace kvmod::document
