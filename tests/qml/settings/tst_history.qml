import QtQuick
import QtTest
import Tidwick

// The sweep history section over a real AppState and real files in a
// fixture Trash: each put-back state and what its row offers, putting a
// sweep back, a place taken again, and the Trash looked at again on return.
TestCase {
    id: test

    name: "SweepHistory"
    width: 900
    height: 900
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        SettingsView {
            width: 900
            height: 900
        }
    }

    function init() {
        settings.reset()
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function rowsOf(view) {
        const repeater = findChild(view, "historyRows")
        const rows = []
        for (let i = 0; i < repeater.count; ++i)
            rows.push(repeater.itemAt(i).item)
        return rows
    }

    // The rows are made anew whenever the history's rows change.
    function tryRowText(view, index, name, text) {
        tryVerify(() => rowsOf(view).length > index && findChild(rowsOf(view)[index], name).text === text,
                  5000, name + " reads " + text)
    }

    function onlyRow(view) {
        tryVerify(() => rowsOf(view).length === 1)
        return rowsOf(view)[0]
    }

    function test_anEmptyHistorySaysSoUnderItsHeader() {
        const view = makeView()
        const section = findChild(view, "historySection")
        compare(findChild(section, "description").text,
                "Your last 10 sweeps. Anything still in the Trash can be put back.")
        verify(findChild(section, "nothingSwept").visible)
        compare(rowsOf(view).length, 0)
        settings.addHistory("deleted", "1 item · 4 KB")
        tryVerify(() => !findChild(section, "nothingSwept").visible)
    }

    function test_eachStateShowsItsButtonOrWords_data() {
        return [
            { tag: "available", kind: "available", restore: true, words: "" },
            { tag: "restored", kind: "restored", restore: false, words: "Put back" },
            { tag: "deleted", kind: "deleted", restore: false, words: "Deleted right away" },
            { tag: "emptied", kind: "emptied", restore: false, words: "Trash was emptied" }
        ]
    }

    function test_eachStateShowsItsButtonOrWords(data) {
        settings.addHistory(data.kind, "3 items · 12 MB")
        const view = makeView()
        tryVerify(() => findChild(onlyRow(view), "restore").visible === data.restore)
        const row = onlyRow(view)
        compare(findChild(row, "state").visible, data.words !== "")
        compare(findChild(row, "state").text, data.words)
        compare(findChild(row, "summary").text, "3 items · 12 MB")
        verify(findChild(row, "date").text.startsWith("Today, "))
        if (data.kind === "restored")
            compare(findChild(row, "state").color, Color.safeForeground)
    }

    function test_putBackBringsTheFileBackAndTheRowSaysSo() {
        const place = settings.addHistory("available", "1 item · 4 KB")
        verify(!settings.exists(place))
        const view = makeView()
        tryVerify(() => findChild(onlyRow(view), "restore").visible)
        mouseClick(findChild(onlyRow(view), "restore"))
        tryRowText(view, 0, "state", "Put back")
        verify(settings.exists(place))
        verify(!findChild(onlyRow(view), "restore").visible)
        verify(!findChild(onlyRow(view), "problem").visible)
    }

    // Something new at the old place: the file stays in the Trash, the row
    // keeps its button and tells why beside it.
    function test_aTakenPlaceLeavesTheSentenceAndTheButton() {
        settings.addHistory("blocked", "1 item · 4 KB")
        const view = makeView()
        mouseClick(findChild(onlyRow(view), "restore"))
        tryRowText(view, 0, "problem", "Something new is in the way of 1 item.")
        const row = onlyRow(view)
        verify(findChild(row, "problem").visible)
        verify(findChild(row, "restore").visible)
        verify(findChild(row, "restore").enabled)
        compare(findChild(row, "state").text, "")
    }

    // Emptied elsewhere: the row turns once the application is active again.
    function test_theTrashIsLookedAtAgainOnReturn() {
        settings.addHistory("available", "older · 4 KB")
        settings.addHistory("deleted", "newer · 4 KB")
        const view = makeView()
        tryVerify(() => rowsOf(view).length === 2)
        compare(findChild(rowsOf(view)[0], "summary").text, "newer · 4 KB")
        tryVerify(() => findChild(rowsOf(view)[1], "restore").visible)
        settings.emptyTrash()
        settings.becomeActive()
        tryRowText(view, 1, "state", "Trash was emptied")
        verify(!findChild(rowsOf(view)[1], "restore").visible)
        compare(findChild(rowsOf(view)[0], "state").text, "Deleted right away")
    }
}
