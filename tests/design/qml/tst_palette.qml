import QtQuick
import QtTest
import Tidwick

TestCase {
    name: "Color"

    function cleanup() {
        Appearance.forced = "light"
    }

    function test_everyColourFollowsTheAppearance() {
        for (const appearance of ["light", "dark"]) {
            Appearance.forced = appearance
            const dark = appearance === "dark"
            compare(Color.dark, dark)
            for (const name of PaletteTable.names)
                verify(Qt.colorEqual(Color[name], PaletteTable.color(name, dark)), name + " in " + appearance)
        }
    }

    function test_bindingsUpdateWhenTheAppearanceChanges() {
        Appearance.forced = "light"
        const swatch = Qt.createQmlObject("import QtQuick; import Tidwick; Rectangle { color: Color.accent }", this)
        verify(Qt.colorEqual(swatch.color, "#ca3500"))
        Appearance.forced = "dark"
        verify(Qt.colorEqual(swatch.color, "#ff6e32"))
        swatch.destroy()
    }

    function test_chartPaletteOrder() {
        const expected = [Color.chartAccent, Color.chartSlate, Color.chartGreen, Color.chartPeach,
                          Color.chartGrey, Color.chartSilver]
        compare(Color.chartPalette.length, 6)
        for (let i = 0; i < 6; ++i)
            verify(Qt.colorEqual(Color.chartPalette[i], expected[i]), "position " + i)
        verify(Qt.colorEqual(Color.chartColor(6), Color.chartAccent))
        verify(Qt.colorEqual(Color.chartColor(7), Color.chartSlate))
    }
}
