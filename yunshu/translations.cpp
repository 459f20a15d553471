#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *windowTranslator(const QLocale &locale, QObject *parent)
{
    auto *translator = new QTranslator(parent);
    // Simplified Chinese reads better than English in every Chinese locale; any other
    // language gets the English texts, whose plurals live in the en translation.
    const QString file = locale.language() == QLocale::Chinese ? QStringLiteral(":/i18n/yunshu_zh_CN.qm")
                                                               : QStringLiteral(":/i18n/yunshu_en.qm");
    if (translator->load(file))
        return translator;
    delete translator;
    return nullptr;
}

bool installTranslations(QCoreApplication &application, const QLocale &locale)
{
    // Qt's texts (a line edit's context menu) come from Qt's own catalogue, when it is installed.
    auto *qt = new QTranslator(&application);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    QTranslator *own = windowTranslator(locale, &application);
    return own && QCoreApplication::installTranslator(own);
}
