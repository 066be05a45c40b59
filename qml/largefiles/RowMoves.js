.pragma library

// The keys of a list with a current row (the large-file table).

// The row `key` makes current in a list of `count` rows, from `current`
// (-1 when none is), with `page` rows to a screenful: Up, Down, Home, End,
// Page Up and Page Down, kept inside the list. -1 when the key moves
// nothing: another key, a shortcut (Control, Alt, Meta, Shift), or an
// empty list. From no row, every move starts at the first, End at the last.
function rowAfter(key, modifiers, current, count, page) {
    if (count <= 0 || (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier | Qt.ShiftModifier)))
        return -1
    const from = current >= 0 && current < count ? current : -1
    const steps = new Map([[Qt.Key_Up, -1], [Qt.Key_Down, 1], [Qt.Key_PageUp, -page], [Qt.Key_PageDown, page]])
    let to
    if (key === Qt.Key_Home)
        to = 0
    else if (key === Qt.Key_End)
        to = count - 1
    else if (steps.has(key))
        to = from < 0 ? 0 : from + steps.get(key)
    else
        return -1
    return Math.max(0, Math.min(count - 1, to))
}

// Whether the key asks for the current row's context menu: the Menu key,
// or Shift+F10.
function asksForMenu(key, modifiers) {
    if (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
        return false
    return key === Qt.Key_Menu || (key === Qt.Key_F10 && (modifiers & Qt.ShiftModifier) !== 0)
}
