/*
 * Reads and writes the window's and the check pane's remembered state through QSettings, under
 * fixed keys grouped as window/, options/, view/ and check/. Enumerated options are written as
 * engine names and read back through the engine's parsers. A name that no longer parses, or a
 * count out of range, leaves the struct's default in place. unreadableSettings looks at the files
 * before QSettings is given them, so that a FIFO or a huge file is reported instead of read.
 */
#include "settings.h"

#include "rhymes/mappedfile.h"
#include "rhymes/scheme.h"
#include "verse/check.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUtf8StringView>

#include <string>

namespace {

// A count outside 0..highest in a hand-edited file means "as the input has" or "any length".
int count(const QVariant &value, int highest)
{
    // toInt fails on text or a missing value, so those give 0 as well: with highest 4, "9" and
    // "abc" both give 0, and "3" gives 3.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number >= 0 && number <= highest ? number : 0;
}

}  // namespace

RememberedState readRemembered(QSettings &settings)
{
    RememberedState state;
    state.geometry = settings.value("window/geometry").toByteArray();
    const std::string scheme = settings.value("options/scheme").toString().toStdString();
    // A missing or unknown scheme name leaves the scheme that Query starts with.
    if (const auto known = rhymes::schemeFromName(scheme))
        state.options.scheme = *known;
    const std::string tone = settings.value("options/tone").toString().toStdString();
    if (const auto known = rhymes::toneFilterFromName(tone))
        state.options.tone = *known;
    // Each count is held to its own engine limit, so an edited file cannot ask for more syllables
    // or a longer length than the menus offer.
    state.options.syllables = count(settings.value("options/syllables"), rhymes::kMaxComparedSyllables);
    state.options.length = count(settings.value("options/length"), rhymes::kMaxChosenLength);
    state.options.includeTagged = settings.value("options/allWords", false).toBool();
    state.options.near = settings.value("options/near", false).toBool();
    // None, or a name no order has: the scheme's own.
    state.options.order = rhymes::orderFromName(settings.value("options/order").toString().toStdString());
    state.history = settings.value(HistoryKey).toStringList();
    // A pattern that does not parse leaves the default pattern.
    if (const auto pattern = rhymes::parsePattern(settings.value("options/pattern").toString().toStdString()))
        state.options.pattern = *pattern;
    state.toneMarks = settings.value("view/toneMarks", false).toBool();
    return state;
}

// Uses the same keys that readRemembered reads; an unset order is written as an empty string
// rather than left out.
void writeRemembered(QSettings &settings, const RememberedState &state)
{
    settings.setValue("window/geometry", state.geometry);
    settings.setValue("options/scheme", QUtf8StringView(rhymes::schemeId(state.options.scheme)).toString());
    settings.setValue("options/tone", QUtf8StringView(rhymes::toneFilterName(state.options.tone)).toString());
    settings.setValue("options/syllables", state.options.syllables);
    settings.setValue("options/length", state.options.length);
    settings.setValue("options/allWords", state.options.includeTagged);
    settings.setValue("options/near", state.options.near);
    settings.setValue("options/order",
                      state.options.order ? QUtf8StringView(rhymes::orderName(*state.options.order)).toString() : QString());
    settings.setValue(HistoryKey, state.history);
    settings.setValue("options/pattern", QString::fromStdString(rhymes::patternText(state.options.pattern)));
    settings.setValue("view/toneMarks", state.toneMarks);
}

RememberedCheck readRememberedCheck(QSettings &settings)
{
    RememberedCheck check;
    check.text = settings.value("check/text").toString();
    const QString form = settings.value("check/form").toString();
    // The form is stored as text, but only a name that formChoiceFromName accepts replaces the
    // default "auto".
    if (verse::formChoiceFromName(form.toStdString()))
        check.form = form;
    if (const auto known = rhymes::schemeFromName(settings.value("check/scheme").toString().toStdString()))
        check.scheme = *known;
    return check;
}

void writeRememberedCheck(QSettings &settings, const RememberedCheck &check)
{
    settings.setValue("check/text", check.text);
    settings.setValue("check/form", check.form);
    settings.setValue("check/scheme", QUtf8StringView(rhymes::schemeId(check.scheme)).toString());
}

QString unreadableSettings()
{
    // QSettings reads its files by name, waiting on a FIFO and taking in a device whole: what
    // the user's own files hold is checked first, as every file the engine reads is. (A file
    // swapped in between would still be read; only the user can do that to their own folder.)
    constexpr std::uint64_t MaxSettingsBytes = 16ull << 20;
    // Tries applicationName.conf and then organizationName.conf in the organization's folder under
    // the generic config location, and reports the first that is not a regular file or is over 16
    // << 20 bytes, that is 16 MiB.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QCoreApplication::organizationName();
    for (const QString &name : {QCoreApplication::applicationName(), QCoreApplication::organizationName()}) {
        const QString path = QDir::toNativeSeparators(folder + u'/' + name + QStringLiteral(".conf"));
        const rhymes::platform::InputFile file(path.toStdString());
        if (file.wrongType())
            return path + QStringLiteral(": ") + QString::fromStdString(file.failure());
        // The size is checked only for a file that opened, so a file that is not there yet is
        // passed over.
        if (file.isOpen() && file.identity().size > MaxSettingsBytes)
            return path + QStringLiteral(": ") + QString::fromStdString(rhymes::platform::tooLarge(MaxSettingsBytes));
    }
    return {};
}
