import QtQuick
import QtQuick.Layouts
import Tidwick

GallerySection {
    title: "Artwork"

    Caption { text: "SweepGlyph 15/2, 20/2, 24/1.8, 48/2, and on the accent" }
    Row {
        spacing: 18
        SweepGlyph { size: 15; lineWidth: 2; color: Color.textPrimary; anchors.verticalCenter: parent.verticalCenter }
        SweepGlyph { size: 20; lineWidth: 2; color: Color.textPrimary; anchors.verticalCenter: parent.verticalCenter }
        SweepGlyph { size: 24; lineWidth: 1.8; color: Color.accent; anchors.verticalCenter: parent.verticalCenter }
        SweepGlyph { size: 48; lineWidth: 2; color: Color.accent; anchors.verticalCenter: parent.verticalCenter }
        Rectangle {
            width: 104
            height: 36
            radius: 18
            color: Color.accent
            anchors.verticalCenter: parent.verticalCenter
            Row {
                anchors.centerIn: parent
                spacing: 6
                SweepGlyph { size: 20; lineWidth: 2; color: Color.onAccent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: "Sweep"
                    font: Fonts.system(16, Font.DemiBold)
                    color: Color.onAccent
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Caption { text: "menuBarIcon (template, recoloured by the bar)" }
    Row {
        spacing: 0
        Rectangle {
            width: 60; height: 26; color: "#ececec"
            MenuBarIcon { anchors.centerIn: parent; color: "#1d1d1f" }
        }
        Rectangle {
            width: 60; height: 26; color: "#2b2b2b"
            MenuBarIcon { anchors.centerIn: parent; color: "#f2f2f2" }
        }
    }

    Caption { text: "AppLogo detailed at 132, 64, 32, 16 · plain at 64, 32, 16" }
    Row {
        spacing: 16
        AppLogo { size: 132; detailed: true; anchors.verticalCenter: parent.verticalCenter }
        AppLogo { size: 64; detailed: true; anchors.verticalCenter: parent.verticalCenter }
        AppLogo { size: 32; detailed: true; anchors.verticalCenter: parent.verticalCenter }
        AppLogo { size: 16; detailed: true; anchors.verticalCenter: parent.verticalCenter }
        AppLogo { size: 64; anchors.verticalCenter: parent.verticalCenter }
        AppLogo { size: 32; anchors.verticalCenter: parent.verticalCenter }
        AppLogo { size: 16; anchors.verticalCenter: parent.verticalCenter }
    }

    Caption { text: "IdleIllustration 200 × 200 · SpotlessIllustration 150 × 150" }
    Row {
        spacing: 24
        IdleIllustration { width: 200; height: 200 }
        SpotlessIllustration { width: 150; height: 150; anchors.verticalCenter: parent.verticalCenter }
    }
}
