.pragma library

// Where an arrow key moves the keyboard along a grid of `count` tiles laid
// out `columns` to a row, from tile `index`: the new index, or -1 for a key
// that is no move (another key, a shortcut) or a move off the grid's edge.
// Down into a last row too short to have the column lands on its last tile.
function target(key, modifiers, index, count, columns) {
    if (modifiers & (Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
        return -1
    if (count <= 0 || index < 0 || index >= count)
        return -1
    const column = index % columns
    if (key === Qt.Key_Left)
        return column > 0 ? index - 1 : -1
    if (key === Qt.Key_Right)
        return column < columns - 1 && index + 1 < count ? index + 1 : -1
    if (key === Qt.Key_Up)
        return index - columns >= 0 ? index - columns : -1
    if (key === Qt.Key_Down) {
        if (index + columns < count)
            return index + columns
        const lastRowStart = count - 1 - (count - 1) % columns
        return index < lastRowStart ? count - 1 : -1
    }
    if (key === Qt.Key_Home)
        return index > 0 ? 0 : -1
    if (key === Qt.Key_End)
        return index < count - 1 ? count - 1 : -1
    return -1
}
