import QtQuick
import Tidwick

// A hairline across the drawn permission list.
Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: Color.separator
}
