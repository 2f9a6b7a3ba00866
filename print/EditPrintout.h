// The printout of an editor's text: all of it or the selection, in the editor's font, one line of
// text to a line of paper, from the top of the page down, with no margins of its own (the page is
// the printable area the printer reports). Long lines run off the
// right edge; tabs are not expanded.
#pragma once

#include "framework/MultiLineEdit.h"
#include "print/Printout.h"

class EditPrintout : public Printout {
  public:
    // The longest part of a line that is printed, in bytes.
    static constexpr LONG longestLine = 1024;

    // The editor is the caller's and must outlive the printout.
    EditPrintout(PCSZ title, MultiLineEdit* editor);

    // Overridden operations, in slot order.
    void beginDocument(LONG fromPage, LONG toPage, ULONG flags) override;
    bool getDialogInfo(LONG& pageCount) override;
    bool getSelection(LONG& firstPage, LONG& lastPage) override;
    void printPage(LONG page, ULONG flags) override;
    void setPrintParams(HDC deviceContext, HPS presentationSpace, const SIZEL& pageSize) override;

    LONG lineCount() const { return lineCount_; }
    LONG linesPerPage() const { return linesPerPage_; }
    LONG lineHeight() const { return lineHeight_; }

  private:
    // The logical font the editor's font becomes in the printer's presentation space.
    static constexpr LONG editorFontId = 1;

    void selectEditorFont();
    void measureLines();
    void printLine(LONG line, LONG baseline);
    // The last line of a selection ending there (which starts after the first line's start).
    LONG lastSelectedLine(IPT selectionEnd);

    MultiLineEdit* editor_;
    LONG lineCount_ = 0;
    LONG linesPerPage_ = 0;
    LONG lineHeight_ = 0;
    IPT selectionStart_ = 0;
    IPT selectionEnd_ = 0;
    LONG firstLine_ = 0;
    LONG lastLine_ = 0;
};
