#pragma once

#include <QString>
#include <optional>

namespace tidwick {

// What a file type is, answered from the shared MIME database by extension
// through explicit tables. Inheritance is not trusted for archives (office
// documents inherit zip) or executables (scripts and JSON inherit the
// executable type), so those are named one by one.
struct FileType {
    QString mimeName;
    bool video = false;       // audiovisual content that is not audio
    bool audio = false;
    bool diskImage = false;
    bool archive = false;
    bool document = false;    // content: text, images, documents
    bool executable = false;  // binaries and libraries, not scripts
};

// Absent when the database knows no type for the extension.
std::optional<FileType> fileTypeForExtension(const QString &extension);

} // namespace tidwick
