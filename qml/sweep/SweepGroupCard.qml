import QtQuick
import QtQuick.Layouts
import Tidwick

// The head of a sweep group's card: a check box for the whole group, the
// group's symbol, name, item count and size on the header tint. The card's
// rows follow it in the list, each drawing its own band of the card.
SweepCardBand {
    id: card

    // A SweepReviewModel group, and its texts as the model gives them.
    property int group
    property string name
    property string icon
    property string countText
    property string sizeText
    property int checkState: CheckState.off

    implicitHeight: 44
    isTop: true
    tint: Color.hoverFill

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12

        CheckBox {
            objectName: "groupCheck"
            checkState: card.checkState
            Accessible.name: card.name
            onAction: AppState.toggleSweepGroup(card.group)
        }

        Icon {
            name: card.icon
            size: 16
            color: Color.accent
        }

        Text {
            objectName: "groupName"
            text: card.name
            textFormat: Text.PlainText
            font: Fonts.system(13, Font.DemiBold)
            color: Color.textPrimary
        }

        Text {
            objectName: "itemCount"
            text: card.countText
            textFormat: Text.PlainText
            font: Fonts.system(12)
            color: Color.textTertiary
        }

        Item {
            Layout.fillWidth: true
        }

        Text {
            objectName: "groupSize"
            text: card.sizeText
            textFormat: Text.PlainText
            font: Fonts.digits(13, Font.DemiBold)
            color: Color.textPrimary
        }
    }
}
