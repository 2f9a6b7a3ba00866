// The nine tool bar button faces, 20 x 20 pixels in the 16 standard colours on light grey,
// drawn as grids of colour letters, top row first.
#include "main/resources/EditorResources.h"
#include "main/resources/ResourceIds.h"

namespace {

// The 16-colour palette of the platform, by letter.
const std::map<char, std::uint32_t> palette = {
    {'.', 0xCCCCCC},  // light grey background
    {'k', 0x000000},  // black
    {'w', 0xFFFFFF},  // white
    {'g', 0x808080},  // dark grey
    {'b', 0x0000FF},  // blue
    {'n', 0x000080},  // dark blue
    {'r', 0xFF0000},  // red
    {'G', 0x00FF00},  // green
    {'e', 0x008000},  // dark green
    {'o', 0x808000},  // brown
};

// All nine faces share the one palette, so a changed colour shows in each face that uses its
// letter. Case matters, since g is dark grey and G is green. The dots are painted as opaque light
// grey and are not transparent, unlike the blanks of the icons.
pm::BitmapTemplate bitmap(std::vector<std::string> rows) {
    return {{std::move(rows), palette}};
}

// The grids keep one row of pixels to a line.
// clang-format off
// 100: a blank sheet of paper.
pm::BitmapTemplate blankSheet() {
    // The folded corner moves one column to the right per row, from column 14 in row 2 to column
    // 17 in row 5, counted from 0, where it meets the right edge of the sheet.
    return bitmap({
        "....................",
        "...kkkkkkkkkkk......",
        "...kwwwwwwwwwkk.....",
        "...kwwwwwwwwwkwk....",
        "...kwwwwwwwwwkwwk...",
        "...kwwwwwwwwwkkkkk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kwwwwwwwwwwwwwk..",
        "...kkkkkkkkkkkkkkk..",
        "....................",
    });
}

// 101: a diskette with a black arrow leaving it to the right.
pm::BitmapTemplate arrowOutOfDiskette() {
    // The arrow is drawn over the diskette: its shaft starts inside at column 10, cuts through the
    // right edge at column 13 and ends in the tip at column 19. Rows 7 to 13 are symmetric about
    // the tip's row 10, so a change above it needs its mirror image below.
    return bitmap({
        "....................",
        "....................",
        "....................",
        ".kkkkkkkkkkkk.......",
        ".knnggggggnnkk......",
        ".knnggkkggnnnk......",
        ".knnggkkggnnnk......",
        ".knnggggggnnnk..k...",
        ".knnnnnnnnnnnk..kk..",
        ".knnnnnnnnkkkkkkkkk.",
        ".knwwwwwwwkkkkkkkkkk",
        ".knwwwwwwwkkkkkkkkk.",
        ".knwwwwwwwwwnk..kk..",
        ".knwwwwwwwwwnk..k...",
        ".knwwwwwwwwwnk......",
        ".kkkkkkkkkkkkk......",
        "....................",
        "....................",
        "....................",
        "....................",
    });
}

// 102: a black arrow entering a diskette from the left.
pm::BitmapTemplate arrowIntoDiskette() {
    // The same diskette as in arrowOutOfDiskette(), moved five columns to the right, so a change
    // to its shape belongs in both grids. The arrow points right in both; only the place where it
    // overlaps tells in from out. Here it starts at column 0 and its tip reaches column 9, past
    // the left edge at column 6.
    return bitmap({
        "....................",
        "....................",
        "....................",
        "......kkkkkkkkkkkk..",
        "......knnggggggnnkk.",
        "......knnggkkggnnnk.",
        "......knnggkkggnnnk.",
        "...k..knnggggggnnnk.",
        "...kk.knnnnnnnnnnnk.",
        "kkkkkkkkknnnnnnnnnk.",
        "kkkkkkkkkkwwwwwwwnk.",
        "kkkkkkkkkwwwwwwwwnk.",
        "...kk.knwwwwwwwwwnk.",
        "...k..knwwwwwwwwwnk.",
        "......knwwwwwwwwwnk.",
        "......kkkkkkkkkkkkk.",
        "....................",
        "....................",
        "....................",
        "....................",
    });
}

// 103: open scissors.
pm::BitmapTemplate openScissors() {
    // The blades cross in rows 8 and 9. The grey of the blade from the upper left runs on through
    // columns 8, 9, 10 and 11, while the other blade is interrupted there, which puts the first
    // one in front.
    return bitmap({
        "....................",
        "..kk............kk..",
        "..kgk..........kgk..",
        "...kgk........kgk...",
        "....kgk......kgk....",
        ".....kgk....kgk.....",
        "......kgk..kgk......",
        ".......kgkkgk.......",
        "........kgkk........",
        "........kkgk........",
        ".......kgkkgk.......",
        "......kgk..kgk......",
        "....rrrrr..rrrrr....",
        "...rr...rr.r...rr...",
        "..rr.....rrr....rr..",
        "..rr.....r.r....rr..",
        "..rr.....r.r....rr..",
        "...rr...rr.rr..rr...",
        "....rrrrr...rrrrr...",
        "....................",
    });
}

// 104: a page, an arrow and a second page.
pm::BitmapTemplate pageArrowPage() {
    // Both pages are the same drawing of 9 columns and 11 rows, the second one 11 columns further
    // right and 9 rows lower, so they have to be edited together. The pages touch the edges of the
    // grid, and column 10 stays clear between the arrow's tip and the second page.
    return bitmap({
        "kkkkkk..............",
        "kwwwwkk.............",
        "kwkkwkwk............",
        "kwwwwkkkk...........",
        "kwkkkkwwk...........",
        "kwwwwwwwk...........",
        "kwkkkkkwk...........",
        "kwwwwwwwk...........",
        "kwkkkkkwk...........",
        "kwwwwwwwk..kkkkkk...",
        "kkkkkkkkk..kwwwwkk..",
        "...........kwkkwkwk.",
        "......k....kwwwwkkkk",
        "......kk...kwkkkkwwk",
        "kkkkkkkkk..kwwwwwwwk",
        "kkkkkkkkkk.kwkkkkkwk",
        "kkkkkkkkk..kwwwwwwwk",
        "......kk...kwkkkkkwk",
        "......k....kwwwwwwwk",
        "...........kkkkkkkkk",
    });
}

// 105: a clipboard with a sheet of paper.
pm::BitmapTemplate clipboardWithSheet() {
    // The sheet has a black edge only at its right and bottom, since the brown board sets it off
    // on the other sides. It reaches column 18, one column beyond the board, so that it seems to
    // lie on top.
    return bitmap({
        "....................",
        ".......kkkkkk.......",
        "...oookgggggkooo....",
        "..ooookkkkkkkoooo...",
        "..oooooooooooooooo..",
        "..oooowwwwwwwwwwwwk.",
        "..oooowggggggggwwwk.",
        "..oooowwwwwwwwwwwwk.",
        "..oooowgggggggggwwk.",
        "..oooowwwwwwwwwwwwk.",
        "..oooowggggggggwwwk.",
        "..oooowwwwwwwwwwwwk.",
        "..oooowgggggggggwwk.",
        "..oooowwwwwwwwwwwwk.",
        "..oooowggggggwwwwwk.",
        "..oooowwwwwwwwwwwwk.",
        "..oooowwwwwwwwwwwwk.",
        "..oooookkkkkkkkkkkk.",
        "..oooooooooooooooo..",
        "....................",
    });
}

// 106: a green arrow curving back.
pm::BitmapTemplate greenCurvedArrow() {
    // The outline is e and the filling G. From its tail in row 17 the band rises along the right
    // side and passes over the top to the head at the left, whose square corner lies at column 2
    // of row 11.
    return bitmap({
        "....................",
        "....................",
        "....................",
        ".........eeeeee.....",
        ".......eeGGGGGGee...",
        "......eGGGGGGGGGGe..",
        "..e..eGGGe....eGGGe.",
        "..eeeGGGe......eGGe.",
        "..eGGGGe........eGGe",
        "..eGGGGGe.......eGGe",
        "..eGGGGGGe......eGGe",
        "..eeeeeeeee.....eGGe",
        "...............eGGGe",
        "..............eGGGe.",
        "............eeGGGe..",
        ".........eeeGGGGe...",
        "........eGGGGGee....",
        "........eeeeeee.....",
        "....................",
        "....................",
    });
}

// 107: a printer.
pm::BitmapTemplate printer() {
    // The two capital G in row 10 make a green spot in the dark grey body; in lower case they
    // would vanish into it.
    return bitmap({
        "....................",
        ".....kkkkkkkkk......",
        ".....kwwwwwwwk......",
        ".....kwgggggwk......",
        ".....kwwwwwwwk......",
        ".....kwgggggwk......",
        "..kkkkkkkkkkkkkkk...",
        ".kggggggggggggggggk.",
        ".kgwwwwwwwwwwwwwwgk.",
        ".kggggggggggggggggk.",
        ".kgggggggggggGGgggk.",
        ".kggggggggggggggggk.",
        ".kkkkkkkkkkkkkkkkkk.",
        ".kgkwwwwwwwwwwwkggk.",
        ".kkkwgggggggggwkkkk.",
        "....kwwwwwwwwwwk....",
        "....kwggggggwwwk....",
        "....kwwwwwwwwwwk....",
        "....kkkkkkkkkkkk....",
        "....................",
    });
}

// 108: a question mark.
pm::BitmapTemplate questionMark() {
    // Row 14 is left empty to part the stem from the dot, which share columns 9 to 12. The dark
    // blue outline sets the blue off from the grey, so no black is used.
    return bitmap({
        "....................",
        ".......nnnnnn.......",
        ".....nnbbbbbbnn.....",
        "....nbbbbbbbbbbn....",
        "...nbbbnn..nnbbbn...",
        "...nbbn......nbbn...",
        "...nnn.......nbbn...",
        "............nbbbn...",
        "...........nbbbn....",
        "..........nbbbn.....",
        ".........nbbbn......",
        ".........nbbn.......",
        ".........nbbn.......",
        ".........nnnn.......",
        "....................",
        ".........nnnn.......",
        ".........nbbn.......",
        ".........nbbn.......",
        ".........nnnn.......",
        "....................",
    });
}

// clang-format on

}  // namespace

// The offset and not the place in the list decides the id: offset 3 gives openScissors() the id
// 103. The last one, 108, equals resource::lastBitmap, which has to grow along with the list if a
// face is added.
std::vector<std::pair<ULONG, pm::BitmapTemplate>> editorToolBarBitmaps() {
    return {
        {resource::firstBitmap + 0, blankSheet()},
        {resource::firstBitmap + 1, arrowOutOfDiskette()},
        {resource::firstBitmap + 2, arrowIntoDiskette()},
        {resource::firstBitmap + 3, openScissors()},
        {resource::firstBitmap + 4, pageArrowPage()},
        {resource::firstBitmap + 5, clipboardWithSheet()},
        {resource::firstBitmap + 6, greenCurvedArrow()},
        {resource::firstBitmap + 7, printer()},
        {resource::firstBitmap + 8, questionMark()},
    };
}
