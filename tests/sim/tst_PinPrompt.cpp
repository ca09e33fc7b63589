// The console tool's PIN from standard input: one line, read so that the
// commands after it stay unread.

#include "StrictWarnings.h"
#include "tools/PinPrompt.h"

#include <QTest>

#include <unistd.h>

class tst_PinPrompt : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void firstLineIsThePin_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<std::optional<QString>>("pin");
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("then commands") << QByteArray("4962\nCAL_GET\n") << std::optional<QString>(u"4962"_qs)
                                       << QByteArray("CAL_GET\n");
        QTest::newRow("CR LF") << QByteArray("4962\r\nSTATUS\n") << std::optional<QString>(u"4962"_qs)
                               << QByteArray("STATUS\n");
        QTest::newRow("no line end") << QByteArray("4962") << std::optional<QString>(u"4962"_qs) << QByteArray();
        // An empty line is an answer, so the optional holds an empty string; the next row, input
        // that ends at once, gives no value.
        QTest::newRow("empty line") << QByteArray("\nSTATUS\n") << std::optional<QString>(QString())
                                    << QByteArray("STATUS\n");
        QTest::newRow("no input") << QByteArray() << std::optional<QString>() << QByteArray();
        // Of the 300 digits 256 are kept; the other 44 and the line end are still consumed, so the
        // next read starts at X.
        QTest::newRow("overlong, cut") << QByteArray(300, '7') + "\nX\n"
                                       << std::optional<QString>(QString(256, u'7')) << QByteArray("X\n");
    }
    void firstLineIsThePin()
    {
        QFETCH(QByteArray, input);
        QFETCH(std::optional<QString>, pin);
        QFETCH(QByteArray, rest);
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        // Written in full before anything reads, which works because the longest input, 303 bytes,
        // fits in a pipe's buffer. Closing the write end then gives the reader an end of input,
        // without which the rows lacking a line end would block.
        QCOMPARE(::write(fds[1], input.constData(), size_t(input.size())), ssize_t(input.size()));
        ::close(fds[1]);
        QCOMPARE(PinPrompt::readLine(fds[0]), pin);
        QByteArray left(1024, '\0');
        // Reads the bare descriptor, so bytes that readLine() had taken beyond its line would be
        // missing here. At the end of input n is 0 and the rest is empty.
        const ssize_t n = ::read(fds[0], left.data(), size_t(left.size()));
        ::close(fds[0]);
        QVERIFY(n >= 0);
        left.truncate(n);
        QCOMPARE(left, rest);
    }
};

QTEST_GUILESS_MAIN(tst_PinPrompt)
#include "tst_PinPrompt.moc"
