// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/meshmessage.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// One message of the reader with numbers in it: its Hungarian wording as a
// pattern whose groups are the numbers, and the same text with %1, %2 for
// lupdate and the translation.
struct TNumberedMessage
{
    QRegularExpression Wording;
    const char *Text;
};

const TNumberedMessage &Numbered(int i)
{
    static const TNumberedMessage messages[] = {
        {QRegularExpression(
             QStringLiteral("^Túl sok csúcspont a hálófájlban: (-?\\d+) \\(legfeljebb (\\d+)\\)$")),
         QT_TRANSLATE_NOOP("TMeshReader", "Túl sok csúcspont a hálófájlban: %1 (legfeljebb %2)")},
        {QRegularExpression(QStringLiteral("^Érvénytelen csúcspontindex a hálófájlban: (-?\\d+) "
                                           "\\(a fájlban nincs csúcspont\\)$")),
         QT_TRANSLATE_NOOP(
             "TMeshReader",
             "Érvénytelen csúcspontindex a hálófájlban: %1 (a fájlban nincs csúcspont)")},
        {QRegularExpression(QStringLiteral("^Érvénytelen csúcspontindex a hálófájlban: (-?\\d+) "
                                           "\\(csak 0 és (\\d+) között lehet\\)$")),
         QT_TRANSLATE_NOOP(
             "TMeshReader",
             "Érvénytelen csúcspontindex a hálófájlban: %1 (csak 0 és %2 között lehet)")},
        {QRegularExpression(
             QStringLiteral("^Túl sok sokszög a hálófájlban \\(legfeljebb (\\d+)\\)$")),
         QT_TRANSLATE_NOOP("TMeshReader", "Túl sok sokszög a hálófájlban (legfeljebb %1)")},
    };
    return messages[i];
}
constexpr int NumberedCount = 4;

} // namespace

QString TranslatedMeshMessage(const std::string &message)
{
    const QString text = QString::fromUtf8(message);
    for (int i = 0; i < NumberedCount; ++i) {
        const QRegularExpressionMatch match = Numbered(i).Wording.match(text);
        if (!match.hasMatch())
            continue;
        QString translated = QCoreApplication::translate("TMeshReader", Numbered(i).Text);
        for (int group = 1; group <= match.lastCapturedIndex(); ++group)
            translated = translated.arg(match.captured(group));
        return translated;
    }
    return QCoreApplication::translate("TMeshReader", message.c_str());
}
