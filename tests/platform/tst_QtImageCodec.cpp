#include "platform/QtImageCodec.h"

#include "StrictWarnings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QImage noise()
{
    QImage image(64, 48, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return image;
}

} // namespace

class tst_QtImageCodec : public QObject
{
    Q_OBJECT

private:
    QtImageCodec m_codec;
    QTemporaryDir m_dir;

private slots:
    void init() { failOnAnyWarning(); }

    void jpegRoundTrip()
    {
        const auto jpeg = m_codec.encodeJpeg(noise(), 0.85);
        QVERIFY(jpeg);
        QVERIFY(jpeg->startsWith("\xFF\xD8\xFF"));
        const auto decoded = m_codec.decode(*jpeg);
        QVERIFY(decoded);
        QCOMPARE(decoded->size(), QSize(64, 48));
    }

    void qualityIsHonoured()
    {
        const auto low = m_codec.encodeJpeg(noise(), 0.1);
        const auto high = m_codec.encodeJpeg(noise(), 0.85);
        QVERIFY(low && high);
        QVERIFY2(high->size() > low->size() * 2, qPrintable(u"%1 vs %2"_s.arg(high->size()).arg(low->size())));
    }

    void nothingToEncodeOrDecode()
    {
        QVERIFY(!m_codec.encodeJpeg(QImage(), 0.85));
        QVERIFY(!m_codec.decode(QByteArray()));
        QVERIFY(!m_codec.decode("GIF89a but not really"_ba));
        // Qt's JPEG plugin reports the damage as warnings.
        QTest::ignoreMessage(QtWarningMsg, "Corrupt JPEG data: 1 extraneous bytes before marker 0xd9");
        QTest::ignoreMessage(QtWarningMsg, "JPEG datastream contains no image");
        QVERIFY(!m_codec.decode(m_codec.encodeJpeg(noise(), 0.85)->left(4)));
    }

    void fileOperations()
    {
        const QString path = m_dir.filePath(u"bg_A_1.jpg"_s);
        QVERIFY(m_codec.writeFileAtomically(path, "first"));
        QVERIFY(m_codec.writeFileAtomically(path, "second"));
        QCOMPARE(m_codec.readFile(path), std::optional("second"_ba));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"bg_A_1.jpg"_s}); // no temporary left
        QVERIFY(m_codec.removeFile(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!m_codec.removeFile(path));
        QCOMPARE(m_codec.readFile(path), std::optional<QByteArray>());
    }

    void writeIntoMissingFolderFails()
    {
        QVERIFY(!m_codec.writeFileAtomically(m_dir.filePath(u"missing/bg.jpg"_s), "x"));
        QVERIFY(!QDir(m_dir.filePath(u"missing"_s)).exists());
    }
};

QTEST_GUILESS_MAIN(tst_QtImageCodec)
#include "tst_QtImageCodec.moc"
