/*
 * Wraps a list box control: small methods send one list message each, and transfer moves texts and
 * selection between the control and a dialog's record. The control's style decides which of two
 * record layouts is used. Both directions work on a local copy of the record, and the texts are
 * handled before the selection because selections are indexes into them.
 */
#include "framework/ListBox.h"

#include <cstring>
#include <new>
#include <string>

ListBox::ListBox(WindowObject* parent, ULONG identifier) : Control(parent, identifier) {}

PCSZ ListBox::className() const {
    return WC_LISTBOX;
}

// ---- Operations ------------------------------------------------------------------------------

SHORT ListBox::addString(PCSZ text) {
    // With the insert position at its initial LIT_END, each text is appended, so call order
    // becomes list order.
    return SHORT(SHORT1FROMMR(
        WinSendMsg(handle_, LM_INSERTITEM, MPFROMSHORT(USHORT(insertPosition_)), MPFROMP(text))));
}

bool ListBox::clearList() {
    return LONGFROMMR(WinSendMsg(handle_, LM_DELETEALL, nullptr, nullptr)) == TRUE;
}

SHORT ListBox::itemCount() {
    return SHORT(SHORT1FROMMR(WinSendMsg(handle_, LM_QUERYITEMCOUNT, nullptr, nullptr)));
}

SHORT ListBox::itemText(PSZ buffer, SHORT index, SHORT maximum) {
    return SHORT(SHORT1FROMMR(WinSendMsg(
        handle_, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(index), USHORT(maximum)), MPFROMP(buffer))));
}

SHORT ListBox::itemTextLength(SHORT index) {
    return SHORT(SHORT1FROMMR(
        WinSendMsg(handle_, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(USHORT(index)), nullptr)));
}

SHORT ListBox::selectedIndex() {
    // LIT_FIRST starts the search at the top of the list, so this also serves as the first step of
    // a walk with nextSelected.
    return nextSelected(LIT_FIRST);
}

SHORT ListBox::nextSelected(SHORT after) {
    return SHORT(
        SHORT1FROMMR(WinSendMsg(handle_, LM_QUERYSELECTION, MPFROMSHORT(USHORT(after)), nullptr)));
}

bool ListBox::selectIndex(SHORT index) {
    // In a single selection list this moves the selection; in a multiple selection list it adds
    // the item to those already selected.
    return LONGFROMMR(WinSendMsg(handle_, LM_SELECTITEM, MPFROMSHORT(USHORT(index)),
                                 MPFROMSHORT(TRUE))) == TRUE;
}

// ---- Transfer --------------------------------------------------------------------------------

bool ListBox::multipleSelection() const {
    return (WinQueryWindowULong(handle_, QWL_STYLE) & LS_MULTIPLESEL) != 0;
}

ULONG ListBox::transfer(BYTE* position, ULONG direction) {
    return multipleSelection() ? transferMultiple(position, direction)
                               : transferSingle(position, direction);
}

// The record's fields may sit at any byte, so they are copied rather than addressed.
ULONG ListBox::transferSingle(BYTE* position, ULONG direction) {
    // The size is returned whatever the direction, even when nothing is transferred, so the caller
    // can learn how far the field reaches.
    ListBoxData data;
    std::memcpy(&data, position, sizeof data);
    if (direction == transferFromControls) {
        readStrings(data.strings);
        data.selected = selectedIndex();
        // Only the index has changed; the address of the string list goes back as it came.
        std::memcpy(position, &data, sizeof data);
    } else if (direction == transferToControls) {
        // The items must exist before one can be selected, and refilling the list drops any
        // earlier selection.
        writeStrings(data.strings);
        selectIndex(data.selected);
    }
    return sizeof data;
}

ULONG ListBox::transferMultiple(BYTE* position, ULONG direction) {
    MultipleListBoxData data;
    std::memcpy(&data, position, sizeof data);
    if (direction == transferFromControls) {
        readStrings(data.strings);
        // The old array is released before its replacement is built, so the field must hold null
        // or an array from new[]. An uninitialised field would be freed as if it were one.
        delete[] data.selection;
        data.selection = readSelection();
        // Stores the new array's address in the record; until then the record still holds the
        // released one.
        std::memcpy(position, &data, sizeof data);
    } else if (direction == transferToControls) {
        writeStrings(data.strings);
        // LIT_NONE deselects all items, so the result is just what the array lists.
        selectIndex(LIT_NONE);
        writeSelection(data.selection);
    }
    return sizeof data;
}

// A record without a list has nowhere to keep the texts.
void ListBox::readStrings(StringList* strings) {
    if (strings == nullptr) return;
    strings->destroyAll();
    SHORT count = itemCount();
    std::string buffer;
    for (SHORT index = 0; index < count; ++index) {
        SHORT length = itemTextLength(index);
        // One byte more than the length leaves room for the terminator: a text of 5 characters
        // gets 6 bytes, and 6 is passed as the maximum. A negative answer counts as length 0.
        buffer.assign(std::size_t(length > 0 ? length : 0) + 1, '\0');
        itemText(buffer.data(), index, SHORT(buffer.size()));
        strings->add(buffer.c_str());
    }
}

void ListBox::writeStrings(const StringList* strings) {
    // The control is emptied even when there is no string list to fill it from.
    clearList();
    if (strings == nullptr) return;
    for (LONG index = 0; index < strings->count(); ++index) addString(strings->at(index));
}

// A count, then the selected indexes in order; none when nothing is selected. The walks stop at
// any answer that is not an index, so an error cannot keep them going.
USHORT* ListBox::readSelection() {
    // The first walk only counts, to size the array; the second stores. With items 2 and 5
    // selected the array is {2, 2, 5}.
    USHORT count = 0;
    for (SHORT index = nextSelected(LIT_FIRST); index >= 0; index = nextSelected(index)) ++count;
    if (count == 0) return nullptr;
    auto* selection = new (std::nothrow) USHORT[count + 1];
    if (selection == nullptr) return nullptr;
    selection[0] = count;
    USHORT stored = 0;
    // The bound on stored keeps the second walk inside the array even if it finds more items than
    // the first.
    for (SHORT index = nextSelected(LIT_FIRST); index >= 0 && stored < count;
         index = nextSelected(index)) {
        selection[++stored] = USHORT(index);
    }
    return selection;
}

void ListBox::writeSelection(const USHORT* selection) {
    if (selection == nullptr) return;
    // The counter is wider than the count, so a count of 65535 still ends the loop.
    for (ULONG entry = 1; entry <= selection[0]; ++entry) selectIndex(SHORT(selection[entry]));
}
