#pragma once

class QCoreApplication;

// Qt's own texts (file dialogs, message boxes, the text boxes' menus) in German, like the rest of
// the window, from the translations Qt installs (Debian's qt6-translations-l10n). Returns false
// when they are missing; Qt then speaks English.
bool loadGermanQtTexts(QCoreApplication &app);
