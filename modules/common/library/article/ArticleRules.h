// The article rules that depend on texts and numbers alone: when a typed number is tried as a
// barcode, which barcode it stands for, the name a picture hand-off uses, and the box a picture
// is fitted into on the card. Texts are Windows-1252 bytes; nothing here calls a service.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvlib::article {

// Barcodes are assigned from this number on, so a smaller number is never tried as one.
inline constexpr long long kFirstBarcode = 100000;

// A scanned number begins with "ß" or "-": it is tried as a barcode before anything else.
bool ScannedNumber(std::string_view number);
// The barcode a typed number stands for: its first nine digits as a whole number, when that
// is at least kFirstBarcode ("-123456" → 123456, "-12345" → none).
std::optional<long long> BarcodeOf(std::string_view number);

// The picture name of a capture hand-off: a number without letters or digits gives "ARTIKEL".
std::string HandOffName(std::string_view pictureName);

// The picture control's box: the longer side 400 × f, the other in the picture's proportion,
// the right edge at 756 × f. A width or height of 0 counts as 400.
struct PictureBox {
  int left = 0;
  int width = 0;
  int height = 0;
};
PictureBox FitPicture(int width, int height, double factor);
// The card's scale for its pictures: min(screen height / 554, screen width / 789) with zoom,
// else 1.
double PictureFactor(bool zoom, int screenWidth, int screenHeight);

// A component's quantity for a position of `quantity` pieces of the composed article: booked
// out of stock rounded by `round` (the Round service: 3 × 0.5 = 1.5 gives 2), listed in the
// bill-of-materials journal cut toward zero (7 × 0.5 = 3.5 gives 3).
int BookedComponentQuantity(double perUnit, int quantity, double (*round)(double));
int ListedComponentQuantity(double perUnit, int quantity);


}  // namespace kvlib::article
