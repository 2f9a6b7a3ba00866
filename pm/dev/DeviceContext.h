// A device context: a memory context compatible with the screen, whose presentation space draws
// on the bitmap selected into it, or a printer, whose presentation space draws on the pages of
// the document it has open. A context is used by one thread at a time (DeviceContextTable); it
// reaches its presentation space through the space's own table, always after its own lock.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pm/dev/JobProperties.h"
#include "pm/dev/PdfDocument.h"
#include "pm/dev/PrinterDriver.h"
#include "pm/gpi/PresentationSpace.h"
#include "pm/pmdev.h"

namespace pm::dev {

class DeviceContext {
  public:
    static std::unique_ptr<DeviceContext> memory();
    static std::unique_ptr<DeviceContext> printer(PrinterDriver driver, JobProperties properties);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    bool isMemory() const { return !driver_; }
    // Pels to the inch: the screen's, or a printer page's.
    double pelsPerInch() const;
    // What a unit of a presentation space made in the given PU_ units is on this device; none for
    // units this system does not have.
    std::optional<gpi::PresentationSpace::Units> unitsOf(ULONG pageUnits) const;
    // The capability of an index (CAPS_), 0 for those not kept.
    LONG capability(LONG index) const;

    // The presentation space associated with the context, 0 for none.
    HPS space() const { return space_; }
    // Associates the space (0: none) and points it at what it should draw on now. False when the
    // space is unknown.
    bool associate(HPS hps);

    // The escapes: DEV_OK, or DEVESC_ERROR out of order or when the device fails.
    LONG startDocument(std::string name);
    LONG newFrame();
    LONG endDocument();
    LONG abortDocument();

  private:
    DeviceContext() = default;
    // The size of what a presentation space draws on: the screen, or a printer's printable area.
    SIZEL pageSize() const;
    // What the associated space draws on: the current page, or nothing.
    gpi::DrawingTarget target() const;
    void retargetSpace() const;
    std::optional<std::string> closeDocument();

    std::optional<PrinterDriver> driver_;
    JobProperties properties_;
    HPS space_ = 0;
    std::unique_ptr<PdfDocument> document_;
    std::string documentName_;
};

}  // namespace pm::dev
