// Labels and panels repaint a look they had before from its kept picture: each look they come
// back to paints as it did, and a new look (caption, colours, font, alignment, state, size)
// as a control made with it, more looks than are kept included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

// The pixels of part of the control, painted for that part alone.
std::vector<TColor> PictureOf(TControl& control, const TRect& part) {
  auto picture = CaptureWindowBitmap(control, part);
  std::vector<TColor> pixels;
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) pixels.push_back(picture->Canvas()->Pixel(x, y));
  return pixels;
}

std::vector<TColor> PictureOf(TControl& control) { return PictureOf(control, Rect(0, 0, control.Width(), control.Height())); }

// The pixels of part of a picture of the whole control.
std::vector<TColor> PartOf(const std::vector<TColor>& whole, int width, const TRect& part) {
  std::vector<TColor> pixels;
  for (int y = part.Top; y < part.Bottom; ++y)
    for (int x = part.Left; x < part.Right; ++x) pixels.push_back(whole[y * width + x]);
  return pixels;
}

// What a test does with a label or a panel alike.
struct Kind {
  const char* name;
  std::function<TControl*(TForm&)> make;
  std::function<void(TControl&, const std::string&)> setCaption;
  std::function<void(TControl&, TAlignment)> setAlignment;
  TAlignment alignment;  // the kind's own default
};

template <class T>
Kind KindOf(const char* name) {
  return {name,
          [](TForm& form) {
            auto* c = new T(&form);
            c->SetParent(&form);
            if constexpr (std::is_same_v<T, TLabel>) c->SetAutoSize(false);
            c->SetBounds(10, 10, 200, 22);
            c->SetCaption("Bereit, Sie können");
            return c;
          },
          [](TControl& c, const std::string& caption) { static_cast<T&>(c).SetCaption(caption); },
          [](TControl& c, TAlignment a) { static_cast<T&>(c).SetAlignment(a); },
          std::is_same_v<T, TLabel> ? taLeftJustify : taCenter};
}

TEST(LabelPicture, EachLookPaintsAsBeforeAndANewLookAsANewControl) {
  for (const Kind& kind : {KindOf<TLabel>("label"), KindOf<TPanel>("panel")}) {
    SCOPED_TRACE(kind.name);
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 200);
    TControl* control = kind.make(form);
    form.Show();
    const std::vector<TColor> first = PictureOf(*control);
    const TColor colour = control->Color();
    EXPECT_TRUE(PictureOf(*control) == first) << "painted again";

    struct Change {
      const char* what;
      std::function<void(TControl&)> apply, undo;
      bool looksOther = true;  // the style's disabled text colour is the enabled one
    };
    const std::vector<Change> changes = {
        {"caption", [&](TControl& c) { kind.setCaption(c, "Das ist der letzte Artikel"); },
         [&](TControl& c) { kind.setCaption(c, "Bereit, Sie können"); }},
        {"caption colour", [](TControl& c) { c.Font()->SetColor(clRed); },
         [](TControl& c) { c.Font()->SetColor(clWindowText); }},
        {"bold", [](TControl& c) { c.Font()->SetStyle({fsBold}); }, [](TControl& c) { c.Font()->SetStyle({}); }},
        {"background", [](TControl& c) { c.SetColor(clYellow); }, [&](TControl& c) { c.SetColor(colour); }},
        {"right aligned", [&](TControl& c) { kind.setAlignment(c, taRightJustify); },
         [&](TControl& c) { kind.setAlignment(c, kind.alignment); }},
        {"disabled", [](TControl& c) { c.SetEnabled(false); }, [](TControl& c) { c.SetEnabled(true); }, false},
        {"wider", [](TControl& c) { c.SetBounds(10, 10, 260, 22); }, [](TControl& c) { c.SetBounds(10, 10, 200, 22); }},
    };
    for (const Change& change : changes) {
      SCOPED_TRACE(change.what);
      change.apply(*control);
      const std::vector<TColor> changed = PictureOf(*control);
      if (change.looksOther) {
        EXPECT_TRUE(changed != first);
      }
      EXPECT_TRUE(PictureOf(*control) == changed) << "the changed look again";
      // The same look on a control that never painted another.
      TControl* made = kind.make(form);
      change.apply(*made);
      EXPECT_TRUE(PictureOf(*made) == changed);
      delete made;
      change.undo(*control);
      EXPECT_TRUE(PictureOf(*control) == first) << "back";
    }
    // A caption shown before more looks than are kept went by, and back to the first.
    for (const char* caption : {"eins", "zwei", "drei"}) {
      kind.setCaption(*control, caption);
      (void)PictureOf(*control);
    }
    kind.setCaption(*control, "eins");
    const std::vector<TColor> again = PictureOf(*control);
    TControl* made = kind.make(form);
    kind.setCaption(*made, "eins");
    EXPECT_TRUE(PictureOf(*made) == again);
    delete made;
    kind.setCaption(*control, "Bereit, Sie können");
    EXPECT_TRUE(PictureOf(*control) == first);
  }
}

// A part painted alone (the contents inside a panel's bevel, which a new caption repaints)
// paints as that part of the whole control does, for more captions in turn than a card line
// shows, and again from its picture when the caption comes back.
TEST(LabelPicture, APartPaintsAsTheWholeDoesThereAndAgainWhenItsCaptionComesBack) {
  const Kind label = KindOf<TLabel>("label"), panel = KindOf<TPanel>("panel");
  Kind lowered = KindOf<TPanel>("lowered panel");
  lowered.make = [make = panel.make](TForm& form) {
    auto* p = static_cast<TPanel*>(make(form));
    p->SetBevelOuter(bvLowered);
    return p;
  };
  const std::vector<std::string> captions = {"Lager-Bestand: 8 Stck",  "Lager-Bestand: 9 Stck",  "Lager-Bestand: 10 Stck",
                                             "Lager-Bestand: 11 Stck", "Verfügbar ist = -7 Stück", "Lager-Bestand: 0 Stck"};
  const std::vector<std::pair<const char*, TRect>> parts = {
      {"inside the bevel", Rect(1, 1, 199, 21)}, {"left half", Rect(0, 0, 100, 22)}, {"middle", Rect(50, 5, 150, 17)}};
  for (const Kind& kind : {label, panel, lowered}) {
    for (const auto& [name, part] : parts) {
      SCOPED_TRACE(std::string(kind.name) + ", " + name);
      TForm form(nullptr);
      form.SetBounds(0, 0, 400, 200);
      TControl* control = kind.make(form);
      form.Show();
      std::vector<std::vector<TColor>> first;
      for (const std::string& caption : captions) {
        kind.setCaption(*control, caption);
        const std::vector<TColor> whole = PictureOf(*control);
        first.push_back(PictureOf(*control, part));
        EXPECT_TRUE(first.back() == PartOf(whole, control->Width(), part)) << caption;
        EXPECT_TRUE(PictureOf(*control) == whole) << caption << " whole after the part";
      }
      EXPECT_TRUE(first[0] != first[4]) << "other captions paint otherwise";
      for (std::size_t i = captions.size(); i-- > 0;) {
        kind.setCaption(*control, captions[i]);
        EXPECT_TRUE(PictureOf(*control, part) == first[i]) << "back to " << captions[i];
      }
    }
  }
}

}  // namespace
