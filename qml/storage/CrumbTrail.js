.pragma library

// The crumbs of a trail that fit in `room` points, in order, as
// { level, folded }. `widths` holds the least width each level's crumb can
// take, root first; `foldWidth` that of the "…" crumb; `gap` what each
// crumb adds after it (its chevron and the spacing). When the whole trail
// doesn't fit, the root and the deepest levels that fit stay and the
// levels between fold into one crumb, which stands for the deepest of
// them. The root, the fold and the folder in view always show.
function shownCrumbs(widths, room, foldWidth, gap) {
    const count = widths.length
    const all = []
    for (let level = 0; level < count; ++level)
        all.push({ level: level, folded: false })
    if (count <= 2 || needed(widths, gap) <= room)
        return all
    // The tail grows from the folder in view up while it fits, leaving the
    // fold at least one level to stand for.
    let first = count - 1
    while (first - 1 >= 2
           && needed([widths[0], foldWidth].concat(widths.slice(first - 1)), gap) <= room)
        first -= 1
    return [all[0], { level: first - 1, folded: true }].concat(all.slice(first))
}

// The width a row of crumbs of these widths takes.
function needed(widths, gap) {
    return widths.reduce((sum, width) => sum + width + gap, -gap)
}
