/*
 * Reads the fields of a Paradox table through pxlib, together with the values of its first record
 * as text. The header check works on raw bytes and is not called by the reader, so a caller that
 * wants cut or foreign files refused has to ask it first. The reader walks the fields in order,
 * maps each type and cuts the value out of the record buffer by a running offset. The values get
 * the same text forms as those of the in-memory record, and failures leave as EFilerError.
 */
#include "data/ParadoxTable.h"

#include "base/ByteReader.h"
#include "data/MemDataSet.h"
#include "vcl/Exceptions.h"

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kv {

namespace {

// Days from 1.1.0001 (Paradox dates) to 30.12.1899 (day 0 of a TDateTime).
constexpr double kParadoxDateDelta = 693594;
constexpr double kMsPerDay = 86400000.0;

// pxlib reports through this handler; the last message is kept for the exception.
void KeepError(pxdoc_t*, int, const char* message, void* data) {
  if (data && message) *static_cast<std::string*>(data) = message;
}

// Runs on each way out of ReadParadoxTable once the document exists, also after a failed open.
struct DocDeleter {
  void operator()(pxdoc_t* doc) const {
    PX_close(doc);
    PX_delete(doc);
  }
};

db::TFieldType TypeOf(char pxType) {
  switch (pxType) {
    case pxfAlpha: return db::ftString;
    case pxfDate: return db::ftDate;
    case pxfShort: return db::ftSmallint;
    case pxfLong: return db::ftInteger;
    case pxfCurrency: return db::ftCurrency;
    case pxfNumber: return db::ftFloat;
    case pxfLogical: return db::ftBoolean;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: return db::ftMemo;
    case pxfBLOb:
    case pxfOLE: return db::ftBlob;
    case pxfGraphic: return db::ftGraphic;
    case pxfTime: return db::ftTime;
    case pxfTimestamp: return db::ftDateTime;
    case pxfAutoInc: return db::ftAutoInc;
    case pxfBCD: return db::ftBCD;
    case pxfBytes: return db::ftBytes;
    // An unknown type is no error: the field stays in the list as ftUnknown.
    default: return db::ftUnknown;
  }
}

int SizeOf(const pxfield_t& f, db::TFieldType type) {
  switch (type) {
    case db::ftString:
    case db::ftBytes: return f.px_flen;
    // For BCD the size is the number of decimals, not the length in the record.
    case db::ftBCD: return f.px_fdc;
    case db::ftMemo:
    case db::ftBlob:
    // Ten bytes of the field are the reference to the blob data, so a length of 50 leaves 40.
    case db::ftGraphic: return f.px_flen > 10 ? f.px_flen - 10 : 0;  // the part kept in the record
    default: return 0;
  }
}

// The field's value in the record as text; "" for null and for what has no text form here.
std::string FieldText(pxdoc_t* doc, pxfield_t& f, char* data, db::TFieldType type) {
  const auto text = [&](const db::Value& v) { return ValueText(type, v); };
  // pxlib allocates this buffer for alpha, BCD and memo values. Its content is copied into out,
  // and the one release at the end serves all cases.
  char* str = nullptr;
  long l = 0;
  short s = 0;
  double d = 0;
  char c = 0;
  std::string out;
  switch (f.px_ftype) {
    case pxfAlpha:
      if (PX_get_data_alpha(doc, data, f.px_flen, &str) > 0 && str) out = str;
      break;
    case pxfDate:
      // 1.1.2000 is stored as 730120; less 693594 this is 36526, its day number as a TDateTime.
      if (PX_get_data_long(doc, data, f.px_flen, &l) > 0) out = text(db::Value::Float(static_cast<double>(l) - kParadoxDateDelta));
      break;
    case pxfTime:
      // Milliseconds since midnight become a fraction of a day: 43200000 gives 0.5, which is noon.
      if (PX_get_data_long(doc, data, f.px_flen, &l) > 0) out = text(db::Value::Float(static_cast<double>(l) / kMsPerDay));
      break;
    case pxfTimestamp:
      // A timestamp counts milliseconds from the same start as the dates, so it is brought to days
      // before the difference is taken off: noon of 1.1.2000 gives 730120.5 and then 36526.5.
      if (PX_get_data_double(doc, data, f.px_flen, &d) > 0) out = text(db::Value::Float(d / kMsPerDay - kParadoxDateDelta));
      break;
    case pxfShort:
      if (PX_get_data_short(doc, data, f.px_flen, &s) > 0) out = text(db::Value::Int(s));
      break;
    case pxfLong:
    case pxfAutoInc:
      if (PX_get_data_long(doc, data, f.px_flen, &l) > 0) out = text(db::Value::Int(l));
      break;
    case pxfCurrency:
    case pxfNumber:
      if (PX_get_data_double(doc, data, f.px_flen, &d) > 0) out = text(db::Value::Float(d));
      break;
    case pxfLogical:
      if (PX_get_data_byte(doc, data, f.px_flen, &c) > 0) out = text(db::Value::Bool(c != 0));
      break;
    case pxfBCD:
      if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), f.px_fdc, &str) > 0 && str) {
        // pxlib writes a decimal point, while the text forms here use a comma: "12.50" becomes
        // "12,50".
        out = str;
        for (char& ch : out)
          if (ch == '.') ch = ',';
      }
      break;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: {
      int mod = 0, size = 0;
      // The size is passed along because a memo need not end at its first zero byte.
      if (PX_get_data_blob(doc, data, f.px_flen, &mod, &size, &str) > 0 && str) out.assign(str, static_cast<std::size_t>(size));
      break;
    }
    default: break;  // blobs, graphics and bytes have no text form in a FieldDesc line
  }
  if (str) doc->free(doc, str);
  return out;
}

}  // namespace

bool LooksLikeParadoxTable(std::span<const std::uint8_t> bytes) {
  // Must come first, as the bytes up to offset 0x39 are read below.
  if (bytes.size() < 0x58) return false;
  const std::uint16_t recordSize = base::ReadLe16(bytes.data()), headerSize = base::ReadLe16(bytes.data() + 2);
  const std::uint8_t fileType = bytes[4], version = bytes[0x39];
  // The whole header must be there: pxlib reads a cut one without complaint.
  return recordSize > 0 && headerSize > 0 && headerSize % 0x800 == 0 && bytes.size() >= headerSize &&
         (fileType == 0 || fileType == 2) && version >= 3 && version <= 12;
}

std::vector<ParadoxField> ReadParadoxTable(const std::string& tableFile, const std::string& memoFile) {
  // Declared before the document so that it is destroyed after it: the handler may still write
  // into it while the document is being closed.
  std::string error;
  std::unique_ptr<pxdoc_t, DocDeleter> doc(PX_new3(&KeepError, nullptr, nullptr, nullptr, &error));
  if (!doc) throw vcl::EFilerError("Paradox-Tabelle kann nicht gelesen werden");
  if (PX_open_file(doc.get(), tableFile.c_str()) < 0)
    throw vcl::EFilerError("Paradox-Tabelle kann nicht gelesen werden: " + error);
  (void)PX_set_targetencoding(doc.get(), "CP1252");
  // The result is ignored on purpose of the flow: without a usable memo file the fields are still
  // read.
  if (!memoFile.empty()) (void)PX_set_blob_file(doc.get(), memoFile.c_str());
  const int count = PX_get_num_fields(doc.get());
  const pxhead_t* head = doc->px_head;
  if (count < 0 || !head) throw vcl::EFilerError("Paradox-Tabelle ohne Felder");
  std::vector<char> record(static_cast<std::size_t>(std::max(head->px_recordsize, 1)));
  // Only record 0 is read; in a table without records each firstText stays empty.
  const bool first = PX_get_num_records(doc.get()) > 0 && PX_get_record(doc.get(), 0, record.data()) != nullptr;
  std::vector<ParadoxField> fields;
  std::size_t offset = 0;
  for (int i = 0; i < count; ++i) {
    pxfield_t* f = PX_get_field(doc.get(), i);
    if (!f) throw vcl::EFilerError("Paradox-Tabelle: Feld " + std::to_string(i + 1) + " fehlt");
    ParadoxField field;
    field.name = f->px_fname ? f->px_fname : "";
    field.type = TypeOf(f->px_ftype);
    field.size = SizeOf(*f, field.type);
    // A field that would reach beyond the record buffer gets no text but is still listed.
    if (first && f->px_flen > 0 && offset + static_cast<std::size_t>(f->px_flen) <= record.size())
      field.firstText = FieldText(doc.get(), *f, record.data() + offset, field.type);
    // The fields lie end to end, so the offset moves on even where no text was taken: lengths 10,
    // 4 and 8 start at 0, 10 and 14.
    offset += static_cast<std::size_t>(std::max(f->px_flen, 0));
    fields.push_back(std::move(field));
  }
  return fields;
}

}  // namespace kv
