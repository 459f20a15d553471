/*
 * Builds a tune's page as HTML and a form's pattern as plain text, and shows the page in a browser
 * whose write links become a request signal. Every string from the book passes through text(), so
 * it is HTML-escaped before it goes into the page. TunePage remembers the tune it shows, so that a
 * clicked link can name that tune; showTune(nullptr) clears both the page and the tune, and later
 * clicks then emit nothing.
 */
#include "tunepage.h"

#include <QUrl>

namespace {

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8).toHtmlEscaped();
}

// The parts from index from onward, each escaped, are joined with a full-width space.
QString joined(const std::vector<std::string> &parts, std::size_t from)
{
    QStringList list;
    for (std::size_t i = from; i < parts.size(); ++i)
        list << text(parts[i]);
    return list.join(QStringLiteral("　"));
}

}  // namespace

QString tunePageHtml(const verse::Tune &tune)
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(text(tune.name()));
    if (!tune.pinyin.empty())
        html += QStringLiteral("<p>%1</p>").arg(joined(tune.pinyin, 0));
    if (tune.names.size() > 1)
        html += QStringLiteral("<p>又名：%1</p>").arg(joined(tune.names, 1));
    for (const verse::TuneForm &form : tune.forms) {
        html += QStringLiteral("<h3>第%1体%2　%3字</h3><table cellspacing=\"2\" cellpadding=\"2\">")
                    .arg(form.number)
                    .arg(form.number == 1 ? QStringLiteral("（正体）") : QString())
                    .arg(form.characters);
        // The link's path is the form number, so form 2 gives "write:2", which the constructor
        // reads back with toInt().
        html += QStringLiteral("<p><a href=\"write:%1\">%2</a></p>").arg(form.number).arg(TunePage::tr("Write to this tune"));
        // examples[l] below assumes exampleLines gives at least one entry for each line of the
        // form.
        const std::vector<std::string> examples = verse::exampleLines(form);
        for (std::size_t l = 0; l < form.lines.size(); ++l) {
            const verse::TuneLine &line = form.lines[l];
            // Chain 1 shows as 'A' and 26 as 'Z'; 0 or any value out of that range shows as a
            // blank.
            const QChar chain = line.chain > 0 && line.chain <= 26 ? QChar(u'A' + line.chain - 1) : QChar(u' ');
            html += QStringLiteral("<tr><td align=\"right\">%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                        .arg(l + 1)
                        .arg(text(verse::lineText(line)))
                        .arg(chain)
                        .arg(text(examples[l]));
        }
        html += QStringLiteral("</table>");
    }
    return html;
}

QString tuneTemplate(const verse::Tune &tune, const verse::TuneForm &form)
{
    QString text = QString::fromStdString(tune.name()) + u'\n';
    for (const verse::TuneLine &line : form.lines) {
        auto pause = line.pauses.begin();
        for (std::size_t i = 0; i < line.positions.size(); ++i) {
            const rhymes::ToneClass position = line.positions[i];
            text += position == rhymes::ToneClass::Ping ? u'○' : position == rhymes::ToneClass::Ze ? u'●' : u'⊙';
            // Pauses are taken in order. With 7 positions and pauses {4}, 、 goes after the fourth
            // mark. A pause at the line's end is never drawn.
            if (pause != line.pauses.end() && static_cast<std::size_t>(*pause) == i + 1 && i + 1 < line.positions.size()) {
                text += u'、';
                ++pause;
            }
        }
        text += verse::endsInRhyme(line.end) || line.chain > 0 ? QStringLiteral("。\n") : QStringLiteral("，\n");
    }
    return text;
}

TunePage::TunePage(QWidget *parent) : QTextBrowser(parent)
{
    // Without this, the browser would try to open "write:" links itself instead of leaving them to
    // the handler.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        if (shown && link.scheme() == QLatin1String("write"))
            emit writeRequested(shown, link.path().toInt());
    });
}

void TunePage::showTune(const verse::Tune *tune)
{
    shown = tune;
    if (tune)
        setHtml(tunePageHtml(*tune));
    else
        clear();
}
