import QtQuick
import QtTest
import Tidwick

TestCase {
    id: test

    name: "SmallComponents"
    width: 600
    height: 200
    visible: true
    when: windowShown

    Component {
        id: badgeComponent
        SafetyBadge {}
    }
    Component {
        id: footerComponent
        SelectionFooter { width: 600 }
    }
    Component {
        id: iconComponent
        Icon {}
    }
    Component {
        id: hatchingComponent
        Hatching { width: 40; height: 12; color: "black"; lineWidth: 2 }
    }
    Component {
        id: cardComponent
        Card {
            Item {
                anchors.fill: parent
                anchors.margins: 20
                anchors.leftMargin: 32
                implicitWidth: 100
                implicitHeight: 50
            }
        }
    }

    function labelOf(item) {
        for (let i = 0; i < item.children.length; ++i)
            if (item.children[i].text !== undefined)
                return item.children[i]
        return null
    }

    function test_safetyBadgeTexts_data() {
        return [
            { tag: "safe", safety: 0, text: "Safe to sweep", fill: Color.safeBackground, ink: Color.safeForeground },
            { tag: "regenerates", safety: 1, text: "Will regenerate", fill: Color.regeneratesBackground,
              ink: Color.regeneratesForeground },
            { tag: "review", safety: 2, text: "Review first", fill: Color.reviewBackground, ink: Color.reviewForeground }
        ]
    }

    function test_safetyBadgeTexts(data) {
        const badge = createTemporaryObject(badgeComponent, test, { safety: data.safety })
        const label = labelOf(badge)
        compare(label.text, data.text)
        verify(Qt.colorEqual(badge.color, data.fill))
        verify(Qt.colorEqual(label.color, data.ink))
        compare(label.font.weight, Font.DemiBold)
        // Its ideal size: the text plus 8 points on each side and 2 above and below.
        compare(badge.width, label.implicitWidth + 16)
        compare(badge.height, label.implicitHeight + 4)
        compare(badge.radius, badge.height / 2)
    }

    function test_footerAppendsSelectedAndDrawsTheDividerOnRequest() {
        const footer = createTemporaryObject(footerComponent, test,
                                             { size: "1.2 GB", count: "1 item", note: "Note.", showsDivider: false })
        compare(footer.height, 62)
        compare(findChild(footer, "count").text, "1 item selected")
        compare(findChild(footer, "size").text, "1.2 GB")
        compare(findChild(footer, "divider").visible, false)
        footer.showsDivider = true
        compare(findChild(footer, "divider").visible, true)
        compare(findChild(footer, "divider").height, 0.5)
    }

    function test_iconDrawsTheMarkOrASymbol() {
        const mark = createTemporaryObject(iconComponent, test, { name: "tidwick", size: 24 })
        compare(mark.width, 24)
        compare(mark.children[0].visible, true)      // the sweep mark
        compare(mark.children[0].lineWidth, 1.8)
        compare(mark.children[1].visible, false)

        const symbol = createTemporaryObject(iconComponent, test, { name: "trash", size: 20 })
        compare(symbol.children[0].visible, false)
        compare(symbol.children[1].available, true)
        compare(symbol.children[1].pointSize, 17)

        const unknown = createTemporaryObject(iconComponent, test, { name: "no.such.symbol", size: 20 })
        compare(unknown.children[1].available, false)
    }

    // Pixels darker than the window behind the item.
    function paintedPixels(item) {
        const image = grabImage(item)
        let count = 0
        for (let y = 0; y < image.height; ++y)
            for (let x = 0; x < image.width; ++x)
                if (image.pixel(x, y).r < 0.5)
                    ++count
        return count
    }

    function test_hatchingWithoutSpacingDrawsNothing() {
        // Side by side, so that one grab does not see another's strokes.
        verify(paintedPixels(createTemporaryObject(hatchingComponent, test, { spacing: 5, x: 0 })) > 0)
        compare(paintedPixels(createTemporaryObject(hatchingComponent, test, { spacing: 0, x: 50 })), 0)
        compare(paintedPixels(createTemporaryObject(hatchingComponent, test, { spacing: -3, x: 100 })), 0)
    }

    function test_cardTakesItsContentsSizeWithMargins() {
        const card = createTemporaryObject(cardComponent, test)
        compare(card.implicitWidth, 100 + 32 + 20)
        compare(card.implicitHeight, 50 + 40)
        compare(card.radius, 14)
    }
}
