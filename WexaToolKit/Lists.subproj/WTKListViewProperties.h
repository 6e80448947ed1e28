#pragma once

// Names and roles shared by the toolkit's lists and their helpers.

// Dynamic property of a list: the selector of its double action (empty: none).
inline constexpr char WTKDoubleActionProperty[] = "wtkDoubleAction";

// Header data role of a list's model: the identifier of a column (the key
// of dictionary rows); the column's title when the model gives none.
inline constexpr int WTKColumnIdentifierRole = 0x0100 + 0x57;

// Data role of the source-list tree model: true for rows with children in
// the first column (the image-text cell draws them on the group background).
inline constexpr int WTKDrawSLBackgroundRole = 0x0100 + 0x58;
