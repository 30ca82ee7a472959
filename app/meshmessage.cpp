// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/meshmessage.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// The words of the classic run-time library for a missing file and a bad
// number, which users know from its error box; the program's own for the
// rest. Context "TMeshReader".
const char *TextOf(TMeshErrorCode code)
{
    // The texts are only marked for translation here; MeshErrorText looks them up when called, so
    // the language then in force counts. There is no default case, which lets the compiler warn
    // about an enumerator without a text.
    switch (code) {
    case TMeshErrorCode::NotFound:
        return QT_TRANSLATE_NOOP("TMeshReader", "File not found");
    case TMeshErrorCode::Unreadable:
        return QT_TRANSLATE_NOOP("TMeshReader", "A fájl nem olvasható: %1");
    case TMeshErrorCode::InvalidNumber:
        return QT_TRANSLATE_NOOP("TMeshReader", "Invalid numeric input");
    case TMeshErrorCode::NotMesh:
        return QT_TRANSLATE_NOOP("TMeshReader",
                                 "A fájl nem 3DG1 hálófájl (az első sora nem „3DG1”)");
    case TMeshErrorCode::TooManyVertices:
        return QT_TRANSLATE_NOOP("TMeshReader",
                                 "Túl sok csúcspont a hálófájlban: %1 (legfeljebb %2)");
    case TMeshErrorCode::TooManyPolygons:
        return QT_TRANSLATE_NOOP("TMeshReader", "Túl sok sokszög a hálófájlban (legfeljebb %1)");
    case TMeshErrorCode::BadVertexIndex:
        return QT_TRANSLATE_NOOP(
            "TMeshReader",
            "Érvénytelen csúcspontindex a hálófájlban: %1 (csak 0 és %2 között lehet)");
    case TMeshErrorCode::NoVertices:
        return QT_TRANSLATE_NOOP(
            "TMeshReader",
            "Érvénytelen csúcspontindex a hálófájlban: %1 (a fájlban nincs csúcspont)");
    }
    return nullptr;
}

} // namespace

QString MeshErrorText(const TMeshFault &fault)
{
    const char *text = TextOf(fault.Code);
    // A code without a sentence is reported by its name instead of an empty message.
    if (text == nullptr)
        return QString::fromLatin1(MeshErrorCodeName(fault.Code));
    const QString words = QCoreApplication::translate("TMeshReader", text);
    // Each arg() fills the lowest-numbered placeholder left, so the order matters: for
    // BadVertexIndex, Value 12 and Limit 9 put 12 in %1 and 9 in %2. A text with a new placeholder
    // needs its own case here, or the default returns it unfilled.
    switch (fault.Code) {
    case TMeshErrorCode::Unreadable:
        return words.arg(QString::fromLocal8Bit(std::strerror(fault.SystemError)));
    case TMeshErrorCode::TooManyVertices:
        return words.arg(fault.Value).arg(fault.Limit);
    case TMeshErrorCode::TooManyPolygons:
        return words.arg(fault.Limit);
    case TMeshErrorCode::BadVertexIndex:
        return words.arg(fault.Value).arg(fault.Limit);
    case TMeshErrorCode::NoVertices:
        return words.arg(fault.Value);
    default:
        return words;
    }
}
