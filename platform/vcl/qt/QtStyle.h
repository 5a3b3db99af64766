// The widget style of the run: the toolkit's own, with the panels that every edit repaints
// drawn once per look and then copied.
#pragma once

namespace vcl {

// Puts the style in place; called once, before the first widget exists.
void InstallWidgetStyle();

}  // namespace vcl
