#pragma once
// Icon glyphs. Screens name icons by the code points of the original icon
// font; on Linux they are drawn with Material Icons, through this table.
#include <QVector>

#include <cstdint>

namespace zov {

// The glyph drawn for a code point: its Material Icons glyph when the code
// is in the table, else the code itself (0 for a code of 0 or less).
char32_t GlypheIcone(int code);
// The code points of the table, ascending.
QVector<int> CodesIcones();

} // namespace zov
