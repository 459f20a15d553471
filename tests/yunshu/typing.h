#pragma once

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// Types text into a line edit the way a user does: Latin letters and digits as key clicks,
// Han characters as an input method commits them. QTest's key clicks carry Latin-1 only.
inline void typeText(QLineEdit *field, const QString &text)
{
    for (const char32_t character : text.toUcs4()) {
        if (character < 0x80) {
            QTest::keyClick(field, static_cast<char>(character));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUcs4(&character, 1));
            QCoreApplication::sendEvent(field, &commit);
        }
    }
}
