// Writes the program's icon as a PNG file of a given size, for the desktop's icon theme, so that
// the desktop shows the very icon the main window shows. The icon is the main window's icon
// resource, scaled without smoothing as the window system scales icons.
//
//   quorvane_icon_exporter <size in pixels> <png file>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "main/resources/EditorResources.h"
#include "main/resources/ResourceIds.h"
#include "pm/pmres.h"

namespace {

// Icon themes go up to 256 pixels; anything larger is a mistake in the build.
constexpr int largestSize = 256;

int failure(const std::string& what) {
    std::fprintf(stderr, "quorvane_icon_exporter: %s\n", what.c_str());
    return 1;
}

bool parseSize(std::string_view text, int& size) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size > 0 &&
           size <= largestSize;
}

const pm::IconTemplate* applicationIcon(
    const std::vector<std::pair<ULONG, pm::IconTemplate>>& icons) {
    for (const auto& [id, icon] : icons)
        if (id == resource::mainWindow) return &icon;
    return nullptr;
}

// Writes beside the target and renames, so that a failed write never leaves half a picture for
// the build to take as done.
pm::PngExport writePng(const pm::PixelArt& picture, int size, const std::string& path) {
    std::string partial = path + ".partial";
    const pm::PngExport written = pm::writePictureAsPng(picture, size, size, partial);
    if (written != pm::PngExport::written) return written;
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) std::filesystem::remove(partial, error);
    return error ? pm::PngExport::notWritten : pm::PngExport::written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return failure("usage: quorvane_icon_exporter <size> <png file>");
    int size = 0;
    if (!parseSize(argv[1], size))
        return failure("the size must be a number of pixels from 1 to " +
                       std::to_string(largestSize));
    const std::string path = argv[2];

    const auto icons = editorIcons();
    const pm::IconTemplate* icon = applicationIcon(icons);
    if (!icon)
        return failure("the program has no icon resource " + std::to_string(resource::mainWindow));
    switch (writePng(icon->picture, size, path)) {
        case pm::PngExport::written:
            return 0;
        case pm::PngExport::notAPicture:
            return failure("the icon resource is not a valid picture");
        case pm::PngExport::notWritten:
            break;
    }
    return failure("cannot write " + path);
}
