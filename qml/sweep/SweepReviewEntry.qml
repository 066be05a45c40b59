import QtQuick

// A row of the sweep review's list, with the card band it shows, so that the
// list can hand the keyboard to the band's stops.
Item {
    property Item band
}
