// yunshu: the rhyme book window.

#include "commandline.h"
#include "translations.h"
#include "yunshuwindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSettings>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lirandel"));
    QApplication::setApplicationName(QStringLiteral("yunshu"));
    QApplication::setApplicationVersion(QStringLiteral(LIRANDEL_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/yunshu.png")));
    installTranslations(application, QLocale());

    const StartOptions start = startOptions(application);
    QSettings settings;
    YunshuWindow window(start.lexicon, &settings);
    window.setInput(start.input);
    window.show();

    return application.exec();
}
