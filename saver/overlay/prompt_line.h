// A line of the password lock's prompts, messages and entry dots, in the
// overlays' small font at the left of the current viewport, drawn on both
// pages so that a page flip never hides it.
#pragma once

#include <cstdint>

namespace overlay {

inline constexpr int16_t kPromptY = 10;  // prompts and messages
inline constexpr int16_t kEntryY = 20;

// `text` at y of the current viewport in `colour`: x 12 when it starts with
// a dot (the entry), 10 otherwise, over a box of the background colour.
void DrawPromptLine(const char* text, int16_t y, int16_t colour);
// The same text drawn again in the background colour.
void ErasePromptLine(const char* text, int16_t y);

}  // namespace overlay
