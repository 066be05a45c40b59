import QtQuick
import QtQuick.Layouts
import Tidwick

GallerySection {
    title: "Layout, hatching and type"

    Caption { text: "FlowLayout in 320 points: spacing 6, lineSpacing 12" }
    Rectangle {
        implicitWidth: 320
        implicitHeight: flow.implicitHeight
        color: Color.hoverFill

        FlowLayout {
            id: flow
            width: 320
            spacing: 6
            lineSpacing: 12

            Repeater {
                model: ["Caches", "Old logs", "Installers", "Mail attachments", "Browser caches", "Xcode",
                        "Simulators", "Docker"]
                Rectangle {
                    required property string modelData
                    implicitWidth: chip.implicitWidth + 20
                    implicitHeight: 22
                    radius: 11
                    color: Color.accentWash
                    Text {
                        id: chip
                        anchors.centerIn: parent
                        text: modelData
                        font: Fonts.system(11.5, Font.Medium)
                        color: Color.accent
                    }
                }
            }
        }
    }

    Caption { text: "Hatching: chartGrey, spacing 5, line width 2 · spacing 0 draws nothing" }
    Row {
        spacing: 16
        Rectangle {
            width: 220; height: 14
            color: Color.progressTrack
            Hatching { anchors.fill: parent; color: Color.chartGrey; spacing: 5; lineWidth: 2 }
        }
        Rectangle {
            width: 80; height: 14
            color: Color.progressTrack
            Hatching { anchors.fill: parent; color: Color.chartGrey; spacing: 0; lineWidth: 2 }
        }
    }

    Caption { text: "Fonts" }
    Column {
        spacing: 6
        Text { text: "Title 28 bold · Inter Display"; font: Fonts.system(28, Font.Bold); color: Color.textPrimary }
        Text { text: "Headline 20 semibold · Inter Display"; font: Fonts.system(20, Font.DemiBold); color: Color.textPrimary }
        Text { text: "12.3 GB · 17 bold"; font: Fonts.system(17, Font.Bold); color: Color.textPrimary }
        Text { text: "Body 13 regular · the quick brown fox"; font: Fonts.system(13); color: Color.textPrimary }
        Text { text: "Secondary 12 · Big files you haven’t opened in over a year."; font: Fonts.system(12); color: Color.textSecondary }
        Text { text: "Caption 11.5 · 3 items selected"; font: Fonts.system(11.5); color: Color.textTertiary }
        Text { text: "~/Library/Caches/com.example.app · Fonts.smallMonospaced"; font: Fonts.smallMonospaced; color: Color.textTertiary }
    }
}
