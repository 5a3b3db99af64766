// Send Key of the built-in emulator: a text of characters and key mnemonics played on a
// 5250 screen as its keyboard would. "@E" Enter, "@T" Tab, "@B" Back Tab, "@<" Backspace,
// "@A@E" Field Exit, "@N" New Line, "@R" Reset, "@A@H" System Request, "@A@Q" Attention,
// "@u"/"@v" roll, "@q" End, "@0" Home, "@L" "@U" "@Z" "@V" cursor, "@I" Insert, "@D"
// Delete, "@A@+"/"@A@-" Field+/-, "@H" Help, "@1".."@9" "@a".."@c" PF1-12, "@d".."@o"
// PF13-24, "@@" an at sign; other characters are typed at the cursor. An unknown mnemonic
// is skipped.
#pragma once

#include <string_view>

#include "host/tn5250/DSP5250.h"

namespace kv::hllapi {

// The return code: 0, or 5 when keys met a locked keyboard (what the display does not queue
// is dropped then).
int SendKeys(TDSP5250& d, bool& insertMode, std::string_view keys);

}  // namespace kv::hllapi
