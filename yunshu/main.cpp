// yunshu: the rhyme book window.

#include "commandline.h"
#include "settings.h"
#include "translations.h"
#include "yunshuwindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSettings>

#include <cstdio>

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
    if (const QString problem = unreadableSettings(); !problem.isEmpty()) {
        std::fprintf(stderr, "yunshu: cannot read the settings %s\n", qUtf8Printable(problem));
        return 66;  // as yayun says of a file it cannot read
    }
    QSettings settings;
    YunshuWindow window(start.lexicon, &settings);
    window.setInput(start.input);
    window.show();

    return application.exec();
}
