#pragma once

class QCoreApplication;
class QLocale;

// Installs the window's texts for the locale (zh_CN or en, else the English in the source)
// and Qt's own where Qt ships them. True when the window's were found.
bool installTranslations(QCoreApplication &application, const QLocale &locale);
