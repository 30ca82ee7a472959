// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modesetting.h"

#include <QSettings>

namespace {

// Converts the choice of modes to a word and back, and keeps that word in the user's settings.
const QString ModesKey = QStringLiteral("modes");

QSettings Settings()
{
    return QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar"));
}

} // namespace

QString ModesCode(TModes modes)
{
    // Must stay the inverse of ModesFromCode, or a stored choice would not be read back.
    return modes == TModes::Exact ? QStringLiteral("exact") : QStringLiteral("classic");
}

std::optional<TModes> ModesFromCode(const QString &code)
{
    if (code == QLatin1String("classic"))
        return TModes::Classic;
    if (code == QLatin1String("exact"))
        return TModes::Exact;
    return std::nullopt;
}

TModes StoredModes()
{
    return ModesFromCode(Settings().value(ModesKey).toString()).value_or(TModes::Classic);
}

void StoreModes(TModes modes)
{
    Settings().setValue(ModesKey, ModesCode(modes));
}
