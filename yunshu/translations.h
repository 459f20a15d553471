#pragma once

class QCoreApplication;
class QLocale;
class QObject;
class QTranslator;

// The window's texts for the locale: zh_CN for Chinese, else en. Null if neither is embedded.
QTranslator *windowTranslator(const QLocale &locale, QObject *parent);
// Installs those and Qt's own texts where Qt ships them. True when the window's were found.
bool installTranslations(QCoreApplication &application, const QLocale &locale);
