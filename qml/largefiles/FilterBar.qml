import QtQuick
import QtQuick.Layouts
import Tidwick

// The three filters of the list. Each only writes its AppState property;
// the table, the summary and the footer follow from there.
RowLayout {
    spacing: 18

    FilterGroup {
        objectName: "sizeFilter"
        caption: "Size"

        SegmentedControl {
            objectName: "sizeControl"
            selection: AppState.fileMinMB
            options: [
                { label: "100 MB+", value: 100 },
                { label: "500 MB+", value: 500 },
                { label: "1 GB+", value: 1000 }
            ]
            onActivated: value => AppState.fileMinMB = value
        }
    }

    FilterGroup {
        objectName: "ageFilter"
        caption: "Last opened"

        SegmentedControl {
            objectName: "ageControl"
            selection: AppState.fileMinMonths
            options: [
                { label: "Any time", value: 0 },
                { label: "6+ months", value: 6 },
                { label: "1+ year", value: 12 }
            ]
            onActivated: value => AppState.fileMinMonths = value
        }
    }

    FilterGroup {
        objectName: "kindFilter"
        caption: "Kind"

        KindPicker {
            objectName: "kindPicker"
            kind: AppState.fileKind
            options: AppState.fileKindOptions
            onChosen: value => AppState.fileKind = value
        }
    }

    Item {
        Layout.fillWidth: true
    }
}
