.pragma library

// What a key pressed on a row of the biggest-items list asks for: "up",
// "down", "open" (the row's folder), "back" (to the folder above), "menu"
// (the row's context menu) or "" for a key the row leaves alone. `opens`:
// the row is a folder; `canGoBack`: the folder in view is not the root;
// `hasPlace`: the row has a place to show.
function actionOf(key, modifiers, opens, canGoBack, hasPlace) {
    const shift = modifiers & Qt.ShiftModifier
    if (modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
        return ""
    if (key === Qt.Key_Menu || (key === Qt.Key_F10 && shift))
        return hasPlace ? "menu" : ""
    if (shift)
        return ""
    if (key === Qt.Key_Up)
        return "up"
    if (key === Qt.Key_Down)
        return "down"
    if ([Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space, Qt.Key_Right].includes(key))
        return opens ? "open" : ""
    if (key === Qt.Key_Left || key === Qt.Key_Backspace)
        return canGoBack ? "back" : ""
    return ""
}
