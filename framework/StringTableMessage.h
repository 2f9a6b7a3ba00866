// Messages whose texts come from the program's string table: a text, or a format filled with
// values, and a caption, shown in a message box over a window.
//
//   StringTableMessage({.textId = 1031, .formatCapacity = 51, .textCapacity = 152,
//                       .captionId = 1030, .captionCapacity = 51},
//                      {FormatArg(findText)})
//       .show(handle_, MB_OK | MB_MOVEABLE);
//
// Each caller states how much of each text it keeps, as its messages have always been cut.
#pragma once

#include <array>
#include <initializer_list>

#include "framework/FormatArg.h"
#include "pm/pmwin.h"

// The string table's text into the buffer, and its length. Without an application there is no
// string table, and without an entry no text: the buffer then holds an empty text and the answer
// is 0. A capacity of 0 leaves the buffer untouched.
LONG loadText(ULONG identifier, PSZ buffer, LONG capacity);

class StringTableMessage {
  public:
    // Capacities count the terminator. With values, the entry textId is a format loaded with
    // formatCapacity and filled into textCapacity; without, it is the text as the table holds
    // it. Capacities beyond the room this object has are cut to that room.
    struct Source {
        ULONG textId = 0;
        LONG formatCapacity = 0;
        LONG textCapacity = 0;
        ULONG captionId = 0;
        LONG captionCapacity = 0;
    };

    explicit StringTableMessage(const Source& source, std::initializer_list<FormatArg> values = {});

    PCSZ text() const { return text_.data(); }
    PCSZ caption() const { return caption_.data(); }

    // The box over the owner, with the style's buttons and icon; answers the button pressed.
    ULONG show(HWND owner, ULONG style) const;

  private:
    static constexpr std::size_t textRoom = 1024;
    static constexpr std::size_t shortTextRoom = 128;

    std::array<char, textRoom> text_{};
    std::array<char, shortTextRoom> caption_{};
};
