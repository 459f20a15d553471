// yunshu: the rhyme book window.

#include "commandline.h"
#include "translations.h"
#include "yunshuwindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSettings>

namespace {

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Lirandel"));
    QCoreApplication::setApplicationName(QStringLiteral("yunshu"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LIRANDEL_VERSION));
}

}  // namespace

int main(int argc, char *argv[])
{
    if (asksForHelpOrVersion(argc, argv)) {
        QCoreApplication application(argc, argv);
        nameApplication();
        installTranslations(application, QLocale());
        startOptions(application);  // answers and ends the program
    }

    QApplication application(argc, argv);
    nameApplication();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/yunshu.png")));
    installTranslations(application, QLocale());

    const StartOptions start = startOptions(application);
    QSettings settings;
    YunshuWindow window(start.lexicon, &settings);
    window.setInput(start.input);
    window.show();

    return application.exec();
}
