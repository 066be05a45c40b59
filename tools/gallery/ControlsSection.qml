import QtQuick
import QtQuick.Layouts
import Tidwick

GallerySection {
    title: "Controls"

    GridLayout {
        columns: 2
        columnSpacing: 24
        rowSpacing: 16

        Caption { text: "CheckBox: on, off, mixed" }
        Row {
            spacing: 14
            CheckBox { checkState: CheckState.on }
            CheckBox { checkState: CheckState.off }
            CheckBox { checkState: CheckState.mixed }
        }

        Caption { text: "SafetyBadge" }
        Row {
            spacing: 8
            SafetyBadge { safety: 0 }
            SafetyBadge { safety: 1 }
            SafetyBadge { safety: 2 }
        }

        Caption { text: "SegmentedControl" }
        SegmentedControl {
            selection: 0
            options: [{ label: "Safe items", value: 0 }, { label: "All", value: 1 }, { label: "None", value: 2 }]
        }

        Caption { text: "no option matches" }
        SegmentedControl {
            selection: 7
            options: [{ label: "100 MB+", value: 100 }, { label: "500 MB+", value: 500 }, { label: "1 GB+", value: 1000 }]
        }

        Caption { text: "two options with equal values" }
        SegmentedControl {
            selection: "a"
            options: [{ label: "First", value: "a" }, { label: "Second", value: "b" }, { label: "Also first", value: "a" }]
        }

        Caption { text: "ProgressTrack −0.5, 0.25, 0.6, 1.7" }
        Column {
            spacing: 8
            Repeater {
                model: [-0.5, 0.25, 0.6, 1.7]
                ProgressTrack {
                    required property real modelData
                    width: 200
                    height: 4
                    fraction: modelData
                }
            }
            ProgressTrack {
                width: 200
                height: 8
                fraction: 0.4
                tint: Color.chartGreen
            }
        }
    }
}
