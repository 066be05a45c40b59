.pragma library

// The share of the volume's capacity that a slice of `bytes` takes.
function sliceShare(bytes, totalBytes) {
    return bytes / Math.max(totalBytes, 1)
}

// The width of a segment with that share in a bar `barWidth` wide holding
// `count` segments, each of which gives up 2 points to the gaps.
function sliceWidth(barWidth, count, share) {
    return Math.max(0, (barWidth - 2 * count) * share)
}
