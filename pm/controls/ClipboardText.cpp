/*
 * Line ends are converted while the text is in code page 850: before the change to UTF-8 on the
 * way out, after it on the way in.
 */
#include "pm/controls/ClipboardText.h"

#include "pm/base/CodePage850.h"

namespace pm::controls {

std::string ClipboardText::toSystem(std::string_view codePage850) {
    std::string lineFeeds;
    lineFeeds.reserve(codePage850.size());
    for (size_t i = 0; i < codePage850.size(); ++i) {
        bool lineEnd = codePage850.compare(i, 2, "\r\n") == 0;
        // Tests the output, not the input: in CR CR LF the first CR is already there, so the
        // second is kept too.
        bool afterLoneCr = !lineFeeds.empty() && lineFeeds.back() == '\r';
        if (lineEnd && !afterLoneCr) continue;  // the LF that follows is kept
        lineFeeds.push_back(codePage850[i]);
    }
    return base::CodePage850::toUtf8(lineFeeds);
}

std::string ClipboardText::fromSystem(std::string_view utf8) {
    std::string text = base::CodePage850::fromUtf8(utf8, '?');
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines.push_back('\r');
        lines.push_back(text[i]);
    }
    return lines;
}

}  // namespace pm::controls
