.pragma library

// What a measurement of the fixture's 500 GB disk (100 GB free) finds:
// Users > ann > Movies/Music/Documents, Applications and Library. The root
// adds "System Data" for the 50 GB the trees leave out.
function trees() {
    return [
        { name: "Users", bytes: 250e9, children: [
            { name: "ann", bytes: 240e9, children: [
                { name: "Movies", bytes: 120e9, children: [
                    { name: "Holiday.mov", bytes: 100e9, kind: "file" },
                    { name: "Clips", bytes: 20e9 } ] },
                { name: "Music", bytes: 60e9 },
                { name: "Documents", bytes: 50e9, children: [
                    { name: "Taxes", bytes: 30e9 },
                    { name: "Notes", bytes: 20e9 } ] },
                { name: "Other items", bytes: 10e9, kind: "rest" } ] },
            { name: "Shared", bytes: 10e9 } ] },
        { name: "Applications", bytes: 60e9, children: [
            { name: "Editor", bytes: 35e9, kind: "file" },
            { name: "Games", bytes: 25e9, children: [ { name: "Chess", bytes: 25e9, kind: "file" } ] } ] },
        { name: "Library", bytes: 40e9 }
    ]
}

// The same disk measured again: ann's Movies are gone.
function treesWithoutMovies() {
    const all = trees()
    const ann = all[0].children[0]
    ann.children.splice(0, 1)
    ann.bytes -= 120e9
    all[0].bytes -= 120e9
    return all
}

// The same disk with ann alone in Users.
function treesWithAnnAlone() {
    const all = trees()
    all[0].children.splice(1, 1)
    all[0].bytes -= 10e9
    return all
}
