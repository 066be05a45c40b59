import QtQuick
import Tidwick

// A symbol by name in a `size` x `size` frame, drawn at 0.85 x `size`; the
// name "tidwick" draws the program's sweep mark instead. An unknown name draws nothing.
Item {
    id: icon

    property string name
    property real size: 16
    property color color: Color.textPrimary
    property int weight: Font.Normal

    readonly property bool isMark: name === "tidwick"

    implicitWidth: size
    implicitHeight: size

    SweepGlyph {
        anchors.centerIn: parent
        visible: icon.isMark
        size: icon.size
        width: icon.size
        height: icon.size
        lineWidth: 1.8
        color: icon.color
    }

    Symbol {
        anchors.fill: parent
        visible: !icon.isMark
        name: icon.isMark ? "" : icon.name
        pointSize: icon.size * 0.85
        weight: icon.weight
        color: icon.color
    }
}
