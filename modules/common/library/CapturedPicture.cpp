// The picture-capture hand-off (CapturedPicture.h).
#include "library/CapturedPicture.h"

#include "library/LibraryHandles.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib {

namespace {

// Setting exists to false is what deletes the file, and it acts on whatever filespec names, so
// filespec has to be set first.
void DeleteFile(const std::string& file) {
  DateiManager.SetProperty("filespec", file.c_str());
  DateiManager.SetBoolProperty("exists", false);
}

// Reads from whatever V_Memo holds at that moment, so the size file must still be loaded there.
int SizeLine(int index) {
  V_Memo.SetIntProperty("itemindex", index);
  return StrToInt(V_Memo.Property("item"));
}

}  // namespace

bool CaptureReady(const std::string& base) { return FileExists(base + ".RDY"); }

CapturedSize TakeCapture(const kvmod::Control& picture, const std::string& base) {
  picture.Order(("LadeDatei " + base + ".BMP").c_str());
  V_Memo.Order("leeren");
  V_Memo.Order(("LadeDatei " + base + ".SIZ").c_str());
  // The marker goes first, so CaptureReady is already false for this base while the other two are
  // being deleted. The sizes are still to be had afterwards, as their lines are in V_Memo.
  for (const char* extension : {".RDY", ".SIZ", ".BMP"}) DeleteFile(base + extension);
  CapturedSize size;
  size.width = SizeLine(0);
  size.height = SizeLine(1);
  return size;
}

}  // namespace kvlib
