.pragma library

// The keys of a text that scrolls and has no rows to land on.

// Where `key` scrolls a view `viewHeight` high over content `contentHeight`
// high, from `contentY`, with lines `line` high: Up and Down by a line,
// Page Up and Page Down by a screenful less a line (kept in sight), Home and
// End (with Control too) to the top and the bottom; always inside the
// content. -1 when the key scrolls nothing: another key or a shortcut.
function scrolledTo(key, modifiers, contentY, viewHeight, contentHeight, line) {
    const ends = key === Qt.Key_Home || key === Qt.Key_End
    const allowed = ends ? Qt.ControlModifier | Qt.KeypadModifier : Qt.KeypadModifier
    if (modifiers & ~allowed)
        return -1
    const bottom = Math.max(0, contentHeight - viewHeight)
    const page = Math.max(line, viewHeight - line)
    const steps = new Map([[Qt.Key_Up, -line], [Qt.Key_Down, line], [Qt.Key_PageUp, -page], [Qt.Key_PageDown, page]])
    let to
    if (key === Qt.Key_Home)
        to = 0
    else if (key === Qt.Key_End)
        to = bottom
    else if (steps.has(key))
        to = contentY + steps.get(key)
    else
        return -1
    return Math.max(0, Math.min(bottom, to))
}
