// One printed document as a PDF kept in memory, page by page: a printer's presentation space
// draws on the current page in pels of 0.1 mm. Nothing reaches a file or a queue until the
// document is finished and handed on, so a document that is abandoned leaves nothing behind.
#pragma once

#include <optional>
#include <string>

#include "pm/cairo/CairoPtr.h"
#include "pm/gpi/DrawingTarget.h"
#include "pm/pmdef.h"

namespace pm::dev {

class PdfDocument {
  public:
    // Pels to the inch of every printer page: one pel is 0.1 mm.
    static constexpr double pelsPerInch = 254.0;

    // Sheets of the size in pels, drawn on within the printable area, in pels from the sheet's
    // lower left corner.
    PdfDocument(SIZEL sheetSize, const RECTL& printableArea);
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // False when cairo could not make the document.
    bool usable() const;
    // Where the current page is drawn: its printable area, whose lower left corner is the
    // presentation space's origin and outside which nothing lands.
    gpi::DrawingTarget page() const;
    // Ends the current page; the next one starts blank.
    void newPage();
    // Ends the last page and the document: the PDF's bytes, none when cairo failed. The document
    // can no longer be drawn on.
    std::optional<std::string> finish();

  private:
    static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length);

    SIZEL sheetSize_;
    RECTL printableArea_;
    std::string bytes_;
    CairoSurfacePtr surface_;
};

}  // namespace pm::dev
