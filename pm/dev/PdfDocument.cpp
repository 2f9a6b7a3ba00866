/*
 * Builds a PDF in memory: cairo passes its output to append, which gathers it in bytes_, and
 * finish moves the bytes out once cairo reports success. Drawing counts in pels, the file in
 * points; finish comes last.
 */
#include "pm/dev/PdfDocument.h"

#include <cairo-pdf.h>

#include <new>

namespace pm::dev {

namespace {

constexpr double pointsPerPel = 72.0 / PdfDocument::pelsPerInch;

}  // namespace

PdfDocument::PdfDocument(SIZEL sheetSize, const RECTL& printableArea)
    : sheetSize_(sheetSize), printableArea_(printableArea) {
    // cairo keeps the pointer to this object, so its address must not change. A sheet of 2100 by
    // 2970 pels becomes about 595 by 842 points.
    surface_.reset(cairo_pdf_surface_create_for_stream(
        &PdfDocument::append, this, sheetSize.cx * pointsPerPel, sheetSize.cy * pointsPerPel));
    // The presentation space counts in surface units: make them pels.
    cairo_surface_set_device_scale(surface_.get(), pointsPerPel, pointsPerPel);
}

bool PdfDocument::usable() const {
    return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
}

gpi::DrawingTarget PdfDocument::page() const {
    if (!usable()) return {};
    // cairo counts y downwards from the top, so on a sheet 2970 high a yBottom of 100 becomes
    // 2870.
    return {surface_.get(),
            int(printableArea_.xLeft),
            int(sheetSize_.cy - printableArea_.yBottom),
            int(printableArea_.xRight - printableArea_.xLeft),
            int(printableArea_.yTop - printableArea_.yBottom),
            nullptr};
}

void PdfDocument::newPage() {
    cairo_surface_show_page(surface_.get());
}

// The last page is shown even when nothing was drawn on it, as a printer would feed it.
std::optional<std::string> PdfDocument::finish() {
    cairo_surface_show_page(surface_.get());
    // Finishing writes the rest of the PDF through append, so the status and the bytes are read
    // only afterwards.
    cairo_surface_finish(surface_.get());
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return std::move(bytes_);
}

cairo_status_t PdfDocument::append(void* closure, const unsigned char* data, unsigned int length) {
    auto* document = static_cast<PdfDocument*>(closure);
    // An exception must not pass through cairo's C code, so it becomes a status.
    try {
        document->bytes_.append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace pm::dev
