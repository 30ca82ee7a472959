// SPDX-License-Identifier: GPL-3.0-or-later
// Marks a user-visible text of the Qt-free core for translation. The core
// keeps its Hungarian (or, for the mesh reader's own, English) texts as they
// are; the window looks each one up in its context when it shows it, and
// Qt's lupdate finds the texts by this macro's name. Where Qt's own
// definition is already in sight, that one serves: both leave the text as
// it is; the spelling is Qt's own, so either order of inclusion is one
// and the same definition.
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
