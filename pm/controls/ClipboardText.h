// Text crossing between the program and the system clipboard. Inside, texts are code page 850
// with CR LF line ends; the system clipboard holds UTF-8 with LF line ends.
//
// Every text with CR LF line ends comes back byte for byte, lone CRs included: a CR LF that
// follows a lone CR keeps its CR outside, since "CR LF" there would read back as one line end and
// lose the lone CR. A lone LF is a line end too and comes back as CR LF.
#pragma once

#include <string>
#include <string_view>

namespace pm::controls {

class ClipboardText {
  public:
    // A CR LF becomes LF unless a CR comes right before it; everything else stays as it is.
    static std::string toSystem(std::string_view codePage850);
    // A line end (LF, or CR LF as other programs write it) becomes CR LF; characters the code
    // page lacks become '?'.
    static std::string fromSystem(std::string_view utf8);
};

}  // namespace pm::controls
