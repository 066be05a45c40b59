import QtQuick
import Tidwick

// The review's footer: the selection's size and count, the note and the
// sweep button. A file of its own so the review can make it a frame late.
SelectionFooter {
    id: footer

    readonly property SweepReviewModel rows: AppState.sweepRows

    objectName: "footer"
    size: rows.selectedSizeText
    count: rows.selectedCountText
    note: AppState.sweepNote
    showsDivider: true

    SweepActionButton {
        objectName: "sweepButton"
        busy: AppState.isSweeping
        enabled: footer.rows.selectedCount > 0 && !AppState.isSweeping
        onClicked: AppState.sweepReviewSelection()
    }
}
