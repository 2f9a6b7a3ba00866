/*
 * Moves job properties into and out of a DRIVDATA block, whose general data holds one fixed
 * DriverBytes record. read checks size and version first and then each field, so the paper it
 * returns is a valid index into the list. write fills the same layout and cuts text that is too
 * long.
 */
#include "pm/dev/JobProperties.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace pm::dev {

namespace {

constexpr std::size_t folderSize = 260;

// The driver's own bytes of the block.
struct DriverBytes {
    LONG paper;
    LONG orientation;  // 0 portrait, 1 landscape
    CHAR outputFolder[folderSize];
};

constexpr std::size_t headerSize = offsetof(DRIVDATA, abGeneralData);

bool terminated(const CHAR* text, std::size_t size) {
    return std::memchr(text, '\0', size) != nullptr;
}

}  // namespace

SIZEL JobProperties::pageSize() const {
    // The index is used unchecked, so paper must already be in range. A4 in landscape gives 2970
    // by 2100.
    const PaperSize& sheet = PaperSize::all()[std::size_t(paper)];
    return landscape ? SIZEL{sheet.height, sheet.width} : SIZEL{sheet.width, sheet.height};
}

LONG JobProperties::blockSize() {
    return LONG(headerSize + sizeof(DriverBytes));
}

bool JobProperties::isUnfilled(const DRIVDATA& block) {
    return block.cb >= blockSize() && block.lVersion != version;
}

std::optional<JobProperties> JobProperties::read(const DRIVDATA& block) {
    if (block.cb < blockSize() || block.lVersion != version) return std::nullopt;
    if (!terminated(block.szDeviceName, sizeof block.szDeviceName)) return std::nullopt;
    DriverBytes bytes;
    std::memcpy(&bytes, reinterpret_cast<const char*>(&block) + headerSize, sizeof bytes);
    const auto papers = LONG(PaperSize::all().size());
    if (bytes.paper < 0 || bytes.paper >= papers) return std::nullopt;
    if (bytes.orientation != 0 && bytes.orientation != 1) return std::nullopt;
    // The assignment to outputFolder below reads up to a zero, so one must lie within the 260
    // bytes.
    if (!terminated(bytes.outputFolder, sizeof bytes.outputFolder)) return std::nullopt;
    JobProperties properties;
    properties.paper = bytes.paper;
    properties.landscape = bytes.orientation == 1;
    properties.outputFolder = bytes.outputFolder;
    return properties;
}

void JobProperties::write(DRIVDATA& block, std::string_view deviceName) const {
    block.cb = blockSize();
    block.lVersion = version;
    std::memset(block.szDeviceName, 0, sizeof block.szDeviceName);
    // At most the size less one is copied, so the last zero from memset still ends a cut name.
    std::memcpy(block.szDeviceName, deviceName.data(),
                std::min(deviceName.size(), sizeof block.szDeviceName - 1));
    DriverBytes bytes{};
    bytes.paper = paper;
    bytes.orientation = landscape ? 1 : 0;
    // A folder of 300 characters keeps its first 259; the zeroed record supplies the terminator
    // that read insists on.
    std::memcpy(bytes.outputFolder, outputFolder.data(),
                std::min(outputFolder.size(), folderSize - 1));
    std::memcpy(reinterpret_cast<char*>(&block) + headerSize, &bytes, sizeof bytes);
}

}  // namespace pm::dev
