import QtQuick
import QtTest
import Tidwick

// The disk usage card over the state's figures.
TestCase {
    id: test

    name: "DiskUsageCard"
    width: 800
    height: 400
    visible: true
    when: windowShown

    Component {
        id: cardComponent

        DiskUsageCard {
            width: 700
        }
    }

    function init() {
        fixture.reset()
    }

    function makeCard() {
        const card = createTemporaryObject(cardComponent, test)
        waitForRendering(card)
        return card
    }

    function legendLabels(card) {
        const labels = []
        for (let i = 0; findChild(card, "legend" + i) !== null; ++i)
            labels.push(findChild(findChild(card, "legend" + i), "label").text)
        labels.push(findChild(findChild(card, "legendFree"), "label").text)
        return labels
    }

    function test_theHeadline() {
        fixture.setDisk({ total: 500e9, free: 120e9, purgeable: 30e9, apps: 100e9, complete: true,
                          name: "Data" })
        const card = makeCard()
        compare(findChild(card, "volumeName").text, "Data")
        // Purgeable space is neither used nor free here.
        compare(findChild(card, "usedText").text, "350 GB used of 500 GB")
        compare(findChild(card, "freeText").text, "120 GB free")
    }

    function test_slicesFollowTheMeasurement() {
        fixture.setDisk({ total: 500e9, free: 100e9, purgeable: 10e9, apps: 100e9, media: 50e9 })
        const card = makeCard()
        compare(legendLabels(card), ["Apps", "Photos & Video", "Measuring…", "Purgeable", "Free"])
        compare(findChild(findChild(card, "legend2"), "size").text, "240 GB")
        compare(findChild(findChild(card, "legendFree"), "size").text, "100 GB")
        const bar = findChild(card, "bar")
        const segments = [0, 1, 2, 3].map(i => findChild(card, "segment" + i))
        const bytes = [100e9, 50e9, 240e9, 10e9]
        for (let i = 0; i < 4; ++i)
            fuzzyCompare(segments[i].width, (bar.width - 8) * bytes[i] / 500e9, 0.01)
        verify(findChild(segments[2], "measuringFill").visible)
        verify(findChild(segments[2], "measuringFill").pulsing)
        verify(findChild(segments[3], "hatching").visible)
        verify(!findChild(segments[0], "measuringFill").visible)

        // The measurement ends: the rest becomes Other, and the segments move to the new figures.
        fixture.setDisk({ total: 500e9, free: 100e9, purgeable: 10e9, apps: 100e9, media: 50e9,
                          documents: 40e9, developer: 20e9, complete: true })
        compare(legendLabels(card), ["Apps", "Photos & Video", "Documents", "Developer", "Other", "Purgeable", "Free"])
        const other = findChild(card, "segment4")
        verify(!findChild(other, "measuringFill").visible)
        tryVerify(() => Math.abs(other.width - (bar.width - 12) * 180e9 / 500e9) < 0.01, 3000, "the Other segment settles")
    }

    function test_aSkippedMeasurementExplainsItself() {
        fixture.setAccess(false)
        fixture.setDisk({ total: 500e9, free: 100e9, apps: 100e9, complete: true, skipped: ["media", "documents"] })
        const card = makeCard()
        compare(legendLabels(card), ["Apps", "Other", "Free"])
        const note = findChild(card, "accessNote")
        verify(note.visible)
        verify(!AppState.isWatchingAccess)
        mouseClick(findChild(card, "allowAccess"))
        verify(AppState.isWatchingAccess)
        // Granted: the note goes before any new measurement.
        fixture.setAccess(true)
        verify(!note.visible)
    }

    function test_noNoteWhileMeasuringOrWithAccess_data() {
        return [
            { tag: "measuring without access", complete: false, access: false },
            { tag: "complete with access", complete: true, access: true },
        ]
    }

    function test_noNoteWhileMeasuringOrWithAccess(data) {
        fixture.setAccess(data.access)
        fixture.setDisk({ total: 500e9, free: 100e9, apps: 100e9, complete: data.complete, skipped: ["media"] })
        verify(!findChild(makeCard(), "accessNote").visible)
    }

    function test_aNarrowCardWrapsTheLegend() {
        fixture.setDisk({ total: 500e9, free: 100e9, purgeable: 10e9, apps: 100e9, media: 50e9,
                          documents: 40e9, developer: 20e9, system: 30e9, complete: true })
        const card = makeCard()
        const legend = findChild(card, "legend")
        const lineHeight = findChild(card, "legend0").height
        const wide = legend.height
        card.width = 300
        waitForItemPolished(legend)
        const lines = Math.round((legend.height + 6) / (lineHeight + 6))
        verify(lines >= 3)
        verify(legend.height > wide)
        compare(legend.height, lines * lineHeight + (lines - 1) * 6)
        const free = findChild(card, "legendFree")
        verify(free.x + free.width <= legend.width)
    }

    function test_aLongVolumeNameKeepsTheHeadlineInside() {
        fixture.setDisk({ total: 500e9, free: 100e9, apps: 100e9, complete: true,
                          name: "A volume with a very long name ".repeat(12) })
        const card = makeCard()
        const name = findChild(card, "volumeName")
        const free = findChild(card, "freeText")
        verify(name.truncated)
        verify(free.mapToItem(card, free.width, 0).x <= card.width - 20 + 0.5)
        verify(name.mapToItem(card, name.width, 0).x <= free.mapToItem(card, 0, 0).x)
    }
}
