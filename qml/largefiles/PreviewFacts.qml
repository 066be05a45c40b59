import QtQuick
import QtQuick.Layouts
import Tidwick

// What the preview shows of a file it cannot draw: its badge as an icon,
// its name, type, size and dates, and why there is no more, if there is a reason.
ColumnLayout {
    id: facts

    required property FilePreview preview

    spacing: 6

    FileBadge {
        objectName: "factsBadge"
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 10
        unit: 3
        ext: facts.preview.extension
        color: KindColors.of(facts.preview.kind)
    }

    Fact {
        objectName: "factsName"
        text: facts.preview.name
        font: Fonts.system(15, Font.DemiBold)
        color: Color.textPrimary
        elide: Text.ElideMiddle
    }

    Fact {
        objectName: "factsType"
        text: facts.preview.typeName + (facts.preview.sizeText !== "" ? " · " + facts.preview.sizeText : "")
    }

    Fact {
        objectName: "factsModified"
        visible: text !== ""
        text: facts.preview.modifiedText !== "" ? "Modified " + facts.preview.modifiedText : ""
    }

    Fact {
        objectName: "factsCreated"
        visible: text !== ""
        text: facts.preview.createdText !== "" ? "Created " + facts.preview.createdText : ""
    }

    Fact {
        objectName: "factsProblem"
        Layout.topMargin: 8
        visible: text !== ""
        text: facts.preview.problem
        wrapMode: Text.Wrap
        color: Color.textTertiary
    }

    component Fact: Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        font: Fonts.system(12)
        color: Color.textSecondary
    }
}
