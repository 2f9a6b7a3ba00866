// Text crossing between the program and the system clipboard. Inside, texts are code page 850
// with CR LF line ends; the system clipboard holds UTF-8 with LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace pm::controls {

class ClipboardText {
  public:
    // Every CR LF becomes LF; a lone CR stays as it is.
    static std::string toSystem(std::string_view codePage850);
    // Every line end (LF, or CR LF as other programs write it) becomes CR LF; characters the
    // code page lacks become '?'.
    static std::string fromSystem(std::string_view utf8);
};

}  // namespace pm::controls
