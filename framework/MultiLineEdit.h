// The platform's multi-line editor as a framework control: the text area of the editor windows
// and the source of printed text. Its operations are thin wrappers of the editor's messages; on
// top it answers the standard edit commands, tells which of them are available, retrieves single
// lines, lets the user choose its font, and tells its parent about selection, mouse, clipboard
// and keyboard activity after the editor has acted on it.
#pragma once

#include "framework/StaticText.h"
#include "pm/pmctls.h"

class Validator;

// The codes the editor sends its parent in the high word of WM_CONTROL's first parameter, clear
// of the platform's own MLN_ codes that come the same way.
namespace mleNotification {
constexpr USHORT beginSelect = 100;
constexpr USHORT endSelect = 101;
constexpr USHORT buttonDown = 102;
constexpr USHORT doubleClick = 103;
constexpr USHORT buttonUp = 104;
constexpr USHORT cut = 105;
constexpr USHORT copy = 106;
constexpr USHORT paste = 107;
constexpr USHORT character = 108;
}  // namespace mleNotification

class MultiLineEdit : public StaticText {
  public:
    // A text limit of -1 sets no limit.
    MultiLineEdit(WindowObject* parent, ULONG identifier, PCSZ title, LONG x, LONG y, LONG cx,
                  LONG cy, LONG textLimit);

    // Overridden operations, in slot order.
    PCSZ className() const override;
    void setupWindow() override;
    ULONG transfer(BYTE* position, ULONG direction) override;
    LONG textLength() override;

    void cutSelection();
    void copySelection();
    void pasteClipboard();
    void deleteSelection();
    bool undo();
    ULONG queryUndo();
    USHORT resetUndo();
    IPT charFromLine(LONG line);
    LONG lineFromChar(IPT point);
    LONG queryLineLength(IPT point);
    LONG queryLineCount();
    // MLFQS_MINSEL or MLFQS_MAXSEL.
    IPT querySelection(ULONG which);
    bool setSelection(IPT anchor, IPT cursor);
    bool selectAll();
    bool queryChanged();
    bool setChanged(bool changed);
    bool markUnchanged();
    USHORT setFormat(ULONG format);
    bool setImportExport(PVOID buffer, ULONG size);
    // Both advance the insertion point past what they moved.
    LONG importText(IPT* point, ULONG count);
    LONG exportText(IPT* point, ULONG* count);
    bool disableRefresh();
    bool enableRefresh();
    LONG queryBackColor();
    LONG setBackColor(LONG color);
    bool queryFont(FATTRS& attributes);
    bool setFont(FATTRS attributes);
    bool search(ULONG options, MLE_SEARCHDATA* data);
    // Shows the font dialog on the editor's font; true when the user chose one and it was set.
    bool chooseFont();
    // Copies the line, cut to size - 1 bytes, without its line end, into the buffer. False, with
    // nothing written, for a buffer that cannot hold even the terminating zero, for a line the
    // editor does not have, or when the editor refuses the export.
    bool getLine(PSZ buffer, LONG size, LONG line);

    // What the edit commands could do now, asked of the editor and the clipboard each time.
    bool hasSelection();
    bool canCut();
    bool canCopy();
    bool canPaste();
    bool hasText();
    bool canUndo();

    // Used by data transfer only; the caller keeps it.
    void setValidator(Validator* validator) { validator_ = validator; }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void wmBeginSelect(Message& message);
    void wmEndSelect(Message& message);
    void wmButton1Down(Message& message);
    void wmButton1DoubleClick(Message& message);
    void wmButton1Up(Message& message);
    void mlmCut(Message& message);
    void mlmCopy(Message& message);
    void mlmPaste(Message& message);
    void wmChar(Message& message);
    void cmCut(Message& message);
    void cmCopy(Message& message);
    void cmPaste(Message& message);
    void cmDelete(Message& message);
    void cmClear(Message& message);
    void cmUndo(Message& message);
    void cmSelectAll(Message& message);

    MRESULT send(ULONG msg, MPARAM param1 = nullptr, MPARAM param2 = nullptr);
    bool sendForTrue(ULONG msg, MPARAM param1 = nullptr, MPARAM param2 = nullptr);
    void processThenNotify(Message& message, USHORT code);

    Validator* validator_ = nullptr;
};
