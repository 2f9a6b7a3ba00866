// A list box of a dialog template. Its field in a dialog's record depends on the list's style:
//
//   single selection (ListBoxData): the address of the caller's StringList, then the selected
//     index (LIT_NONE for none);
//   LS_MULTIPLESEL (MultipleListBoxData): the address of the StringList, then the address of a
//     selection array: a count followed by that many indexes, or null for no selection.
//
// Reading from the list replaces the list's texts and, with multiple selection, the array: the
// array is allocated with new USHORT[] and the previous one released with delete[]; the caller
// releases the last one. Writing to the list adds the texts in list order and selects as told.
#pragma once

#include "framework/Control.h"
#include "framework/StringList.h"
#include "pm/pmctls.h"

// The fields follow each other in a record without padding.
#pragma pack(push, 1)
struct ListBoxData {
    StringList* strings;
    SHORT selected;
};
struct MultipleListBoxData {
    StringList* strings;
    USHORT* selection;
};
#pragma pack(pop)

class ListBox : public Control {
  public:
    ListBox(WindowObject* parent, ULONG identifier);

    // Overridden operations, in slot order.
    PCSZ className() const override;
    ULONG transfer(BYTE* position, ULONG direction) override;

    // Each passes the platform's answer through.
    SHORT addString(PCSZ text);
    bool clearList();
    SHORT itemCount();
    // Copies at most maximum − 1 characters and a terminating zero; answers the characters
    // copied.
    SHORT itemText(PSZ buffer, SHORT index, SHORT maximum);
    SHORT itemTextLength(SHORT index);
    // The first selected index, and the one after a given index; LIT_NONE when there is none.
    SHORT selectedIndex();
    SHORT nextSelected(SHORT after);
    bool selectIndex(SHORT index);

  private:
    bool multipleSelection() const;
    ULONG transferSingle(BYTE* position, ULONG direction);
    ULONG transferMultiple(BYTE* position, ULONG direction);
    void readStrings(StringList* strings);
    void writeStrings(const StringList* strings);
    USHORT* readSelection();
    void writeSelection(const USHORT* selection);

    SHORT insertPosition_ = LIT_END;
};
