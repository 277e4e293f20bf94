/*
 * Checks the mapping between the 256 codes of code page 437 and Unicode in both directions. A list
 * of chosen codes is pinned to exact glyphs, and a sweep then takes every code there and back.
 * Both are needed: two codes with their glyphs swapped would still survive the round trip, and
 * only the list could show it.
 */
#include "base/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace horodial {
namespace {

struct GlyphCase {
  std::uint8_t code;
  char32_t glyph;
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

// Both directions must agree, so code 0 cannot join the list: it shows as a blank, and a blank
// leads back to 32.
TEST_P(Cp437GlyphTest, ShowsTheIbmGraphicsGlyph) {
  EXPECT_EQ(Cp437ToUnicode(GetParam().code), GetParam().glyph);
  EXPECT_EQ(UnicodeToCp437(GetParam().glyph), GetParam().code);
}

// The glyphs the program draws, the ends of each range and a few letters.
INSTANTIATE_TEST_SUITE_P(DrawnAndBoundaryCodes, Cp437GlyphTest,
                         ::testing::Values(GlyphCase{1, U'\u263A'}, GlyphCase{16, U'\u25BA'},
                                           GlyphCase{17, U'\u25C4'}, GlyphCase{22, U'\u25AC'},
                                           GlyphCase{24, U'\u2191'}, GlyphCase{31, U'\u25BC'},
                                           GlyphCase{'A', U'A'}, GlyphCase{'~', U'~'},
                                           GlyphCase{127, U'\u2302'}, GlyphCase{128, U'\u00C7'},
                                           GlyphCase{158, U'\u20A7'}, GlyphCase{176, U'\u2591'},
                                           GlyphCase{177, U'\u2592'}, GlyphCase{178, U'\u2593'},
                                           GlyphCase{179, U'\u2502'}, GlyphCase{184, U'\u2555'},
                                           GlyphCase{186, U'\u2551'}, GlyphCase{187, U'\u2557'},
                                           GlyphCase{188, U'\u255D'}, GlyphCase{190, U'\u255B'},
                                           GlyphCase{192, U'\u2514'}, GlyphCase{196, U'\u2500'},
                                           GlyphCase{200, U'\u255A'}, GlyphCase{201, U'\u2554'},
                                           GlyphCase{205, U'\u2550'}, GlyphCase{212, U'\u2558'},
                                           GlyphCase{213, U'\u2552'}, GlyphCase{217, U'\u2518'},
                                           GlyphCase{219, U'\u2588'}, GlyphCase{224, U'\u03B1'},
                                           GlyphCase{254, U'\u25A0'}, GlyphCase{255, U'\u00A0'}),
                         [](const ::testing::TestParamInfo<GlyphCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the code
                           // number is used and not the glyph: 176 gives "Code176". Names must
                           // also be unique, so a code can be listed only once.
                           return "Code" + std::to_string(info.param.code);
                         });

TEST(Cp437GlyphTable, EveryCodeHasItsOwnSingleGlyph) {
  // Code 0 shows as a blank like code 32; every other code maps one to one.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_NE(glyph, 0U) << code;
    // Also proves that no two codes share a glyph, since the way back can give only one of them. A
    // glyph that is not found gives an empty result, which equals no code.
    EXPECT_EQ(UnicodeToCp437(glyph), code) << code;
  }
  // A character outside the code page gives no value, not a substitute code.
  EXPECT_EQ(UnicodeToCp437(U'\u4E00'), std::nullopt);
}

}  // namespace
}  // namespace horodial
