#pragma once

namespace ctiq {

class ViewerWindow;
class MtfWindow;
class SpectrumWindow;

// The hand-offs between the three windows, in one place: the viewer's "Form2", "Form3", "toMTF"
// and "toWS" reach the MTF and spectrum windows, which read the viewer back through its link.
// A failing hand-off shows its message over the viewer, as the viewer's own handlers do.
void wireWindows(ViewerWindow& viewer, MtfWindow& mtfWindow, SpectrumWindow& spectrumWindow);

}  // namespace ctiq
