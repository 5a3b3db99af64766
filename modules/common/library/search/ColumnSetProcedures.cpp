// The gl_sbf_ procedures: each empties its memo and writes its column set, line by line
// (ColumnSets.h); the caller hands the memo to a data file right after.
#include <string>
#include <string_view>

#include "library/LibraryHandles.h"
#include "library/search/ColumnSets.h"
#include "library/search/SearchServices.h"

using namespace kvmod;

namespace {

// The procedure name must be one that FindColumnSet knows, because the set is used at once.
int WriteColumnSet(std::string_view procedure) {
  const kvlib::search::ColumnSet* set = kvlib::search::FindColumnSet(procedure);
  kv4::Component* memo = set->memo == kvlib::search::ColumnMemo::Sbf ? kvlib::V_SBFMemo : kvlib::V_FeldNamen_Memo;
  // The procedures share two memos and newitem appends, so without emptying first the columns of
  // the previous set would stand before the new ones. For the same reason a set lasts only until
  // the next procedure writes to that memo.
  SetProperty("order", memo, "leeren");
  for (const std::string& line : kvlib::search::ColumnLines(*set)) SetProperty("newitem", memo, line.c_str());
  return 0;
}

}  // namespace

// The name serves both as the procedure and, through #name, as the text looked up in the sets, so
// the two cannot differ. A new column set needs its entry there and a line below.
#define KV_COLUMN_SET(name) \
  KV_PROCEDURE(name) { return WriteColumnSet(#name); }

KV_COLUMN_SET(gl_sbf_fa_kw)
KV_COLUMN_SET(gl_sbf_fa_suchen)
KV_COLUMN_SET(gl_sbf_fp_normal)
KV_COLUMN_SET(gl_sbf_fp_normal_1)
KV_COLUMN_SET(gl_sbf_fp_normal_2)
KV_COLUMN_SET(gl_sbf_fp_normal_3)
KV_COLUMN_SET(gl_sbf_fp_normal_4)
KV_COLUMN_SET(gl_sbf_fp_abartikel)
KV_COLUMN_SET(gl_sbf_bp_normal)
KV_COLUMN_SET(gl_sbf_bp_normal_2)
KV_COLUMN_SET(gl_sbf_bp_beartikel)
KV_COLUMN_SET(gl_sbf_ap_normal_1)
KV_COLUMN_SET(gl_sbf_ap_normal_2)
KV_COLUMN_SET(gl_sbf_ap_normal_3)
KV_COLUMN_SET(gl_sbf_ap_normal_4)
KV_COLUMN_SET(gl_sbf_rb_warengruppe)
KV_COLUMN_SET(gl_sbf_rb_artikelrabatt)
KV_COLUMN_SET(gl_sbf_ko_normal)
KV_COLUMN_SET(gl_sbf_ko_suchen)
KV_COLUMN_SET(gl_sbf_er_normal)
KV_COLUMN_SET(gl_sbf_er_suchen)
KV_COLUMN_SET(gl_sbf_gu_normal)
KV_COLUMN_SET(gl_sbf_gu_suchen)
KV_COLUMN_SET(gl_sbf_pa_normal)
KV_COLUMN_SET(gl_sbf_nz_wiedervorlage)
