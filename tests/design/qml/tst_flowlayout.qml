import QtQuick
import QtTest
import Tidwick

TestCase {
    id: test

    name: "FlowLayout"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: flowComponent
        FlowLayout {
            spacing: 10
            lineSpacing: 6
        }
    }

    Component {
        id: boxComponent
        Item {}
    }

    function flowWith(widths, width) {
        const flow = createTemporaryObject(flowComponent, test)
        for (const w of widths)
            boxComponent.createObject(flow, { implicitWidth: w, implicitHeight: 20 })
        if (width !== undefined)
            flow.width = width
        waitForItemPolished(flow)
        return flow
    }

    function test_threeFitInOneLineOf170() {
        const flow = flowWith([50, 50, 50], 170)
        const third = flow.children[2]
        compare(third.x, 120)
        compare(third.y, 0)
        compare(flow.implicitHeight, 20)
    }

    function test_theThirdWrapsIn169() {
        const flow = flowWith([50, 50, 50], 169)
        const third = flow.children[2]
        compare(third.x, 0)
        compare(third.y, 26)
        compare(flow.implicitHeight, 46)
        // The ideal width is still that of one line.
        compare(flow.implicitWidth, 170)
    }

    function test_noWidthGivenLaysOutOneLine() {
        const flow = flowWith([50, 50, 50, 50])
        compare(flow.implicitWidth, 230)
        compare(flow.width, 230)
        compare(flow.children[3].y, 0)
    }

    function test_overWideItemSitsAlone() {
        const flow = flowWith([300], 100)
        compare(flow.implicitWidth, 300)
        compare(flow.children[0].x, 0)
    }

    function test_noChildrenHasNoSize() {
        const flow = flowWith([], 100)
        compare(flow.implicitWidth, 0)
        compare(flow.implicitHeight, 0)
    }

    function test_hiddenChildrenTakeNoPlaceAndGrowingChildrenReflow() {
        const flow = flowWith([50, 50, 50], 170)
        flow.children[0].visible = false
        waitForItemPolished(flow)
        compare(flow.children[1].x, 0)
        compare(flow.children[2].x, 60)
        flow.children[1].implicitWidth = 150
        waitForItemPolished(flow)
        compare(flow.children[2].x, 0)
        compare(flow.children[2].y, 26)
    }
}
