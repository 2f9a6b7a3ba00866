/*
 * Turns the reports an Observer receives into lines of text on the stream given to the
 * constructor. Each report method builds its whole line with the small helpers and hands it to
 * write, which drops it unless its category is switched on. categoriesFrom runs beforehand and
 * makes the bit set that write tests. The mutex guards only the output, since the helpers work on
 * their arguments and on local streams.
 */
#include "pm/core/MessageTrace.h"

#include <iomanip>
#include <sstream>
#include <string_view>

#include "pm/core/MessageNames.h"

namespace pm::core {

namespace {

struct CategoryName {
    MessageTrace::Category category;
    std::string_view name;
};

constexpr CategoryName kCategoryNames[] = {{MessageTrace::Messages, "msg"},
                                           {MessageTrace::Input, "input"},
                                           {MessageTrace::Paint, "paint"}};

std::string hex(ULONG value) {
    std::ostringstream out;
    // The prefix goes out first because setw pads only the next item: 0x23 becomes 0x00000023, and
    // longer values are not cut.
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << value;
    return out.str();
}

std::string hex(const void* value) {
    return hex(ULONG(reinterpret_cast<std::uintptr_t>(value)));
}

std::string parameters(MPARAM mp1, MPARAM mp2) {
    return " mp1=" + hex(mp1) + " mp2=" + hex(mp2);
}

std::string target(HWND hwnd, ULONG msg) {
    return hex(hwnd) + ' ' + messageName(msg);
}

// Deeper calls stand further right, so that a nested send shows under the one that made it.
std::string nesting(int depth, char mark) {
    // Depth 1 gives "1> " with no indent, depth 3 gives four spaces and "3> ". The max keeps a
    // depth of 0 from turning into a huge size_t.
    return std::string(size_t(2 * std::max(depth - 1, 0)), ' ') + std::to_string(depth) + mark +
           ' ';
}

const char* howDelivered(const DeliveredMessage& message) {
    if (message.how == Delivery::Posted) return " posted";
    return message.sentByDefaultProcedure ? " sent by defproc" : " sent";
}

std::string area(const RECTL& r) {
    std::ostringstream out;
    out << '(' << r.xLeft << ',' << r.yBottom << ")-(" << r.xRight << ',' << r.yTop << ')';
    return out.str();
}

std::string modifiers(unsigned bits) {
    std::string text;
    // Each word brings its own leading space, so the result can be appended as it is and is empty
    // when none of these bits is set.
    if (bits & display::ModShift) text += " shift";
    if (bits & display::ModCtrl) text += " ctrl";
    if (bits & display::ModAlt) text += " alt";
    return text;
}

std::string describe(const display::InputEvent& e) {
    std::ostringstream out;
    // The base stays hexadecimal until changed, so button numbers print in it too and decimal
    // parts must switch back themselves.
    out << std::hex;
    switch (e.kind) {
        case display::InputKind::MouseMove:
            out << "move";
            break;
        case display::InputKind::ButtonDown:
            out << "button " << e.button << " down";
            break;
        case display::InputKind::ButtonUp:
            out << "button " << e.button << " up";
            break;
        case display::InputKind::Wheel:
            out << "wheel " << std::dec << e.wheel;
            break;
        case display::InputKind::Key:
            out << "key " << (e.keyDown ? "down" : "up") << (e.repeat ? " repeat" : "") << " vk=0x"
                << e.virtualKey << " char=0x" << unsigned(e.character) << " scan=0x"
                << unsigned(e.scanCode);
            return out.str() + modifiers(e.modifiers);
        case display::InputKind::CloseRequested:
            out << "close requested for surface 0x" << e.surface;
            return out.str();
        case display::InputKind::Placed:
            out << "surface 0x" << e.surface << " placed at " << std::dec << e.width << 'x'
                << e.height;
            break;
        case display::InputKind::KeysTaken:
            return "keys taken by another program";
    }
    out << std::dec << " at (" << e.x << ',' << e.y << ')';
    return out.str() + modifiers(e.modifiers);
}

}  // namespace

unsigned MessageTrace::categoriesFrom(const char* names, std::ostream& errors) {
    unsigned categories = 0;
    std::string_view rest = names ? names : "";
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view word = rest.substr(0, comma);
        // Without a comma, word is already the whole remainder, so rest becomes empty and the loop
        // ends.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Empty words are passed over in silence: "msg,,paint" gives 1 | 4 = 5. Spaces are not
        // trimmed, so " paint" would be reported as unknown.
        if (word.empty()) continue;
        bool known = false;
        for (const CategoryName& c : kCategoryNames) {
            if (word == c.name) {
                categories |= c.category;
                known = true;
            }
        }
        if (!known)
            errors << "QUORVANE_TRACE: '" << word
                   << "' is not a trace category (msg, input, paint)\n";
    }
    return categories;
}

void MessageTrace::write(Category category, const std::string& line) {
    if (!(categories_ & category)) return;
    std::string_view name;
    for (const CategoryName& c : kCategoryNames) {
        // Compared for equality, so a caller passes one category, not a combination.
        if (c.category == category) name = c.name;
    }
    std::lock_guard lock(mutex_);
    out_ << name << ' ' << line << '\n';
    // Flushed at once, so that the lines written so far are out even if the program then crashes.
    out_.flush();
}

void MessageTrace::delivering(const DeliveredMessage& m) {
    write(Messages, nesting(m.depth, '>') + target(m.hwnd, m.msg) + howDelivered(m) +
                        parameters(m.mp1, m.mp2));
}

void MessageTrace::delivered(const DeliveredMessage& m, MRESULT result) {
    // Takes the same depth and indent as the matching delivering line, so the '<' stands under its
    // '>' with nested calls between them.
    write(Messages, nesting(m.depth, '<') + target(m.hwnd, m.msg) + " = " + hex(result));
}

void MessageTrace::inputArrived(const display::InputEvent& event) {
    write(Input, describe(event));
}

void MessageTrace::inputQueued(const QMSG& m, bool merged) {
    write(Input, std::string(merged ? "  merged " : "  queued ") + target(m.hwnd, m.msg) +
                     parameters(m.mp1, m.mp2));
}

void MessageTrace::invalidated(HWND hwnd, const RECTL& r) {
    write(Paint, "invalidate " + hex(hwnd) + ' ' + area(r));
}

void MessageTrace::paintBegun(HWND hwnd, const RECTL& r) {
    write(Paint, "begin " + hex(hwnd) + ' ' + area(r));
}

}  // namespace pm::core
