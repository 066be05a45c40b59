pragma Singleton

import QtQuick
import Tidwick

// The badge colour of each FileKind.
QtObject {
    function of(kind: int): color {
        switch (kind) {
        case FileKind.Video:
            return Color.chartAccent
        case FileKind.DiskImage:
            return Color.chartGreen
        case FileKind.Archive:
            return Color.chartSlate
        case FileKind.Audio:
            return Color.chartPeach
        case FileKind.Document:
            return Color.chartGrey
        default:
            return Color.chartSilver
        }
    }
}
