/*
 * Turns the state of the pressure log, its export and the leak-down test into translated text and
 * colour tones. The methods are static and keep no state, so the caller passes in the phase,
 * reason, verdict or flag and asks again when it changes. testStatus() picks the line for a test
 * phase and takes the wording of two phases from confirm() and abortReason().
 */
#include "LogText.h"

#include "model/DisplayNumber.h"

#include <algorithm>

QStringList LogText::periodTitles()
{
    return {tr("10 PERC"), tr("1 ÓRA"), tr("1 NAP"), tr("1 HÉT")};
}

QStringList LogText::testLengthTitles()
{
    // Built from kChoices in its order, so a title's position is also the position of its length
    // there.
    QStringList titles;
    for (int minutes : LeakDownTest::kChoices)
        titles.append(tr("%1 PERC").arg(minutes));
    return titles;
}

QString LogText::emptyChart(bool connected)
{
    return connected ? tr("Még nincs mért adat ebben az időszakban.")
                     : tr("Nincs adat. Csatlakozz a vezérlőhöz a nyomások naplózásához.");
}

QString LogText::loadingChart()
{
    return tr("Napló betöltése…");
}

QString LogText::sparseChart(qint64 loggedSeconds)
{
    if (loggedSeconds < 3600) {
        // Rounds up to whole minutes and shows at least one: 61 s gives (61 + 59) / 60 = 2, and 0
        // s gives 1 instead of 0.
        const qint64 minutes = std::max<qint64>(1, (loggedSeconds + 59) / 60);
        return tr("Kevés adat: ebből az időszakból csak %1 perc van naplózva.").arg(minutes);
    }
    // The cast to float comes before the division, or 5400 s would be cut to 1 hour instead of
    // 1.5.
    return tr("Kevés adat: ebből az időszakból csak %1 óra van naplózva.")
        .arg(DisplayNumber::fixed(float(loggedSeconds) / 3600, 1));
}

QString LogText::confirm(int minutes)
{
    return tr("A próba %1 percig figyeli a nyomásokat zárt szelepekkel. A futó tartás kikapcsol, és a próba "
              "alatt ne vezérelj. Indulhat?")
        .arg(minutes);
}

QString LogText::abortReason(LeakDownTest::AbortReason reason)
{
    // There is no default case, so a compiler with switch warnings can point out a reason added
    // later without words.
    switch (reason) {
    case LeakDownTest::AbortReason::drivePressed:
        return tr("kézi vezérlés");
    case LeakDownTest::AbortReason::holdStarted:
        return tr("nyomástartás indult");
    case LeakDownTest::AbortReason::relaySwitched:
        return tr("egy szelep bekapcsolt");
    case LeakDownTest::AbortReason::disconnected:
        return tr("megszakadt a kapcsolat");
    case LeakDownTest::AbortReason::holdDidNotStop:
        return tr("a tartás nem kapcsolt ki");
    case LeakDownTest::AbortReason::cancelled:
        return tr("leállítva");
    case LeakDownTest::AbortReason::none:
        break;
    }
    // Reached for none: without a reason the text is empty.
    return {};
}

// minutes counts while confirming and once finished, secondsLeft only while running, and reason
// only when aborted; in the other phases they are ignored.
QString LogText::testStatus(LeakDownTest::Phase phase, LeakDownTest::AbortReason reason, int minutes, int secondsLeft)
{
    switch (phase) {
    case LeakDownTest::Phase::idle:
        return tr("Válaszd ki a próba hosszát.");
    case LeakDownTest::Phase::confirming:
        return confirm(minutes);
    case LeakDownTest::Phase::stoppingHold:
        return tr("A nyomástartás kikapcsolása…");
    case LeakDownTest::Phase::running:
        // Only the seconds are padded to two digits: 125 s left gives 125 / 60 = 2 and 125 % 60 =
        // 5, shown as 2:05.
        return tr("Mérés folyamatban, még %1:%2").arg(secondsLeft / 60).arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
    case LeakDownTest::Phase::finished:
        return tr("Véget ért a %1 perces próba.").arg(minutes);
    case LeakDownTest::Phase::aborted:
        return tr("Megszakítva: %1").arg(abortReason(reason));
    }
    return {};
}

AppTheme::Tone LogText::testTone(LeakDownTest::Phase phase)
{
    switch (phase) {
    case LeakDownTest::Phase::idle:
        return AppTheme::Tone::Idle;
    // Both phases come before the measurement: one waits for the answer, the other for the hold to
    // switch off.
    case LeakDownTest::Phase::confirming:
    case LeakDownTest::Phase::stoppingHold:
        return AppTheme::Tone::Pending;
    case LeakDownTest::Phase::running:
        return AppTheme::Tone::Info;
    case LeakDownTest::Phase::finished:
        return AppTheme::Tone::Good;
    case LeakDownTest::Phase::aborted:
        return AppTheme::Tone::Error;
    }
    return AppTheme::Tone::Idle;
}

AppTheme::Tone LogText::verdictTone(LeakVerdict verdict)
{
    switch (verdict) {
    case LeakVerdict::leak:
        return AppTheme::Tone::Error;
    case LeakVerdict::noLeak:
        return AppTheme::Tone::Good;
    // Neither verdict settles the question, so they share a tone between good and error.
    case LeakVerdict::uncertain:
    case LeakVerdict::drifting:
        return AppTheme::Tone::Pending;
    case LeakVerdict::tooFewSamples:
        return AppTheme::Tone::Idle;
    }
    return AppTheme::Tone::Idle;
}

QString LogText::csvNameFilter()
{
    // Qt file dialogs read the pattern from the parentheses, so a translation has to keep *.csv
    // there.
    return tr("CSV-fájl (*.csv)");
}

QString LogText::exported(const QString &path)
{
    return tr("Elmentve: %1").arg(path);
}

QString LogText::exportFailed()
{
    return tr("A mentés nem sikerült.");
}

QString LogText::exportButton(bool exporting)
{
    return exporting ? tr("MÉGSE") : tr("EXPORTÁLÁS CSV-BE");
}

QString LogText::exporting()
{
    return tr("Mentés folyamatban…");
}

QString LogText::exportCancelled()
{
    return tr("A mentés megszakítva.");
}

QString LogText::exportUnavailable()
{
    return tr("Ezen a gépen nem nyitható meg a mentés ablaka.");
}

QString LogText::writeNotice(bool writeFailing)
{
    return writeFailing ? tr("A napló nem írható (megtelt vagy írásvédett a lemez) – újrapróbálom.") : QString();
}
