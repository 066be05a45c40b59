import QtQuick
import QtTest
import Tidwick

TestCase {
    id: test

    name: "ProgressTrack"
    width: 240
    height: 40
    visible: true
    when: windowShown

    Component {
        id: trackComponent
        ProgressTrack { width: 200; height: 4 }
    }

    function test_fillIsClamped_data() {
        return [
            { tag: "-0.5 draws an empty track", fraction: -0.5, fill: 0 },
            { tag: "0 draws an empty track", fraction: 0, fill: 0 },
            { tag: "0.25 of 200 is 50", fraction: 0.25, fill: 50 },
            { tag: "1.7 draws a full track", fraction: 1.7, fill: 200 },
            { tag: "not a number draws an empty track", fraction: NaN, fill: 0 }
        ]
    }

    function test_fillIsClamped(data) {
        const track = createTemporaryObject(trackComponent, test, { fraction: data.fraction })
        const fill = findChild(track, "fill")
        compare(fill.width, data.fill)
        compare(fill.height, 4)
        compare(fill.x, 0)
        compare(fill.visible, data.fill > 0)
    }

    function test_fillFollowsWidth() {
        const track = createTemporaryObject(trackComponent, test, { fraction: 0.5 })
        track.width = 120
        compare(findChild(track, "fill").width, 60)
    }
}
