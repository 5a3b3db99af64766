// The article key and what hangs on it, as every program that looks an article up does it:
// the table positioned on the index "AK_D_ARTIKELINDEX" by the key gl_artikelindexgross makes
// from ak_d_nummer, and a row counted as the article only when its key is exactly the key
// wanted (the nearest row is no match); the stored figures of such a row read without
// touching the record buffer; the picture name and file of an article number.
//
//   ak_d_nummer = "x-200";
//   if (kvlib::article::ReadByNumber()) ...   // Artikel_Satz now holds the row
#pragma once

#include <string>

namespace kvlib::article {

// The text upper-cased by the string manager ("Schreibegross"), which keeps it.
std::string UpperCased(const std::string& text);
// An article number with the key's "Z-Z" behind it, not yet upper-cased: for callers that
// upper-case many at once (the string manager goes byte by byte).
std::string KeyText(const std::string& number);
// The key of an article number as gl_artikelindexgross makes it: KeyText upper-cased.
std::string KeyOf(const std::string& number);

// Artikel_Datei on the nearest row of ak_d_nummer's key (ak_d_artikelindex is set); true
// when that row carries exactly the key.
bool PositionByNumber();
// PositionByNumber, and on a match the row read into Artikel_Satz.
bool ReadByNumber();
// A field of the row Artikel_Datei stands on, as a whole number cut toward zero.
int StoredWhole(const char* field);

// The picture name of an article number: upper-cased, only A-Z, Ä, Ö, Ü, ß and digits kept
// (as gl_nurbuchstaben and gl_ohne_leerzeichen leave it); empty for a number without any of
// them. Numbers such as "AB-1" and "ab1" share one name.
std::string PictureName(const std::string& number);
// Whether an article other than the one of key ak_d_artikelindex has a number of that
// picture name (its file is then theirs as well).
bool PictureSharedWithAnother(const std::string& name);
// v_alias + "AK-BILD\" + name + ".BMP".
std::string PictureFile(const std::string& name);

}  // namespace kvlib::article
