// What a print job prints: the printout is told the printer's device context, presentation space
// and page size, says how many pages it has and whether there is a selection, and draws one page
// at a time. The job calls it on the user interface thread while it prepares and on its print
// thread while it prints, never on both at once.
#pragma once

#include "framework/HeapText.h"
#include "pm/pmdev.h"
#include "pm/pmgpi.h"
#include "print/PrintOptions.h"

class Printout {
  public:
    // The flag that asks for the selection alone.
    static constexpr ULONG printSelection = 1;

    explicit Printout(PCSZ title);
    Printout(const Printout&) = delete;
    Printout& operator=(const Printout&) = delete;

    // The virtual operations, in slot order.
    virtual ~Printout();
    virtual void beginDocument(LONG fromPage, LONG toPage, ULONG flags);
    virtual void beginPrinting();
    virtual void endDocument();
    virtual void endPrinting();
    // Whether the print dialog is wanted; the page count is 0 when it is not known.
    virtual bool getDialogInfo(LONG& pageCount);
    // Whether there is a selection to print, and the pages it takes.
    virtual bool getSelection(LONG& firstPage, LONG& lastPage);
    virtual bool hasNextPage(LONG page);
    virtual void printPage(LONG page, ULONG flags) = 0;
    virtual void setPrintParams(HDC deviceContext, HPS presentationSpace, const SIZEL& pageSize);
    // Chooses the options when no dialog is wanted; false gives up the job.
    virtual bool chooseOptions(LONG pageCount, bool hasSelection, PrintOptions& options);

    // The title, or null when there is none.
    PCSZ title() const { return title_.get(); }
    HDC deviceContext() const { return deviceContext_; }
    HPS presentationSpace() const { return presentationSpace_; }
    const SIZEL& pageSize() const { return pageSize_; }

  private:
    HeapText title_;
    HDC deviceContext_ = 0;
    HPS presentationSpace_ = 0;
    SIZEL pageSize_{0, 0};
};
