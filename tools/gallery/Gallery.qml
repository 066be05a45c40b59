import QtQuick
import QtQuick.Layouts
import Tidwick

// Every component, state and drawing of the design system on one page, in the
// appearance the renderer was started with (scripts/gallery renders both).
Rectangle {
    id: gallery

    function rendererName(api) {
        switch (api) {
        case GraphicsInfo.Software: return "the software renderer"
        case GraphicsInfo.OpenGL: return "OpenGL"
        case GraphicsInfo.Vulkan: return "Vulkan"
        default: return "an unknown renderer"
        }
    }

    implicitWidth: 1360
    implicitHeight: columns.implicitHeight + 64
    color: Color.windowBackground

    RowLayout {
        id: columns

        anchors.fill: parent
        anchors.margins: 32
        spacing: 24

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 640
            spacing: 20

            RowLayout {
                spacing: 14
                AppLogo { size: 48; detailed: true }
                Column {
                    Text {
                        text: "Tidwick design system"
                        font: Fonts.system(24, Font.Bold)
                        color: Color.textPrimary
                    }
                    Text {
                        text: (Color.dark ? "Dark" : "Light") + " appearance · drawn by " + gallery.rendererName(GraphicsInfo.api)
                        font: Fonts.system(12)
                        color: Color.textSecondary
                    }
                }
            }
            PaletteSection {}
            ControlsSection {}
            CardsSection {}
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 20

            SymbolsSection {}
            ArtworkSection {}
            LayoutSection {}
        }
    }
}
