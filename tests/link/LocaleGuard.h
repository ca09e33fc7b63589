#pragma once

#include <QLocale>
#include <QTest>

#include <clocale>
#include <string>

// Switches the process to a locale for one test and back afterwards.
class LocaleGuard
{
public:
    // False when the system lacks the locale.
    bool apply(const char *name)
    {
        m_saved = std::setlocale(LC_ALL, nullptr);
        m_savedQt = QLocale();
        if (!std::setlocale(LC_ALL, name))
            return false;
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
        m_applied = true;
        return true;
    }

    ~LocaleGuard()
    {
        if (!m_applied)
            return;
        std::setlocale(LC_ALL, m_saved.c_str());
        QLocale::setDefault(m_savedQt);
    }

private:
    std::string m_saved;
    QLocale m_savedQt;
    bool m_applied = false;
};

// Rows of a table that run under the C and under a decimal-comma locale.
#define LOCALE_COLUMN() QTest::addColumn<QByteArray>("locale")
#define APPLY_LOCALE_ROW(guard)                                                                                        \
    do {                                                                                                               \
        QFETCH(QByteArray, locale);                                                                                    \
        if (!locale.isEmpty() && !(guard).apply(locale.constData()))                                                   \
            QFAIL("hu_HU.UTF-8 is not installed (scripts/test.sh generates it)");                                      \
    } while (false)
