// Reading the large-file table (its ListView, "fileList") in the tests.

// The row at `index`, made if it was not.
function row(list, index) {
    list.positionViewAtIndex(index, 0)
    list.forceLayout()
    return list.itemAtIndex(index)
}

// The names the table lists, in order.
function names(list) {
    const shown = []
    for (let i = 0; i < list.count; ++i)
        shown.push(row(list, i).name)
    return shown
}
