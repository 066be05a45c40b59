import QtQuick
import QtTest
import Tidwick

// What every sweep review test does: a fresh state, the screen as wide and
// high as the main window's detail column, and its parts by name.
TestCase {
    id: test

    width: 800
    height: 720
    visible: true
    when: windowShown

    readonly property int on: CheckState.on
    readonly property int off: CheckState.off
    readonly property int mixed: CheckState.mixed

    Component {
        id: viewComponent

        SweepReviewView {
            width: 764
            height: 680
        }
    }

    function init() {
        // A control that loses its Tab stop while it holds the keyboard is a fault.
        failOnWarning(/Cannot set activeFocusOnTab/)
        fixture.reset()
        AppState.selection = SidebarItem.Sweep
    }

    // The screen as the sidebar opens it; a finished scan unless told, so
    // that opening it starts none.
    function makeView(scanned) {
        if (scanned !== false)
            fixture.setScannedNow()
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        tryVerify(() => view.complete)
        return view
    }

    function part(view, name) {
        const found = findChild(view, name)
        verify(found !== null, name)
        return found
    }

    function groupCard(view, name) {
        return part(view, "group:" + name)
    }

    function itemRow(view, id) {
        return part(view, "item:" + id)
    }

    // The row's line, clicked away from its check box (on the size).
    function clickLine(row) {
        const size = findChild(row, "itemSize")
        mouseClick(size)
    }

    function footerText(view, name) {
        return findChild(part(view, "footer"), name).text
    }

    function button(view) {
        return part(view, "sweepButton")
    }

    // The segmented control's option that reads `label`, and whether it is marked.
    function presetSegment(view, label) {
        const control = part(view, "presets")
        const labels = ["Safe items", "All", "None"]
        return findChild(control, "segment" + labels.indexOf(label))
    }

    function highlightedPresets(view) {
        const marked = []
        for (const label of ["Safe items", "All", "None"]) {
            if (presetSegment(view, label).selected)
                marked.push(label)
        }
        return marked
    }
}
