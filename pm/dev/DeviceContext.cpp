/*
 * Keeps a device context's link to its presentation space and, for a printer, the document that
 * the space draws into. startDocument opens a PDF document and points the space at its page;
 * endDocument closes it and hands the finished bytes to the driver, while abortDocument drops
 * them. An open document_ is the state that the escapes check and that target() reads, so every
 * change of it is followed by retargetSpace.
 */
#include "pm/dev/DeviceContext.h"

#include <cmath>

#include "pm/gpi/FontCache.h"
#include "pm/gpi/PresentationSpaceTable.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"

namespace pm::dev {

namespace {

constexpr double millimetresPerInch = 25.4;
// PU_LOMETRIC's unit, 0.1 mm.
constexpr double lometricPerInch = 254.0;

// Rounds to the nearest whole pel: 100 pels to the inch give 100 * 1000 / 25.4 = 3937.007, so 3937
// to the metre.
LONG perMetre(double perInch) {
    return LONG(std::lround(perInch * 1000.0 / millimetresPerInch));
}

}  // namespace

std::unique_ptr<DeviceContext> DeviceContext::memory() {
    return std::unique_ptr<DeviceContext>(new DeviceContext());
}

std::unique_ptr<DeviceContext> DeviceContext::printer(PrinterDriver driver,
                                                      JobProperties properties) {
    std::unique_ptr<DeviceContext> context(new DeviceContext());
    // Having a driver is what makes the context a printer; isMemory tests nothing else.
    context->driver_ = std::move(driver);
    context->properties_ = std::move(properties);
    return context;
}

DeviceContext::~DeviceContext() {
    // Detaches the space from an open document's page before the document is destroyed. Without a
    // document this does nothing.
    abortDocument();
}

double DeviceContext::pelsPerInch() const {
    return isMemory() ? gpi::Font::dotsPerInch : PdfDocument::pelsPerInch;
}

std::optional<gpi::PresentationSpace::Units> DeviceContext::unitsOf(ULONG pageUnits) const {
    if (pageUnits == PU_PELS) return gpi::PresentationSpace::Units{pelsPerInch(), 1.0};
    if (pageUnits == PU_LOMETRIC) {
        // Units to the inch, then pels to the unit: a device of 127 pels to the inch would give
        // 254 and 127 / 254 = 0.5.
        return gpi::PresentationSpace::Units{lometricPerInch, pelsPerInch() / lometricPerInch};
    }
    return std::nullopt;
}

SIZEL DeviceContext::pageSize() const {
    if (isMemory()) {
        return {WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    }
    const RECTL area = driver_->printableArea(properties_);  // 0.1 mm, the printer's pels
    return {area.xRight - area.xLeft, area.yTop - area.yBottom};
}

LONG DeviceContext::capability(LONG index) const {
    // There may be no font, in which case both character sizes are reported as 0.
    const auto font = gpi::FontCache::defaultProportional(pelsPerInch());
    switch (index) {
        case CAPS_WIDTH:
            return pageSize().cx;
        case CAPS_HEIGHT:
            return pageSize().cy;
        case CAPS_HORIZONTAL_RESOLUTION:
        case CAPS_VERTICAL_RESOLUTION:
            return perMetre(pelsPerInch());
        case CAPS_CHAR_WIDTH:
            return font ? font->metrics().lAveCharWidth : 0;
        case CAPS_CHAR_HEIGHT:
            return font ? font->metrics().lMaxBaselineExt : 0;
        case CAPS_HORIZONTAL_FONT_RES:
        case CAPS_VERTICAL_FONT_RES:
            return LONG(std::lround(pelsPerInch()));
        default:
            return 0;
    }
}

bool DeviceContext::associate(HPS hps) {
    if (hps) {
        auto space = gpi::PresentationSpaceTable::instance().use(hps);
        // An unknown space is refused before anything changes, so the previous association stays
        // as it was.
        if (!space) return false;
    }
    const HPS previous = space_;
    space_ = hps;
    // The old space is pointed at nothing, or it would go on drawing on this context's page.
    // Associating the same space again skips this and only refreshes its target.
    if (previous && previous != hps) {
        if (auto old = gpi::PresentationSpaceTable::instance().use(previous)) old->retarget({});
    }
    retargetSpace();
    return true;
}

gpi::DrawingTarget DeviceContext::target() const {
    return document_ ? document_->page() : gpi::DrawingTarget{};
}

// A memory space draws on its bitmap whatever its context; only a printer's moves from page to
// page.
void DeviceContext::retargetSpace() const {
    if (!space_ || isMemory()) return;
    if (auto space = gpi::PresentationSpaceTable::instance().use(space_)) {
        space->retarget(target());
    }
}

LONG DeviceContext::startDocument(std::string name) {
    if (isMemory() || document_) return DEVESC_ERROR;
    auto document =
        std::make_unique<PdfDocument>(properties_.pageSize(), driver_->printableArea(properties_));
    // Checked before the members are set, so a failed start leaves the context without a document
    // and ready for another try.
    if (!document->usable()) return DEVESC_ERROR;
    document_ = std::move(document);
    documentName_ = std::move(name);
    retargetSpace();
    return DEV_OK;
}

LONG DeviceContext::newFrame() {
    if (!document_) return DEVESC_ERROR;
    document_->newPage();
    return DEV_OK;
}

// The space lets go of the page before the document is finished.
std::optional<std::string> DeviceContext::closeDocument() {
    // Moving the document out empties document_, and so target() gives the space an empty target
    // while the document itself still lives.
    std::unique_ptr<PdfDocument> document = std::move(document_);
    retargetSpace();
    return document ? document->finish() : std::nullopt;
}

LONG DeviceContext::endDocument() {
    if (!document_) return DEVESC_ERROR;
    // The document is closed whatever follows, so startDocument can be called again even after a
    // failed delivery.
    const std::optional<std::string> pdf = closeDocument();
    if (!pdf) return DEVESC_ERROR;
    return driver_->deliver(documentName_, *pdf, properties_) ? DEV_OK : DEVESC_ERROR;
}

LONG DeviceContext::abortDocument() {
    if (!document_) return DEV_OK;
    // The local owner keeps the document alive until the space has let go; it is then destroyed
    // unfinished and nothing reaches the driver.
    std::unique_ptr<PdfDocument> document = std::move(document_);
    retargetSpace();
    return DEV_OK;
}

}  // namespace pm::dev
