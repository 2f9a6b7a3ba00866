/*
 * Parses library text line by line into panels, paragraphs and spans, and stops at the first
 * error. Panels are built in place at the back of panels_, and paragraphOpen_ tells whether the
 * next text line continues the last paragraph. Links may point forward, so each is noted in links_
 * while reading and given its target only after the last line. Every check reports through
 * failAt(), which stores the error and returns false, so that callers can pass the failure
 * straight up.
 */
#include "pm/help/HelpSourceParser.h"

#include <algorithm>
#include <charconv>

namespace pm::help {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Splits off the first blank-separated word.
std::string_view nextWord(std::string_view& text) {
    // The rest is left trimmed as well, so a caller can test it for being empty: "12 copy" gives
    // "12" and leaves "copy". With no word left the result is empty.
    text = trimmed(text);
    size_t end = std::min(text.find_first_of(" \t"), text.size());
    std::string_view word = text.substr(0, end);
    text = trimmed(text.substr(end));
    return word;
}

std::optional<USHORT> panelNumber(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number, so "12a" is refused, as is 70000. Zero is refused because
    // a span's target of 0 stands for plain text.
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF)
        return std::nullopt;
    return USHORT(value);
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isPanelName(std::string_view text) {
    // Starting with a letter keeps names apart from numbers, so a link target can be read in only
    // one way.
    if (text.empty() || !isLetter(text.front())) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // As signed values the code page's upper bytes would be negative and pass for control
        // characters.
        auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

HelpSourceResult HelpSourceParser::parse(std::string_view text) {
    HelpSourceParser parser;
    bool ok = true;
    while (ok && !text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++parser.line_;
        ok = parser.readLine(line);
        // A last line without a line feed is read like the others, and a line feed at the very end
        // adds no empty line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // The order matters: links can only be resolved when all panels are known, and a link without
    // a text borrows a title, which finishPanel() has made sure of for each panel.
    ok = ok && parser.finishPanel() && parser.resolveLinks() && parser.checkRequiredPanels();
    if (!ok) return {std::nullopt, *parser.error_};
    return {HelpLibrary(std::move(parser.panels_)), {}};
}

bool HelpSourceParser::readLine(std::string_view line) {
    if (hasControlCharacter(line)) return fail("control character in the text");
    // A comment line leaves the paragraph open, so text before and after it runs together. Only
    // the first column counts: an indented '#' or ':' is text.
    if (!line.empty() && line.front() == '#') return true;
    if (!line.empty() && line.front() == ':') return directive(line);
    if (trimmed(line).empty()) {
        paragraphOpen_ = false;
        return true;
    }
    if (panels_.empty()) return fail("text before the first :panel line");
    return textLine(line);
}

bool HelpSourceParser::directive(std::string_view line) {
    std::string_view rest = line.substr(1);
    std::string_view word = nextWord(rest);
    if (word == "panel") return startPanel(rest);
    if (word == "title") return setTitle(rest);
    return fail("unknown directive :" + std::string(word) + " (known are :panel and :title)");
}

bool HelpSourceParser::startPanel(std::string_view arguments) {
    // A new panel ends the one before it, whose title can no longer follow.
    if (!finishPanel()) return false;
    std::string_view numberText = nextWord(arguments);
    std::string_view name = nextWord(arguments);
    if (!arguments.empty()) return fail("a :panel line holds a number and at most a name");
    auto number = panelNumber(numberText);
    if (!number) return fail("panel number " + quoted(numberText) + " is not within 1-65535");
    if (!name.empty() && !isPanelName(name))
        return fail("panel name " + quoted(name) +
                    " must start with a letter and hold only letters, digits, '-' and '_'");
    for (size_t i = 0; i < panels_.size(); ++i) {
        if (panels_[i].id == *number)
            return fail("panel number " + std::to_string(*number) + " is already used on line " +
                        std::to_string(panelLines_[i]));
        if (!name.empty() && panels_[i].name == name)
            return fail("panel name " + quoted(name) + " is already used on line " +
                        std::to_string(panelLines_[i]));
    }
    panels_.push_back(HelpPanel{*number, std::string(name), {}, {}});
    // panelLines_ runs parallel to panels_, with the same index for the same panel, so that errors
    // can name the line where a panel began.
    panelLines_.push_back(line_);
    // The first text of the new panel must open a paragraph, because appendText() and appendLink()
    // use the last one without checking that it exists.
    paragraphOpen_ = false;
    return true;
}

bool HelpSourceParser::setTitle(std::string_view text) {
    if (panels_.empty()) return fail(":title before the first :panel line");
    HelpPanel& panel = panels_.back();
    if (!panel.title.empty()) return fail("the panel has a title already");
    text = trimmed(text);
    if (text.empty()) return fail(":title without a text");
    panel.title = std::string(text);
    std::replace(panel.title.begin(), panel.title.end(), '\t', ' ');
    return true;
}

bool HelpSourceParser::textLine(std::string_view line) {
    HelpPanel& panel = panels_.back();
    bool item = line.size() >= 2 && line[0] == '-' && line[1] == ' ';
    if (item) {
        line = line.substr(2);
    } else if (line.front() == '\\') {
        line.remove_prefix(1);
    }
    line = trimmed(line);
    if (item || !paragraphOpen_) {
        panel.paragraphs.push_back(HelpParagraph{item, {}});
        paragraphOpen_ = true;
    } else {
        // The line break inside a paragraph becomes one space. A line after a list item continues
        // that item until a blank line or a new item.
        appendText(" ");
    }
    return appendSpans(line);
}

bool HelpSourceParser::appendSpans(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        if (text.substr(0, 2) == "[[") {
            // Text collected so far goes out before the link to keep the order: "See
            // [[Copying|copy]] now" becomes the spans "See ", "Copying" and " now".
            appendText(plain);
            plain.clear();
            size_t close = text.find("]]", 2);
            if (close == std::string_view::npos) return fail("link not closed with ]] on its line");
            if (!appendLink(text.substr(2, close - 2))) return false;
            text.remove_prefix(close + 2);
        } else if (text.front() == '\\' && text.size() > 1) {
            plain += text[1];
            text.remove_prefix(2);
        } else {
            plain += text.front() == '\t' ? ' ' : text.front();
            text.remove_prefix(1);
        }
    }
    appendText(plain);
    return true;
}

bool HelpSourceParser::appendLink(std::string_view body) {
    // The last bar divides, so the shown text may hold bars itself: "a|b|copy" shows "a|b" and
    // leads to copy.
    size_t bar = body.rfind('|');
    std::string_view shown = bar == std::string_view::npos ? "" : trimmed(body.substr(0, bar));
    std::string_view target = trimmed(bar == std::string_view::npos ? body : body.substr(bar + 1));
    if (target.empty()) return fail("link without a target panel");
    HelpPanel& panel = panels_.back();
    auto& spans = panel.paragraphs.back().spans;
    spans.push_back(HelpSpan{std::string(shown), 0});
    // The place is kept as indexes, since the vectors may move their elements as they grow and a
    // pointer to the span would dangle.
    links_.push_back(PendingLink{panels_.size() - 1, panel.paragraphs.size() - 1, spans.size() - 1,
                                 std::string(target), line_});
    lastSpanIsLink_ = true;
    return true;
}

// Plain text joins the plain span before it, so that a paragraph is as few spans as it has
// links.
void HelpSourceParser::appendText(std::string_view text) {
    if (text.empty()) return;
    auto& spans = panels_.back().paragraphs.back().spans;
    // The flag is needed because an unresolved link has target 0, just like plain text. It may be
    // left over from an earlier paragraph, which is harmless as an empty span list is tested
    // first.
    if (!spans.empty() && !lastSpanIsLink_) {
        spans.back().text += text;
    } else {
        spans.push_back(HelpSpan{std::string(text), 0});
        lastSpanIsLink_ = false;
    }
}

bool HelpSourceParser::finishPanel() {
    if (panels_.empty() || !panels_.back().title.empty()) return true;
    // The error names the :panel line, as the missing title has no line of its own.
    return failAt(panelLines_.back(),
                  "panel " + std::to_string(panels_.back().id) + " has no :title line");
}

bool HelpSourceParser::resolveLinks() {
    for (const PendingLink& link : links_) {
        auto number = panelNumber(link.target);
        auto it = std::find_if(panels_.begin(), panels_.end(), [&](const HelpPanel& p) {
            // A target that reads as a number is compared with numbers only; anything else, 70000
            // included, is looked up as a name.
            return number ? p.id == *number : p.name == link.target;
        });
        if (it == panels_.end())
            return failAt(link.line, "link to " + quoted(link.target) +
                                         ", which is no panel's name or number");
        HelpSpan& span = panels_[link.panel].paragraphs[link.paragraph].spans[link.span];
        span.target = it->id;
        if (span.text.empty()) span.text = it->title;
    }
    return true;
}

bool HelpSourceParser::checkRequiredPanels() {
    for (std::string_view name : HelpLibrary::kRequiredNames) {
        bool found = std::any_of(panels_.begin(), panels_.end(),
                                 [name](const HelpPanel& p) { return p.name == name; });
        if (!found)
            return failAt(line_, "no panel named " + quoted(name) +
                                     "; a library needs the panels index, general, using-help "
                                     "and keys");
    }
    return true;
}

bool HelpSourceParser::fail(std::string message) {
    return failAt(line_, std::move(message));
}

bool HelpSourceParser::failAt(int line, std::string message) {
    error_ = HelpSourceError{line, std::move(message)};
    return false;
}

}  // namespace pm::help
