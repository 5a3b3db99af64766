// The captions of the application's forms fit their controls: every form of the folders
// below is read from its text form and shown offscreen, and each caption it shows (and the
// long ones its module sets) is measured in its control's font at 96 dpi with the installed
// fonts against the room its control leaves for text. A folder more is one line of kFolders.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kvwin32/StartUp.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/Buttons.h"
#include "vcl/Canvas.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Picture.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace controlstest {
namespace {

namespace fs = std::filesystem;

// The folders of modules/ whose forms are held to it.
const char* const kFolders[] = {"hauptmen/forms", "common/forms", "demo/forms", "rovazad/forms", "artikel/forms"};

// Captions a module sets at run time, longer than the form's own: form, control, text.
struct RunTimeCaption {
  const char* form;
  const char* control;
  const char* text;
};
const RunTimeCaption kRunTimeCaptions[] = {
    {"zugangsmodell", "t_zhinweis", "Die Passw\xf6rter stimmen nicht \xfc" "berein!"},
    {"zugangsmodell", "t_zhinweis",
     "Noch kein Benutzer angelegt: Anmeldename und Passwort des ersten Benutzers eingeben."},
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WithoutAccelerator(const std::string& caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// The room a control leaves for its caption on one line, by the widgets' frames and marks;
// 0 for a control whose caption is not measured here.
int TextRoom(vcl::TControl& control, int width) {
  if (auto* button = dynamic_cast<vcl::TBitBtn*>(&control)) {
    const vcl::TBitmap* glyph = button->Glyph();
    return width - 8 - (glyph && glyph->Width() > 0 ? glyph->Width() / std::max(1, button->NumGlyphs()) + 4 : 0);
  }
  if (dynamic_cast<vcl::TButton*>(&control)) return width - 8;
  if (dynamic_cast<vcl::TCheckBox*>(&control) || dynamic_cast<vcl::TRadioButton*>(&control)) return width - 20;
  if (dynamic_cast<vcl::TGroupBox*>(&control)) return width - 16;
  if (auto* panel = dynamic_cast<vcl::TPanel*>(&control)) {
    const int bevels = (panel->BevelOuter() != vcl::bvNone ? 1 : 0) + (panel->BevelInner() != vcl::bvNone ? 1 : 0);
    return width - 2 * (bevels * panel->BevelWidth() + panel->BorderWidth()) - 2;
  }
  if (auto* label = dynamic_cast<vcl::TLabel*>(&control)) return label->AutoSize() && !label->WordWrap() ? 0 : width;
  return 0;
}

class FormCaptions : public ControlsFixture {
protected:
  // The lines a word-wrapping label breaks the text into at that width.
  int WrappedLines(vcl::TCanvas& canvas, const std::string& text, int width) {
    std::istringstream words(text);
    int lines = 0;
    std::string line;
    for (std::string word; words >> word;) {
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && canvas.TextWidth(longer) > width) {
        ++lines;
        line = word;
      } else {
        line = longer;
      }
    }
    return lines + (line.empty() ? 0 : 1);
  }

  // Empty when the text fits, else what is cut.
  std::string Misfit(vcl::TControl& control, const std::string& caption) {
    const std::string text = WithoutAccelerator(caption);
    if (text.empty()) return {};
    const vcl::WidgetState shown = vcl::ProbeWidget(control);
    const int room = TextRoom(control, shown.width);
    if (room == 0 && !dynamic_cast<vcl::TLabel*>(&control)) return {};
    vcl::TBitmap surface;
    surface.SetSize(1, 1);
    vcl::TCanvas& canvas = *surface.Canvas();
    canvas.SetFont(control.Font());
    auto* label = dynamic_cast<vcl::TLabel*>(&control);
    if (label && label->WordWrap()) {
      const int lines = WrappedLines(canvas, text, shown.width);
      const int needed = lines * canvas.TextHeight(text);
      if (needed <= shown.height) return {};
      return "\"" + text + "\" takes " + std::to_string(lines) + " lines, " + std::to_string(needed) + " px of " +
             std::to_string(shown.height);
    }
    if (room == 0) return {};
    const int width = canvas.TextWidth(text);
    if (width <= room) return {};
    return "\"" + text + "\" is " + std::to_string(width) + " px wide, room " + std::to_string(room);
  }

  // Every misfit of the shown controls of the form, "form.control: …".
  std::vector<std::string> Misfits(vcl::TCustomForm& shownForm) {
    std::vector<std::string> misfits;
    for (int i = 0; i < shownForm.ComponentCount(); ++i) {
      auto* control = dynamic_cast<vcl::TControl*>(shownForm.Components(i));
      if (!control || !control->ClassType().FindProp("Caption") || !vcl::ProbeWidget(*control).visible) continue;
      const std::string misfit = Misfit(*control, vcl::GetPropText(*control, "Caption"));
      if (!misfit.empty()) misfits.push_back(shownForm.Name() + "." + control->Name() + ": " + misfit);
    }
    for (const RunTimeCaption& caption : kRunTimeCaptions) {
      if (shownForm.Name() != caption.form) continue;
      auto* control = dynamic_cast<vcl::TControl*>(shownForm.FindComponent(caption.control));
      if (!control) {
        misfits.push_back(shownForm.Name() + "." + caption.control + ": no such control");
        continue;
      }
      vcl::SetPropText(*control, "Caption", caption.text);
      control->SetVisible(true);
      const std::string misfit = Misfit(*control, caption.text);
      if (!misfit.empty()) misfits.push_back(shownForm.Name() + "." + control->Name() + ": " + misfit);
    }
    return misfits;
  }
};

TEST_F(FormCaptions, EveryShownCaptionFitsItsControl) {
  kv::RegisterStreamClasses();
  // Nothing waits for a click: a form that asks something while it is shown fails; the error a
  // data-bound control raises without its program's data files is no caption's matter here.
  vcl::SetMessageDlgHook([](const vcl::MessageDlgRequest& request) {
    ADD_FAILURE() << "message while shown: " << request.message;
    return vcl::mrOk;
  });
  vcl::Application().SetExceptionBox([](const std::string&, const std::string&) {});
  int forms = 0;
  for (const char* folder : kFolders) {
    for (const auto& entry : fs::directory_iterator(fs::path(KV_MODULES_DIR) / folder)) {
      if (entry.path().extension() != ".txt") continue;
      SCOPED_TRACE(entry.path().string());
      std::unique_ptr<vcl::TComponent> loaded;
      try {
        loaded.reset(vcl::ReadComponentStream(vcl::ObjectTextToBinary(ReadText(entry.path()))));
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        continue;
      }
      auto* form = dynamic_cast<vcl::TCustomForm*>(loaded.get());
      if (!form) continue;
      ++forms;
      // A dialog form is read in design state, as the run reads it, and leaves it to be shown.
      form->SetDesigning(false, true);
      form->Show();
      for (const std::string& misfit : Misfits(*form)) ADD_FAILURE() << misfit;
    }
  }
  vcl::SetMessageDlgHook(nullptr);
  vcl::Application().SetExceptionBox(nullptr);
  EXPECT_GT(forms, 20);
}

}  // namespace
}  // namespace controlstest
