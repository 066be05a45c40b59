.pragma library

// Moving the keyboard focus through a list whose rows are made only while
// they are on screen, so the window's own Tab order (the order the rows
// happened to be made in) can't be trusted. Each row gives its keyboard
// stops in reading order.

// The move a key press asks for: Qt.Key_Tab, Qt.Key_Backtab, Qt.Key_Up,
// Qt.Key_Down, or 0 when it asks for none (another key, or a shortcut).
function moveOf(key, modifiers) {
    if (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
        return 0
    if (key === Qt.Key_Tab)
        return modifiers & Qt.ShiftModifier ? Qt.Key_Backtab : Qt.Key_Tab
    return [Qt.Key_Backtab, Qt.Key_Up, Qt.Key_Down].includes(key) ? key : 0
}

// Where `move` from stop `at` of row `index` lands: { index, stop } with the
// stop's position in that row, or null when it leaves the list (Tab past
// either end) or stays (an arrow at either end). `stopsAt(i)` gives row i's
// stops (names, items, anything comparable); rows without stops are passed
// over. Up and Down keep to the stop named `preferred` where a row has it.
function target(count, index, at, move, stopsAt, preferred) {
    const forward = move === Qt.Key_Tab || move === Qt.Key_Down
    if ((move === Qt.Key_Tab || move === Qt.Key_Backtab) && index >= 0 && index < count) {
        const here = stopsAt(index)
        const next = at + (forward ? 1 : -1)
        if (next >= 0 && next < here.length)
            return { index: index, stop: next }
    }
    for (let i = index + (forward ? 1 : -1); i >= 0 && i < count; i += forward ? 1 : -1) {
        const stops = stopsAt(i)
        if (stops.length === 0)
            continue
        if (move === Qt.Key_Tab)
            return { index: i, stop: 0 }
        if (move === Qt.Key_Backtab)
            return { index: i, stop: stops.length - 1 }
        const kept = stops.indexOf(preferred)
        return { index: i, stop: kept >= 0 ? kept : 0 }
    }
    return null
}
